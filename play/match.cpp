/*
 * Stands between the queue and the window's runner: effects pass through run(), which keeps the
 * score, and settled inputs through settled(), which lines the match up with the seat, shows the
 * game and then lets the opponent answer. A round whose code was made opposite marks this copy as
 * the next maker, and settled() queues makeNextRound() once the panel is gone. follow() compares
 * what is wanted with what the game holds and switches the match on or off.
 */
#include "play/match.h"

#include "rules/gameerror.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

Match::Match(EffectRunner &runner, const WorkingFiles &files, PeerLink &link)
    : m_runner(runner), m_link(link), m_codeFile(files)
{
}

Opponent *Match::opponent()
{
    switch (m_game.state().seat.opponent()) {
    case Seat::Opponent::Peer:
        return &m_peer;
    case Seat::Opponent::CodeFile:
        return &m_codeFile;
    case Seat::Opponent::Solver:
        return &m_solver;
    case Seat::Opponent::Nobody:
        break;
    }
    return nullptr;
}

// The score changes before the runner gets the effect, so what it shows is up to date: 7 points
// for a round made here go to mine, made opposite to theirs.
void Match::run(const Effect &effect, Origin origin, const std::function<void()> &done)
{
    if (const auto *begins = std::get_if<effect::RoundBegins>(&effect)) {
        Q_UNUSED(begins)
        ++m_score.rounds;
        m_score.roundUnderWay = true;
        m_makesNext = false;
    } else if (const auto *ended = std::get_if<effect::RoundEnded>(&effect)) {
        (ended->madeHere ? m_score.mine : m_score.theirs) += ended->points;
        m_score.roundUnderWay = false;
        m_makesNext = !ended->madeHere;
    }
    m_runner.run(effect, origin, done);
}

void Match::settled()
{
    follow();
    m_runner.settled();
    if (Opponent *sitting = opponent())
        sitting->gameStands(m_game.state());
    // Once the round's end has been closed, its message or its panel.
    if (m_makesNext && isOn() && !m_game.state().panelCode) {
        // Cleared before queueing, since settled() runs again after later inputs and would queue a
        // second round; the push itself waits, as the queue is still applying.
        m_makesNext = false;
        m_queue.push([this] { makeNextRound(); });
    }
}

bool Match::wantsOn() const
{
    const Seat &seat = m_game.state().seat;
    return m_wanted && seat.peerPresent() && !seat.computer();
}

void Match::follow()
{
    if (m_following || wantsOn() == isOn())
        return;
    const QScopedValueRollback following(m_following, true);
    Effects effects;
    if (isOn() && m_score.rounds > 0) {
        effects.push_back(effect::CountMatch{MatchResult::BrokenOff});
        if (!m_game.state().seat.peerPresent())
            effects.push_back(effect::Tell{QCoreApplication::translate(
                "Match", "De wedstrijd is afgebroken: de verbinding met de tegenspeler is verbroken.")});
    }
    // The old score goes before the queued effects run, because a round beginning among them would
    // be counted on top of it.
    reset();
    Effects change = m_game.setMatch(wantsOn());
    effects.insert(effects.end(), change.begin(), change.end());
    m_queue.perform(std::move(effects));
}

void Match::setWanted(bool on)
{
    m_wanted = on;
    follow();
}

MatchResult Match::finish()
{
    const MatchResult result = m_score.result();
    m_queue.perform({effect::CountMatch{result}});
    // The next match begins with the next round, made by whoever was to make it.
    m_score = {};
    return result;
}

void Match::breakOff()
{
    if (m_score.rounds > 0)
        m_queue.perform({effect::CountMatch{MatchResult::BrokenOff}});
    reset();
}

void Match::reset()
{
    m_score = {};
    m_makesNext = false;
}

void Match::makeNextRound()
{
    if (!isOn())
        return;
    // After an even round the match may end here, before the next code leaves.
    if (m_score.mayEnd() && m_askNextRound && !m_askNextRound())
        return;
    // The match may have ended while the question was up, so this is asked again before the code
    // file is overwritten.
    if (!isOn())
        return;
    try {
        m_codeFile.makeNew();
    } catch (const GameError &e) {
        // The player makes the code by hand then, with "Codemaker/ Zend Nieuw Spel".
        m_queue.perform({effect::Failed{e.message()}});
        return;
    }
    m_queue.perform(m_game.codeMakerClick());
}

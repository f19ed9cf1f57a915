// Scoring a try, ending the game, and the roles of "Spelen" and "Tegenspeler".
#include "desktop/dialogs.h"
#include "files/preferences.h"
#include "rules/gamenumber.h"
#include "window/tform19.h"

#include "window/cells.h"

void TForm19::Compare1Click()
{
    perform(m_game.compare());
}

void TForm19::Frame231Button1Click()
{
    perform(m_game.hidePanel());
}

void TForm19::CodeMaker1Click()
{
    perform(m_game.codeMakerClick());
}

void TForm19::CodeBreaker1Click()
{
    perform(m_game.codeBreakerClick());
}

void TForm19::Computer1Click()
{
    // Playing against the computer leaves the match with the peer.
    if (!m_game.state().seat.computer() && !mayLeaveTheMatch())
        return;
    perform(m_game.computerClick(levelOfCodeFile()));
    if (m_game.state().seat.computer())
        startClock();
}

void TForm19::NewComputerGame1Click()
{
    if (!mayStartAGameAlone())
        return;
    // The game's number comes from the system's secure random source; the level is the
    // player's.
    const int number = randomGameNumber();
    startComputerGame(gameCode(number, m_level), m_level, number, {});
}

bool TForm19::mayStartAGameAlone()
{
    // A game alone leaves the other player waiting, or a match: asked first.
    if (m_match.isOn() && m_match.score().rounds > 0)
        return mayLeaveTheMatch();
    return !m_game.state().seat.peerPresent()
           || m_services.dialogs.yesNo(tr("Er is een tegenspeler verbonden. Toch een spel tegen de computer "
                                          "beginnen? Zijn pogingen tellen daarin niet mee."));
}

void TForm19::Match1Click()
{
    if (!m_match.isWanted()) {
        Preferences::setMatch(true);
        m_match.setWanted(true);
        return;
    }
    // A match that may end ends with its winner; one under way only when the player
    // breaks it off.
    if (m_match.isOn() && m_match.score().mayEnd()) {
        const MatchScore score = m_match.score();
        m_match.finish();
        m_services.dialogs.message(matchEnd(score));
    } else if (!mayLeaveTheMatch()) {
        return;
    }
    Preferences::setMatch(false);
    m_match.setWanted(false);
}

void TForm19::EndMatch1Click()
{
    if (!m_match.isOn() || !m_match.score().mayEnd())
        return;
    const MatchScore score = m_match.score();
    m_match.finish();
    if (m_services.dialogs.yesNo(matchEnd(score) + tr("\nNog een wedstrijd?")))
        return; // the next round begins the next match
    Preferences::setMatch(false);
    m_match.setWanted(false);
}

QString TForm19::matchEnd(const MatchScore &score) const
{
    switch (score.result()) {
    case MatchResult::Won:
        return tr("De wedstrijd is uit na %1 rondes: jij wint met %2 tegen %3.")
            .arg(score.rounds)
            .arg(score.mine)
            .arg(score.theirs);
    case MatchResult::Lost:
        return tr("De wedstrijd is uit na %1 rondes: tegenspeler wint met %2 tegen %3.")
            .arg(score.rounds)
            .arg(score.theirs)
            .arg(score.mine);
    case MatchResult::Drawn:
    case MatchResult::BrokenOff:
        break;
    }
    return tr("De wedstrijd is uit na %1 rondes: gelijkspel, %2 tegen %3.")
        .arg(score.rounds)
        .arg(score.mine)
        .arg(score.theirs);
}

bool TForm19::mayLeaveTheMatch()
{
    if (!m_match.isOn() || m_match.score().rounds == 0)
        return true;
    if (!m_services.dialogs.yesNo(tr("Er loopt een wedstrijd met de tegenspeler. Die wordt dan afgebroken. "
                                     "Toch doorgaan?")))
        return false;
    m_match.breakOff();
    return true;
}

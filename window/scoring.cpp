// Scoring a try, ending the game, and the roles of "Spelen" and "Tegenspeler".
#include "desktop/codechooser.h"
#include "desktop/dialogs.h"
#include "files/preferences.h"
#include "rules/gamenumber.h"
#include "window/cells.h"
#include "window/tform19.h"

// As with the other plain clicks here, the game works out what follows and perform carries it out.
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
    // The seat is read again after the click, which may have changed it: the clock is dealt with
    // only when the computer now has a part in the game.
    if (m_game.state().seat.computer())
        clockForTheGame(false);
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

// With a match on and at least one round played, the match question takes the place of the one
// about the connected player, so one box appears at most. A match without a round yet falls
// through to the second question, which is skipped when no peer is present.
bool TForm19::mayStartAGameAlone()
{
    // A game alone leaves the other player waiting, or a match: asked first.
    if (m_match.isOn() && m_match.score().rounds > 0)
        return mayLeaveTheMatch();
    return !m_game.state().seat.peerPresent()
           || m_services.dialogs.yesNo(tr("Er is een tegenspeler verbonden. Toch een spel tegen de computer "
                                          "beginnen? Zijn pogingen tellen daarin niet mee."));
}

// Works as a switch. Off to on needs no question; on to off has to settle a match under way first,
// and a No there leaves both the preference and the match as they were.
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
        // Copied before finish(), so that the closing text does not depend on what finish() leaves
        // in the score.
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
    // The answer is not needed here, since no round is waiting to begin; the call has itself
    // stored the choice.
    if (m_match.isOn() && m_match.score().mayEnd())
        endMatchAndAskForAnother();
}

// True means that another match is wanted and the setting stays on. False means that matches are
// now off, in the preferences as well as in m_match.
bool TForm19::endMatchAndAskForAnother()
{
    const MatchScore score = m_match.score();
    m_match.finish();
    if (m_services.dialogs.yesNo(matchEnd(score) + tr("\nNog een wedstrijd?")))
        return true; // the next round begins the next match
    Preferences::setMatch(false);
    m_match.setWanted(false);
    return false;
}

// Asked between rounds. True lets the next round begin, either in this match or, after a No here
// and a Yes to the second question, as the first of a new one.
bool TForm19::nextRoundOrEnd()
{
    const MatchScore &score = m_match.score();
    if (m_services.dialogs.yesNo(tr("Ronde %1 is uit: jij %2, tegenspeler %3.\nNog een ronde? Nee beëindigt de "
                                    "wedstrijd.")
                                     .arg(score.rounds)
                                     .arg(score.mine)
                                     .arg(score.theirs)))
        return true;
    return endMatchAndAskForAnother();
}

// The winner's score comes first in the text: with mine 3 and theirs 5, a lost match reads
// "tegenspeler wint met 5 tegen 3". Drawn and BrokenOff share the text of a tie after the switch.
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

// True means the caller may go on. A Yes breaks the match off at once, so call this last, when
// nothing else can stop the action; otherwise a match is lost for an action that never happens.
// Without a match, or before its first round is played, nothing is asked and nothing is broken
// off.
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

void TForm19::ComputerBreaks1Click()
{
    CodeChooser chooser({Preferences::colourLetters(), true, Preferences::selfScoring()}, this);
    m_services.dialogs.execDialog(chooser);
    // The order counts: mayLeaveTheMatch may end the match, so it is asked only once the box was
    // accepted with a full code and no close request came in meanwhile.
    if (chooser.result() != QDialog::Accepted || chooser.code().size() != kCodeLength || m_closePending
        || !mayLeaveTheMatch())
        return;
    Preferences::setSelfScoring(chooser.selfScoring());
    // The code first: when it cannot be written, nothing has changed.
    m_match.codeFile().makeNew(chooser.code());
    perform(m_game.computerBreaks(chooser.code(), chooser.selfScoring()));
}

void TForm19::ShowMyCode1Click()
{
    const Code &code = m_game.state().chosenCode;
    // There is a code to show only while the solver is breaking one the player chose; otherwise
    // the click does nothing.
    if (!m_game.state().seat.solverBreaks() || code.isEmpty())
        return;
    QStringList names;
    for (const char letter : code)
        names << colorName(letter);
    m_services.dialogs.message(tr("Je code: %1 (%2).").arg(names.join(QStringLiteral(", ")), QString::fromLatin1(code)));
}

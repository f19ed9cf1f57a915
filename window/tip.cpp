// "Tip" and "Statistieken...": what a player alone asks of the game.
#include "desktop/dialogs.h"
#include "solver/backgroundsolver.h"
#include "window/statisticsdialog.h"
#include "window/tform19.h"

void TForm19::Tip1Click()
{
    if (!m_game.tipAvailable())
        return;
    // Within the codes of the game's level: a game over the network is the default level's.
    m_tipLevel = m_game.state().levelInPlay();
    m_tipAsked = true;
    m_match.solver().ask(playedRows(m_game.savedGame()), m_tipLevel);
}

void TForm19::showTip(const std::vector<PlayedRow> &rows, const Suggestion &suggestion)
{
    m_tipAsked = false;
    if (!m_game.tipAvailable())
        return;
    // The board or the game changed while the solver worked: the tip is for the game as it
    // is now.
    if (const std::vector<PlayedRow> now = playedRows(m_game.savedGame());
        now != rows || m_game.state().levelInPlay() != m_tipLevel) {
        m_tipLevel = m_game.state().levelInPlay();
        m_tipAsked = true;
        m_match.solver().ask(now, m_tipLevel);
        return;
    }
    if (!suggestion.next) {
        m_services.dialogs.message(suggestion.reason);
        return;
    }
    // As after the clicks that compose it.
    perform(m_game.showTip(*suggestion.next));
}

void TForm19::Statistieken1Click()
{
    // At the level the player plays.
    StatisticsDialog dialog(m_services.results, m_services.dialogs, this, m_level);
    m_services.dialogs.execDialog(dialog);
}

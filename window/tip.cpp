// "Tip" and "Statistieken...": what a player alone asks of the game.
#include "desktop/dialogs.h"
#include "solver/backgroundsolver.h"
#include "window/statisticsdialog.h"
#include "window/tform19.h"

void TForm19::Tip1Click()
{
    if (m_game.tipAvailable())
        m_match.solver().ask(playedRows(m_game.savedGame()));
}

void TForm19::showTip(const std::vector<PlayedRow> &rows, const Suggestion &suggestion)
{
    if (!m_game.tipAvailable())
        return;
    // The board changed while the solver worked: the tip is for the board as it is now.
    if (const std::vector<PlayedRow> now = playedRows(m_game.savedGame()); now != rows) {
        m_match.solver().ask(now);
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
    StatisticsDialog dialog(m_services.results, m_services.dialogs, this);
    m_services.dialogs.execDialog(dialog);
}

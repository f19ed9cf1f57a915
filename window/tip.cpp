// "Tip" and "Statistieken...": what a player alone asks of the game.
#include "desktop/dialogs.h"
#include "solver/backgroundsolver.h"
#include "window/statisticsdialog.h"
#include "window/tform19.h"

void TForm19::Tip1Click()
{
    if (m_model.tipAvailable())
        m_solver->ask(playedRows(m_model.savedGame()));
}

void TForm19::showTip(const std::vector<PlayedRow> &rows, const Suggestion &suggestion)
{
    if (!m_model.tipAvailable())
        return;
    // The board changed while the solver worked: the tip is for the board as it is now.
    if (const std::vector<PlayedRow> now = playedRows(m_model.savedGame()); now != rows) {
        m_solver->ask(now);
        return;
    }
    if (!suggestion.next) {
        m_services.dialogs.message(suggestion.reason);
        return;
    }
    // As after the clicks that compose it.
    if (const std::optional<QByteArray> line = m_model.showTip(*suggestion.next))
        composed(*line);
}

void TForm19::Statistieken1Click()
{
    StatisticsDialog dialog(m_services.results, m_services.dialogs, this);
    m_services.dialogs.execDialog(dialog);
}

/*
 * Turns the played rows into either a next try or a Dutch sentence saying why there is none,
 * checking for a won game first, then for contradictory pegs, and only then asking the solver.
 */
#include "solver/suggestion.h"

#include <algorithm>

#include <QCoreApplication>

Suggestion suggestFor(const std::vector<PlayedRow> &rows, const Solver &solver, const Level &level)
{
    Suggestion suggestion;
    for (const PlayedRow &row : rows) {
        // Four reds settle the code, so fitting is 1 without consulting the solver and next stays
        // empty.
        if (row.score.reds == kCodeLength) {
            suggestion.fitting = 1;
            suggestion.reason =
                QCoreApplication::translate("Solver", "Het spel is al gewonnen: rij %1 heeft vier rode pinnen.")
                    .arg(row.row);
            return suggestion;
        }
    }
    suggestion.fitting = int(solver.fitting(rows, level).size());
    if (suggestion.fitting == 0) {
        const int row = solver.firstImpossibleRow(rows, level).value_or(0);
        const auto impossible =
            std::find_if(rows.begin(), rows.end(), [row](const PlayedRow &r) { return r.row == row; });
        const std::vector<PlayedRow> before(rows.begin(), impossible);
        QString with;
        // Tested alone, a row that still fits some code fails only through the rows before it: row
        // 2 then names row 1, row 3 the rows before.
        if (!solver.fitting({*impossible}, level).empty())
            with = before.size() == 1
                       ? QCoreApplication::translate("Solver", " samen met rij %1").arg(before.front().row)
                       : QCoreApplication::translate("Solver", " samen met de rijen ervoor");
        suggestion.reason =
            QCoreApplication::translate("Solver", "Rij %1 kan niet: geen code geeft deze pinnen%2.").arg(row).arg(with);
        return suggestion;
    }
    suggestion.next = solver.suggest(rows, level);
    return suggestion;
}

#include "assistant/hint.h"

#include "history/savedgamefiles.h"
#include "platform/workingfiles.h"
#include "rules/codefile.h"
#include "rules/gameerror.h"

#include <QRandomGenerator>

#include <algorithm>

Hint hintFor(const SavedGame &game, const Solver &solver)
{
    Hint hint;
    hint.rows = playedRows(game);
    for (const PlayedRow &row : hint.rows) {
        if (row.score.reds == kCodeLength) {
            hint.fitting = 1;
            hint.reason = QStringLiteral("Het spel is al gewonnen: rij %1 heeft vier rode pinnen.").arg(row.row);
            return hint;
        }
    }
    hint.fitting = int(solver.fitting(hint.rows).size());
    if (hint.fitting == 0) {
        const int row = solver.firstImpossibleRow(hint.rows).value_or(0);
        const auto impossible = std::find_if(hint.rows.begin(), hint.rows.end(),
                                             [row](const PlayedRow &r) { return r.row == row; });
        const std::vector<PlayedRow> before(hint.rows.begin(), impossible);
        QString with;
        if (!solver.fitting({*impossible}).empty())
            with = before.size() == 1 ? QStringLiteral(" samen met rij %1").arg(before.front().row)
                                      : QStringLiteral(" samen met de rijen ervoor");
        hint.reason = QStringLiteral("Rij %1 kan niet: geen code geeft deze pinnen%2.").arg(row).arg(with);
        return hint;
    }
    hint.next = solver.suggest(hint.rows);
    return hint;
}

SavedGameRead readSavedGameFor(const WorkingFiles &files)
{
    if (!files.exists(QString::fromLatin1(kRewimodeFile)) || !files.exists(QString::fromLatin1(kConsoleFile)))
        return {std::nullopt, QStringLiteral("Er is nog geen opgeslagen spel (rewimode.txt en console.txt).")};
    try {
        return {readSavedGame(files), {}};
    } catch (const GameError &e) {
        return {std::nullopt, QStringLiteral("Het opgeslagen spel kan niet worden gelezen: %1").arg(e.message())};
    }
}

Code randomCode()
{
    Code code;
    for (int i = 0; i < kCodeLength; ++i)
        code.append(colorLetter(QRandomGenerator::system()->bounded(kColorCount) + 1));
    return code;
}

void writeCodeFile(const WorkingFiles &files, const Code &code)
{
    try {
        files.writeWhole({{QString::fromLatin1(kCodeFile), encodeCodeFile(code)}});
    } catch (const GameError &e) {
        throw GameError(QStringLiteral("Het bestand \"code\" kon niet worden geschreven: %1").arg(e.message()));
    }
}

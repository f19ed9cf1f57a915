#include "assistant/hint.h"

#include "files/workingfiles.h"
#include "rules/gameerror.h"
#include "savedgames/savedgamefiles.h"

#include <QCoreApplication>

Hint hintFor(const SavedGame &game, const Solver &solver)
{
    Hint hint;
    hint.rows = playedRows(game);
    hint.suggestion = suggestFor(hint.rows, solver);
    return hint;
}

SavedGameRead readSavedGameFor(const WorkingFiles &files)
{
    if (!files.exists(QString::fromLatin1(kRewimodeFile)) || !files.exists(QString::fromLatin1(kConsoleFile)))
        return {std::nullopt, QCoreApplication::translate(
                                  "Assistant", "Er is nog geen opgeslagen spel (rewimode.txt en console.txt).")};
    try {
        return {readSavedGame(files), {}};
    } catch (const GameError &e) {
        return {std::nullopt,
                QCoreApplication::translate("Assistant", "Het opgeslagen spel kan niet worden gelezen: %1")
                    .arg(e.message())};
    }
}

/*
 * Turns the saved game of the working directory into a hint for the code breaker. The game is read
 * first, or a reason given; its level is then chosen, which bounds the codes the solver considers,
 * and the played rows and that level give the suggestion. Nothing is kept between calls.
 */
#include "assistant/hint.h"

#include "files/codefiles.h"
#include "files/preferences.h"
#include "files/workingfiles.h"
#include "rules/gameerror.h"
#include "savedgames/savedgamefiles.h"

#include <QCoreApplication>

Hint hintFor(const SavedGame &game, const Solver &solver, const Level &level)
{
    Hint hint;
    hint.rows = playedRows(game);
    hint.suggestion = suggestFor(hint.rows, solver, level);
    return hint;
}

Level hintLevel(const SavedGame &game, const WorkingFiles &files)
{
    // Only a game against the computer has its code in our "code" file.
    if (!game.modes.computer)
        return {};
    try {
        return levelOfCode(Preferences::level(), readCodeFile(files));
    } catch (const GameError &) {
        return {}; // no code to look at: any code may be hidden
    }
}

SavedGameRead readSavedGameFor(const WorkingFiles &files)
{
    // Looked at before reading, so that a player who has not saved yet is told just that, not
    // given a read error.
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

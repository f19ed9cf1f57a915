#include "history/savedgamefiles.h"

#include "platform/workingfiles.h"

SavedGame readSavedGame(const WorkingFiles &files)
{
    const QByteArray rewimode = files.read(QString::fromLatin1(kRewimodeFile));
    const QByteArray console = files.read(QString::fromLatin1(kConsoleFile));
    return parseSavedGame(rewimode, console);
}

void writeSavedGame(const WorkingFiles &files, const SavedGame &game)
{
    files.writeWhole({{QString::fromLatin1(kRewimodeFile), formatRewimode(game)},
                      {QString::fromLatin1(kConsoleFile), formatConsole(game)}});
}

/*
 * Decides what happens to a changed game history when the desktop session ends, and brings it back
 * at a later start. answerLogOff either runs the window's closing question or writes the history
 * to a folder of its own; offerKeptHistory looks in that folder and clears it after a Yes or No.
 * Both find it through keptHistoryFolder, so the name must come out the same from one run to the
 * next.
 */
#include "window/logoff.h"

#include "desktop/dialogs.h"
#include "desktop/guard.h"
#include "files/workingfiles.h"
#include "rules/gameerror.h"
#include "savedgames/savedgamefiles.h"
#include "window/startup.h"
#include "window/tform19.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

bool answerLogOff(TForm19 &window, Dialogs &dialogs, const WorkingFiles &files, bool interactionAllowed)
{
    if (interactionAllowed) {
        // False until the question has been answered: a save that throws inside FormCloseQuery
        // leaves it so, and the log-off is held back.
        bool canClose = false;
        runGuarded(dialogs, [&] { canClose = window.FormCloseQuery(); });
        return canClose;
    }
    if (!window.game().state().historyChanged)
        return true;
    const QString folder = keptHistoryFolder(files);
    if (!QDir().mkpath(folder)) {
        qWarning("kodarix: the changed history could not be kept at the log-off: no folder for it");
        return true;
    }
    try {
        writeSavedGame(WorkingFiles(folder), window.game().savedGame());
    } catch (const IoError &e) {
        // No box may be shown now: the reason goes to the log.
        qWarning("kodarix: the changed history could not be kept at the log-off: %s", qPrintable(e.message()));
    }
    return true;
}

void offerKeptHistory(TForm19 &window, Dialogs &dialogs, const WorkingFiles &files)
{
    const QString folder = keptHistoryFolder(files);
    if (!QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(kRewimodeFile))))
        return;
    const WorkingFiles kept(folder);
    QElapsedTimer since;
    since.start();
    const SavedGameLook look = lookAtSavedGame(kept, since);
    // Written at an earlier run, it settled long ago; one that still settles is looked at
    // again once it may have, the window going on meanwhile.
    if (!look.game) {
        // The window is the timer's context, so the call lapses when the window is destroyed
        // first. files is copied, as the caller's reference need not last until then; dialogs is
        // held by reference and has to outlive the window.
        QTimer::singleShot(look.waitMs, &window, [&window, &dialogs, files] {
            runGuarded(dialogs, [&] { offerKeptHistory(window, dialogs, files); });
        });
        return;
    }
    switch (dialogs.question(QCoreApplication::translate(
                                 "TForm19", "Bij het afmelden van de computer was de console geschiedenis veranderd "
                                            "en kon het spel niets vragen; het heeft haar apart bewaard.\nWil je haar "
                                            "nu opslaan en laden?"),
                             QPoint(200, 200))) {
    case Dialogs::Answer::Yes:
        // Written before the kept copy is removed below: if this throws, the kept history is still
        // there for the next start.
        writeSavedGame(files, *look.game);
        window.loadGame(*look.game);
        break;
    case Dialogs::Answer::No:
        break;
    case Dialogs::Answer::Cancel:
        return;
    }
    // Reached after Yes and No; Cancel has already returned. rmdir takes away an empty folder
    // only, so one that still holds something stays.
    kept.remove(QString::fromLatin1(kRewimodeFile));
    kept.remove(QString::fromLatin1(kConsoleFile));
    QDir().rmdir(folder);
}

QString keptHistoryFolder(const WorkingFiles &files)
{
    // One for each working folder, named for its real path; made only when a log-off
    // keeps something.
    const QFileInfo info(files.directory());
    // canonicalFilePath resolves links, so one folder reached by two paths gets one name; it is
    // empty for a path that does not exist, and then the absolute path serves.
    const QString real = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(userDataPath()).filePath(QStringLiteral("afgemeld-") + QString::fromLatin1(hash));
}

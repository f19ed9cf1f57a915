/*
 * Reads and writes the two files of a saved game as a pair. readSavedGame() takes the stamps of
 * both files, and once these are old enough it reads both files twice and accepts them if the
 * contents and the stamps agree. Otherwise it sleeps and starts over, until the time limit makes
 * it throw.
 */
#include "history/savedgamefiles.h"

#include "platform/workingfiles.h"
#include "rules/gameerror.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <array>
#include <optional>

namespace {

using Stamps = std::array<std::optional<FileStamp>, 2>;

Stamps stamps(const WorkingFiles &files)
{
    return {files.stamp(QString::fromLatin1(kRewimodeFile)), files.stamp(QString::fromLatin1(kConsoleFile))};
}

// How much longer to wait until both files have been quiet for kSavedGameQuietMs.
qint64 msUntilQuiet(const Stamps &stamps)
{
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    qint64 wait = 0;
    for (const std::optional<FileStamp> &stamp : stamps) {
        if (!stamp)
            continue;
        // With a quiet time of 100 ms, a file changed 30 ms ago gives a wait of 70; one stamped
        // 500 ms ahead counts as age 0 and gives 100.
        const qint64 ageMs = (nowNs - stamp->modifiedNs) / 1000000;
        // A time stamp far in the future is no save under way.
        if (ageMs > -1000 && ageMs < kSavedGameQuietMs)
            wait = std::max(wait, kSavedGameQuietMs - std::max<qint64>(ageMs, 0));
    }
    return wait;
}

struct Contents
{
    QByteArray rewimode;
    QByteArray console;
    bool operator==(const Contents &) const = default;
};

Contents readBoth(const WorkingFiles &files)
{
    return {files.read(QString::fromLatin1(kRewimodeFile)), files.read(QString::fromLatin1(kConsoleFile))};
}

} // namespace

SavedGame readSavedGame(const WorkingFiles &files)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const Stamps before = stamps(files);
        const qint64 wait = msUntilQuiet(before);
        if (wait == 0) {
            const Contents first = readBoth(files);
            const Contents second = readBoth(files);
            // Equal reads alone are not enough: both could fall between the two replacements of
            // one save.
            if (first == second && stamps(files) == before)
                return parseSavedGame(first.rewimode, first.console);
        }
        if (elapsed.elapsed() >= kSavedGameSettleLimitMs)
            throw IoError(QStringLiteral("Het opgeslagen spel verandert steeds; probeer het zo nog eens."));
        // At least 10 ms, so that a failed comparison with no wait left does not spin.
        QThread::msleep(std::max<qint64>(wait, 10));
    }
}

void writeSavedGame(const WorkingFiles &files, const SavedGame &game)
{
    files.writeWhole({{QString::fromLatin1(kRewimodeFile), formatRewimode(game)},
                      {QString::fromLatin1(kConsoleFile), formatConsole(game)}});
}

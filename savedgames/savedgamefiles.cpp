#include "savedgames/savedgamefiles.h"

#include "desktop/unixsignals.h"
#include "files/workingfiles.h"
#include "rules/gameerror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

#include <array>
#include <exception>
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

// The journal: a first line "KODARIX-OPSLAAN 1 <bytes of rewimode.txt> <bytes of
// console.txt>", then both files' bytes.
constexpr const char *kJournalMagic = "KODARIX-OPSLAAN 1";

QByteArray journal(const Contents &contents)
{
    return QByteArray(kJournalMagic) + ' ' + QByteArray::number(contents.rewimode.size()) + ' '
           + QByteArray::number(contents.console.size()) + '\n' + contents.rewimode + contents.console;
}

// A whole journal's contents; nothing for anything else.
std::optional<Contents> parseJournal(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    const QList<QByteArray> head = bytes.left(end).split(' ');
    if (end < 0 || head.size() != 4 || head[0] + ' ' + head[1] != kJournalMagic)
        return std::nullopt;
    bool rewimodeOk = false;
    bool consoleOk = false;
    const qsizetype rewimode = head[2].toLongLong(&rewimodeOk);
    const qsizetype console = head[3].toLongLong(&consoleOk);
    if (!rewimodeOk || !consoleOk || rewimode < 0 || console < 0 || end + 1 + rewimode + console != bytes.size())
        return std::nullopt;
    return Contents{bytes.mid(end + 1, rewimode), bytes.mid(end + 1 + rewimode, console)};
}

// The save's first file is in place already.
bool firstReplaced(const WorkingFiles &files, const Contents &contents)
{
    return files.readIfReadable(QString::fromLatin1(kRewimodeFile)) == contents.rewimode;
}

// A save cut off after its journal: completed now, or, where the files cannot be written,
// its contents are what the read gives. A journal that is not whole is no save.
std::optional<Contents> recoverSave(const WorkingFiles &files)
{
    const QString name = QString::fromLatin1(kSaveJournalFile);
    const std::optional<QByteArray> bytes = files.readIfReadable(name);
    if (!bytes)
        return std::nullopt; // something else in its place: no journal of a save
    const std::optional<Contents> saved = parseJournal(*bytes);
    if (!saved) {
        files.remove(name);
        return std::nullopt;
    }
    try {
        files.writeWhole({{QString::fromLatin1(kRewimodeFile), saved->rewimode},
                          {QString::fromLatin1(kConsoleFile), saved->console}});
        files.remove(name);
    } catch (const IoError &) {
        return saved; // the files stay as the cut-off save left them; the journal holds both
    }
    return std::nullopt;
}

} // namespace

SavedGameLook lookAtSavedGame(const WorkingFiles &files, const QElapsedTimer &since)
{
    // A journal is a save under way, or, once it has been left alone a while, one that
    // was cut off.
    qint64 wait = 0;
    if (const std::optional<FileStamp> journal = files.stamp(QString::fromLatin1(kSaveJournalFile))) {
        const qint64 ageMs = QDateTime::currentMSecsSinceEpoch() - journal->modifiedNs / 1000000;
        if (ageMs >= 0 && ageMs < kSaveJournalStaleMs) {
            wait = kSaveJournalStaleMs - ageMs;
        } else if (const std::optional<Contents> saved = recoverSave(files)) {
            return {parseSavedGame(saved->rewimode, saved->console), 0};
        }
    }
    const Stamps before = stamps(files);
    wait = std::max(wait, msUntilQuiet(before));
    if (wait == 0) {
        const Contents first = readBoth(files);
        const Contents second = readBoth(files);
        if (first == second && stamps(files) == before)
            return {parseSavedGame(first.rewimode, first.console), 0};
    }
    if (since.elapsed() >= kSavedGameSettleLimitMs)
        throw IoError(
            QCoreApplication::translate("Files", "Het opgeslagen spel verandert steeds; probeer het zo nog eens."));
    return {std::nullopt, int(std::clamp<qint64>(wait, 10, kSavedGameSettleLimitMs))};
}

SavedGame readSavedGame(const WorkingFiles &files)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        const SavedGameLook look = lookAtSavedGame(files, since);
        if (look.game)
            return *look.game;
        QThread::msleep(look.waitMs);
    }
}

void writeSavedGame(const WorkingFiles &files, const SavedGame &game)
{
    const UnixSignals::Deferral wholeSave;
    const Contents contents{formatRewimode(game), formatConsole(game)};
    const QString name = QString::fromLatin1(kSaveJournalFile);
    files.writeWhole({{name, journal(contents)}});
    // The journal goes with the save; a save that failed after replacing the first file
    // keeps it, and the next read completes that save rather than read one of each.
    const auto done = qScopeGuard([&] {
        if (files.exists(name) && !(std::uncaught_exceptions() > 0 && firstReplaced(files, contents)))
            files.remove(name);
    });
    files.writeWhole({{QString::fromLatin1(kRewimodeFile), contents.rewimode},
                      {QString::fromLatin1(kConsoleFile), contents.console}});
}

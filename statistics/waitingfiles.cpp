#include "statistics/waitingfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *kFirstHeader = "Kodarix wachtende uitslagen 1";
constexpr const char *kHeader = "Kodarix wachtende uitslagen 2";
constexpr const char *kCopyWord = "exemplaar";
constexpr const char *kGameWord = "spel";
constexpr const char *kMatchWord = "wedstrijd";
const QByteArray kNone = "-";

// The names of the waiting files and of those handed over: the first version's, which
// this one reads, and this version's own, which it writes and the first passes over.
struct Names
{
    const char *waiting;
    const char *handed;
};
constexpr std::array<Names, 2> kNames{{{"statistieken-wachtend-", "statistieken-overdracht-"},
                                       {"statistieken-wachtend2-", "statistieken-overdracht2-"}}};
constexpr const Names &kOwnNames = kNames[1];

QStringList patterns(const char *Names::*which)
{
    QStringList all;
    for (const Names &names : kNames)
        all << QLatin1String(names.*which) + u'*';
    return all;
}

// The names a file's name begins with: a waiting file's, or a handed one's.
const Names *namesOf(const QString &name, const char *Names::*which)
{
    for (const Names &names : kNames)
        if (name.startsWith(QLatin1String(names.*which)))
            return &names;
    return nullptr;
}
// Name filters match in any case unless told otherwise, and the names are ours only as
// they are written.
constexpr auto kOurFiles = QDir::Files | QDir::CaseSensitive;
constexpr const char *kLockSuffix = ".lock";
constexpr const char *kAsideSuffix = ".beschadigd";
// Of the new results file's SHA-256, in hexadecimal.
constexpr qsizetype kDigestLength = 16;
const QByteArray kUnknown = "-";

QString cannotMove(const QString &path)
{
    return WaitingFiles::tr("De statistieken konden niet worden bijgewerkt: %1 kan niet worden hernoemd of verwijderd.")
        .arg(QDir::toNativeSeparators(path));
}

bool isNumber(const QByteArray &word)
{
    return !word.isEmpty() && word.size() <= 18
           && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QByteArray digestOf(const QByteArray &store)
{
    return QCryptographicHash::hash(store, QCryptographicHash::Sha256).toHex().left(kDigestLength);
}

// Where a copy runs and since when: the computer's present boot, the PID namespace, and the
// process's start in clock ticks since that boot. Each is kUnknown where it cannot be read.
struct CopyIdentity
{
    qint64 pid = 0;
    QByteArray start = kUnknown;
    QByteArray pidNamespace = kUnknown;
    QByteArray boot = kUnknown;
};

QByteArray linkOf(const char *path)
{
    char target[64];
    const ssize_t size = ::readlink(path, target, sizeof target);
    return size > 0 ? QByteArray(target, size) : QByteArray();
}

QByteArray readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// A process's start, field 22 of its line in /proc, which follows its name in parentheses.
QByteArray startOf(const QString &process)
{
    const QByteArray line = readProc(QStringLiteral("/proc/%1/stat").arg(process));
    const qsizetype name = line.lastIndexOf(')');
    const QByteArray start = name < 0 ? QByteArray() : line.mid(name + 2).split(' ').value(22 - 3);
    return isNumber(start) ? start : kUnknown;
}

CopyIdentity thisCopy()
{
    CopyIdentity copy;
    copy.pid = ::getpid();
    copy.start = startOf(QStringLiteral("self"));
    // "pid:[4026531836]"
    const QByteArray space = linkOf("/proc/self/ns/pid");
    const QByteArray number = space.mid(space.indexOf('[') + 1).chopped(space.endsWith(']') ? 1 : 0);
    if (space.startsWith("pid:[") && isNumber(number))
        copy.pidNamespace = number;
    const QByteArray boot = readProc(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
    if (!boot.isEmpty() && std::all_of(boot.begin(), boot.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
        }))
        copy.boot = boot;
    return copy;
}

// Whether /proc shows this process's own PID namespace: from another one's, the numbers in
// /proc are not those that kill() takes.
bool procIsOurs()
{
    return linkOf("/proc/self") == QByteArray::number(::getpid());
}

// What this copy can tell of another by its number alone: only on the same boot and in
// the same PID namespace does the number name it.
enum class Seen { Elsewhere, Running, Ended };

Seen look(const CopyIdentity &copy, const CopyIdentity &self)
{
    if (copy.boot == kUnknown || copy.boot != self.boot || copy.pidNamespace == kUnknown
        || copy.pidNamespace != self.pidNamespace || copy.pid <= 0 || copy.pid > std::numeric_limits<pid_t>::max())
        return Seen::Elsewhere;
    if (::kill(pid_t(copy.pid), 0) != 0 && errno == ESRCH)
        return Seen::Ended;
    // The number may be another process's since: its start tells.
    if (copy.start != kUnknown && procIsOurs()) {
        const QByteArray start = startOf(QString::number(copy.pid));
        if (start != kUnknown && start != copy.start)
            return Seen::Ended;
    }
    return Seen::Running;
}

enum class Lock { Free, Held, Missing, Unsupported, Unknown };

// Whether the copy that took the lock at path holds it still; tried once, never waited for.
// A free lock is removed when remove says so.
Lock lockAt(const QString &path, bool remove)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Lock::Missing : Lock::Unknown;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Lock::Unknown;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Lock::Held;
        return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP ? Lock::Unsupported : Lock::Unknown;
    }
    if (remove)
        ::unlink(name.constData());
    return Lock::Free;
}

struct Content
{
    std::optional<CopyIdentity> copy; // nothing in the previous version's files
    std::vector<WaitingGame> games;
};

// A number of at most bound; nothing for any other word.
std::optional<int> figure(const QByteArray &word, int bound)
{
    if (!isNumber(word))
        return std::nullopt;
    const qint64 value = word.toLongLong();
    return value <= bound ? std::optional<int>(int(value)) : std::nullopt;
}

// A line of this version: "spel RESULT TRIES TIP LEVEL SECONDS DAY" (SECONDS and DAY "-"
// where there are none, DAY as yyyymmdd) or "wedstrijd RESULT".
std::optional<WaitingGame> decodeLine(const QList<QByteArray> &words)
{
    if (words.size() == 2 && words[0] == kMatchWord) {
        const std::optional<int> result = figure(words[1], int(MatchResult::BrokenOff));
        return result ? std::optional<WaitingGame>(MatchResult(*result)) : std::nullopt;
    }
    if (words.size() != 7 || words[0] != kGameWord)
        return std::nullopt;
    const std::optional<int> result = figure(words[1], int(GameResult::ComputerBroke));
    const std::optional<int> tries = figure(words[2], kRows);
    const std::optional<Level> level = Level::fromKey(words[4]);
    if (!result || !tries || *tries < 1 || (words[3] != "0" && words[3] != "1") || !level)
        return std::nullopt;
    FinishedGame game{GameResult(*result), *tries, words[3] == "1", *level, {}, {}};
    if (words[5] != kNone) {
        game.seconds = figure(words[5], Results::kMaxFigure);
        if (!game.seconds)
            return std::nullopt;
    }
    if (words[6] != kNone) {
        game.day = QDate::fromString(QString::fromLatin1(words[6]), QStringLiteral("yyyyMMdd"));
        if (words[6].size() != 8 || !isNumber(words[6]) || !game.day.isValid())
            return std::nullopt;
    }
    return game;
}

// The games, or nothing for bytes that fail the check: a line this program does not write
// makes the whole file damaged, as it does the results file.
std::optional<Content> decodeContent(const QByteArray &bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    const bool first = lines.first() == kFirstHeader;
    if (!first && lines.first() != kHeader)
        return std::nullopt;
    Content content;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].split(' ');
        if (i == 1 && words.first() == kCopyWord) {
            if (words.size() != 5 || !isNumber(words[1])
                || std::any_of(words.begin(), words.end(), [](const QByteArray &word) { return word.isEmpty(); }))
                return std::nullopt;
            content.copy = CopyIdentity{words[1].toLongLong(), words[2], words[3], words[4]};
            continue;
        }
        if (!first) {
            const std::optional<WaitingGame> game = decodeLine(words);
            if (!game)
                return std::nullopt;
            content.games.push_back(*game);
            continue;
        }
        // The first version's: "RESULT TRIES TIP", of a game at the default level.
        if (words.size() != 3 || !isNumber(words[0]) || !isNumber(words[1]) || (words[2] != "0" && words[2] != "1"))
            return std::nullopt;
        const int result = words[0].toInt();
        const int tries = words[1].toInt();
        if (result > int(GameResult::MakerLost) || tries < 1 || tries > kRows)
            return std::nullopt;
        content.games.push_back(FinishedGame{GameResult(result), tries, words[2] == "1", {}, {}, {}});
    }
    return content;
}

// Whether the copy that wrote the waiting file at path has surely ended. The previous
// version named its files by the number alone and said nothing of where it ran: only that
// number tells (one that is this copy's cannot be its own).
bool surelyEnded(const QString &path, const QString &name, const std::optional<Content> &content,
                 const CopyIdentity &self)
{
    bool numbered = false;
    const Names *names = namesOf(name, &Names::waiting);
    const qint64 pid = names ? name.mid(qstrlen(names->waiting)).toLongLong(&numbered) : 0;
    if (numbered)
        return pid > 0 && pid <= std::numeric_limits<pid_t>::max()
               && (pid == self.pid || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH));
    const std::optional<CopyIdentity> copy = content ? content->copy : std::nullopt;
    switch (lockAt(path + QLatin1String(kLockSuffix), false)) {
    case Lock::Free:
        // Free, the lock of a copy that runs here is another process's since, or that of
        // a store this process ended before.
        return !copy || copy->pid == self.pid || look(*copy, self) != Seen::Running;
    case Lock::Missing:
    case Lock::Unsupported:
        return copy && look(*copy, self) == Seen::Ended;
    case Lock::Held:
    case Lock::Unknown:
        break;
    }
    return false;
}

} // namespace

WorkingFiles::FileRead readWhole(const QString &path)
{
    const QFileInfo file(path);
    return WorkingFiles(file.absolutePath()).tryRead(file.fileName(), kMaxStatisticsFile);
}

WaitingFiles::WaitingFiles(QString folder)
    : m_folder(std::move(folder)),
      // The number alone is not this copy's: in another PID namespace, or on another
      // computer that shares the folder, a copy may have it too.
      m_ownName(QLatin1String(kOwnNames.waiting) + QString::number(::getpid()) + u'-'
                + QString::number(QRandomGenerator::system()->generate64(), 16))
{
}

WaitingFiles::~WaitingFiles()
{
    if (ownFile().isEmpty())
        releaseOwnLock();
    else if (m_lock >= 0)
        ::close(m_lock); // the lock stays, free, beside the file
}

QByteArray WaitingFiles::encode(const std::vector<WaitingGame> &games)
{
    const CopyIdentity copy = thisCopy();
    QByteArray text = QByteArray(kHeader) + '\n';
    text += QByteArray(kCopyWord) + ' ' + QByteArray::number(copy.pid) + ' ' + copy.start + ' ' + copy.pidNamespace
            + ' ' + copy.boot + '\n';
    for (const WaitingGame &counted : games) {
        if (const auto *match = std::get_if<MatchResult>(&counted)) {
            text += QByteArray(kMatchWord) + ' ' + QByteArray::number(int(*match)) + '\n';
            continue;
        }
        const FinishedGame &game = std::get<FinishedGame>(counted);
        text += QByteArray(kGameWord) + ' ' + QByteArray::number(int(game.result)) + ' '
                + QByteArray::number(game.tries) + ' ' + (game.tip ? '1' : '0') + ' ' + game.level.key() + ' '
                + (game.seconds ? QByteArray::number(*game.seconds) : kNone) + ' '
                + (game.day.isValid() ? game.day.toString(QStringLiteral("yyyyMMdd")).toLatin1() : kNone) + '\n';
    }
    return text;
}

QString WaitingFiles::keep(const std::vector<WaitingGame> &games)
{
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("%1 cannot be made").arg(m_folder);
    // A copy clearing away locks left without their file may hold this one a moment, or
    // remove it, between its making and its taking: then it is taken or made again. Where
    // no lock can be taken (a network folder without locks), the file itself says where
    // this copy runs.
    const QByteArray lock = QFile::encodeName(ownPath() + QLatin1String(kLockSuffix));
    for (int attempt = 0; attempt < 3 && m_lock < 0; ++attempt) {
        const int fd =
            ::open(lock.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                continue;
            ::unlink(lock.constData());
            break;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_nlink > 0)
            m_lock = fd;
        else
            ::close(fd);
    }
    const QByteArray bytes = encode(games);
    QSaveFile file(ownPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (ownFile().isEmpty())
            releaseOwnLock();
        return file.errorString();
    }
    return {};
}

QString WaitingFiles::ownFile() const
{
    return QFileInfo::exists(ownPath()) ? ownPath() : QString();
}

bool WaitingFiles::othersWaiting() const
{
    const QStringList names =
        QDir(m_folder).entryList(patterns(&Names::waiting) + patterns(&Names::handed), kOurFiles);
    return std::any_of(names.begin(), names.end(), [this](const QString &name) {
        return namesOf(name, &Names::handed) || (name != m_ownName && !name.contains(u'.'));
    });
}

std::vector<WaitingFiles::Ended> WaitingFiles::ofEndedCopies(QStringList *aside)
{
    std::vector<Ended> ended;
    const QDir folder(m_folder);
    const CopyIdentity self = thisCopy();
    const QStringList names = folder.entryList(patterns(&Names::waiting), kOurFiles);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        if (name.endsWith(QLatin1String(kLockSuffix))) {
            // The lock of a copy that was killed once its games were stored.
            if (aside && !names.contains(name.chopped(qstrlen(kLockSuffix))))
                lockAt(path, true);
            continue;
        }
        // This copy's own, one kept aside, or a file being written.
        if (name == m_ownName || name.contains(u'.'))
            continue;
        const WorkingFiles::FileRead read = readWhole(path);
        if (!read.bytes && !read.tooLarge)
            continue; // it cannot be read now: it is tried again later
        const std::optional<Content> content = read.bytes ? decodeContent(*read.bytes) : std::nullopt;
        if (!surelyEnded(path, name, content, self))
            continue;
        if (content) {
            ended.push_back({path, content->games});
            continue;
        }
        if (!aside)
            continue;
        const QString kept = path + QLatin1String(kAsideSuffix);
        QFile::remove(kept);
        const bool moved = QFile::rename(path, kept);
        if (moved)
            lockAt(path + QLatin1String(kLockSuffix), true);
        aside->append(tr("Uitslagen die nog moesten worden bewaard, waren beschadigd en tellen niet mee. "
                         "Het bestand is bewaard als %1.")
                          .arg(QDir::toNativeSeparators(moved ? kept : path)));
    }
    return ended;
}

QString WaitingFiles::recover(const QByteArray *store, const QByteArray *keptAside)
{
    const QByteArray digest = store ? digestOf(*store) : QByteArray();
    const QByteArray keptDigest = keptAside ? digestOf(*keptAside) : QByteArray();
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList(patterns(&Names::handed), kOurFiles)) {
        const QString rest = name.mid(qstrlen(namesOf(name, &Names::handed)->handed));
        if (rest.size() <= kDigestLength + 1 || rest[kDigestLength] != u'-')
            continue;
        const QString path = folder.filePath(name);
        const QString waiting = waitingOf(path);
        const QByteArray handedTo = rest.left(kDigestLength).toLatin1();
        if (handedTo == digest || (keptAside && handedTo == keptDigest)) {
            // The results file holds its games.
            if (!QFile::remove(path) && QFileInfo::exists(path))
                return cannotMove(path);
            if (!QFileInfo::exists(waiting))
                lockAt(waiting + QLatin1String(kLockSuffix), true);
        } else if (!QFile::rename(path, waiting)) {
            // A newer file of the same copy, which holds these games and more, is there.
            if (!QFileInfo::exists(waiting) || !QFile::remove(path))
                return cannotMove(path);
        }
    }
    return {};
}

QString WaitingFiles::begin(const QStringList &files, const QByteArray &store, QStringList *moved)
{
    const QString digest = QString::fromLatin1(digestOf(store));
    for (const QString &file : files) {
        // Each file keeps the names of its version.
        const QString name = QFileInfo(file).fileName();
        const Names *names = namesOf(name, &Names::waiting);
        if (!names)
            return cannotMove(file);
        const QString handed = QDir(m_folder).filePath(QLatin1String(names->handed) + digest + u'-'
                                                       + name.mid(qstrlen(names->waiting)));
        if (!QFile::rename(file, handed))
            return cannotMove(file);
        moved->append(handed);
    }
    return {};
}

void WaitingFiles::undo(const QStringList &moved)
{
    // What cannot be renamed back now, the next hand-over renames.
    for (const QString &handed : moved)
        QFile::rename(handed, waitingOf(handed));
}

void WaitingFiles::complete(const QStringList &moved)
{
    // What cannot be removed now, the next hand-over removes: the results file holds it.
    for (const QString &handed : moved) {
        QFile::remove(handed);
        const QString waiting = waitingOf(handed);
        if (waiting == ownPath())
            releaseOwnLock();
        else
            lockAt(waiting + QLatin1String(kLockSuffix), true);
    }
}

void WaitingFiles::clear()
{
    QStringList damaged;
    for (const Ended &copy : ofEndedCopies(&damaged)) {
        QFile::remove(copy.path);
        lockAt(copy.path + QLatin1String(kLockSuffix), true);
    }
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList(patterns(&Names::handed), kOurFiles))
        QFile::remove(folder.filePath(name));
    QFile::remove(ownPath());
    releaseOwnLock();
}

QString WaitingFiles::waitingOf(const QString &handed) const
{
    const QString name = QFileInfo(handed).fileName();
    const Names &names = *namesOf(name, &Names::handed);
    return QDir(m_folder).filePath(QLatin1String(names.waiting) + name.mid(qstrlen(names.handed) + kDigestLength + 1));
}

QString WaitingFiles::ownPath() const
{
    return QDir(m_folder).filePath(m_ownName);
}

void WaitingFiles::releaseOwnLock()
{
    if (m_lock < 0)
        return;
    ::unlink(QFile::encodeName(ownPath() + QLatin1String(kLockSuffix)).constData());
    ::close(m_lock);
    m_lock = -1;
}

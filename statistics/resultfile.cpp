#include "statistics/resultfile.h"

#include "files/workingfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

// A game counted and not yet stored.
struct Waiting
{
    GameResult result = GameResult::ComputerWon;
    int tries = 0;
    bool tip = false;
};

constexpr const char *kWaitingHeader = "Kodarix wachtende uitslagen 1";
constexpr const char *kWaitingPrefix = "statistieken-wachtend-";
// Far more than the files this program writes.
constexpr qint64 kMaxRead = 64 * 1024;

QString lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

QString statistics(const char *text)
{
    return QCoreApplication::translate("Statistics", text);
}

QByteArray encodeWaiting(const std::vector<Waiting> &games)
{
    QByteArray text = QByteArray(kWaitingHeader) + '\n';
    for (const Waiting &game : games)
        text += QByteArray::number(int(game.result)) + ' ' + QByteArray::number(game.tries) + ' '
                + (game.tip ? '1' : '0') + '\n';
    return text;
}

// The games of a waiting file; a line that is none is passed over.
std::vector<Waiting> decodeWaiting(const QByteArray &bytes)
{
    std::vector<Waiting> games;
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.value(0) != kWaitingHeader)
        return games;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].split(' ');
        bool resultOk = false, triesOk = false;
        const int result = words.value(0).toInt(&resultOk);
        const int tries = words.value(1).toInt(&triesOk);
        if (words.size() != 3 || !resultOk || !triesOk || result < 0 || result > int(GameResult::MakerLost))
            continue;
        games.push_back({GameResult(result), tries, words[2] == "1"});
    }
    return games;
}

// A regular file read whole, as the working files are: opened without waiting and then
// checked, so that a pipe or a device in its place, even one put there meanwhile, holds
// nothing up.
std::optional<QByteArray> readRegular(const QString &path, QString *error)
{
    const QFileInfo file(path);
    WorkingFiles::FileRead read = WorkingFiles(file.absolutePath()).tryRead(file.fileName(), kMaxRead);
    if (!read.bytes)
        *error = read.error;
    return read.bytes;
}

} // namespace

// The worker that keeps the results, on the store's thread. Nothing it does waits: a lock
// is tried once, and only regular files are opened.
class ResultKeeper : public QObject
{
    Q_OBJECT

public:
    ResultKeeper(const QString &path, const QString &waitingFolder) : m_path(path), m_waitingFolder(waitingFolder)
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &ResultKeeper::store);
        // A file of this process's number is this copy's own from before, or one left by
        // an ended copy that had the same number.
        QString error;
        m_waiting = decodeWaiting(readRegular(ownWaitingFile(), &error).value_or(QByteArray()));
    }

    void add(const Waiting &game)
    {
        m_waiting.push_back(game);
        store();
    }

    void read()
    {
        // Games of earlier runs are stored first, when the store can take them.
        store();
        QString problem;
        Results results = peek(&problem);
        for (const Waiting &game : m_waiting)
            results.add(game.result, game.tries, game.tip);
        emit figuresRead(results, problem);
    }

    void clear()
    {
        QStringList adopted;
        const QString problem = underLock([&] {
            QString found;
            load(&found);
            adopted = orphans();
            const QString saved = save({});
            if (!saved.isEmpty())
                return saved;
            m_waiting.clear();
            removeAll(adopted + QStringList{ownWaitingFile()});
            return QString();
        });
        emit cleared(problem);
    }

    // Writes what waits for a later run; the end of the program.
    void finish()
    {
        m_retry.stop();
        if (!m_waiting.empty())
            keepWaiting();
    }

    // Stores the games that wait, this run's and those of runs that have ended.
    void store()
    {
        if (m_waiting.empty() && orphans().isEmpty())
            return;
        // Files of ended copies whose games this copy took over without storing them:
        // they go once this copy's own file holds those games.
        QStringList handedOver;
        std::vector<Waiting> theirs;
        const QString problem = underLock([&] {
            QString found;
            Results results = load(&found);
            const QStringList adopted = orphans();
            for (const QString &file : std::as_const(adopted)) {
                QString error;
                const std::vector<Waiting> games = decodeWaiting(readRegular(file, &error).value_or(QByteArray()));
                theirs.insert(theirs.end(), games.begin(), games.end());
            }
            if (m_waiting.empty() && theirs.empty())
                return found;
            for (const std::vector<Waiting> *games : {&theirs, &m_waiting})
                for (const Waiting &game : *games)
                    results.add(game.result, game.tries, game.tip);
            const QString saved = save(results);
            if (!saved.isEmpty()) {
                m_waiting.insert(m_waiting.end(), theirs.begin(), theirs.end());
                handedOver = adopted;
                return saved;
            }
            m_waiting.clear();
            removeAll(adopted + QStringList{ownWaitingFile()});
            return found;
        });
        if (m_waiting.empty()) {
            // Things went right: a later trouble is told again.
            m_failing.invalidate();
            m_told.clear();
            tell(problem); // a damaged file set aside, say
            return;
        }
        keepWaiting();
        removeAll(handedOver);
        // Another copy that holds the lock a moment is no trouble to tell: it is tried
        // again soon, and told only when it lasts.
        if (!m_failing.isValid())
            m_failing.start();
        const bool lasting = m_failing.elapsed() >= ResultFile::kTellAfterMs;
        m_retry.start(lasting ? ResultFile::kRetryMs : ResultFile::kSoonMs);
        if (lasting)
            tell(problem);
    }

signals:
    void figuresRead(const Results &results, const QString &problem);
    void cleared(const QString &problem);
    void problem(const QString &text);

private:
    // Runs work under the lock of the results; what keeps it from being taken, else
    // what work says.
    QString underLock(const std::function<QString()> &work)
    {
        const QString folder = QFileInfo(m_path).absolutePath();
        const QString path = lockPath(m_path);
        const QFileInfo lockInfo(path);
        // A pipe, a device or a folder as the lock: opening a pipe would wait for ever.
        if ((lockInfo.exists() || lockInfo.isSymLink()) && !lockInfo.isFile())
            return statistics("De statistieken konden niet worden bijgewerkt: %1 is geen gewoon bestand.")
                .arg(QDir::toNativeSeparators(path));
        if (!QDir().mkpath(folder))
            return statistics("De statistieken konden niet worden bijgewerkt: de map %1 kan niet worden gemaakt.")
                .arg(QDir::toNativeSeparators(folder));
        QLockFile lock(path);
        if (!lock.tryLock(0)) {
            switch (lock.error()) {
            case QLockFile::LockFailedError:
                return statistics("De statistieken konden niet worden bijgewerkt: een ander exemplaar van het "
                                  "spel houdt ze vast.");
            case QLockFile::PermissionError:
                return statistics("De statistieken konden niet worden bijgewerkt: er mag niet worden geschreven "
                                  "in %1.")
                    .arg(QDir::toNativeSeparators(folder));
            default:
                return statistics("De statistieken konden niet worden bijgewerkt: %1 kan niet worden gemaakt.")
                    .arg(QDir::toNativeSeparators(path));
            }
        }
        return work();
    }

    // The results as the file holds them, read without the lock and without writing.
    Results peek(QString *problem) const
    {
        if (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink())
            return {};
        QString error;
        const std::optional<QByteArray> bytes = readRegular(m_path, &error);
        if (!bytes) {
            *problem = statistics("De statistieken konden niet worden gelezen: %1").arg(error);
            return {};
        }
        if (const std::optional<Results> results = Results::decode(*bytes))
            return *results;
        *problem = statistics("De statistieken zijn beschadigd; ze tellen opnieuw vanaf nul zodra er een spel bij "
                              "komt.");
        return {};
    }

    // Under the lock: the results as the file holds them, a damaged file set aside.
    Results load(QString *problem) const
    {
        const Results results = peek(problem);
        if (problem->isEmpty() || !QFileInfo(m_path).isFile())
            return results;
        const QString aside = m_path + QStringLiteral(".beschadigd");
        QFile::remove(aside);
        if (QFile::rename(m_path, aside))
            *problem = statistics("De statistieken waren beschadigd en tellen opnieuw vanaf nul. "
                                  "Het oude bestand is bewaard als %1.")
                           .arg(QDir::toNativeSeparators(aside));
        else
            *problem = statistics("De statistieken waren beschadigd en tellen opnieuw vanaf nul.");
        return {};
    }

    QString save(const Results &results) const
    {
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(results.encode()) < 0 || !file.commit())
            return statistics("De statistieken konden niet worden bewaard: %1").arg(file.errorString());
        return {};
    }

    QString ownWaitingFile() const
    {
        return QDir(m_waitingFolder).filePath(QLatin1String(kWaitingPrefix) + QString::number(::getpid()));
    }

    // The waiting files of copies that have ended.
    QStringList orphans() const
    {
        QStringList files;
        const QDir folder(m_waitingFolder);
        for (const QString &name : folder.entryList({QLatin1String(kWaitingPrefix) + u'*'}, QDir::Files)) {
            bool ok = false;
            const pid_t pid = pid_t(name.mid(qstrlen(kWaitingPrefix)).toLongLong(&ok));
            if (!ok || pid == ::getpid() || (pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH)))
                continue;
            files << folder.filePath(name);
        }
        return files;
    }

    void keepWaiting()
    {
        QDir().mkpath(m_waitingFolder);
        QSaveFile file(ownWaitingFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(encodeWaiting(m_waiting)) < 0 || !file.commit())
            qWarning("kodarix: the games not yet counted could not be kept for a later run: %s",
                     qPrintable(file.errorString()));
    }

    static void removeAll(const QStringList &files)
    {
        for (const QString &file : files)
            QFile::remove(file);
    }

    void tell(const QString &text)
    {
        if (text.isEmpty() || m_told.contains(text))
            return;
        m_told << text;
        emit problem(text);
    }

    const QString m_path;
    const QString m_waitingFolder;
    std::vector<Waiting> m_waiting;
    QTimer m_retry{this}; // a child: it moves to the store's thread with the keeper
    // Since when storing has failed, when it does.
    QElapsedTimer m_failing;
    QStringList m_told;
};

ResultFile::ResultFile(const QString &path, const QString &waitingFolder)
    : m_path(path), m_waitingFolder(waitingFolder)
{
    m_thread.setObjectName(QStringLiteral("results"));
}

ResultFile::~ResultFile()
{
    if (!m_keeper)
        return;
    QMetaObject::invokeMethod(m_keeper, &ResultKeeper::finish, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_keeper;
}

ResultKeeper *ResultFile::keeper()
{
    if (!m_keeper) {
        m_keeper = new ResultKeeper(m_path, m_waitingFolder);
        m_keeper->moveToThread(&m_thread);
        connect(m_keeper, &ResultKeeper::figuresRead, this, &ResultStore::figuresRead);
        connect(m_keeper, &ResultKeeper::cleared, this, &ResultStore::cleared);
        connect(m_keeper, &ResultKeeper::problem, this, &ResultStore::problem);
        m_thread.start();
    }
    return m_keeper;
}

void ResultFile::add(GameResult result, int tries, bool tip)
{
    ResultKeeper *worker = keeper();
    QMetaObject::invokeMethod(worker, [worker, result, tries, tip] { worker->add({result, tries, tip}); });
}

void ResultFile::read()
{
    QMetaObject::invokeMethod(keeper(), &ResultKeeper::read);
}

void ResultFile::clear()
{
    QMetaObject::invokeMethod(keeper(), &ResultKeeper::clear);
}

#include "resultfile.moc"

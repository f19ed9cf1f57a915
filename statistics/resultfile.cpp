#include "statistics/resultfile.h"

#include "files/workingfiles.h"
#include "statistics/waitingfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

QString lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

// The results file as it is now.
struct Stored
{
    bool exists = false;
    // What it holds: nothing when it cannot be read now, or is no file of the game's (one
    // larger than any it writes).
    std::optional<QByteArray> bytes;
    bool readable = false; // read, or known to be no file of the game's
    QString error;         // why it could not be read
};

// What an older version, which reads only the first version's file, kept aside: it takes
// a file of this version for damaged, keeps it aside and counts again from zero in a file
// of the first version. Those figures are added to that file's.
struct KeptAside
{
    // The file kept aside, of this version, to be added: beside a file of the first.
    std::optional<QByteArray> bytes;
    std::optional<Results> results;
    // One of this version beside a file of this version: its figures are in that file
    // already (added, or cleared since), and it goes.
    bool stale = false;
    QString error; // it is there, but cannot be read now
};

} // namespace

// The worker that keeps the results, on the store's thread. Nothing it does waits: a lock
// is tried once, and only regular files are opened.
class ResultKeeper : public QObject
{
    Q_OBJECT

public:
    ResultKeeper(const QString &path, const QString &waitingFolder) : m_path(path), m_files(waitingFolder)
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &ResultKeeper::store);
    }

    void add(const WaitingGame &counted)
    {
        // A game no row ended would fail the checks of the files it goes into.
        if (const auto *game = std::get_if<FinishedGame>(&counted); game && (game->tries < 1 || game->tries > kRows)) {
            qWarning("kodarix: a game ended in %d tries is not counted", game->tries);
            return;
        }
        m_waiting.push_back(counted);
        store();
    }

    void read()
    {
        // Games of earlier runs are stored first, when the store can take them.
        store();
        QString problem;
        Results results = peek(&problem);
        for (const WaitingGame &game : m_waiting)
            results.count(game);
        // Those of ended copies that could not be stored now wait in their files.
        for (const WaitingFiles::Ended &copy : m_files.ofEndedCopies(nullptr))
            for (const WaitingGame &game : copy.games)
                results.count(game);
        emit figuresRead(results, problem);
    }

    void clear()
    {
        const QString problem = underLock([&] {
            const QString saved = save(Results{}.encode());
            if (!saved.isEmpty())
                return saved;
            // The figures an older version kept aside are cleared with the rest.
            if (keptAside(stored()).stale)
                QFile::remove(asidePath());
            m_waiting.clear();
            m_files.clear();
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

    // Stores the games that wait, this run's and those of copies that have ended.
    void store()
    {
        if (m_waiting.empty() && !m_files.othersWaiting())
            return;
        QStringList aside; // damaged files set aside meanwhile
        const QString problem = underLock([&] { return handOver(&aside); });
        if (m_waiting.empty()) {
            // Things went right: a later trouble is told again.
            m_failing.invalidate();
            m_told.clear();
            for (const QString &text : std::as_const(aside))
                tell(text);
            tell(problem);
            return;
        }
        keepWaiting();
        for (const QString &text : std::as_const(aside))
            tell(text);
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
            return tr("De statistieken konden niet worden bijgewerkt: %1 is geen gewoon bestand.")
                .arg(QDir::toNativeSeparators(path));
        if (!QDir().mkpath(folder))
            return tr("De statistieken konden niet worden bijgewerkt: de map %1 kan niet worden gemaakt.")
                .arg(QDir::toNativeSeparators(folder));
        QLockFile lock(path);
        if (!lock.tryLock(0)) {
            switch (lock.error()) {
            case QLockFile::LockFailedError:
                return tr("De statistieken konden niet worden bijgewerkt: een ander exemplaar van het "
                          "spel houdt ze vast.");
            case QLockFile::PermissionError:
                return tr("De statistieken konden niet worden bijgewerkt: er mag niet worden geschreven "
                          "in %1.")
                    .arg(QDir::toNativeSeparators(folder));
            default:
                return tr("De statistieken konden niet worden bijgewerkt: %1 kan niet worden gemaakt.")
                    .arg(QDir::toNativeSeparators(path));
            }
        }
        return work();
    }

    Stored stored() const
    {
        // A link that leads nowhere is no file yet: the new one is written where it leads.
        Stored file;
        file.exists = QFileInfo::exists(m_path);
        if (!file.exists)
            return file;
        WorkingFiles::FileRead read = readWhole(m_path);
        file.bytes = std::move(read.bytes);
        file.readable = file.bytes || read.tooLarge;
        file.error = read.error;
        // Gone since it was looked for.
        if (!file.readable && !QFileInfo::exists(m_path))
            file = {};
        return file;
    }

    // The results as the file holds them, read without the lock and without writing.
    Results peek(QString *problem) const
    {
        const Stored file = stored();
        if (!file.exists)
            return {};
        if (!file.readable) {
            *problem = tr("De statistieken konden niet worden gelezen: %1").arg(file.error);
            return {};
        }
        if (std::optional<Results> results = Results::decode(file.bytes.value_or(QByteArray()))) {
            const KeptAside kept = keptAside(file);
            if (kept.results)
                results->addAll(*kept.results);
            *problem = kept.error;
            return *results;
        }
        *problem = tr("De statistieken zijn beschadigd; ze tellen opnieuw vanaf nul zodra er een spel bij "
                      "komt.");
        return {};
    }

    // Under the lock: the games that wait, this copy's and those of ended copies, into the
    // results file, each once. A file that cannot be read now is left as it is, and
    // tried again later; only one that was read and fails the checks is set aside.
    QString handOver(QStringList *aside)
    {
        const Stored file = stored();
        // A folder in the file's place is no file to read: writing the new one says why not.
        const bool folder = QFileInfo(m_path).isDir();
        if (file.exists && !file.readable && !folder)
            return tr("De statistieken konden niet worden gelezen: %1").arg(file.error);
        const KeptAside kept = keptAside(file);
        if (!kept.error.isEmpty())
            return kept.error;
        // What a copy killed while it stored left: its games are counted once, also when an
        // older version has kept the file it wrote aside since.
        const QString unrecovered =
            m_files.recover(file.bytes ? &*file.bytes : nullptr, kept.results ? &*kept.bytes : nullptr);
        if (!unrecovered.isEmpty())
            return unrecovered;
        Results results;
        bool keptAsideAdded = false;
        if (file.readable) {
            if (const std::optional<Results> read = Results::decode(file.bytes.value_or(QByteArray()))) {
                results = *read;
                keptAsideAdded = kept.results && results.addAll(*kept.results);
            } else {
                aside->append(setAside());
            }
        }
        const std::vector<WaitingFiles::Ended> ended = m_files.ofEndedCopies(aside);
        if (m_waiting.empty() && ended.empty())
            return {};
        QStringList handed;
        for (const WaitingFiles::Ended &copy : ended) {
            handed << copy.path;
            for (const WaitingGame &game : copy.games)
                results.count(game);
        }
        for (const WaitingGame &game : m_waiting)
            results.count(game);
        if (const QString own = m_files.ownFile(); !own.isEmpty())
            handed << own;
        const QByteArray bytes = results.encode();
        QStringList moved;
        QString failed = m_files.begin(handed, bytes, &moved);
        if (failed.isEmpty())
            failed = save(bytes);
        if (!failed.isEmpty()) {
            m_files.undo(moved);
            return failed;
        }
        m_files.complete(moved);
        m_waiting.clear();
        // The results file holds them now; killed before this, the file is of this version
        // again, and they are not added twice.
        if (keptAsideAdded || kept.stale)
            QFile::remove(asidePath());
        return {};
    }

    KeptAside keptAside(const Stored &file) const
    {
        KeptAside kept;
        if (!file.bytes || !QFileInfo(asidePath()).isFile())
            return kept;
        const bool first = Results::isFirstVersion(*file.bytes);
        const WorkingFiles::FileRead read = readWhole(asidePath());
        if (!read.bytes) {
            // Only where it would be added does it matter now.
            if (first && !read.tooLarge)
                kept.error = tr("De statistieken konden niet worden gelezen: %1").arg(read.error);
            return kept;
        }
        if (Results::isFirstVersion(*read.bytes))
            return kept; // a damaged file of the first version's, as it was kept
        std::optional<Results> results = Results::decode(*read.bytes);
        if (!results)
            return kept; // a damaged file, kept for the player
        if (first) {
            kept.bytes = read.bytes;
            kept.results = std::move(results);
        } else {
            kept.stale = Results::decode(*file.bytes).has_value();
        }
        return kept;
    }

    QString asidePath() const { return m_path + QStringLiteral(".beschadigd"); }

    // Under the lock: a damaged file kept aside; what the player is told.
    QString setAside() const
    {
        const QString aside = asidePath();
        QFile::remove(aside);
        if (QFile::rename(m_path, aside))
            return tr("De statistieken waren beschadigd en tellen opnieuw vanaf nul. "
                      "Het oude bestand is bewaard als %1.")
                .arg(QDir::toNativeSeparators(aside));
        return tr("De statistieken waren beschadigd en tellen opnieuw vanaf nul.");
    }

    QString save(const QByteArray &bytes) const
    {
        // A write cut short (a full disk, a file size limit) must not replace the file, and
        // commit() does not check what close() flushes.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
            return tr("De statistieken konden niet worden bewaard: %1").arg(file.errorString());
        return {};
    }

    void keepWaiting()
    {
        if (const QString failed = m_files.keep(m_waiting); !failed.isEmpty())
            qWarning("kodarix: the games not yet counted could not be kept for a later run: %s", qPrintable(failed));
    }

    void tell(const QString &text)
    {
        if (text.isEmpty() || m_told.contains(text))
            return;
        m_told << text;
        emit problem(text);
    }

    const QString m_path;
    WaitingFiles m_files;
    std::vector<WaitingGame> m_waiting;
    QTimer m_retry{this}; // a child: it moves to the store's thread with the keeper
    // Since when storing has failed, when it does.
    QElapsedTimer m_failing;
    QStringList m_told;
};

ResultFile::ResultFile(const QString &path, const QString &waitingFolder)
    : m_path(path), m_waitingFolder(waitingFolder)
{
    m_thread.setObjectName(QStringLiteral("results"));
    QMetaObject::invokeMethod(this, [this] { keeper(); }, Qt::QueuedConnection);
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

void ResultFile::add(const FinishedGame &game)
{
    ResultKeeper *worker = keeper();
    QMetaObject::invokeMethod(worker, [worker, game] { worker->add(game); });
}

void ResultFile::addMatch(MatchResult result)
{
    ResultKeeper *worker = keeper();
    QMetaObject::invokeMethod(worker, [worker, result] { worker->add(result); });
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

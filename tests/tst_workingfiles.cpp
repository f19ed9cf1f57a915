// Reading the working directory's files: opened first, then checked, so that whatever
// is put in a file's place meanwhile is refused and never waited on.
#include "files/workingfiles.h"
#include "rules/gameerror.h"
#include "savedgames/savedgamefiles.h"
#include "timeout.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestWorkingFiles : public QObject
{
    Q_OBJECT

private slots:
    // What read() refuses with a reason, readIfReadable() answers with nothing.
    void aFileThatCannotBeReadIsAnAnswer_data()
    {
        QTest::addColumn<QString>("kind");
        // An empty reason marks the row that must be readable; the other rows give the exact
        // message of the exception.
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "File not found";
        QTest::newRow("a folder") << "folder" << "File access denied";
        QTest::newRow("a pipe") << "pipe" << "Het bestand \"host.txt\" is geen gewoon bestand.";
        QTest::newRow("too large") << "large" << "Het bestand \"host.txt\" is te groot: meer dan 65536 bytes.";
        QTest::newRow("readable") << "text" << "";
    }
    void aFileThatCannotBeReadIsAnAnswer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const WorkingFiles files(dir.path());
        const QString path = files.path("host.txt");
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        // Nobody opens the pipe's other end, so a plain blocking open() for reading would hang
        // here and never answer.
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "large" || kind == "text") {
            // The file closes at the end of this block, so its buffered bytes are written out
            // before the reads below.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that must be refused.
            file.write(kind == "large" ? QByteArray(WorkingFiles::kMaxFileSize + 1, 'x') : QByteArray("::1\r\n"));
        }
        const std::optional<QByteArray> answer = files.readIfReadable("host.txt");
        QCOMPARE(answer.has_value(), reason.isEmpty());
        // Both outcomes are checked against the row. A read that returns must give the same bytes
        // as readIfReadable() and belong to the row with an empty reason; a read that throws must
        // give that row's reason, so a throw for the readable file fails too.
        try {
            QCOMPARE(files.read("host.txt"), answer.value_or(QByteArray()));
            QVERIFY(reason.isEmpty());
        } catch (const IoError &e) {
            QCOMPARE(e.message(), reason);
        }
    }

    void aPipeOrDeviceSwappedInMeanwhileIsRefusedNeverWaitedOn_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("a pipe without a writer") << "fifo";
        QTest::newRow("a link to a device") << "device";
    }
    void aPipeOrDeviceSwappedInMeanwhileIsRefusedNeverWaitedOn()
    {
        QFETCH(QString, other);
        QTemporaryDir dir;
        const QByteArray name = QFile::encodeName(QDir(dir.path()).filePath("console.txt"));
        const QByteArray spare = QFile::encodeName(QDir(dir.path()).filePath("spare"));
        const QByteArray content("gbbs\r\n----\r\n");
        {
            QFile file(QString::fromLocal8Bit(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        if (other == "fifo")
            QCOMPARE(::mkfifo(spare.constData(), 0600), 0);
        else
            QCOMPARE(::symlink("/dev/zero", spare.constData()), 0);

        // The two names trade places as fast as the system allows.
        std::atomic<bool> stop = false;
        std::atomic<int> swaps = 0;
        std::thread swapper([&] {
            while (!stop) {
                if (::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, spare.constData(), RENAME_EXCHANGE) == 0)
                    ++swaps;
            }
        });

        const WorkingFiles files(dir.path());
        const QString refused = QStringLiteral("Het bestand \"console.txt\" is geen gewoon bestand.");
        auto reads = std::async(std::launch::async, [&] {
            int regular = 0;
            int refusals = 0;
            QElapsedTimer timer;
            timer.start();
            // At least 3000 reads, and on until both kinds have come: on a busy machine
            // the swapper may not have run at all during the first ones.
            for (int i = 0; i < 3000 || ((regular == 0 || refusals == 0) && timer.elapsed() < kTimeout); ++i) {
                try {
                    if (files.read("console.txt") != content)
                        return QStringLiteral("a read gave other bytes");
                    ++regular;
                } catch (const GameError &e) {
                    if (e.message() != refused)
                        return e.message();
                    ++refusals;
                }
            }
            return regular > 0 && refusals > 0 ? QString() : QStringLiteral("the swaps were never seen");
        });
        const bool finished = reads.wait_for(std::chrono::milliseconds(3 * kTimeout)) == std::future_status::ready;
        stop = true;
        swapper.join();
        if (!finished) {
            // A reader stuck in open() on the pipe is let go before the test fails.
            for (const QByteArray &path : {name, spare}) {
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
            reads.wait();
            QFAIL("a read waited on what was swapped in");
        }
        QVERIFY(swaps > 0);
        QCOMPARE(reads.get(), QString());
    }

    // A save goes through its journal and leaves none behind.
    void aSaveLeavesNoJournal()
    {
        QTemporaryDir dir;
        const WorkingFiles files(dir.path());
        writeSavedGame(files, game('r', "gbbs"));
        // Hidden and system entries are listed too, so a leftover under such a name would show.
        // The list comes sorted by name, hence console.txt first.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"console.txt", "rewimode.txt"}));
        QVERIFY(same(readSavedGame(files), game('r', "gbbs")));
    }

    // A save killed after its journal, before or between replacing the two files: the
    // next read completes it, and gets the new pair, never one of each.
    void aSaveCutOffIsCompletedByTheNextRead_data()
    {
        QTest::addColumn<bool>("firstReplaced");
        QTest::newRow("before the files") << false;
        QTest::newRow("between the files") << true;
    }
    void aSaveCutOffIsCompletedByTheNextRead()
    {
        QFETCH(bool, firstReplaced);
        QTemporaryDir dir;
        const WorkingFiles files(dir.path());
        // The two games differ in both pegs and codes, so a pair made of one file from each equals
        // neither.
        const SavedGame old = game('r', "gbbs");
        const SavedGame fresh = game('w', "yyoo");
        // What the save of the fresh game had done when it was killed: its journal, and
        // perhaps the first file.
        const QByteArray journal = "KODARIX-OPSLAAN 1 " + QByteArray::number(formatRewimode(fresh).size()) + ' '
                                   + QByteArray::number(formatConsole(fresh).size()) + '\n' + formatRewimode(fresh)
                                   + formatConsole(fresh);
        // The journal's first line gives the byte counts of the two texts, which follow it
        // directly. console.txt is old in both rows; with firstReplaced the directory holds the
        // very mix that a read must not return.
        files.writeWhole({{"opslaan.journal", journal},
                          {"rewimode.txt", formatRewimode(firstReplaced ? fresh : old)},
                          {"console.txt", formatConsole(old)}});
        ageJournal(dir.path());
        // This read has to come first, since it is what completes the save. The checks after it
        // look at the directory itself: the journal is gone and console.txt has the new text, not
        // just the returned game.
        QVERIFY(same(readSavedGame(files), fresh));
        QVERIFY(!files.exists("opslaan.journal"));
        QCOMPARE(files.read("console.txt"), formatConsole(fresh));
    }

    // A journal that is not a whole one is no save: the pair is read as it is.
    void aJournalThatIsNotWholeIsNoSave()
    {
        QTemporaryDir dir;
        const WorkingFiles files(dir.path());
        writeSavedGame(files, game('r', "gbbs"));
        // The first line announces 134 and 30 bytes, 164 together, but only the 4 of "rw--"
        // follow.
        files.writeWhole({{"opslaan.journal", "KODARIX-OPSLAAN 1 134 30\nrw--"}});
        ageJournal(dir.path());
        QVERIFY(same(readSavedGame(files), game('r', "gbbs")));
        QVERIFY(!files.exists("opslaan.journal"));
    }

    // A writer saves in bursts; every read gets one whole save, never the pegs of one
    // with the rows of another.
    void aReaderNeverMixesTwoSaves()
    {
        QTemporaryDir dir;
        const WorkingFiles files(dir.path());
        SavedGame a;
        a.pegs.fill('r');
        a.modes = {.codeBreaker = true, .automatic = true};
        a.codes.fill("gbbs");
        SavedGame b;
        b.pegs.fill('w');
        b.modes = {.codeMaker = true, .computer = true, .automatic = false};
        b.codes.fill("yyoo");
        writeSavedGame(files, a);

        // A read that starts with a burst waits for it and then for the last save's
        // journal: bursts this short leave it well inside its settle limit, however slow
        // each save is on a busy machine.
        constexpr int kBurstMs = (kSavedGameSettleLimitMs - kSaveJournalStaleMs) / 4;
        std::mutex mutex;
        std::condition_variable readDone;
        int reads = 0;
        bool stop = false;
        QString writeError;
        std::thread writer([&] {
            std::minstd_rand random(7);
            for (;;) {
                const int burst = 1 + int(random() % 40);
                QElapsedTimer burstTime;
                burstTime.start();
                try {
                    for (int i = 0; i < burst && burstTime.elapsed() < kBurstMs; ++i)
                        writeSavedGame(files, i % 2 ? a : b);
                } catch (const IoError &e) {
                    const std::lock_guard lock(mutex);
                    writeError = e.message();
                    return;
                }
                // The next burst waits for a read of this one's last save: a read that
                // began with this burst never meets the next one too.
                std::unique_lock lock(mutex);
                const int before = reads;
                readDone.wait(lock, [&] { return stop || reads > before; });
                if (stop)
                    return;
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 100));
            }
        });
        const auto stopWriter = qScopeGuard([&] {
            {
                const std::lock_guard lock(mutex);
                stop = true;
            }
            readDone.notify_one();
            writer.join();
        });

        int readsOfA = 0;
        int readsOfB = 0;
        QElapsedTimer timer;
        timer.start();
        while (readsOfA + readsOfB < 30 || readsOfA == 0 || readsOfB == 0) {
            QVERIFY2(timer.elapsed() < 3 * kTimeout, "the reads took too long");
            SavedGame read;
            try {
                read = readSavedGame(files);
            } catch (const IoError &e) {
                QFAIL(qPrintable("a read gave up: " + e.message()));
            }
            {
                const std::lock_guard lock(mutex);
                ++reads;
                if (!writeError.isEmpty())
                    QFAIL(qPrintable("a save failed: " + writeError));
            }
            readDone.notify_one();
            if (same(read, a))
                ++readsOfA;
            else if (same(read, b))
                ++readsOfB;
            else
                QFAIL(qPrintable("a mixed read: " + formatRewimode(read).left(8) + " with "
                                 + formatConsole(read).left(4)));
        }
    }

private:
    static SavedGame game(char peg, const QByteArray &code)
    {
        SavedGame g;
        g.pegs.fill(peg);
        g.codes.fill(code);
        return g;
    }
    static bool same(const SavedGame &x, const SavedGame &y)
    {
        return formatRewimode(x) == formatRewimode(y) && formatConsole(x) == formatConsole(y);
    }
    // The journal as a save left it long ago.
    static void ageJournal(const QString &dir)
    {
        QFile journal(QDir(dir).filePath("opslaan.journal"));
        // ReadWrite keeps the contents, where WriteOnly would empty the file, and setting the time
        // needs an open file. A failed check here leaves just this helper; the test is marked as
        // failed but runs on.
        QVERIFY(journal.open(QIODevice::ReadWrite));
        QVERIFY(journal.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
    }
};

// Runs without a GUI application, so no display is needed. The include below brings in the
// meta-object code, as the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestWorkingFiles)
#include "tst_workingfiles.moc"

// The real game wins against the computer while its statistics cannot be stored: a pipe,
// a folder or another copy's lock where the lock belongs, a read-only folder, a full one,
// figures past their bound, and a store it cannot read for want of a descriptor. The win
// is told at once, the window answers, and the result is stored once the store can take
// it, to the figures the store held.
#include "program.h"
#include "rules/codefile.h"
#include "statistics/results.h"
#include "timeout.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

enum class Trouble { PipeLock, FolderLock, HeldLock, ReadOnlyFolder, FullFolder, PastTheBound, OneDescriptor };

// A store whose figure past the bound once showed as a negative count.
const QByteArray kPastTheBound = "Kodarix statistieken 1\ncomputer-gewonnen 0\ncomputer-verloren 4294967295\n"
                                 "computer-gewonnen-zonder-tip 0\ncomputer-gewonnen-in 0 0 0 0 0 0 0 0 0 0 0 0\n"
                                 "codebreker-gewonnen 0\ncodebreker-verloren 0\ncodemaker-gewonnen 0\n"
                                 "codemaker-verloren 0\n";

} // namespace

Q_DECLARE_METATYPE(Trouble)

class TestStatisticsStore : public QObject
{
    Q_OBJECT

public:
    // mountError: why the test's own mount namespace could not be made; 0 when made.
    explicit TestStatisticsStore(int mountError) : m_mountError(mountError) {}

private slots:
    void initTestCase()
    {
        START_X_OR_SKIP(m_x);
    }

    void aWinIsToldAtOnceAndStoredOnceTheStoreCanTakeIt_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::newRow("a pipe as its lock") << Trouble::PipeLock;
        QTest::newRow("a folder as its lock") << Trouble::FolderLock;
        QTest::newRow("a lock another copy holds") << Trouble::HeldLock;
        QTest::newRow("a read-only folder") << Trouble::ReadOnlyFolder;
        QTest::newRow("a full folder") << Trouble::FullFolder;
        QTest::newRow("figures past their bound") << Trouble::PastTheBound;
        QTest::newRow("one descriptor free at the game's end") << Trouble::OneDescriptor;
    }

    void aWinIsToldAtOnceAndStoredOnceTheStoreCanTakeIt()
    {
        QFETCH(Trouble, trouble);
        const bool mounts = trouble == Trouble::ReadOnlyFolder || trouble == Trouble::FullFolder;
        if (mounts && m_mountError != 0)
            QSKIP(qPrintable(QStringLiteral("no mount namespace of the test's own: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(m_mountError)))));
        QTemporaryDir home;
        const QString config = QDir(home.path()).filePath("config/Kodarix");
        QVERIFY(QDir().mkpath(config));
        const QString store = QDir(config).filePath("statistieken");
        const QString lock = QDir(config).filePath("statistieken.lock");

        // The trouble, and what ends it; the figures the store holds before.
        std::function<bool()> mend = [] { return true; };
        Results before;
        std::unique_ptr<QLockFile> held;
        switch (trouble) {
        case Trouble::PipeLock:
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
            mend = [lock] { return QFile::remove(lock); };
            break;
        case Trouble::FolderLock:
            QVERIFY(QDir().mkdir(lock));
            mend = [lock] { return QDir().rmdir(lock); };
            break;
        case Trouble::HeldLock:
            held = std::make_unique<QLockFile>(lock);
            held->setStaleLockTime(0);
            QVERIFY(held->tryLock(0));
            mend = [&held] {
                held->unlock();
                return true;
            };
            break;
        case Trouble::ReadOnlyFolder: {
            const QByteArray path = QFile::encodeName(config);
            QCOMPARE(mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr), 0);
            QCOMPARE(mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
            mend = [path] { return umount2(path.constData(), 0) == 0; };
            break;
        }
        case Trouble::FullFolder: {
            const QByteArray path = QFile::encodeName(config);
            QCOMPARE(mount("kodarix-test", path.constData(), "tmpfs", 0, "size=64k"), 0);
            QFile filler(QDir(config).filePath("vol"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
            mend = [name = filler.fileName()] { return QFile::remove(name); };
            break;
        }
        case Trouble::PastTheBound: {
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kPastTheBound);
            break;
        }
        case Trouble::OneDescriptor: {
            before.add(GameResult::ComputerWon, 5, true);
            before.add(GameResult::BreakerLost, 12, false);
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before.encode());
            break;
        }
        }
        const auto unmount = qScopeGuard([&] {
            if (mounts)
                umount2(QFile::encodeName(config).constData(), MNT_DETACH);
        });

        Program game(m_x.display(), freePort(), QStringLiteral("127.0.0.1"),
                     {"XDG_CONFIG_HOME=" + QDir(home.path()).filePath("config"),
                      "XDG_DATA_HOME=" + QDir(home.path()).filePath("data")});
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        m_x.keys(window, {"alt+s", "n"}); // "Nieuw spel tegen de computer": a code of its own
        QTRY_COMPARE_WITH_TIMEOUT(game.read("code").size(), 16, kTimeout);
        const QByteArray code = decodeCodeFile(game.read("code"));
        m_x.keys(window, {"ctrl+a"});
        m_x.type(window, "!" + QString::fromLatin1(code));
        if (trouble == Trouble::OneDescriptor) {
            rlimit descriptors{};
            const auto pid = pid_t(game.process.processId());
            QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, nullptr, &descriptors), 0);
            QVERIFY(game.leaveFreeDescriptors(1));
            mend = [pid, descriptors] { return ::prlimit(pid, RLIMIT_NOFILE, &descriptors, nullptr) == 0; };
        }
        QElapsedTimer sinceWin;
        sinceWin.start();
        m_x.keys(window, {"Return"});

        // "Code klopt!" comes before the store's trouble is told, three seconds on.
        const QString win = m_x.waitForNewWindow(game.process, {window});
        QVERIFY(!win.isEmpty());
        QVERIFY2(sinceWin.elapsed() < 3000, qPrintable(QString::number(sinceWin.elapsed())));
        m_x.keys(win, {"Return"});
        QVERIFY(m_x.waitForGone(game.process, win));
        QVERIFY(m_x.answerBox(game.process, window)); // what is wrong with the store
        // The window answers: its menu opens and closes.
        m_x.keys(window, {"alt+b"});
        const QString menu = m_x.waitForNewWindow(game.process, {window});
        QVERIFY(!menu.isEmpty());
        m_x.keys(menu, {"Escape"});
        QVERIFY(m_x.waitForGone(game.process, menu));

        QVERIFY(mend());
        // The win, with the time its clock gave, which the test does not know to the second.
        QByteArray stored;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         QFile file(store);
                         stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                         const std::optional<Results> read = Results::decode(stored);
                         if (!read || read->level().timedWins != 1)
                             return false;
                         Results after = before;
                         after.add(FinishedGame{GameResult::ComputerWon, 1, false, {}, read->level().winSeconds, {}});
                         return *read == after;
                     },
                     kTimeout),
                 stored.constData());
        if (trouble == Trouble::PastTheBound) {
            QFile aside(store + QStringLiteral(".beschadigd"));
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), kPastTheBound);
        } else {
            QVERIFY(!QFileInfo::exists(store + QStringLiteral(".beschadigd")));
        }
    }

private:
    const int m_mountError;
    XSession m_x;
};

int main(int argc, char *argv[])
{
    // Mounts of the test's own, which its programs see and nobody else does; before any
    // thread starts.
    const int mountError = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                               ? 0
                               : errno;
    QCoreApplication app(argc, argv);
    TestStatisticsStore test(mountError);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_statisticsstore.moc"

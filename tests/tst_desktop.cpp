// The desktop: the opener's verdict reaches the game, and a companion that runs for a
// folder is brought to the front instead of started again.
#include "desktop/companions.h"
#include "desktop/qtdesktop.h"
#include "timeout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <unistd.h>

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_bin = std::make_unique<QTemporaryDir>();
        // The companions' names in a runtime folder of the test's own.
        m_runtime = std::make_unique<QTemporaryDir>();
        m_environment = {{"PATH", qgetenv("PATH")}, {"XDG_RUNTIME_DIR", qgetenv("XDG_RUNTIME_DIR")},
                         {"TMPDIR", qgetenv("TMPDIR")}};
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
        qputenv("PATH", QFile::encodeName(m_bin->path()));
        QFile readme(QDir(m_dir->path()).filePath("readme.txt"));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.write("leesmij\n");
    }
    void cleanup()
    {
        for (const auto &[name, value] : m_environment) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    void withoutAnOpenerTheFailureIsToldAtOnce()
    {
        QtDesktop desktop(m_dir->path());
        QStringList failures;
        desktop.open("readme.txt", this, [&](const QString &why) { failures << why; });
        QCOMPARE(failures, QStringList{"Deze computer heeft geen programma om bestanden te openen (xdg-open)."});
    }

    // The opener's exit status is its verdict; the file goes to it as a file URL.
    void theOpenersVerdictIsTold_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no program for the file") << 3;
        QTest::newRow("opened") << 0;
    }
    void theOpenersVerdictIsTold()
    {
        QFETCH(int, exitCode);
        writeOpener(QStringLiteral("echo \"$@\" > '%1/given'\nexit %2\n").arg(m_bin->path()).arg(exitCode));
        QtDesktop desktop(m_dir->path());
        QStringList failures;
        desktop.open("readme.txt", this, [&](const QString &why) { failures << why; });
        QVERIFY(failures.isEmpty()); // not waited for
        // The opener has ended once its process is gone.
        QTRY_VERIFY_WITH_TIMEOUT(desktop.findChildren<QProcess *>().isEmpty(), kTimeout);
        QCOMPARE(failures, exitCode == 0 ? QStringList{}
                                         : QStringList{"xdg-open kon het bestand niet openen (3)."});
        QFile given(QDir(m_bin->path()).filePath("given"));
        QVERIFY(given.open(QIODevice::ReadOnly));
        QCOMPARE(given.readAll().trimmed(),
                 QUrl::fromLocalFile(QDir(m_dir->path()).filePath("readme.txt")).toEncoded());
    }

    void aVerdictForAWindowThatIsGoneIsDropped()
    {
        writeOpener(QStringLiteral("exit 4\n"));
        QtDesktop desktop(m_dir->path());
        auto context = std::make_unique<QObject>();
        bool told = false;
        desktop.open("readme.txt", context.get(), [&](const QString &) { told = true; });
        context.reset();
        QTRY_VERIFY_WITH_TIMEOUT(desktop.findChildren<QProcess *>().isEmpty(), kTimeout);
        QVERIFY(!told);
    }

    // An opener that floods its error output costs the game nothing of it: the verdict
    // still comes, and none of what it said is kept.
    void aChattyOpenerIsNotKept()
    {
        constexpr qint64 kFlood = 64 * 1024 * 1024;
        writeOpener(QStringLiteral("/usr/bin/head -c %1 /dev/zero >&2\nexit 3\n").arg(kFlood));
        QtDesktop desktop(m_dir->path());
        QStringList failures;
        desktop.open("readme.txt", this, [&](const QString &why) { failures << why; });
        const QList<QProcess *> openers = desktop.findChildren<QProcess *>();
        QCOMPARE(openers.size(), 1);
        // What the process kept of its error output, read as it ends, before it is gone.
        std::optional<qint64> kept;
        connect(openers.first(), &QProcess::finished, this,
                [&, opener = openers.first()] {
                    opener->setReadChannel(QProcess::StandardError);
                    kept = opener->bytesAvailable();
                });
        QTRY_VERIFY_WITH_TIMEOUT(kept.has_value(), kTimeout);
        QCOMPARE(*kept, 0);
        QTRY_COMPARE_WITH_TIMEOUT(failures, QStringList{"xdg-open kon het bestand niet openen (3)."}, kTimeout);
    }

    // A companion's window that runs for a folder comes to the front when it is asked
    // for again, by the folder's name or by a link to it; another folder's does not.
    void aRunningCompanionComesToTheFront()
    {
        QWidget companion;
        QWidget other;
        companionBehind(companion, other);

        const QString link = QDir(m_bin->path()).filePath("link");
        QVERIFY(QFile::link(m_dir->path(), link));
        std::optional<bool> running;
        askRunningCompanion("kodarix-test-companion", {}, link, this, [&](bool answer) { running = answer; });
        QVERIFY(!running); // not waited for
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(*running);
        QTRY_VERIFY_WITH_TIMEOUT(companion.isActiveWindow(), kTimeout);

        running.reset();
        askRunningCompanion("kodarix-test-companion", {}, m_bin->path(), this, [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(!*running);
    }

    // A chat is known by its port too: the chat of one copy of the game is not another's.
    void aCompanionWithOtherArgumentsIsAnother()
    {
        QWidget companion;
        QWidget other;
        companionBehind(companion, other, "kodarix-chat", {"--port", "41002"});
        std::optional<bool> running;
        askRunningCompanion("kodarix-chat", {"--port", "41012"}, m_dir->path(), this,
                            [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(!*running);
        running.reset();
        askRunningCompanion("kodarix-chat", {"--port", "41002"}, m_dir->path(), this,
                            [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(*running);
    }

    // Another program of the user's that listens on a companion's name first, silent or
    // answering what no companion says, is no companion: the game starts one, which takes
    // the name over and is the one found the next time.
    void aSquatterOnTheNameIsNoCompanion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("says");
        const struct
        {
            const char *program;
            QStringList arguments;
        } companions[] = {{"kodarix-assistant", {}}, {"kodarix-chat", {"--port", "1201"}}};
        for (const auto &c : companions) {
            QTest::addRow("%s: silent", c.program) << c.program << c.arguments << QByteArray();
            QTest::addRow("%s: garbage", c.program) << c.program << c.arguments << QByteArray("HTTP/1.0 200 OK\r\n\r\n");
            QTest::addRow("%s: another companion's answer", c.program)
                << c.program << c.arguments << QByteArray("KODARIX-COMPANION 1 kodarix-other\n");
            QTest::addRow("%s: a flood", c.program) << c.program << c.arguments << QByteArray(1 << 20, 'K');
        }
    }
    void aSquatterOnTheNameIsNoCompanion()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, says);
        const QStringList names = companionNames(program, arguments, m_dir->path());
        QVERIFY(!names.isEmpty());
        QVERIFY(names.first().startsWith(m_runtime->path()));
        QLocalServer squatter;
        QVERIFY(squatter.listen(names.first()));
        connect(&squatter, &QLocalServer::newConnection, this, [&] {
            while (QLocalSocket *socket = squatter.nextPendingConnection())
                socket->write(says); // and holds the connection open
        });

        QtDesktop desktop(m_dir->path());
        std::optional<QString> failure;
        desktop.startCompanion(program, arguments, m_dir->path(), this, [&](const QString &why) { failure = why; });
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), kTimeout);
        // It set out to start one: none lies beside the test.
        QVERIFY2(failure->startsWith(program + " staat niet naast het spel"), qPrintable(*failure));

        QWidget companion;
        QWidget other;
        companionBehind(companion, other, program, arguments);
        failure.reset();
        std::optional<bool> running;
        askRunningCompanion(program, arguments, m_dir->path(), this, [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(*running);
        QTRY_VERIFY_WITH_TIMEOUT(companion.isActiveWindow(), kTimeout);
    }

    // A folder in the first name's place, or a runtime folder whose path leaves no room
    // for a socket's name, still gives one companion: the first start is found again.
    void oneCompanionWhateverStandsInTheWay_data()
    {
        QTest::addColumn<bool>("folderInPlace");
        QTest::addColumn<bool>("longPath");
        QTest::newRow("a folder in the name's place") << true << false;
        QTest::newRow("a too long runtime path") << false << true;
    }
    void oneCompanionWhateverStandsInTheWay()
    {
        QFETCH(bool, folderInPlace);
        QFETCH(bool, longPath);
        if (longPath) {
            // The user's own, as a runtime folder must be, but deep.
            QString deep = m_runtime->path();
            while (QFile::encodeName(deep).size() < 110)
                deep += QStringLiteral("/een-lange-map");
            QVERIFY(QDir().mkpath(deep));
            QVERIFY(QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        }
        const QStringList names = companionNames("kodarix-test-companion", {}, m_dir->path());
        QVERIFY(!names.isEmpty());
        if (folderInPlace)
            QVERIFY(QDir().mkdir(names.first()));
        QWidget companion;
        QWidget other;
        companionBehind(companion, other);
        std::optional<bool> running;
        askRunningCompanion("kodarix-test-companion", {}, m_dir->path(), this, [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(*running);
        QTRY_VERIFY_WITH_TIMEOUT(companion.isActiveWindow(), kTimeout);
        QVERIFY(QFileInfo(names.first()).isDir() == folderInPlace);
    }

    // Without a runtime folder the names are in a folder of the user's own in the
    // temporary folder; one of another user in its place is never asked, nor listened in.
    void anotherUsersFolderIsNeverUsed()
    {
        QTemporaryDir temporary;
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const QStringList names = companionNames("kodarix-test-companion", {}, m_dir->path());
        QVERIFY(!names.isEmpty());
        const QString folder = QFileInfo(names.first()).path();
        QCOMPARE(folder, QStringLiteral("%1/kodarix-%2").arg(temporary.path()).arg(::geteuid()));
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFile::Permissions());

        // The folder is another user's, open to all, with a companion of theirs in it.
        QLocalServer theirs;
        QVERIFY(theirs.listen(names.first()));
        connect(&theirs, &QLocalServer::newConnection, this, [&] {
            while (QLocalSocket *socket = theirs.nextPendingConnection())
                socket->write("KODARIX-COMPANION 1 kodarix-test-companion\n");
        });
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
        QVERIFY(companionNames("kodarix-test-companion", {}, m_dir->path()).isEmpty());
        std::optional<bool> running;
        askRunningCompanion("kodarix-test-companion", {}, m_dir->path(), this, [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(!*running);
        QWidget companion;
        showOnRequest(&companion, "kodarix-test-companion", {}, m_dir->path());
        QVERIFY(!companion.findChild<QLocalServer *>());
    }

    // Where none runs, the desktop starts it from beside this program, and says so when
    // it is not there; where one runs, nothing is started.
    void aCompanionIsStartedOnlyWhereNoneRuns()
    {
        QtDesktop desktop(m_dir->path());
        std::optional<QString> failure;
        desktop.startCompanion("kodarix-test-companion", {}, m_dir->path(), this,
                               [&](const QString &why) { failure = why; });
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), kTimeout);
        QVERIFY2(failure->startsWith("kodarix-test-companion staat niet naast het spel"), qPrintable(*failure));

        QWidget companion;
        QWidget other;
        companionBehind(companion, other);
        failure.reset();
        desktop.startCompanion("kodarix-test-companion", {}, m_dir->path(), this,
                               [&](const QString &why) { failure = why; });
        QTRY_VERIFY_WITH_TIMEOUT(companion.isActiveWindow(), kTimeout);
        QVERIFY(!failure);
    }

    // A companion that cannot start says the true reason: not executable, or what it
    // said as it ended at once.
    void aCompanionThatCannotStartSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << false << QStringList{}
                                        << "staat naast het spel, maar kan niet worden uitgevoerd";
        QTest::newRow("ends at once") << QByteArray("#!/bin/sh\necho 'eerste regel' >&2\necho 'geen beeldscherm' >&2\nexit 3\n")
                                      << true << QStringList{} << "stopte meteen: geen beeldscherm";
        QTest::newRow("ends at once, silent") << QByteArray("#!/bin/sh\nexit 1\n") << true << QStringList{}
                                              << "stopte meteen, zonder melding.";
        // What it says shows the arguments it was given, one by one.
        QTest::newRow("given its arguments") << QByteArray("#!/bin/sh\necho \"$#: $1 $2\" >&2\nexit 2\n") << true
                                             << QStringList{"--port", "41002"} << "stopte meteen: 2: --port 41002";
    }
    void aCompanionThatCannotStartSaysWhy()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, executable);
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        // A companion beside this program, as the game's lie beside it.
        const QString name = QStringLiteral("kodarix-test-companion-%1").arg(QCoreApplication::applicationPid());
        QFile companion(QDir(QCoreApplication::applicationDirPath()).filePath(name));
        const auto remove = qScopeGuard([&] { companion.remove(); });
        QVERIFY(companion.open(QIODevice::WriteOnly));
        companion.write(script);
        companion.close();
        QVERIFY(companion.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    : QFile::ReadOwner | QFile::WriteOwner));
        QtDesktop desktop(m_dir->path());
        std::optional<QString> failure;
        desktop.startCompanion(name, arguments, m_dir->path(), this, [&](const QString &why) { failure = why; });
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), kTimeout);
        QVERIFY2(failure->contains(reason), qPrintable(*failure));
    }

private:
    // A companion's window for the test's folder, with another window active in front.
    void companionBehind(QWidget &companion, QWidget &other, const QString &program = "kodarix-test-companion",
                         const QStringList &arguments = {})
    {
        showOnRequest(&companion, program, arguments, m_dir->path());
        companion.show();
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, kTimeout));
    }

    void writeOpener(const QString &body)
    {
        QFile opener(QDir(m_bin->path()).filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n" + body.toUtf8());
        opener.close();
        QVERIFY(opener.setPermissions(opener.permissions() | QFile::ExeOwner));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_bin;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::vector<std::pair<const char *, QByteArray>> m_environment;
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"

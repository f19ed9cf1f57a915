/*
 * Checks how a list of command line arguments becomes a CommandLine result, and where the folder
 * for user data is made. The tests of parseCommandLine hand it a list that starts with the program
 * name and compare the returned fields. A call that is refused, or that asks for help or the
 * version, comes back with run false, an exit code and text in output. The last test instead
 * changes the process environment for the length of one call.
 */
#include "window/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "version.h"

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // The output column holds the start of the expected text; an empty one means that no text may
    // come back. Exit code 2 goes with wrong arguments, 0 with help and version, which do not run
    // the game either. A refused port leaves the default of 1200 in the result.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("output");
        QTest::newRow("none: port 1200") << QStringList{} << true << 0 << 1200 << "";
        QTest::newRow("--port") << QStringList{"--port", "4321"} << true << 0 << 4321 << "";
        QTest::newRow("--port=") << QStringList{"--port=1201"} << true << 0 << 1201 << "";
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << 1200 << "Usage: kodarix";
        QTest::newRow("-h") << QStringList{"-h"} << false << 0 << 1200 << "Usage: kodarix";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << 1200
                                   << QStringLiteral("Kodarix " KODARIX_VERSION "\n");
        QTest::newRow("-v") << QStringList{"-v"} << false << 0 << 1200 << QStringLiteral("Kodarix " KODARIX_VERSION "\n");
        QTest::newRow("unknown option") << QStringList{"--colour"} << false << 2 << 1200
                                        << "kodarix: Unknown option 'colour'.";
        QTest::newRow("port not a number") << QStringList{"--port", "abc"} << false << 2 << 1200
                                           << "kodarix: --port needs a number from 1 to 65535, not 'abc'";
        QTest::newRow("port 0") << QStringList{"--port", "0"} << false << 2 << 1200 << "kodarix: --port";
        // 70000 is past 65535, the highest port. Cut to 16 bits it would become 4464 and look
        // valid, so the range has to be checked on the full number.
        QTest::newRow("port too large") << QStringList{"--port", "70000"} << false << 2 << 1200 << "kodarix: --port";
        QTest::newRow("stray argument") << QStringList{"extra"} << false << 2 << 1200
                                        << "kodarix: unexpected argument 'extra'";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, run);
        QFETCH(int, exitCode);
        QFETCH(int, port);
        QFETCH(QString, output);
        const CommandLine result = parseCommandLine(QStringList{"kodarix"} + arguments);
        QCOMPARE(result.run, run);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(int(result.peer.port), port);
        // Every string starts with the empty string, so startsWith would accept unexpected text
        // here; the empty case needs a check of its own.
        if (output.isEmpty())
            QVERIFY2(result.output.isEmpty(), qPrintable(result.output));
        else
            QVERIFY2(result.output.startsWith(output), qPrintable(result.output));
    }

    void bindAddress()
    {
        const CommandLine result = parseCommandLine({"kodarix", "--bind", "127.0.0.1", "--port", "1300"});
        QVERIFY(result.run);
        QCOMPARE(result.peer.bindAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(int(result.peer.port), 1300);
        QVERIFY(!result.userData);
        QVERIFY(!result.openPort);
    }

    // The chat the game starts listens on the port after the game's, unless --chat-port
    // says otherwise.
    void theChatsPortFollowsTheGames_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("chatPort");
        QTest::newRow("none: 1201") << QStringList{} << 1201;
        QTest::newRow("--port 41001") << QStringList{"--port", "41001"} << 41002;
        QTest::newRow("--port 41011") << QStringList{"--port", "41011"} << 41012;
        // There is no port after 65535, so the chat takes the one before it.
        QTest::newRow("the last port") << QStringList{"--port", "65535"} << 65534;
        QTest::newRow("--chat-port") << QStringList{"--port", "41001", "--chat-port", "5000"} << 5000;
        QTest::newRow("--chat-port alone") << QStringList{"--chat-port", "1301"} << 1301;
    }
    void theChatsPortFollowsTheGames()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, chatPort);
        const CommandLine result = parseCommandLine(QStringList{"kodarix"} + arguments);
        QVERIFY(result.run);
        QCOMPARE(int(result.chatPort), chatPort);
    }
    void aWrongChatPortIsRefused()
    {
        const CommandLine result = parseCommandLine({"kodarix", "--chat-port", "0"});
        QVERIFY(!result.run);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.output.startsWith("kodarix: --chat-port"), qPrintable(result.output));
        QVERIFY(parseCommandLine({"kodarix", "--help"}).output.contains("--chat-port"));
    }

    void openPortIsForThisRun()
    {
        QVERIFY(parseCommandLine({"kodarix", "--open-port"}).openPort);
        QVERIFY(parseCommandLine({"kodarix", "--help"}).output.contains("--open-port"));
    }

    void userDataAndTheVersionInTheHelp()
    {
        const CommandLine result = parseCommandLine({"kodarix", "--user-data"});
        QVERIFY(result.run);
        QVERIFY(result.userData);
        const QString help = parseCommandLine({"kodarix", "--help"}).output;
        QVERIFY(help.contains("--user-data"));
        // The colon tells this line of the help from the output of --version, where a line end
        // follows the number.
        QVERIFY(help.contains(QStringLiteral("Kodarix " KODARIX_VERSION ":")));
    }

    void theUserDataFolderIsMadeUnderXdgDataHome()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        const QString folder = userDataFolder();
        // Unset before the checks: a failing QCOMPARE returns from the test at once and would
        // leave the variable set for the tests after it.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(folder, QDir(home.path()).filePath("kodarix"));
        // The temporary folder starts empty, so this folder exists only if userDataFolder made it.
        QVERIFY(QFileInfo(folder).isDir());
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"

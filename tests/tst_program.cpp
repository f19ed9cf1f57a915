// The real program in a real window: each run starts an Xvfb of its own and drives the
// program with xdotool, as a player would with the keyboard.
#include "app/application.h"
#include "codefilebytes.h"
#include "program.h"
#include "rawpeers.h"
#include "timeout.h"
#include "window/boardsize.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "rules/codefile.h"
#include "solver/solver.h"

#include <QScopeGuard>

#include <csignal>

#include <sys/stat.h>

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        START_X_OR_SKIP(m_x);
    }

    // Nothing in the working directory holds a program's start: not even a pipe where a
    // font library once looked for a file by a relative name.
    void aPipeInTheWorkingDirectoryHoldsNoStart_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("kodarix") << Program::game()
                                 << QStringList{"--port", QString::number(freePort()), "--bind", "127.0.0.1"};
        QTest::newRow("kodarix-assistant") << QStringLiteral(KODARIX_ASSISTANT) << QStringList{};
        QTest::newRow("kodarix-chat") << QStringLiteral(KODARIX_CHAT) << QStringList{"--port", QString::number(freePort())};
    }
    void aPipeInTheWorkingDirectoryHoldsNoStart()
    {
        QFETCH(QString, binary);
        QFETCH(QStringList, arguments);
        // By the system's calls: Qt takes a name that starts with a colon for a resource.
        Program program(binary, m_x.display(), arguments, {}, [](const QString &dir) {
            const QByteArray folder = QFile::encodeName(dir) + "/:";
            QCOMPARE(::mkdir(folder.constData(), 0700), 0);
            QCOMPARE(::mkfifo((folder + "/non-existent").constData(), 0600), 0);
        });
        QVERIFY(!m_x.waitForNewWindow(program.process, {}).isEmpty());
    }

    void theWindowAppearsAndClosesCleanly()
    {
        Program program(m_x.display(), freePort());
        const QString window = waitForNewWindow(program, {});
        QVERIFY(!window.isEmpty());
        QCOMPARE(xdotool({"getwindowname", window}).trimmed(), QByteArray("Kodarix"));
        const QMap<QString, int> g = geometry(window);
        // The board, with the menu bar above it.
        QCOMPARE(g["WIDTH"], kBoardWidth);
        QVERIFY2(g["HEIGHT"] > kBoardHeight && g["HEIGHT"] <= kBoardHeight + 40, qPrintable(QString::number(g["HEIGHT"])));
        // Centred on the 1024 x 768 screen.
        QVERIFY(qAbs(g["X"] - (1024 - g["WIDTH"]) / 2) <= 1);
        QVERIFY(qAbs(g["Y"] - (768 - g["HEIGHT"]) / 2) <= 1);
        // Drawn in the Wine project's Tahoma where it is installed, the font the board was
        // laid out for.
        const QString tahoma = QDir(QString::fromLatin1(kWineFontFolder)).filePath(QStringLiteral("tahoma.ttf"));
        if (QFile::exists(tahoma)) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(program.process.processId()));
            QVERIFY(maps.open(QIODevice::ReadOnly));
            QVERIFY(maps.readAll().contains(tahoma.toUtf8()));
        }

        // Bestand, then Up to its last item, "Afsluiten".
        keys(window, {"alt+b", "Up", "Return"});
        QVERIFY(program.waitForExit());
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
    }

    void aPortInUseEndsTheProgramBeforeItsWindowShows()
    {
        QTcpServer occupant;
        QVERIFY(occupant.listen(QHostAddress::LocalHost));
        Program program(m_x.display(), occupant.serverPort());
        const QString box = waitForNewWindow(program, {});
        QVERIFY(!box.isEmpty());
        QVERIFY(geometry(box)["WIDTH"] != kBoardWidth); // the message, not the board
        keys(box, {"Return"});
        QVERIFY(program.waitForExit());
        QCOMPARE(program.process.exitCode(), 1);
    }

    void twoCopiesPlayAGame_data()
    {
        QTest::addColumn<QString>("bind");
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << "127.0.0.1" << "127.0.0.1:%1";
        QTest::newRow("IPv6") << "::1" << "[::1]:%1";
    }
    void twoCopiesPlayAGame()
    {
        QFETCH(QString, bind);
        QFETCH(QString, address);
        const quint16 makerPort = freePort();
        Program maker(m_x.display(), makerPort, bind);
        Program breaker(m_x.display(), freePort());
        QVERIFY(writeCodeFile(maker.file("code"), {1, 3, 3, 8})); // gbbs
        const QString makerWindow = waitForNewWindow(maker, {});
        const QString breakerWindow = waitForNewWindow(breaker, {});
        QVERIFY(!makerWindow.isEmpty() && !breakerWindow.isEmpty());

        // The breaker connects to the maker: "Verbinden...", the address, OK.
        keys(breakerWindow, {"alt+b", "v"});
        const QString addressBox = waitForNewWindow(breaker, {breakerWindow});
        QVERIFY(!addressBox.isEmpty());
        type(addressBox, address.arg(makerPort));
        keys(addressBox, {"Return"});
        QVERIFY(waitForGone(breaker, addressBox));
        QVERIFY(answerBox(breaker, breakerWindow)); // "verbonden.."
        QVERIFY(answerBox(maker, makerWindow));     // "verbonden.."

        // The maker sends its code; the breaker receives it.
        keys(makerWindow, {"alt+s", "m"});
        QVERIFY(answerBox(maker, makerWindow));     // "Spel Verzonden..."
        QVERIFY(answerBox(breaker, breakerWindow)); // "Verborgen code ontvangen"

        // The breaker takes its role and types the right code into the code line.
        keys(breakerWindow, {"alt+s", "b"});
        xdotool({"mousemove", "--window", breakerWindow, "60", "35", "click", "1"});
        keys(breakerWindow, {"ctrl+a"});
        type(breakerWindow, "!gbbs");
        keys(breakerWindow, {"Return"});
        QVERIFY(answerBox(breaker, breakerWindow)); // "Code klopt!\nJij wint!"

        // The try reached the maker: cracked, the end message, then the offer to save.
        QVERIFY(answerBox(maker, makerWindow));     // "Spel is afgelopen!..."
        QVERIFY(answerBox(maker, makerWindow));     // Yes: save, then close
        QVERIFY(maker.waitForExit());
        QCOMPARE(maker.process.exitCode(), 0);
        QVERIFY(maker.read("console.txt").startsWith("gbbs\r\n----\r\n"));
        QVERIFY(maker.read("rewimode.txt").startsWith("rrrr--------"));

        // The breaker saves its board: the same try, four red pegs, its role.
        keys(breakerWindow, {"alt+b", "s"});
        QTRY_VERIFY_WITH_TIMEOUT(breaker.read("console.txt").startsWith("gbbs\r\n----\r\n"), kTimeout);
        const QByteArray modes = breaker.read("rewimode.txt");
        QVERIFY(modes.startsWith("rrrr--------"));
        QVERIFY(modes.contains("CodeMaker=false\r\nCodeBreaker=true\r\n"));
        keys(breakerWindow, {"alt+b", "Up", "Return"});
        QVERIFY(breaker.waitForExit());
        QCOMPARE(breaker.process.exitCode(), 0);
    }

    // The maker's next code, sent while the breaker's "Code klopt!" is still up, starts
    // the next round once the box is closed: its first try is saved on row 1.
    void aCodeSentWhileTheWinIsToldStartsTheRoundAfterTheBox()
    {
        const quint16 port = freePort();
        Program breaker(m_x.display(), port);
        const QString window = waitForNewWindow(breaker, {});
        QVERIFY(!window.isEmpty());
        const std::unique_ptr<QTcpSocket> maker = connectPeer(QHostAddress::LocalHost, port);
        QVERIFY(maker);
        QVERIFY(answerBox(breaker, window)); // "verbonden.."
        keys(window, {"alt+s", "b"});
        maker->write("gbbs\r\n");
        QVERIFY(answerBox(breaker, window)); // "Verborgen code ontvangen"

        xdotool({"mousemove", "--window", window, "60", QString::number(menuBarHeight(window) + 15), "click", "1"});
        keys(window, {"ctrl+a"});
        type(window, "!gbbs");
        keys(window, {"Return"});
        const QString win = waitForNewWindow(breaker, {window});
        QVERIFY(!win.isEmpty()); // "Code klopt!\nJij wint!"
        QCOMPARE(readBytes(*maker, 7), QByteArray("!gbbs\r\n"));
        // The next code while the box is up: the game reads it before the box closes.
        maker->write("rgby\r\n");
        QVERIFY(waitUntilReadByPeer(*maker));
        QVERIFY(answerBox(breaker, window)); // "Code klopt!", or the box above it
        QVERIFY(answerBox(breaker, window)); // "Verborgen code ontvangen"

        keys(window, {"ctrl+a"});
        type(window, "!rgby");
        keys(window, {"Return"});
        QCOMPARE(readBytes(*maker, 7), QByteArray("!rgby\r\n"));
        QVERIFY(answerBox(breaker, window)); // "Code klopt!\nJij wint!"
        keys(window, {"alt+b", "s"});
        QTRY_VERIFY_WITH_TIMEOUT(breaker.read("console.txt").size() == 12 * 6, kTimeout);
        QVERIFY2(breaker.read("console.txt").startsWith("rgby\r\n----\r\n"), breaker.read("console.txt").constData());
        QVERIFY(breaker.read("rewimode.txt").startsWith("rrrr--------"));
    }

    void theGameOpensTheAssistantAndPlaysAgainstItsCode()
    {
        Program game(m_x.display(), freePort());
        const QString gameWindow = waitForNewWindow(game, {});
        QVERIFY(!gameWindow.isEmpty());

        // "Open Kodarix Assistent" starts the companion beside the game, in its folder.
        keys(gameWindow, {"alt+b", "k"});
        const QString assistant = waitForWindowNamed(QStringLiteral("Kodarix Assistent"));
        QVERIFY(!assistant.isEmpty());
        const qint64 assistantPid = xdotool({"getwindowpid", assistant}).trimmed().toLongLong();
        QVERIFY(assistantPid > 0);
        const auto stopAssistant = qScopeGuard([&] { ::kill(pid_t(assistantPid), SIGKILL); });

        keys(assistant, {"alt+n"}); // "Nieuwe code"
        QTRY_COMPARE_WITH_TIMEOUT(game.read("code").size(), 16, kTimeout);
        const Code code = decodeCodeFile(game.read("code"));

        // Against the computer: a try typed in the code line, scored against that code.
        keys(gameWindow, {"alt+t", "c"});
        xdotool({"mousemove", "--window", gameWindow, "60", QString::number(menuBarHeight(gameWindow) + 15), "click", "1"});
        keys(gameWindow, {"ctrl+a"});
        type(gameWindow, "!grby");
        keys(gameWindow, {"Return"});
        if (scoreTry(code, "grby").reds == 4)
            QVERIFY(answerBox(game, gameWindow)); // "Code klopt!"
        keys(gameWindow, {"alt+b", "s"});
        QTRY_VERIFY_WITH_TIMEOUT(game.read("console.txt").startsWith("grby\r\n"), kTimeout);
        const Score first = scoreTry(code, "grby");
        QVERIFY(game.read("rewimode.txt").startsWith(pegs(first)));
        if (first.reds == 4)
            return; // nothing left to suggest

        // The assistant reads the save; once its hint is there, "Kopieer" puts it on the
        // clipboard, and the game's "Plakken" adds it.
        QByteArray clipboard;
        (void)QTest::qWaitFor([&] {
            keys(assistant, {"alt+o"});
            clipboard = m_x.clipboard();
            return clipboard.startsWith('!');
        }, kTimeout);
        QVERIFY2(clipboard.size() == 5, clipboard.constData());
        xdotool({"mousemove", "--window", gameWindow, "330", QString::number(menuBarHeight(gameWindow) + 15),
                 "click", "1"});
        keys(gameWindow, {"alt+b", "s"});
        QTRY_VERIFY_WITH_TIMEOUT(game.read("console.txt").mid(6, 4) != "----", kTimeout);
        const QByteArray rows = game.read("console.txt");
        const Code hinted = rows.mid(6, 4);
        QCOMPARE(hinted, clipboard.mid(1));
        // The assistant's suggestion for the saved row.
        QCOMPARE(hinted, Solver().suggest({{1, "grby", first}}));
        QVERIFY(game.read("rewimode.txt").startsWith(pegs(first) + pegs(scoreTry(code, hinted))));
    }

    // Each companion once per folder: choosing it again brings the one that runs to the
    // front, whether the game started it or the player did.
    void aSecondOpenBringsTheCompanionToTheFront()
    {
        const quint16 port = freePort();
        Program game(m_x.display(), port);
        const QString gameWindow = waitForNewWindow(game, {});
        QVERIFY(!gameWindow.isEmpty());

        keys(gameWindow, {"alt+b", "k"}); // "Open Kodarix Assistent"
        const QString assistant = waitForWindowNamed(QStringLiteral("Kodarix Assistent"));
        QVERIFY(!assistant.isEmpty());
        const qint64 assistantPid = xdotool({"getwindowpid", assistant}).trimmed().toLongLong();
        QVERIFY(assistantPid > 0);
        const auto stopAssistant = qScopeGuard([&] { ::kill(pid_t(assistantPid), SIGKILL); });
        keys(gameWindow, {"alt+b", "k"});
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), assistant, kTimeout);
        QCOMPARE(windowsNamed(QStringLiteral("Kodarix Assistent")), QStringList{assistant});

        // A chat the player started in the game's folder, on the port of the game's chat.
        QProcess chat;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        chat.setProcessEnvironment(env);
        chat.setWorkingDirectory(game.dir.path());
        chat.start(QStringLiteral(KODARIX_CHAT), {"--port", QString::number(port + 1)});
        QVERIFY(chat.waitForStarted(kTimeout));
        const auto stopChat = qScopeGuard([&] {
            chat.kill();
            chat.waitForFinished(kTimeout);
        });
        const QString chatWindow = m_x.waitForNewWindow(chat, {});
        QVERIFY(!chatWindow.isEmpty());
        keys(gameWindow, {"alt+b", "o"}); // "Open chatten"
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), chatWindow, kTimeout);
        QCOMPARE(windowsNamed(QStringLiteral("Kodarix Chat")), QStringList{chatWindow});
    }

    // Two copies on one computer, in one folder, each on a port of its own: each opens a
    // chat of its own, which listens on the port after its game's; choosing it again
    // brings that one to the front.
    void twoCopiesEachOpenTheirOwnChat()
    {
        for (const quint16 port : {41001, 41002, 41011, 41012}) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::Any, port))
                QSKIP(qPrintable(QStringLiteral("port %1 is in use").arg(port)));
        }
        Program first(m_x.display(), 41001);
        const QString firstWindow = waitForNewWindow(first, {});
        QVERIFY(!firstWindow.isEmpty());
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(first.dir.path());
        second.start(Program::game(), {"--port", "41011", "--bind", "127.0.0.1"});
        QVERIFY(second.waitForStarted(kTimeout));
        const auto stopSecond = qScopeGuard([&] {
            second.kill();
            second.waitForFinished(kTimeout);
        });
        const QString secondWindow = m_x.waitForNewWindow(second, {firstWindow});
        QVERIFY(!secondWindow.isEmpty());

        QList<qint64> chatPids;
        const auto stopChats = qScopeGuard([&] {
            for (const qint64 pid : chatPids)
                ::kill(pid_t(pid), SIGKILL);
        });
        QStringList chats;
        for (const auto &[window, chatPort] : {std::pair{firstWindow, 41002}, std::pair{secondWindow, 41012}}) {
            keys(window, {"alt+b", "o"}); // "Open chatten"
            QString chat;
            QTRY_VERIFY_WITH_TIMEOUT(!(chat = newWindowNamed(QStringLiteral("Kodarix Chat"), chats)).isEmpty(),
                                     kTimeout);
            chats << chat;
            const qint64 pid = xdotool({"getwindowpid", chat}).trimmed().toLongLong();
            QVERIFY(pid > 0);
            chatPids << pid;
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
            QVERIFY(commandLine.open(QIODevice::ReadOnly));
            QVERIFY2(commandLine.readAll().contains(QByteArray("--port") + '\0' + QByteArray::number(chatPort) + '\0'),
                     qPrintable(QString::number(chatPort)));
            // It listens there, and greets a caller as a chat.
            QTcpSocket caller;
            caller.connectToHost(QHostAddress::LocalHost, quint16(chatPort));
            QVERIFY(caller.waitForConnected(kTimeout));
            QVERIFY(QTest::qWaitFor([&] { return caller.canReadLine(); }, kTimeout));
            QVERIFY(caller.readLine().startsWith("KODARIX-CHAT 1 "));
        }
        keys(firstWindow, {"alt+b", "o"});
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), chats.first(), kTimeout);
        QCOMPARE(windowsNamed(QStringLiteral("Kodarix Chat")).size(), 2);
    }

private:
    // A visible window of that title not among those known; empty when there is none yet.
    QString newWindowNamed(const QString &name, const QStringList &known)
    {
        for (const QString &window : windowsNamed(name))
            if (!known.contains(window))
                return window;
        return {};
    }
    QString focusedWindow() { return QString::fromLatin1(xdotool({"getwindowfocus"}).trimmed()); }
    QStringList windowsNamed(const QString &name)
    {
        return QString::fromLatin1(xdotool({"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(name)}))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    static QByteArray pegs(const Score &score)
    {
        return QByteArray(score.reds, 'r') + QByteArray(score.whites, 'w')
               + QByteArray(4 - score.reds - score.whites, '-');
    }

    int menuBarHeight(const QString &window) { return geometry(window)["HEIGHT"] - kBoardHeight; }

    // The program's helpers on the session, for one program.
    QString waitForNewWindow(Program &program, const QStringList &known) { return m_x.waitForNewWindow(program.process, known); }
    bool waitForGone(Program &program, const QString &window) { return m_x.waitForGone(program.process, window); }
    bool answerBox(Program &program, const QString &mainWindow) { return m_x.answerBox(program.process, mainWindow); }
    QString waitForWindowNamed(const QString &name) { return m_x.waitForWindowNamed(name); }
    QByteArray xdotool(const QStringList &arguments) { return m_x.xdotool(arguments); }
    void keys(const QString &window, const QStringList &sequence) { m_x.keys(window, sequence); }
    void type(const QString &window, const QString &text) { m_x.type(window, text); }
    QMap<QString, int> geometry(const QString &window) { return m_x.geometry(window); }

    XSession m_x;
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"

// Two real Kodarix Chats, and hostile peers, on an Xvfb of the test's own.
#include "program.h"
#include "timeout.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "version.h"

#include <sys/resource.h>

namespace {


// One kodarix-chat, in a working directory and a settings folder of its own.
struct Chat : Program
{
    Chat(const QString &display, quint16 port, const QStringList &arguments)
        : Program(QStringLiteral(KODARIX_CHAT), display, QStringList{"--port", QString::number(port)} + arguments)
    {
    }
};

// A peer the test plays: it reads the chat's greeting and speaks the chat's lines.
struct RawPeer
{
    QTcpSocket socket;
    bool connectTo(const QString &host, quint16 port)
    {
        socket.connectToHost(host, port);
        return socket.waitForConnected(kTimeout);
    }
    QByteArray nextLine()
    {
        QElapsedTimer timer;
        timer.start();
        while (!socket.canReadLine() && timer.elapsed() < kTimeout && socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForReadyRead(100);
        return socket.canReadLine() ? socket.readLine() : QByteArray();
    }
    bool closedByTheChat()
    {
        return socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(kTimeout);
    }
};

} // namespace

class TestChatProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        START_X_OR_SKIP(m_x);
    }

    void theCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("said"); // what its output holds: the help, or the version
        const QByteArray help = "\n  --connect <";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help;
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("Kodarix Chat " KODARIX_VERSION "\n");
        QTest::newRow("an unknown option") << QStringList{"--colour"} << 2 << help;
        QTest::newRow("a port out of range") << QStringList{"--port", "70000"} << 2 << help;
        QTest::newRow("a stray argument") << QStringList{"chat.exe"} << 2 << help;
    }
    void theCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, said);
        QProcess chat;
        chat.start(QStringLiteral(KODARIX_CHAT), arguments);
        QVERIFY(chat.waitForFinished(kTimeout));
        QCOMPARE(chat.exitCode(), exitCode);
        const QByteArray out = exitCode == 0 ? chat.readAllStandardOutput() : chat.readAllStandardError();
        QVERIFY2(out.contains(said), out.constData());
    }

    void twoChatsTalkBothWays_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << "127.0.0.1:%1";
        QTest::newRow("IPv6") << "[::1]:%1";
    }
    void twoChatsTalkBothWays()
    {
        QFETCH(QString, address);
        const quint16 annaPort = freePort();
        Chat anna(m_x.display(), annaPort, {"--name", "Anna"});
        const QString annaWindow = m_x.waitForNewWindow(anna.process, {});
        QVERIFY(!annaWindow.isEmpty());
        Chat bob(m_x.display(), freePort(), {"--name", "Bob", "--connect", address.arg(annaPort)});
        const QString bobWindow = m_x.waitForNewWindow(bob.process, {});
        QVERIFY(!bobWindow.isEmpty());
        QVERIFY(waitForConversation(annaWindow, "Bob doet mee."));
        QVERIFY(waitForConversation(bobWindow, "Anna doet mee."));

        say(annaWindow, "jouw beurt, Bob");
        QVERIFY(waitForConversation(bobWindow, "Anna: jouw beurt, Bob"));
        say(bobWindow, "nieuwe ronde?");
        QVERIFY(waitForConversation(annaWindow, "Bob: nieuwe ronde?"));

        // A third is told the chat is busy; the conversation goes on.
        RawPeer third;
        QVERIFY(third.connectTo(QStringLiteral("127.0.0.1"), annaPort));
        QCOMPARE(third.nextLine(), QByteArray("KODARIX-CHAT BEZET\r\n"));
        QVERIFY(third.closedByTheChat());
        say(bobWindow, "nog steeds hier");
        QVERIFY(waitForConversation(annaWindow, "Bob: nog steeds hier"));
    }

    // A hostile peer: markup is shown as text, a line over the limit ends the
    // connection, and a flood neither grows memory much nor stops the window.
    void aHostilePeerIsHeldInCheck()
    {
        const quint16 port = freePort();
        Chat chat(m_x.display(), port, {"--name", "Anna"});
        const QString window = m_x.waitForNewWindow(chat.process, {});
        QVERIFY(!window.isEmpty());

        {
            RawPeer mallory;
            QVERIFY(mallory.connectTo(QStringLiteral("127.0.0.1"), port));
            QCOMPARE(mallory.nextLine(), QByteArray("KODARIX-CHAT 1 Anna\r\n"));
            mallory.socket.write("KODARIX-CHAT 1 Mallory\r\n<b>vet</b> <a href=\"https://x\">klik</a>\r\n");
            QVERIFY(waitForConversation(window, "Mallory: <b>vet</b> <a href=\"https://x\">klik</a>"));
            mallory.socket.write(QByteArray(1024 * 1024, 'x') + "\r\n");
            QVERIFY2(mallory.closedByTheChat(), "a line of 1 MB did not end the connection");
        }

        RawPeer flood;
        QVERIFY(flood.connectTo(QStringLiteral("127.0.0.1"), port));
        QCOMPARE(flood.nextLine(), QByteArray("KODARIX-CHAT 1 Anna\r\n"));
        flood.socket.write("KODARIX-CHAT 1 Flood\r\n");
        QVERIFY(waitForConversation(window, "Flood doet mee."));
        const long before = chat.residentKib();
        const QByteArray lines = QByteArray("nog een bericht, en nog een, en nog een\r\n").repeated(256);
        QElapsedTimer timer;
        timer.start();
        qint64 sent = 0;
        long most = before;
        while (timer.elapsed() < 10000) {
            if (flood.socket.bytesToWrite() < 1024 * 1024) {
                flood.socket.write(lines);
                sent += lines.size();
            }
            flood.socket.waitForBytesWritten(50);
            most = std::max(most, chat.residentKib());
        }
        // The window still answers during the flood: a message typed now reaches the peer.
        say(window, "stop!");
        QByteArray heard;
        QElapsedTimer waiting;
        waiting.start();
        while (!heard.contains("stop!") && waiting.elapsed() < kTimeout) {
            flood.socket.waitForReadyRead(100);
            heard += flood.socket.readAll();
        }
        QVERIFY2(heard.contains("stop!\r\n"), "the window did not answer during the flood");
        qInfo("flood: %lld MB sent in 10 s; resident memory %ld KiB before, at most %ld KiB during (+%ld KiB)",
              sent / (1024 * 1024), before, most, most - before);
        QVERIFY2(most - before < 10 * 1024, qPrintable(QString::number(most - before)));
    }

    // A caller holds the place only once it has said who it is: one that stays silent
    // is closed after a few seconds, and the next is taken.
    void aSilentCallerIsClosed()
    {
        const quint16 port = freePort();
        Chat chat(m_x.display(), port, {"--name", "Anna"});
        const QString window = m_x.waitForNewWindow(chat.process, {});
        QVERIFY(!window.isEmpty());

        RawPeer silent;
        QVERIFY(silent.connectTo(QStringLiteral("127.0.0.1"), port));
        QCOMPARE(silent.nextLine(), QByteArray("KODARIX-CHAT 1 Anna\r\n"));
        RawPeer meanwhile;
        QVERIFY(meanwhile.connectTo(QStringLiteral("127.0.0.1"), port));
        QCOMPARE(meanwhile.nextLine(), QByteArray("KODARIX-CHAT BEZET\r\n"));
        QVERIFY2(silent.closedByTheChat(), "a caller that said nothing kept the chat");

        RawPeer next;
        QVERIFY(next.connectTo(QStringLiteral("127.0.0.1"), port));
        QCOMPARE(next.nextLine(), QByteArray("KODARIX-CHAT 1 Anna\r\n"));
        next.socket.write("KODARIX-CHAT 1 Bob\r\n");
        QVERIFY(waitForConversation(window, "Bob doet mee."));
    }

    // A partner that says more than one round of lines and leaves at once is heard to
    // the end before it is gone.
    void aPartnerIsHeardToItsLastLine()
    {
        const quint16 port = freePort();
        Chat chat(m_x.display(), port, {"--name", "Anna"});
        const QString window = m_x.waitForNewWindow(chat.process, {});
        QVERIFY(!window.isEmpty());

        RawPeer bob;
        QVERIFY(bob.connectTo(QStringLiteral("127.0.0.1"), port));
        QCOMPARE(bob.nextLine(), QByteArray("KODARIX-CHAT 1 Anna\r\n"));
        QByteArray words = "KODARIX-CHAT 1 Bob\r\n";
        for (int i = 1; i <= 250; ++i)
            words += "regel " + QByteArray::number(i) + "\r\n";
        bob.socket.write(words);
        QVERIFY(bob.socket.waitForBytesWritten(kTimeout));
        bob.socket.disconnectFromHost();
        QVERIFY(waitForConversation(window, "Bob is weg."));
        const QString conversation = QString::fromUtf8(m_x.clipboard());
        QVERIFY2(conversation.contains(QLatin1String("Bob: regel 250")), qPrintable(conversation.right(300)));
        QVERIFY(conversation.indexOf(QLatin1String("Bob: regel 250")) < conversation.indexOf(QLatin1String("Bob is weg.")));
    }

    // Nothing a partner sends makes a line of its own or turns the text around: a
    // separator is a space, and an override is dropped.
    void aPartnerCannotShapeTheConversation()
    {
        const quint16 port = freePort();
        Chat chat(m_x.display(), port, {"--name", "Tester"});
        const QString window = m_x.waitForNewWindow(chat.process, {});
        QVERIFY(!window.isEmpty());

        RawPeer eve;
        QVERIFY(eve.connectTo(QStringLiteral("127.0.0.1"), port));
        QCOMPARE(eve.nextLine(), QByteArray("KODARIX-CHAT 1 Tester\r\n"));
        eve.socket.write(QStringLiteral("KODARIX-CHAT 1 \u202eevE\r\nok\u202910:02 Tester: ik geef op\u2028" "10:02 Eve is weg.\r\n")
                             .toUtf8());
        QVERIFY(waitForConversation(window, "evE: ok 10:02 Tester: ik geef op 10:02 Eve is weg."));
        const QString conversation = QString::fromUtf8(m_x.clipboard());
        QVERIFY2(!conversation.contains(QChar(0x202e)), qPrintable(conversation));
        QCOMPARE(conversation.count(u'\n') + (conversation.endsWith(u'\n') ? 0 : 1), 2);
    }

    // With no descriptor free, a caller waits in the system's backlog; once one is free
    // again, the chat takes it.
    void aCallerIsTakenAfterADescriptorShortage()
    {
        const quint16 port = freePort();
        Chat chat(m_x.display(), port, {"--name", "Anna"});
        const QString window = m_x.waitForNewWindow(chat.process, {});
        QVERIFY(!window.isEmpty());
        rlimit old{};
        QCOMPARE(::prlimit(pid_t(chat.process.processId()), RLIMIT_NOFILE, nullptr, &old), 0);
        QVERIFY(chat.leaveFreeDescriptors(0));

        RawPeer caller;
        QVERIFY(caller.connectTo(QStringLiteral("127.0.0.1"), port)); // the system's backlog takes it
        // The window still answers while the chat cannot accept.
        m_x.type(window, QStringLiteral("nog iemand?"));
        QVERIFY2(QTest::qWaitFor([&] {
                     m_x.keys(window, {"ctrl+a", "ctrl+c"});
                     return m_x.clipboard() == "nog iemand?";
                 }, kTimeout),
                 "the window did not answer");

        QCOMPARE(::prlimit(pid_t(chat.process.processId()), RLIMIT_NOFILE, &old, nullptr), 0);
        QCOMPARE(caller.nextLine(), QByteArray("KODARIX-CHAT 1 Anna\r\n"));
    }

private:
    // Types a message into the chat's entry and sends it with Enter.
    void say(const QString &window, const QString &text)
    {
        m_x.type(window, text);
        m_x.keys(window, {"Return"});
    }

    // Copies the conversation as a player could (from the name, Alt+N, three Tabs to the
    // conversation, select all, copy, and Tab to the entry) until it holds the text. Each
    // try starts from the name: the chat puts the focus in the entry when a partner
    // joins, which may come in the middle of a try.
    bool waitForConversation(const QString &window, const QString &text)
    {
        if (QTest::qWaitFor([&] {
                m_x.keys(window, {"alt+n", "Tab", "Tab", "Tab", "ctrl+a", "ctrl+c", "Tab"});
                return QString::fromUtf8(m_x.clipboard()).contains(text);
            }, kTimeout))
            return true;
        qWarning("conversation: %s", m_x.clipboard().constData());
        return false;
    }

    XSession m_x;
};

QTEST_GUILESS_MAIN(TestChatProgram)
#include "tst_chat_program.moc"

#include "formfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kTimeout = 5000;

// A scripted peer on the other end of a loopback connection.
std::unique_ptr<QTcpSocket> connectPeer(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(kTimeout))
        return nullptr;
    return socket;
}

// Everything the peer receives within the time given.
QByteArray readFor(QTcpSocket &socket, int ms)
{
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        socket.waitForReadyRead(20);
        got += socket.readAll();
    }
    return got;
}

// Reads until `bytes` have arrived or the time-out passes.
QByteArray readBytes(QTcpSocket &socket, qsizetype bytes)
{
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < bytes && timer.elapsed() < kTimeout) {
        socket.waitForReadyRead(50);
        got += socket.readAll();
    }
    return got;
}

// The connection our window made to the test's server.
std::unique_ptr<QTcpSocket> acceptPeer(QTcpServer &server)
{
    // The server may already have accepted it while the window waited for the attempt.
    if (!server.hasPendingConnections() && !server.waitForNewConnection(kTimeout))
        return nullptr;
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

bool waitForClose(QTcpSocket &socket)
{
    QElapsedTimer timer;
    timer.start();
    while (socket.state() != QAbstractSocket::UnconnectedState && timer.elapsed() < kTimeout) {
        socket.waitForReadyRead(50);
        socket.readAll();
    }
    return socket.state() == QAbstractSocket::UnconnectedState;
}

} // namespace

class TestPeerLink : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
    }
    void cleanup() { m_f.reset(); }

    // Listening side.

    void aPeerConnectsAndSendsAHiddenCode()
    {
        TForm19 &form = m_f->form();
        form.Computer1->trigger();
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages, QStringList{"verbonden.."}, kTimeout);
        QVERIFY(!form.FileListenItem->isChecked());
        QVERIFY(!form.Computer1->isChecked());
        QCOMPARE(m_f->sound.beeps, 1);

        form.Computer1->trigger();
        peer->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(form.HiddenCode, QByteArray("gbbs"), kTimeout);
        QCOMPARE(m_f->log.events.mid(m_f->log.events.size() - 2),
                 (QStringList{"beep", "message: Verborgen code ontvangen"}));
        QVERIFY(!form.Computer1->isChecked());
        QCOMPARE(form.TryCodes[1], QByteArray("----"));
    }

    void receivedLines_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("hidden");
        QTest::addColumn<QByteArray>("row1");
        QTest::newRow("a try for the code maker") << true << QByteArray("!gbbo\r\n") << QByteArray() << QByteArray("gbbo");
        QTest::newRow("LF alone") << true << QByteArray("!gbbo\n") << QByteArray() << QByteArray("gbbo");
        QTest::newRow("a try for a breaker is a hidden code") << false << QByteArray("!rgby\r\n") << QByteArray("!rgb") << QByteArray("----");
        QTest::newRow("a code line for the maker is a hidden code") << true << QByteArray("gbbs\r\n") << QByteArray("gbbs") << QByteArray("----");
        QTest::newRow("short hidden code") << false << QByteArray("gb\r\n") << QByteArray("gb") << QByteArray("----");
        QTest::newRow("long hidden code") << false << QByteArray("gbbsy\r\n") << QByteArray("gbbs") << QByteArray("----");
        QTest::newRow("8-bit bytes stay single bytes") << false << QByteArray("\xe9\xff\x80s\r\n") << QByteArray("\xe9\xff\x80s") << QByteArray("----");
    }
    void receivedLines()
    {
        QFETCH(bool, maker);
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, hidden);
        QFETCH(QByteArray, row1);
        TForm19 &form = m_f->form();
        form.CodeMaker1->setChecked(maker);
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages.size(), 1, kTimeout);
        QSignalSpy applied(&form, &TForm19::lineApplied);
        peer->write(wire);
        QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, kTimeout);
        QCOMPARE(form.HiddenCode, hidden);
        QCOMPARE(form.TryCodes[1], row1);
        // Nothing is ever sent in reply.
        QCOMPARE(readFor(*peer, 150), QByteArray());
    }

    void theMakerScoresTheOpponentsTry()
    {
        TForm19 &form = m_f->form();
        form.CodeMaker1->setChecked(true);
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        peer->write("!gbbo\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(form.TryCodes[1], QByteArray("gbbo"), kTimeout);
        QCOMPARE(m_f->pegs(1), QByteArray("rrr-"));
        QCOMPARE(m_f->rowLetters(1), QByteArray("gbbo"));
        QVERIFY(m_f->log.events.contains("play video sync"));
        QVERIFY(form.Save1->isEnabled());
    }

    void theBreakersTryGoesToThePeer()
    {
        TForm19 &form = m_f->form();
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages.size(), 1, kTimeout);
        m_f->setCodeLine(QString::fromLatin1("!rgb\xe9"));
        m_f->clickToevoegen();
        QCOMPARE(readBytes(*peer, 7), QByteArray("!rgb\xe9\r\n"));
    }

    void aCodeMadePendingEarlierLeavesWhenAPeerConnects()
    {
        TForm19 &form = m_f->form();
        form.CodeMaker1->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{"Spel Verzonden..."});
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        QCOMPARE(readBytes(*peer, 6), QByteArray("gbbs\r\n"));
    }

    void twoTriesBeforeThePeerComesSendOnlyTheSecond()
    {
        TForm19 &form = m_f->form();
        form.Auto1->setChecked(false);
        m_f->setCodeLine("!rrrr");
        m_f->clickToevoegen();
        m_f->setCodeLine("!gggg");
        m_f->clickToevoegen();
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        QCOMPARE(readFor(*peer, 300), QByteArray("!gggg\r\n"));
    }

    void aSecondPeerIsClosedAtOnceAndTheFirstGoesOn()
    {
        TForm19 &form = m_f->form();
        auto first = connectPeer(form.listeningPort());
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages.size(), 1, kTimeout);
        auto second = connectPeer(form.listeningPort());
        QVERIFY(second);
        QVERIFY(waitForClose(*second));
        QCOMPARE(second->bytesAvailable(), 0);

        first->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(form.HiddenCode, QByteArray("gbbs"), kTimeout);
        QCOMPARE(m_f->dialogs.messages, (QStringList{"verbonden..", "Verborgen code ontvangen"}));
        QCOMPARE(m_f->sound.beeps, 2);
        QCOMPARE(first->state(), QAbstractSocket::ConnectedState);
    }

    void anOverLongLineEndsTheConnectionWithTwoMessages()
    {
        TForm19 &form = m_f->form();
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        peer->write(QByteArray(16385, 'g'));
        QVERIFY(waitForClose(*peer));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->sound.beeps, 2, kTimeout);
        QCOMPARE(m_f->log.events.mid(m_f->log.events.size() - 4),
                 (QStringList{"message: verbonden..", "message: 500-Onbekende Interne Fout",
                              "message: 500 Line longer than 16384 bytes.", "beep"}));
        QVERIFY(form.HiddenCode.isEmpty());

        // The server goes on listening.
        auto next = connectPeer(form.listeningPort());
        QVERIFY(next);
        next->write("gbbs\n");
        QTRY_COMPARE_WITH_TIMEOUT(form.HiddenCode, QByteArray("gbbs"), kTimeout);
    }

    void thePeerClosingBeepsAndTheServerListensAgain()
    {
        TForm19 &form = m_f->form();
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        peer->write("gbbs\r\n!rgby\r\n");
        QVERIFY(peer->waitForBytesWritten(kTimeout));
        peer->disconnectFromHost();
        peer.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->sound.beeps, 4, kTimeout); // connect, two codes, end
        QCOMPARE(form.HiddenCode, QByteArray("!rgb")); // complete lines are still read
        QVERIFY(!form.FileListenItem->isChecked());
        auto again = connectPeer(form.listeningPort());
        QVERIFY(again);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages.count("verbonden.."), 2, kTimeout);
    }

    void anEmptyLineIsIgnoredAndFailingLinesAreNotShown()
    {
        TForm19 &form = m_f->form();
        form.CodeMaker1->setChecked(true);
        QFile::remove("code"); // scoring the try will fail
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        QSignalSpy applied(&form, &TForm19::lineApplied);
        peer->write("\r\n!gbbo\r\ngbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 3, kTimeout);
        QCOMPARE(form.TryCodes[1], QByteArray("gbbo"));
        QCOMPARE(form.HiddenCode, QByteArray("gbbs"));
        QCOMPARE(m_f->dialogs.messages, (QStringList{"verbonden..", "Verborgen code ontvangen"}));
    }

    void linesWaitWhileAMessageOfAnEarlierLineIsOpen()
    {
        TForm19 &form = m_f->form();
        auto peer = connectPeer(form.listeningPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages.size(), 1, kTimeout);
        QByteArray seenWhileOpen;
        m_f->dialogs.whileMessageShown = [&](const QString &text) {
            if (text != "Verborgen code ontvangen" || !seenWhileOpen.isEmpty())
                return;
            // The box "stays open" for a while, running events as a modal box does.
            peer->write("ryop\r\n");
            peer->flush();
            QTest::qWait(300);
            seenWhileOpen = form.HiddenCode;
        };
        peer->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(form.HiddenCode, QByteArray("ryop"), kTimeout);
        QCOMPARE(seenWhileOpen, QByteArray("gbbs"));
        QCOMPARE(m_f->dialogs.messages.count("Verborgen code ontvangen"), 2);
    }

    void luisterenWhileListeningOnlySetsTheMark()
    {
        TForm19 &form = m_f->form();
        const quint16 port = form.listeningPort();
        form.FileListenItem->setChecked(false);
        form.FileListenItem->trigger();
        QVERIFY(form.FileListenItem->isChecked());
        QCOMPARE(form.listeningPort(), port);
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    void verbrekenStopsListening()
    {
        TForm19 &form = m_f->form();
        const quint16 port = form.listeningPort();
        form.pendingLine.set("!rgby");
        form.Disconnect1->trigger();
        QVERIFY(!form.isListening());
        QVERIFY(form.FileListenItem->isChecked()); // the mark stays
        QVERIFY(!form.pendingLine.SendPending());
        QCOMPARE(m_f->sound.beeps, 0);
        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!refused.waitForConnected(kTimeout));
        form.FileListenItem->trigger();
        QVERIFY(form.isListening());
    }

    void luisterenOnATakenPortReportsAndKeepsTheMark()
    {
        quint16 port;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        TForm19 form({m_f->dialogs, m_f->sound, m_f->desktop}, {port, QStringLiteral("127.0.0.1")});
        form.startListening();
        form.Disconnect1->trigger();
        form.FileListenItem->setChecked(false);
        QTcpServer occupant;
        QVERIFY(occupant.listen(QHostAddress::LocalHost, port));

        form.FileListenItem->trigger();
        QCOMPARE(m_f->dialogs.messages,
                 QStringList{"Could not bind socket. Address and port are already in use."});
        QVERIFY(!form.FileListenItem->isChecked());
        QVERIFY(!form.isListening());

        occupant.close();
        form.FileListenItem->trigger();
        QVERIFY(form.isListening());
        QVERIFY(form.FileListenItem->isChecked());
    }

    // Connecting side.

    void verbindenConnectsToHostAndPort()
    {
        TForm19 &form = m_f->form();
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        m_f->dialogs.inputs.push_back(address);
        form.Computer1->setChecked(true);
        form.pendingLine.set("gbbs");

        form.FileConnectItem->trigger();

        QCOMPARE(m_f->dialogs.inputRequests.size(), 1);
        QCOMPARE(m_f->dialogs.inputRequests[0].caption, QStringLiteral("IP-adres"));
        QCOMPARE(m_f->dialogs.inputRequests[0].prompt, QStringLiteral("Server adres om naar te verbinden: "));
        QCOMPARE(m_f->dialogs.inputRequests[0].value, QString());
        QCOMPARE(m_f->dialogs.inputRequests[0].maxLength, 255);
        QCOMPARE(m_f->readFile("host.txt"), address.toLatin1());
        QCOMPARE(form.HostAddress, address);
        QCOMPARE(m_f->dialogs.messages, QStringList{"verbonden.."});
        QCOMPARE(m_f->sound.beeps, 1);
        QVERIFY(!form.FileListenItem->isChecked());
        QVERIFY(!form.Computer1->isChecked());
        QVERIFY(!form.isListening());
        QVERIFY(form.isClientConnected());

        auto peer = acceptPeer(server);
        QVERIFY(peer);
        // The code made pending before the connection is not sent on it.
        QCOMPARE(readFor(*peer, 150), QByteArray());
        peer->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(form.HiddenCode, QByteArray("gbbs"), kTimeout);
        m_f->setCodeLine("!gbbo");
        m_f->clickToevoegen();
        QCOMPARE(readBytes(*peer, 7), QByteArray("!gbbo\r\n"));

        // "Verbinden..." again while connected.
        m_f->dialogs.inputs.push_back(address);
        form.FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.inputRequests.last().value, address); // from host.txt
        QCOMPARE(m_f->dialogs.messages.last(), QStringLiteral(">>>kon niet verbinden: Already connected."));
        QVERIFY(form.isClientConnected());
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QCOMPARE(readBytes(*peer, 7), QByteArray("!rgby\r\n"));

        // "Verbinding Verbreken": one beep, and the peer sees the close.
        const int beeps = m_f->sound.beeps;
        form.Disconnect1->trigger();
        QCOMPARE(m_f->sound.beeps, beeps + 1);
        QVERIFY(!form.isClientConnected());
        QVERIFY(waitForClose(*peer));
        QTest::qWait(100);
        QCOMPARE(m_f->sound.beeps, beeps + 1);
    }

    void hostFileGivesTheAddressWithoutItsLineEnd()
    {
        TForm19 &form = m_f->form();
        m_f->writeFile("host.txt", "127.0.0.1:1\r\nignored\r\n");
        m_f->dialogs.inputs.push_back(std::nullopt);
        form.FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.inputRequests.last().value, QStringLiteral("127.0.0.1:1"));
        QCOMPARE(m_f->readFile("host.txt"), QByteArray("127.0.0.1:1\r\nignored\r\n")); // Cancel writes nothing
    }

    void cancelLeavesTheCopyNeitherListeningNorConnected()
    {
        TForm19 &form = m_f->form();
        form.pendingLine.set("!rgby");
        m_f->dialogs.inputs.push_back(std::nullopt);
        form.FileConnectItem->trigger();
        QVERIFY(!form.isListening());
        QVERIFY(!form.FileListenItem->isChecked());
        QVERIFY(!form.pendingLine.SendPending());
        QVERIFY(!form.isClientConnected());
        QCOMPARE(m_f->readFile("host.txt"), QByteArray("<missing>"));
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    void aRefusedPortIsReported()
    {
        TForm19 &form = m_f->form();
        quint16 closedPort;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        m_f->dialogs.inputs.push_back(QStringLiteral("127.0.0.1:%1").arg(closedPort));
        form.FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.messages,
                 QStringList{">>>kon niet verbinden: Socket Error # 111\r\nConnection refused"});
        QVERIFY(!form.isClientConnected());
        QVERIFY(!form.isListening());
    }

    void aBadPortIsReported()
    {
        m_f->dialogs.inputs.push_back(QStringLiteral("127.0.0.1:port"));
        m_f->form().FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{">>>kon niet verbinden: Ongeldig poortnummer: port"});
    }

    void thePeerClosingEndsTheReceiveThreadWithABeep()
    {
        TForm19 &form = m_f->form();
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        auto peer = m_f->connectWindowTo(server);
        QVERIFY(peer);
        peer->write("gbbs\r\n");
        QVERIFY(peer->waitForBytesWritten(kTimeout));
        peer->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->sound.beeps, 3, kTimeout); // connected, hidden code, end
        QCOMPARE(form.HiddenCode, QByteArray("gbbs"));
        QTRY_VERIFY_WITH_TIMEOUT(!form.isClientConnected(), kTimeout);
        form.Disconnect1->trigger();
        QCOMPARE(m_f->sound.beeps, 3); // no connection was open
    }

    void anErrorInTheReceiveThreadClosesTheConnection()
    {
        TForm19 &form = m_f->form();
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        auto peer = m_f->connectWindowTo(server);
        QVERIFY(peer);
        peer->write(QByteArray(20000, 'x'));
        QVERIFY(waitForClose(*peer));
        QTRY_VERIFY_WITH_TIMEOUT(!form.isClientConnected(), kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->sound.beeps, 2, kTimeout);
        QCOMPARE(m_f->dialogs.messages, QStringList{"verbonden.."});
        // The copy can connect again at once.
        auto again = m_f->connectWindowTo(server);
        QVERIFY(again && form.isClientConnected());
    }

    void onlyAMoveToAnotherNonModalWindowDisconnects()
    {
        TForm19 &form = m_f->form();
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        auto peer = m_f->connectWindowTo(server);
        QVERIFY(peer && form.isClientConnected());
        const int beeps = m_f->sound.beeps;

        // A modal box takes the focus and gives it back: the connection stays.
        auto *box = new QMessageBox(QMessageBox::NoIcon, "Kodarix", "tekst", QMessageBox::Ok, &form);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        box->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), box);
        QTest::qWait(50);
        box->close();
        form.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        QTest::qWait(50);
        QVERIFY(form.isClientConnected());
        QCOMPARE(m_f->sound.beeps, beeps);

        // Another, non-modal window of the program: the connection is dropped.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        QTRY_VERIFY(!form.isClientConnected());
        QCOMPARE(m_f->sound.beeps, beeps + 1);
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestPeerLink)
#include "tst_peerlink.moc"

// The peer link's connecting side over real loopback sockets, without a window; its
// listening side is tst_qtpeerlink.
#include "fakes.h"
#include "interface.h"
#include "peer/qtpeerlink.h"
#include "rawpeers.h"
#include "timeout.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Each test lets a link connect to a QTcpServer in the same process and then checks both ends.
// init() gives every test and data row a fresh m_link, and what that link reports while receiving
// collects as text in m_events. The outcome of an attempt arrives separately, through
// attemptFinished, with an empty text for success and the message to show otherwise. Tests that
// exchange data follow a fixed order: connectToHost(), wait for attemptFinished, then
// startReceiving(), after which lines and the end of the connection reach m_events.
class TestQtPeerLinkClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareInterface(); }

    void init()
    {
        m_events.clear();
        m_link = listeningLink(m_events);
    }
    // Qt Test runs this after every test and every data row, also when a check failed halfway, so
    // no link outlives its test.
    void cleanup() { m_link.reset(); }

    void connectingSendsAndReceivesOnceStarted()
    {
        QTcpServer server;
        // No port is given, so the system picks a free one and serverPort() tells which.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The spy must exist before connectToHost(), since it records only what is emitted after
        // it was made.
        QSignalSpy finished(m_link.get(), &PeerLink::attemptFinished);
        m_link->setPending("gbbs");
        m_link->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        QVERIFY(finished.isEmpty()); // reported later, as every attempt is
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        QCOMPARE(finished[0][0].toString(), QString());
        QVERIFY(m_link->isClientConnected());
        auto peer = acceptPeer(server);
        QVERIFY(peer);

        // Nothing is read or sent until the window has taken the connection.
        peer->write("ryop\r\n");
        QVERIFY(peer->waitForBytesWritten(kTimeout));
        m_link->dropPending();
        m_link->startReceiving();
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"line ryop"}, kTimeout);
        m_link->setPending("!gbbo");
        // Seven bytes are the five of "!gbbo" and the line end. Had the dropped "gbbs" been sent
        // after all, it would come first and the comparison would fail.
        QCOMPARE(readBytes(*peer, 7), QByteArray("!gbbo\r\n"));

        QVERIFY(m_link->disconnectClient());
        QVERIFY(!m_link->isClientConnected());
        QVERIFY(waitForClose(*peer));
        // The return value tells whether there was a connection to end: true the first time, false
        // now.
        QVERIFY(!m_link->disconnectClient());
        QCOMPARE(m_events, QStringList{"line ryop"}); // our own close is quiet
    }

    // The connection this copy made has the link's keep-alive too.
    void theConnectionMadeHasKeepAlive()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy finished(m_link.get(), &PeerLink::attemptFinished);
        m_link->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        auto peer = acceptPeer(server);
        QVERIFY(peer);
        const std::optional<KeepAlive> keepAlive = keepAliveFacing(*peer);
        QVERIFY(keepAlive);
        QCOMPARE(*keepAlive, linksKeepAlive());
    }

    void aNameIsTriedAddressByAddress()
    {
        // "localhost" gives ::1 and 127.0.0.1; only the IPv4 one listens.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy finished(m_link.get(), &PeerLink::attemptFinished);
        m_link->connectToHost(QStringLiteral("localhost"), server.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        // A refusal on ::1 reported by itself would be the first entry and carry a text, so an
        // empty one shows that the link went on to the next address first.
        QCOMPARE(finished[0][0].toString(), QString());
        QVERIFY(acceptPeer(server));
    }

    void connectingOverIPv6()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHostIPv6));
        QSignalSpy finished(m_link.get(), &PeerLink::attemptFinished);
        m_link->connectToHost(QStringLiteral("::1"), server.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        QCOMPARE(finished[0][0].toString(), QString());
        QVERIFY(m_link->isClientConnected());
    }

    // Qt's own text, in Dutch as the rest of the window.
    void aRefusedAttemptGivesQtsText()
    {
        // The probe's only use is to find a port number. It stops listening at the end of its
        // block, so the attempt below meets a port where nobody listens.
        quint16 closedPort;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        QSignalSpy finished(m_link.get(), &PeerLink::attemptFinished);
        m_link->connectToHost(QStringLiteral("127.0.0.1"), closedPort);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        QCOMPARE(finished[0][0].toString(), QStringLiteral("Verbinding is geweigerd"));
        QVERIFY(!m_link->isClientConnected());
    }

    void anAttemptThatHangsEndsAtTheLimit()
    {
        // A listener that never accepts, its queue full: the next connect hangs.
        QTcpServer stuck;
        // This has to come before listen(), which hands the size to the system.
        stuck.setListenBacklogSize(0);
        QVERIFY(stuck.listen(QHostAddress::LocalHost));
        stuck.pauseAccepting();
        std::vector<std::unique_ptr<QTcpSocket>> fillers;
        // The system completes connections into the queue without an accept. The first filler not
        // connected within 300 ms shows that the queue is full; eight is the most that is tried.
        for (int i = 0; i < 8; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, stuck.serverPort());
            const bool connected = s->waitForConnected(300);
            // The sockets are kept, the hanging one too, because destroying a QTcpSocket closes
            // it.
            fillers.push_back(std::move(s));
            if (!connected)
                break;
        }
        // A link of its own, with a limit of 500 ms in place of m_link's; the message below gives
        // it as 0,5 seconds.
        QtPeerLink link(0, QStringLiteral("127.0.0.1"), 500);
        QSignalSpy finished(&link, &PeerLink::attemptFinished);
        QElapsedTimer timer;
        timer.start();
        link.connectToHost(QStringLiteral("127.0.0.1"), stuck.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        // Far above the 500 ms limit to allow for a slow machine; on failure the time taken is
        // printed.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(finished[0][0].toString(), QStringLiteral("Geen verbinding binnen 0,5 seconden."));
        QVERIFY(!link.isClientConnected());
    }

    void anAbortedAttemptEndsQuietly()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy finished(m_link.get(), &PeerLink::attemptFinished);
        m_link->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        // No event loop has run since connectToHost(), so the attempt is dropped before its
        // outcome could be reported.
        m_link->abortConnect();
        // A later attempt is reported alone: the aborted one said nothing.
        m_link->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        QCOMPARE(finished[0][0].toString(), QString());
    }

    void thePeerClosingOrFailingEndsTheClientConnection_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("peer closes") << QByteArray("gbbs\r\n") << true << QStringList{"line gbbs", "ended"};
        // 20000 bytes without a line end: no "line" event comes, only "ended".
        QTest::newRow("over-long line") << QByteArray(20000, 'x') << false << QStringList{"ended"};
    }
    void thePeerClosingOrFailingEndsTheClientConnection()
    {
        QFETCH(QByteArray, wire);
        QFETCH(bool, close);
        QFETCH(QStringList, events);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy finished(m_link.get(), &PeerLink::attemptFinished);
        m_link->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        m_link->startReceiving();
        auto peer = acceptPeer(server);
        QVERIFY(peer);
        peer->write(wire);
        QVERIFY(peer->waitForBytesWritten(kTimeout));
        // Only the first row closes from this side; disconnectFromHost() still sends what is
        // waiting. In the other row the peer stays open, so the close awaited below has to come
        // from the link.
        if (close)
            peer->disconnectFromHost();
        // The whole list is compared, so "line gbbs" has to come before "ended".
        QTRY_COMPARE_WITH_TIMEOUT(m_events, events, kTimeout);
        QVERIFY(!m_link->isClientConnected());
        QVERIFY(waitForClose(*peer));
        QVERIFY(!m_link->disconnectClient());
    }

private:
    // Emptied by cleanup() before the members are destroyed, which matters because m_events,
    // declared later, would go first.
    std::unique_ptr<QtPeerLink> m_link;
    QStringList m_events;
};

QTEST_GUILESS_MAIN(TestQtPeerLinkClient)
#include "tst_qtpeerlinkclient.moc"

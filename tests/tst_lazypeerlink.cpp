// The game's peer link before and after its network module is loaded: it listens at
// once, and whatever came meanwhile is there once the module has taken over.
#include "fakes.h"
#include "peer/lazypeerlink.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {

constexpr int kTimeout = 5000;

} // namespace

class TestLazyPeerLink : public QObject
{
    Q_OBJECT

private slots:
    void aPeerThatCameBeforeTheModuleIsTaken()
    {
        LazyPeerLink link(0, QStringLiteral("127.0.0.1"), QStringLiteral(KODARIX_NETWORK_MODULE));
        QStringList events;
        link.setHandler([&](const PeerEvent &e) { events << describe(e); });
        QSignalSpy started(&link, &PeerLink::listeningStarted);
        link.listen();
        QVERIFY(link.isListening());
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().value(0).toString(), QStringLiteral("127.0.0.1"));
        const auto port = started.first().value(1).value<quint16>();

        // The system takes the peer and its line while nothing of the game reads them.
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.waitForConnected(kTimeout));
        peer.write("gbbs\r\n");
        QVERIFY(peer.waitForBytesWritten(kTimeout));
        link.setPending("!grby");

        QVERIFY(link.load());
        QVERIFY(link.isListening());
        QTRY_COMPARE_WITH_TIMEOUT(events, (QStringList{"connected", "line gbbs"}), kTimeout);
        // The line made pending before the module was there is sent on the connection.
        QTRY_VERIFY_WITH_TIMEOUT(peer.bytesAvailable() >= 7, kTimeout);
        QCOMPARE(peer.readAll(), QByteArray("!grby\r\n"));

        QSignalSpy stopped(&link, &PeerLink::listeningStopped);
        link.stopListening();
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!link.isListening());
    }

    void withoutTheModuleNothingConnects()
    {
        LazyPeerLink link(0, QStringLiteral("127.0.0.1"), QStringLiteral("/nonexistent/kodarix-network.so"));
        link.listen();
        QVERIFY(!link.load());
        QSignalSpy finished(&link, &PeerLink::attemptFinished);
        link.connectToHost(QStringLiteral("127.0.0.1"), 1);
        QVERIFY(finished.isEmpty()); // reported later, as every attempt is
        QVERIFY(finished.wait(kTimeout));
        QVERIFY(finished.first().value(0).toString().contains(QStringLiteral("kodarix-network.so")));
        QVERIFY(!link.isClientConnected());
        link.setPending("gbbs");
        QCOMPARE(link.pendingText(), QByteArray("gbbs"));
    }

    void aTakenPortSaysSo()
    {
        LazyPeerLink first(0, QStringLiteral("127.0.0.1"), QStringLiteral(KODARIX_NETWORK_MODULE));
        QSignalSpy started(&first, &PeerLink::listeningStarted);
        first.listen();
        LazyPeerLink second(started.first().value(1).value<quint16>(), QStringLiteral("127.0.0.1"),
                            QStringLiteral(KODARIX_NETWORK_MODULE));
        QCOMPARE(listenFailure(second), QStringLiteral("Could not bind socket. Address and port are already in use."));
        QVERIFY(!second.isListening());
    }
};

QTEST_GUILESS_MAIN(TestLazyPeerLink)
#include "tst_lazypeerlink.moc"

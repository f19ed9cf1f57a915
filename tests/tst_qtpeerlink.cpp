// The peer link's listening side over real loopback sockets, without a window; its
// connecting side is tst_qtpeerlinkclient.
#include "fakes.h"
#include "interface.h"
#include "net/linesession.h"
#include "peer/qtpeerlink.h"
#include "rawpeers.h"
#include "timeout.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// The tests play the peer with plain sockets against a link made afresh for each of them. What the
// link reports is logged as text in m_events, for example "connected" or "line gbbs", and compared
// as a whole list, so order and surplus events count too. The QTRY waits run the event loop, and
// that is when the link gets to accept and read.
class TestQtPeerLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareInterface(); }

    void init()
    {
        // One test object serves all test functions, so the log of the previous one has to go
        // before a new link writes to it.
        m_events.clear();
        m_link = listeningLink(m_events, &m_whileApplying);
    }
    void cleanup()
    {
        // The function may refer to locals of the test that just ended, so it is cleared before
        // the link goes and can raise no event into it.
        m_whileApplying = nullptr;
        m_link.reset();
    }

    void aPeerConnectsThenItsLinesComeInOrder_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("CR LF") << QByteArray("gbbs\r\n!rgby\r\n") << QStringList{"connected", "line gbbs", "line !rgby"};
        QTest::newRow("LF alone") << QByteArray("gbbs\n") << QStringList{"connected", "line gbbs"};
        // Only the one CR directly before the LF belongs to the line end. From "gb\rbs\r\r\n" the
        // last two bytes are taken off, and the two CRs left over show as %0D.
        QTest::newRow("a CR inside stays") << QByteArray("gb\rbs\r\r\n") << QStringList{"connected", "line gb%0Dbs%0D"};
        // These bytes are not valid UTF-8. Decoding the line as text would replace them, while
        // here E9, FF and 80 must come through one by one.
        QTest::newRow("8-bit bytes stay single bytes") << QByteArray("\xe9\xff\x80s\r\n")
                                                       << QStringList{"connected", "line %E9%FF%80s"};
        // An empty line gives an event with empty text, hence the space at the end of "line ".
        QTest::newRow("an empty line is a line") << QByteArray("\r\ngbbs\r\n") << QStringList{"connected", "line ", "line gbbs"};
    }
    void aPeerConnectsThenItsLinesComeInOrder()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QStringList, events);
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        peer->write(wire);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, events, kTimeout);
    }

    void aLineMadePendingBeforeThePeerComesLeavesOnConnecting()
    {
        m_link->setPending("!rrrr");
        m_link->setPending("gbbs"); // replaces the first, which is never sent
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        // Six bytes are the four of "gbbs" and the CR LF that the link adds.
        QCOMPARE(readBytes(*peer, 6), QByteArray("gbbs\r\n"));
        // A marker line proves nothing else was sent: the line went once.
        m_link->setPending("!mark");
        QCOMPARE(readBytes(*peer, 7), QByteArray("!mark\r\n"));
    }

    void aPeerThatComesBeforeTheEventLoopRunsIsServed()
    {
        // As at the program's start: the link listens before the window is up, and the
        // system takes the peer and its line while nothing of the program reads them.
        QtPeerLink link(0, QStringLiteral("127.0.0.1"));
        QStringList events;
        link.setHandler([&](const PeerEvent &e) { events << describe(e); });
        QSignalSpy started(&link, &PeerLink::listeningStarted);
        link.listen();
        // For a numeric address listen() reports before it returns, so the signal is checked
        // without waiting.
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().value(0).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(started.first().value(1).value<quint16>(), link.serverPort());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, link.serverPort());
        // The blocking waits serve this socket alone and don't run the event loop. The system
        // completes the connection by itself, and the link hasn't noticed it yet.
        QVERIFY(peer.waitForConnected(kTimeout));
        peer.write("gbbs\r\n");
        QVERIFY(peer.waitForBytesWritten(kTimeout));
        link.setPending("!grby");
        // Nothing may have been reported so far; otherwise the link would have run already and the
        // test would not cover the late start.
        QVERIFY(events.isEmpty());
        // This wait is the first to run the event loop: the link now finds the waiting peer, its
        // line and its own pending line together.
        QTRY_COMPARE_WITH_TIMEOUT(events, (QStringList{"connected", "line gbbs"}), kTimeout);
        QCOMPARE(readBytes(peer, 7), QByteArray("!grby\r\n"));
    }

    void aLineGoesAsOneLineWithinThePeersLimit()
    {
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        // Only the part before the first line break is sent. Were the rest sent as well, the next
        // read would begin with "gggg" instead of the long line.
        m_link->setPending("!rgby\ngggg\r\n!oooo");
        QCOMPARE(readBytes(*peer, 7), QByteArray("!rgby\r\n"));
        m_link->setPending(QByteArray(20000, 'g'));
        // The 20000 bytes are cut to 16384, and CR LF makes 16386. The marker that follows shows
        // that the other 3616 bytes are dropped and not sent as a second line.
        QCOMPARE(readBytes(*peer, 16386), QByteArray(16384, 'g') + "\r\n");
        m_link->setPending("!mark");
        QCOMPARE(readBytes(*peer, 7), QByteArray("!mark\r\n"));
    }

    void aDroppedLineIsNotSent()
    {
        m_link->setPending("!rrrr");
        m_link->dropPending();
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        // The marker must wait until the peer is served. Set earlier, it would replace a line that
        // was wrongly still pending, and the test would pass all the same.
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        m_link->setPending("!mark");
        QCOMPARE(readBytes(*peer, 7), QByteArray("!mark\r\n"));
    }

    void aSecondPeerIsClosedAtOnceAndTheFirstGoesOn()
    {
        auto first = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        auto second = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        // Connecting succeeds even for a peer that is turned away, because the system completes it
        // before the link decides. Being kept out shows as the close that follows.
        QVERIFY(second);
        QVERIFY(waitForClose(*second));
        // The second peer gets no bytes at all before the close, and the exact event list below
        // shows that it raised no event either.
        QCOMPARE(second->bytesAvailable(), 0);

        first->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "line gbbs"}), kTimeout);
        m_link->setPending("!rgby");
        QCOMPARE(readBytes(*first, 7), QByteArray("!rgby\r\n"));
    }

    // A stranger that connects and says nothing holds the one place, as any peer does,
    // until the player refuses it: then a second player comes in, listening never
    // stopped, and the stranger's address is closed at once for the minute.
    void aRefusedSilentPeerFreesThePlaceAndStaysOut()
    {
        // A second loopback address lets the stranger and the player differ by address, which is
        // what a refusal goes by.
        const QHostAddress stranger(QStringLiteral("127.0.0.2"));
        auto silent = connectPeer(QHostAddress::LocalHost, m_link->serverPort(), stranger);
        QVERIFY(silent);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        QCOMPARE(m_link->servedPeer(), QStringLiteral("127.0.0.2"));
        auto player = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(player);
        QVERIFY(waitForClose(*player)); // kept out

        QSignalSpy changed(m_link.get(), &PeerLink::servedPeerChanged);
        m_link->refuseServedPeer();
        // There is no wait here: the disconnection is reported and the place is free by the time
        // refuseServedPeer() returns.
        QCOMPARE(m_events, (QStringList{"connected", "disconnected"}));
        QCOMPARE(changed.size(), 1);
        QVERIFY(m_link->servedPeer().isEmpty());
        QVERIFY(m_link->isListening());
        QVERIFY(waitForClose(*silent));

        player = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(player);
        player->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "disconnected", "connected", "line gbbs"}),
                                  kTimeout);
        QCOMPARE(m_link->servedPeer(), QStringLiteral("127.0.0.1"));
        player->disconnectFromHost();
        // The place must be seen free before the stranger returns, or it would be closed for the
        // occupied place and not for its refusal.
        QTRY_COMPARE_WITH_TIMEOUT(m_events.last(), QStringLiteral("disconnected"), kTimeout);

        // With the place free, the refused address is still closed at once, and nothing
        // of it reaches the game: the next player's connection is the next event.
        silent = connectPeer(QHostAddress::LocalHost, m_link->serverPort(), stranger);
        QVERIFY(silent);
        silent->write("!rrrr\r\n");
        QVERIFY(waitForClose(*silent));
        auto next = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(next);
        next->write("!mark\r\n");
        // The first four events are those compared above, so index 4 is the player's
        // "disconnected". The stranger's "!rrrr" would show up between it and the next
        // "connected".
        QTRY_COMPARE_WITH_TIMEOUT(m_events.mid(4), (QStringList{"disconnected", "connected", "line !mark"}), kTimeout);
    }

    // The refusal lasts its time, and then the address is served again.
    void aRefusalEndsAfterItsTime()
    {
        constexpr int kRefusalMs = 300;
        // Shortens the refusal so that the test can sit it out; it is set before the refusal
        // starts.
        m_link->setRefusalMs(kRefusalMs);
        const QHostAddress stranger(QStringLiteral("127.0.0.2"));
        auto silent = connectPeer(QHostAddress::LocalHost, m_link->serverPort(), stranger);
        QVERIFY(silent);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        const QDeadlineTimer over(kRefusalMs);
        m_link->refuseServedPeer();
        QVERIFY(waitForClose(*silent));
        QVERIFY(QTest::qWaitFor([&] { return over.hasExpired(); }, kTimeout));
        auto again = connectPeer(QHostAddress::LocalHost, m_link->serverPort(), stranger);
        QVERIFY(again);
        again->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "disconnected", "connected", "line gbbs"}),
                                  kTimeout);
    }

    // Refusing with nobody connected refuses nobody.
    void refusingWithoutAPeerDoesNothing()
    {
        QSignalSpy changed(m_link.get(), &PeerLink::servedPeerChanged);
        m_link->refuseServedPeer();
        // The spy stays in use below, where the count of 1 then comes from the peer's arrival
        // alone.
        QVERIFY(changed.isEmpty());
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        QCOMPARE(changed.size(), 1);
    }

    // The accepted connection has the link's keep-alive: a peer whose network vanished
    // is found out within minutes.
    void theAcceptedConnectionHasKeepAlive()
    {
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        const std::optional<KeepAlive> keepAlive = keepAliveFacing(*peer);
        QVERIFY(keepAlive);
        QCOMPARE(*keepAlive, linksKeepAlive());
        // A vanished peer is given up after the idle time plus one interval for each unanswered
        // probe. That sum may be at most 300 seconds.
        QVERIFY(keepAlive->idleS + keepAlive->intervalS * keepAlive->probes <= 300);
    }

    void anOverLongLineEndsTheConnectionWithItsError()
    {
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        // One byte over the limit and no line end: the link has to act on the length alone, since
        // waiting for an LF would let the line grow without bound. The complete line before it is
        // still delivered.
        peer->write("gbbs\r\n" + QByteArray(16385, 'g'));
        QVERIFY(waitForClose(*peer));
        QTRY_COMPARE_WITH_TIMEOUT(m_events,
                                  (QStringList{"connected", "line gbbs",
                                               "error Regel langer dan 16384 bytes.", "disconnected"}),
                                  kTimeout);
        // The link goes on listening.
        auto next = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(next);
        next->write("ryop\n");
        QTRY_COMPARE_WITH_TIMEOUT(m_events.last(), QStringLiteral("line ryop"), kTimeout);
    }

    void thePeerClosingEndsAfterItsLastLines()
    {
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        peer->write("gbbs\r\n!rgby\r\n");
        QVERIFY(peer->waitForBytesWritten(kTimeout));
        peer->disconnectFromHost();
        // The lines sent just before the close come out first, and a close on a line boundary
        // gives no error.
        QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "line gbbs", "line !rgby", "disconnected"}),
                                  kTimeout);
        auto again = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(again);
        // A second "connected" shows that the closed peer no longer holds the one place.
        QTRY_COMPARE_WITH_TIMEOUT(m_events.count("connected"), 2, kTimeout);
    }

    void aPeerClosingInTheMiddleOfALineIsAnError()
    {
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        // The "gb" has no line end, so it is not delivered as a line; it turns the close into an
        // error, reported before "disconnected".
        peer->write("gbbs\r\ngb");
        QVERIFY(peer->waitForBytesWritten(kTimeout));
        peer->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(m_events,
                                  (QStringList{"connected", "line gbbs",
                                               "error Verbinding gesloten midden in een regel.", "disconnected"}),
                                  kTimeout);
    }

    void linesWaitWhileAnEarlierOneIsBeingApplied()
    {
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        QStringList seenWhileApplying;
        bool arrived = false;
        // This runs inside the link's report of the line, after the event has been logged, so the
        // link is still busy with "gbbs" until it returns.
        m_whileApplying = [&](const PeerEvent &e) {
            // The later lines come through here as well. Without this return they would send the
            // same lines again.
            if (e.text != "gbbs")
                return;
            // A message box's nested event loop: the next lines arrive meanwhile. Once
            // they wait in the link's own socket, it has had its chance to take them.
            const QByteArray next = "ryop\r\n!mark\r\n";
            peer->write(next);
            peer->flush();
            // The accepted socket belongs to the line session, which belongs to the link, so it is
            // looked up in two steps.
            const QTcpSocket *accepted = m_link->findChild<LineSession *>()->findChild<QTcpSocket *>();
            // The wait ends when all 13 bytes (6 and 7) lie unread, or when a third event shows
            // that the link read on too early. In the second case the wait stops at once and the
            // comparison below reports it.
            arrived = QTest::qWaitFor(
                [&] { return accepted->bytesAvailable() >= next.size() || m_events.size() > 2; }, kTimeout);
            // A copy is kept, because m_events goes on growing once this function returns.
            seenWhileApplying = m_events;
        };
        peer->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "line gbbs", "line ryop", "line !mark"}),
                                  kTimeout);
        QVERIFY2(arrived, "the next lines never reached the link while the first was applied");
        QCOMPARE(seenWhileApplying, (QStringList{"connected", "line gbbs"}));
    }

    void stoppingClosesTheConnectionQuietlyAndRefusesPeers()
    {
        auto peer = connectPeer(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer);
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        // The port is read while the link still listens, since the system chose it and it is
        // needed after the stop.
        const quint16 port = m_link->serverPort();
        m_link->stopListening();
        QVERIFY(!m_link->isListening());
        // The end is reported before stopListening() returns, and without an error, as the
        // program's own side closed the connection.
        QCOMPARE(m_events, (QStringList{"connected", "disconnected"}));
        QVERIFY(waitForClose(*peer));
        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!refused.waitForConnected(kTimeout));
        QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);

        m_link->stopListening(); // nothing happens
        QCOMPARE(m_events.size(), 2);
    }

    void listeningOnATakenPortFailsWithItsMessage()
    {
        QTcpServer occupant;
        // The system picks a free port for the occupant, so the test depends on no fixed number.
        QVERIFY(occupant.listen(QHostAddress::LocalHost));
        QtPeerLink link(occupant.serverPort(), QStringLiteral("127.0.0.1"));
        // The suggested port is the taken one plus 10: with 40000 in use the message proposes
        // 40010.
        QCOMPARE(listenFailure(link), QStringLiteral("Poort %1 is al in gebruik, door een ander programma of een andere "
                                                     "kopie van Kodarix. Start het spel met een andere poort, "
                                                     "bijvoorbeeld: kodarix --port %2")
                                          .arg(occupant.serverPort())
                                          .arg(occupant.serverPort() + 10));
        QVERIFY(!link.isListening());
        occupant.close();
        // A failure is not final: the same link listens once the port is free and listen() is
        // called again.
        link.listen();
        QVERIFY(link.isListening());
    }

    void otherFailuresToListenAreQtsOwnDutchText()
    {
        // An address of no interface of this computer (a documentation address).
        QtPeerLink link(0, QStringLiteral("192.0.2.1"));
        QCOMPARE(listenFailure(link), QStringLiteral("Het adres is niet beschikbaar"));
        QVERIFY(!link.isListening());
    }

    // A name to listen on is looked up off this thread: listen() returns at once, and
    // listening starts on the name's address once it is found.
    void aNameToListenOnIsLookedUpWithoutWaiting()
    {
        QtPeerLink link(0, QStringLiteral("localhost"));
        QSignalSpy started(&link, &PeerLink::listeningStarted);
        QSignalSpy failed(&link, &PeerLink::listeningFailed);
        link.listen();
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, kTimeout);
        QVERIFY(link.isListening());
        QVERIFY(failed.isEmpty());
        const QHostAddress address(started.first().at(0).toString());
        QVERIFY2(address.isLoopback(), qPrintable(address.toString()));
        QTcpSocket peer;
        peer.connectToHost(address, link.serverPort());
        QVERIFY(peer.waitForConnected(kTimeout));
    }

    void listensWhereItIsBound_data()
    {
        QTest::addColumn<QString>("bind");
        QTest::addColumn<bool>("v4");
        QTest::addColumn<bool>("v6");
        QTest::newRow("every address") << QString() << true << true;
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true << false;
        QTest::newRow("::1") << "::1" << false << true;
    }
    void listensWhereItIsBound()
    {
        QFETCH(QString, bind);
        QFETCH(bool, v4);
        QFETCH(bool, v6);
        QtPeerLink link(0, bind);
        QStringList events;
        link.setHandler([&](const PeerEvent &e) { events << describe(e); });
        link.listen();
        const quint16 port = link.serverPort();
        QVERIFY(port != 0);
        // Both loopback addresses are tried on the same port, and for each row at least one of
        // them has to work.
        for (const auto &[address, reachable] : {std::pair{QHostAddress(QHostAddress::LocalHost), v4},
                                                  std::pair{QHostAddress(QHostAddress::LocalHostIPv6), v6}}) {
            QTcpSocket peer;
            peer.connectToHost(address, port);
            QCOMPARE(peer.waitForConnected(kTimeout), reachable);
            if (!reachable)
                continue;
            peer.write("gbbs\r\n");
            // Events of the previous address are still in the list. After a first round of three,
            // only the last two tell about this peer.
            QTRY_COMPARE_WITH_TIMEOUT(events.mid(events.size() - 2), (QStringList{"connected", "line gbbs"}), kTimeout);
            peer.disconnectFromHost();
            // The link serves one peer at a time, so this one has to be gone before the next
            // address is tried.
            QTRY_COMPARE_WITH_TIMEOUT(events.last(), QStringLiteral("disconnected"), kTimeout);
        }
    }

    void runningOutOfDescriptorsNeitherEndsNorStopsListening()
    {
        // A small table of descriptors, so that it fills quickly whatever the system allows.
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit is lowered, and never above what it was; the hard limit stays, so
        // the old value can be put back.
        small.rlim_cur = std::min<rlim_t>(old.rlim_cur, 1024);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &small), 0);
        // Guards run in reverse order: the descriptors are closed first, and then the limit is
        // restored, also when a check fails halfway.
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &old); });
        auto peer = std::make_unique<QTcpSocket>();
        // Every descriptor taken but the one the peer's socket needs.
        std::vector<int> hogs;
        auto freeDescriptors = [&] {
            for (int fd : hogs)
                ::close(fd);
            // The list is emptied because this runs twice, once below and once on leaving. A
            // number closed a second time could by then belong to another socket.
            hogs.clear();
        };
        const auto freeOnExit = qScopeGuard(freeDescriptors);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            hogs.push_back(fd);
        // EMFILE says that this process's own limit was reached; any other reason would mean the
        // table is not full.
        QCOMPARE(errno, EMFILE);
        QVERIFY(hogs.size() > 1);
        ::close(hogs.back());
        // The closed descriptor leaves the list too, as the peer's socket takes over its number
        // and must not be closed with the rest.
        hogs.pop_back();
        peer->connectToHost(QHostAddress::LocalHost, m_link->serverPort());
        QVERIFY(peer->waitForConnected(kTimeout)); // the system completes it; the link cannot accept
        // The link meets the full table at least twice: it retries rather than giving up.
        QSignalSpy failures(m_link->findChild<QTcpServer *>(), &QTcpServer::acceptError);
        // A single failure would only show that accepting was tried once; the second shows that
        // the link comes back to it by itself.
        QTRY_VERIFY_WITH_TIMEOUT(failures.size() >= 2, kTimeout);
        QVERIFY(m_events.isEmpty());
        freeDescriptors();
        // The peer has been waiting with the system all along and is accepted without connecting
        // again.
        QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, kTimeout);
        QVERIFY(m_link->isListening());
        peer->write("gbbs\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "line gbbs"}), kTimeout);
    }

private:
    std::unique_ptr<QtPeerLink> m_link;
    QStringList m_events;
    // Called while an event is being applied; empty except in the test that sets it.
    std::function<void(const PeerEvent &)> m_whileApplying;
};

// No window is shown, so an application without a GUI is enough, and the test needs no display.
QTEST_GUILESS_MAIN(TestQtPeerLink)
#include "tst_qtpeerlink.moc"

// The router's forwarding of the listening port: asked for only with the player's
// consent and while listening, renewed, and taken back, against a scripted router.
#include "fakes.h"
#include "router/portmapping.h"
#include "timeout.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using State = PortMappingStatus::State;
using Result = RouterAnswer::Result;
// The rows of aFailureIsToldAndTriedAgainLater carry a RouterAnswer through Qt's meta-type system,
// which must know the type before addColumn and QFETCH use it. The macro belongs at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(RouterAnswer)

namespace {

// A line of the router's log: the listening port, the external port asked for and the lease in
// seconds. An external port of 0 leaves the choice to the router. A close line has no lease.
const QString kOpen = QStringLiteral("open 1200 1200 3600");
const QString kClose = QStringLiteral("close 1200 1200");
// The router's answer that forwards port 1200 from its public address.
const RouterAnswer kOpened = ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 1200);

} // namespace

class TestPortMapping : public QObject
{
    Q_OBJECT

private:
    // Shared, so that a test can still release the router and read its log after m_mapping is
    // gone.
    std::shared_ptr<ScriptedRouter> m_router;
    std::unique_ptr<PortMapping> m_mapping;

    // Replaces the mapping that init() made, so a test with its own timing calls this before it
    // gives consent or starts listening.
    void makeMapping(PortMapping::Timing timing = {})
    {
        m_mapping = std::make_unique<PortMapping>(m_router->factory(), timing);
    }
    State state() const { return m_mapping->status().state; }
    // The player wants the port open and the copy listens on 1200.
    void wantWhileListening()
    {
        // Consent comes first, so the request starts at listeningStarted(). The opposite order is
        // covered by theOpenPortFollowsListeningAndConsent.
        m_mapping->setWanted(true);
        m_mapping->listeningStarted(QString(), 1200);
    }

private slots:
    void init()
    {
        // Qt Test runs this before each test and each data row, so the log starts empty and whole
        // logs can be compared.
        m_router = std::make_shared<ScriptedRouter>();
        makeMapping();
    }
    void cleanup()
    {
        // A test that stops at a failed check between hold() and release() leaves a request held;
        // it is let go before the mapping is destroyed.
        m_router->release();
        m_mapping.reset();
    }

    void theOpenPortFollowsListeningAndConsent()
    {
        m_router->setStanding(kOpened);
        m_mapping->listeningStarted(QString(), 1200);
        QCOMPARE(state(), State::Off);
        m_mapping->setWanted(true);
        // The state changes within the call itself, so it is compared at once. What depends on the
        // router's answer is waited for with QTRY.
        QCOMPARE(state(), State::Asking);
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        QCOMPARE(m_mapping->status().answer.externalAddress, QStringLiteral("198.51.100.7"));
        QCOMPARE(m_mapping->status().answer.externalPort, 1200);
        // Nothing was asked before the consent.
        QCOMPARE(m_router->calls(), QStringList{kOpen});

        m_mapping->listeningStopped();
        // With consent but no listening the state is NotListening; without consent it is Off, even
        // while listening, as the last step shows.
        QCOMPARE(state(), State::NotListening);
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(), (QStringList{kOpen, kClose}), kTimeout);

        m_mapping->listeningStarted(QString(), 1200);
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        m_mapping->setWanted(false);
        QCOMPARE(state(), State::Off);
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(), (QStringList{kOpen, kClose, kOpen, kClose}), kTimeout);
    }

    void aFailureIsToldAndTriedAgainLater_data()
    {
        QTest::addColumn<RouterAnswer>("answer");
        QTest::addColumn<State>("told");
        // The other interval is longer than the test waits.
        QTest::addColumn<int>("retryMs");
        QTest::addColumn<int>("shortageRetryMs");
        // With retry at 300 ms and shortageRetry at 600000 ms, a mapping that took the wrong
        // interval would not reach Open before the wait below ends. The "no descriptors" row swaps
        // the two.
        QTest::newRow("no router") << ScriptedRouter::failed(Result::NoRouter) << State::NoRouter << 300 << 600000;
        QTest::newRow("refused") << ScriptedRouter::failed(Result::Refused, QStringLiteral("NotAuthorized (UPnP-fout 606)"))
                                 << State::Refused << 300 << 600000;
        QTest::newRow("no descriptors") << ScriptedRouter::failed(Result::NoDescriptors) << State::NoDescriptors
                                        << 600000 << 300;
    }
    void aFailureIsToldAndTriedAgainLater()
    {
        QFETCH(RouterAnswer, answer);
        QFETCH(State, told);
        QFETCH(int, retryMs);
        QFETCH(int, shortageRetryMs);
        PortMapping::Timing timing;
        timing.retry = std::chrono::milliseconds{retryMs};
        timing.shortageRetry = std::chrono::milliseconds{shortageRetryMs};
        makeMapping(timing);
        // The queued answer serves the first request and the standing one those after it: the
        // first open fails, the retry 300 ms later succeeds.
        m_router->queue(answer);
        m_router->setStanding(kOpened);
        wantWhileListening();
        // The state is polled, so the retry must leave the failure standing long enough to be
        // seen. An interval of a few milliseconds could pass between two polls.
        QTRY_COMPARE_WITH_TIMEOUT(state(), told, kTimeout);
        QCOMPARE(m_mapping->status().answer.error, answer.error);
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        QCOMPARE(m_router->calls(), (QStringList{kOpen, kOpen}));
    }

    void aTakenPortLeavesTheChoiceToTheRouter()
    {
        m_router->queue(ScriptedRouter::failed(Result::Taken, QStringLiteral("ConflictInMappingEntry (UPnP-fout 718)")));
        // Answers the second request, which names external port 0. The port given, 40000, is then
        // the one that the close must name, not 1200 or 0.
        m_router->queue(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 40000));
        wantWhileListening();
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        QCOMPARE(m_mapping->status().answer.externalPort, 40000);
        m_mapping->listeningStopped();
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(),
                                  (QStringList{kOpen, QStringLiteral("open 1200 0 3600"), QStringLiteral("close 1200 40000")}),
                                  kTimeout);
    }

    // The end during the request that leaves the choice to the router takes back nothing
    // of the port that was taken: that forwarding is another computer's.
    void theEndDuringTheSecondRequestLeavesTheTakenPortAlone()
    {
        m_router->queue(ScriptedRouter::failed(Result::Taken, QStringLiteral("ConflictInMappingEntry (UPnP-fout 718)")));
        // The first request is answered at once with Taken; the second is logged but held, so the
        // end falls in the middle of it.
        m_router->holdFrom(2);
        wantWhileListening();
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(), (QStringList{kOpen, QStringLiteral("open 1200 0 3600")}), kTimeout);
        QVERIFY(m_mapping->finish(std::chrono::milliseconds{200}));
        m_mapping.reset();
        m_router->release();
        QCOMPARE(m_router->calls(), (QStringList{kOpen, QStringLiteral("open 1200 0 3600")}));
    }

    // Renewed at half the lease, but never sooner than the floor after the last: a
    // one-second lease is not renewed twice a second.
    void theLeaseIsRenewedBeforeItEnds()
    {
        const std::chrono::milliseconds floor{1500};
        // Half the lease of 1 s is 500 ms, below the floor of 1500 ms, so the floor decides when
        // the renewal goes out.
        makeMapping({std::chrono::seconds{1}, std::chrono::milliseconds{60000}, floor});
        m_router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 40000, 1));
        wantWhileListening();
        // The renewal asks for the external port the router gave.
        const QString renewal = QStringLiteral("open 1200 40000 1");
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls().size(), 1, kTimeout);
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        QTRY_VERIFY_WITH_TIMEOUT(m_router->calls().count(renewal) >= 1, kTimeout);
        // The clock starts when a poll sees the first request, a little after it was made, hence
        // the 200 ms of slack. The bounds are 1300 ms here and 2800 ms for the second renewal;
        // without the floor the first would come at about 500 ms.
        QVERIFY2(sinceOpen.elapsed() >= floor.count() - 200, qPrintable(QString::number(sinceOpen.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(m_router->calls().count(renewal) >= 2, kTimeout);
        QVERIFY2(sinceOpen.elapsed() >= 2 * floor.count() - 200, qPrintable(QString::number(sinceOpen.elapsed())));
        QCOMPARE(m_router->calls().first(), QStringLiteral("open 1200 1200 1"));
        // Lapsed since its second, and forwarded again once the renewal is answered.
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);

        // A renewal refused is told; the router's lease ends the forwarding.
        m_router->setStanding(ScriptedRouter::failed(Result::Refused, QStringLiteral("NotAuthorized (UPnP-fout 606)")));
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Refused, kTimeout);
    }

    // A lease that ends before its renewal is answered, because the floor puts the renewal
    // past it or the router does not answer in time, is told as lapsed until it is renewed.
    void aLeaseThatEndsBeforeItsRenewalIsToldAsLapsed_data()
    {
        QTest::addColumn<int>("leaseSeconds");
        QTest::addColumn<int>("floorMs");
        QTest::addColumn<bool>("holdTheRenewal");
        // The lease ends at 1000 ms and the floor puts the renewal at 1500 ms, which leaves about
        // half a second of Lapsed for the poll to see.
        QTest::newRow("shorter than the floor") << 1 << 1500 << false;
        // The renewal goes out at half the lease, 1000 ms, above the floor of 500 ms. Held by the
        // router, it is still unanswered when the lease ends at 2000 ms.
        QTest::newRow("a renewal unanswered") << 2 << 500 << true;
    }
    void aLeaseThatEndsBeforeItsRenewalIsToldAsLapsed()
    {
        QFETCH(int, leaseSeconds);
        QFETCH(int, floorMs);
        QFETCH(bool, holdTheRenewal);
        makeMapping({std::chrono::seconds{leaseSeconds}, std::chrono::milliseconds{60000},
                     std::chrono::milliseconds{floorMs}});
        m_router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 40000, leaseSeconds));
        wantWhileListening();
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        if (holdTheRenewal) {
            // Held after Open, so that the first request is answered and the renewal is the one
            // that waits.
            m_router->hold();
            QTRY_COMPARE_WITH_TIMEOUT(m_router->calls().size(), 2, kTimeout);
        }
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Lapsed, kTimeout);
        QVERIFY2(sinceOpen.elapsed() >= leaseSeconds * 1000 - 200, qPrintable(QString::number(sinceOpen.elapsed())));
        // A lapsed status keeps the last answer, from which the renewal takes its external port.
        QCOMPARE(m_mapping->status().answer.externalPort, 40000);
        m_router->release();
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        // One entry is compared instead of the whole log, because leases this short may bring
        // further renewals before the check.
        QCOMPARE(m_router->calls().at(1), QStringLiteral("open 1200 40000 %1").arg(leaseSeconds));
    }

    void switchingOffDuringARequestTakesItsAnswerBack()
    {
        m_router->setStanding(kOpened);
        m_router->hold();
        wantWhileListening();
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(), QStringList{kOpen}, kTimeout);
        m_mapping->setWanted(false);
        // Off is told at once, though the request is still with the router. Its late answer opens
        // the port, which must then be closed without the state going back to Open.
        QCOMPARE(state(), State::Off);
        m_router->release();
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(), (QStringList{kOpen, kClose}), kTimeout);
        QCOMPARE(state(), State::Off);
    }

    void switchingOffAndOnAgainQuicklyKeepsTheForwarding()
    {
        m_router->setStanding(kOpened);
        wantWhileListening();
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        // Keeps the router from answering anything between the two switches. The log is left
        // unchecked afterwards: what counts is that the state ends at Open.
        m_router->hold();
        m_mapping->setWanted(false);
        m_mapping->setWanted(true);
        m_router->release();
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
    }

    void theEndTakesTheForwardingBack()
    {
        m_router->setStanding(kOpened);
        wantWhileListening();
        QTRY_COMPARE_WITH_TIMEOUT(state(), State::Open, kTimeout);
        QVERIFY(m_mapping->finish(std::chrono::milliseconds{kTimeout}));
        // Compared without waiting: when finish() returns true, the close has already reached the
        // router.
        QCOMPARE(m_router->calls(), (QStringList{kOpen, kClose}));
        // Nothing is asked for after the end.
        m_mapping->listeningStarted(QString(), 1201);
        QVERIFY(m_mapping->finish(PortMapping::kEndWait));
        QCOMPARE(m_router->calls(), (QStringList{kOpen, kClose}));
    }

    void theEndWaitsAtMostItsLimitForASilentRouter()
    {
        m_router->setStanding(kOpened);
        m_router->hold();
        wantWhileListening();
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(), QStringList{kOpen}, kTimeout);
        QElapsedTimer clock;
        clock.start();
        // The router holds the opening request, so finish() gives up after 200 ms and returns
        // false. The clock shows that the limit passed in applies, not the longer kEndWait.
        QVERIFY(!m_mapping->finish(std::chrono::milliseconds{200}));
        QVERIFY(clock.elapsed() < PortMapping::kEndWait.count());
        // The mapping is destroyed while its request is still held, so the close expected below
        // has to come about without it.
        m_mapping.reset();
        // The end asked for the forwarding under way to be taken back.
        m_router->release();
        QTRY_COMPARE_WITH_TIMEOUT(m_router->calls(), (QStringList{kOpen, kClose}), kTimeout);
    }

    void nothingIsAskedWhileNotListening()
    {
        m_mapping->listeningStarted(QString(), 1200);
        m_mapping->listeningStopped();
        // Created after the start and stop, so it counts the signals of setWanted() alone: one
        // change, from Off to NotListening.
        QSignalSpy changed(m_mapping.get(), &PortMapping::statusChanged);
        m_mapping->setWanted(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state(), State::NotListening);
        QVERIFY(m_mapping->finish(PortMapping::kEndWait));
        QVERIFY(m_router->calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPortMapping)
#include "tst_portmapping.moc"

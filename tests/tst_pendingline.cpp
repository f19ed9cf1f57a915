/*
 * Tests the one-line mailbox between the code that sets a line and the threads that send it. A new
 * line replaces a waiting one, take() hands it out once, and set() wakes the registered threads.
 * The last test lets two threads compete for the same lines.
 */
#include "peer/pendingline.h"
#include "platform/linesocket.h"

#include <QTest>

#include <poll.h>
#include <thread>

class TestPendingLine : public QObject
{
    Q_OBJECT

private slots:
    void setReplaceDropTake()
    {
        PendingLine pending;
        QVERIFY(!pending.take());
        QVERIFY(!pending.SendPending());

        pending.set("!rgby");
        QVERIFY(pending.SendPending());
        pending.set("!gbbs"); // replaces the line still waiting
        QCOMPARE(pending.take(), std::optional<QByteArray>("!gbbs"));
        QVERIFY(!pending.take());

        pending.set("gbbs");
        pending.drop();
        QVERIFY(!pending.take());
        QCOMPARE(pending.OutMessage(), QByteArray("gbbs")); // drop keeps the text

        pending.reset();
        QCOMPARE(pending.OutMessage(), QByteArray());
        QVERIFY(!pending.SendPending());
    }

    void settingALineWakesEveryRegisteredThread()
    {
        PendingLine pending;
        Waker a, b;
        pending.addWaker(&a);
        pending.addWaker(&b);
        pending.set("!rgby");
        pollfd fds[2] = {{a.fd(), POLLIN, 0}, {b.fd(), POLLIN, 0}};
        // A zero timeout makes poll() report at once how many descriptors are readable.
        QCOMPARE(::poll(fds, 2, 0), 2);
        a.clear();
        QCOMPARE(::poll(fds, 1, 0), 0);

        pending.removeWaker(&a);
        // Without this, b would still be readable from the first line and the last check would
        // prove nothing.
        b.clear();
        pending.set("!gbbs");
        QCOMPARE(::poll(fds, 1, 0), 0);
        QCOMPARE(::poll(fds + 1, 1, 0), 1);
    }

    void eachLineIsTakenByOneThreadOnly()
    {
        PendingLine pending;
        std::atomic<int> taken{0};
        std::atomic<bool> done{false};
        auto taker = [&] {
            while (!done)
                if (pending.take())
                    ++taken;
        };
        std::thread t1(taker), t2(taker);
        const int lines = 2000;
        for (int i = 0; i < lines; ++i) {
            pending.set(QByteArray::number(i));
            // Setting the next line too early would replace this one, and fewer than 2000 would be
            // counted.
            while (pending.SendPending())
                std::this_thread::yield();
        }
        done = true;
        // A taker counts after take() has returned, so the total is complete only when both
        // threads have ended.
        t1.join();
        t2.join();
        QCOMPARE(taken.load(), lines);
    }
};

QTEST_GUILESS_MAIN(TestPendingLine)
#include "tst_pendingline.moc"

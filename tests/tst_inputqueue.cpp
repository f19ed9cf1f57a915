// The one queue in front of the game: inputs one at a time, their effects after them in
// order, and nothing taken while an effect or a box holds the game.
#include "effectnames.h"
#include "play/inputqueue.h"

#include <QTest>

namespace {

// Runs the effects into a record; a clip that waits ends when the test says so, and a
// box of another command is up while the test says so.
class ScriptedRunner : public EffectRunner
{
public:
    void run(const Effect &effect, Origin origin, const std::function<void()> &done) override
    {
        record << effectNames({effect}).constFirst() + (origin == Origin::Peer ? " (peer)" : "");
        if (whileRunning)
            std::exchange(whileRunning, nullptr)();
        const auto *play = std::get_if<effect::Play>(&effect);
        if (play && play->waits)
            clips.push_back(done);
        else
            done();
    }
    void settled() override { record << QStringLiteral("settled"); }
    bool mayApply() const override { return !boxUp; }
    bool mayTakeInput() const override { return !boxUp && !inputsHeld; }
    void idle() override { record << QStringLiteral("idle"); }

    QStringList record;
    std::function<void()> whileRunning;
    std::vector<std::function<void()>> clips;
    bool boxUp = false;
    bool inputsHeld = false;
};

Effects tell(const QString &text)
{
    return {effect::Tell{text}};
}

} // namespace

class TestInputQueue : public QObject
{
    Q_OBJECT

private slots:
    void theEffectsRunAfterTheInputInOrder()
    {
        ScriptedRunner runner;
        InputQueue queue(runner);
        queue.push([&] {
            queue.perform({effect::Beep{}, effect::Tell{"a"}});
            runner.record << "input";
            queue.perform(tell("b"));
        });
        QCOMPARE(runner.record, (QStringList{"input", "beep", "tell a", "tell b", "settled", "idle"}));
        QVERIFY(queue.isIdle());
    }

    // An input that comes while an effect runs (a box's nested event loop) waits for the
    // effects of the one before, to their end.
    void anInputDuringAnEffectWaits()
    {
        ScriptedRunner runner;
        InputQueue queue(runner);
        runner.whileRunning = [&] {
            queue.push([&] { runner.record << "second"; }, InputQueue::Origin::Peer);
            runner.record << "pushed";
        };
        queue.push([&] { queue.perform({effect::Tell{"first"}, effect::Beep{}}); });
        QCOMPARE(runner.record,
                 (QStringList{"tell first", "pushed", "beep", "settled", "second", "settled", "idle"}));
    }

    // A clip that waits holds the effects after it and the inputs, until it ends; its
    // end told twice goes on once.
    void aClipThatWaitsHoldsTheQueue()
    {
        ScriptedRunner runner;
        InputQueue queue(runner);
        queue.push([&] { queue.perform({effect::Play{effect::Clip::Video, true}, effect::Tell{"after"}}); });
        queue.push([&] { runner.record << "next"; });
        QCOMPARE(runner.record, QStringList{"play video waits"});
        QVERIFY(!queue.isIdle());
        QVERIFY(!queue.isApplying()); // a close may come meanwhile
        runner.clips.front()();
        QCOMPARE(runner.record, (QStringList{"play video waits", "tell after", "settled", "next", "settled", "idle"}));
        runner.clips.front()();
        QCOMPARE(runner.record.size(), 6);
    }

    // A box of another command holds everything; once it has closed, resume() goes on.
    void aBoxOfAnotherCommandHoldsEverything()
    {
        ScriptedRunner runner;
        InputQueue queue(runner);
        runner.boxUp = true;
        queue.push([&] { runner.record << "input"; });
        QVERIFY(runner.record.isEmpty());
        QVERIFY(!queue.isReady());
        runner.boxUp = false;
        queue.resume();
        QCOMPARE(runner.record, (QStringList{"input", "settled", "idle"}));
    }

    // Inputs held off (a close on its way) let the one under way finish, settled, and
    // take no next.
    void heldInputsLetTheOneUnderWayFinish()
    {
        ScriptedRunner runner;
        InputQueue queue(runner);
        runner.whileRunning = [&] { runner.inputsHeld = true; };
        queue.push([&] { queue.perform({effect::Close{}, effect::Beep{}}); });
        QCOMPARE(runner.record, (QStringList{"close", "beep", "settled", "idle"}));
        queue.push([&] { runner.record << "next"; });
        QCOMPARE(runner.record.size(), 4); // held
        QVERIFY(!queue.isReady());
        runner.inputsHeld = false;
        queue.resume();
        QCOMPARE(runner.record, (QStringList{"close", "beep", "settled", "idle", "next", "settled", "idle"}));
    }

    // A notice, in its turn among the inputs, shows nothing again; one that is given
    // effects all the same has them shown.
    void aNoticeSettlesNothing()
    {
        ScriptedRunner runner;
        InputQueue queue(runner);
        queue.push([&] { queue.perform(tell("line")); }, InputQueue::Origin::Peer);
        queue.notice([&] { runner.record << "applied"; }, InputQueue::Origin::Peer);
        queue.notice([&] { queue.perform(tell("more")); }, InputQueue::Origin::Peer);
        QCOMPARE(runner.record, (QStringList{"tell line (peer)", "settled", "idle", "applied", "idle", "tell more (peer)", "settled",
                                             "idle"}));
    }

    // Effects given outside an input run as an input of their own.
    void effectsOutsideAnInputRunAsOne()
    {
        ScriptedRunner runner;
        InputQueue queue(runner);
        queue.perform(tell("alone"));
        QCOMPARE(runner.record, (QStringList{"tell alone", "settled", "idle"}));
    }
};

QTEST_GUILESS_MAIN(TestInputQueue)
#include "tst_inputqueue.moc"

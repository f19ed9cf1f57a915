#pragma once

#include "game/effects.h"

#include <deque>
#include <functional>

// Runs the effects the game's steps return: the window, with its boxes, clips and link.
class EffectRunner
{
public:
    // How a step's failure is told: the player's commands in a box, a peer's line in
    // the log (the player did nothing, and the next lines are still applied).
    enum class Origin { Player, Peer };

    virtual ~EffectRunner() = default;
    // Runs one effect. done is called once it has ended: before this returns for most
    // (a box has been closed by then), later for a clip that waits.
    virtual void run(const Effect &effect, Origin origin, const std::function<void()> &done) = 0;
    // An input and all its effects are done: the game as its step left it goes on screen.
    virtual void settled() = 0;
    // Nothing else holds the game up now: no box of another command is on screen.
    virtual bool mayApply() const = 0;
    // The next input may be taken: what the game has under way does not hold it off.
    virtual bool mayTakeInput() const { return mayApply(); }
    // The queue has nothing left to apply or wait for.
    virtual void idle() = 0;
};

// The one way into the game: menu commands, the board's clicks and keys, received lines,
// timers, the solver's answers and the statistics' reports are inputs, applied one at a
// time. The effects an input's steps return run after the input has returned, one after
// another; while one of them holds (a message on screen, a clip that waits) and while a
// box of another command is up, later inputs wait here, so that nothing enters a step
// half done. The window goes on painting and answering meanwhile. The router's reports
// are no inputs: they change only what "Mijn adres..." shows, never the game.
class InputQueue
{
public:
    using Origin = EffectRunner::Origin;
    using Input = std::function<void()>;

    explicit InputQueue(EffectRunner &runner) : m_runner(runner) {}

    // Applies the input now when nothing is under way, else once what is has ended.
    void push(Input input, Origin origin = Origin::Player);
    // An input that only tells what the inputs before it did, in their turn: it changes
    // nothing of the game, so nothing is shown again after it.
    void notice(Input input, Origin origin);
    // The effects of a step, run once the input under way has returned. Outside an
    // input they run as an input of their own.
    void perform(Effects effects);
    // Goes on after a box of another command has closed.
    void resume();

    // An input or its effects are under way, or wait for a clip; a close waits for them.
    bool isApplying() const { return m_applying; }
    // Nothing is under way or waiting.
    bool isIdle() const { return !m_applying && !m_waiting && m_inputs.empty() && m_effects.empty(); }
    // An input pushed now would be applied at once.
    bool isReady() const { return isIdle() && m_runner.mayTakeInput(); }

private:
    struct Pending
    {
        Input input;
        Origin origin;
        bool changesGame = true;
    };
    void drain();
    // The effect under way has ended, before run() returned or later.
    void effectEnded();

    EffectRunner &m_runner;
    std::deque<Pending> m_inputs;
    // The effects still to run, of the input last applied, and where it came from.
    std::deque<Effect> m_effects;
    Origin m_origin = Origin::Player;
    bool m_applying = false;
    // A clip that waits is playing: nothing more runs until it has ended.
    bool m_waiting = false;
    bool m_inEffect = false;
    bool m_endedInside = false;
    // An input has been applied whose game is not on screen yet.
    bool m_unsettled = false;
};

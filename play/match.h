#pragma once

#include "game/game.h"
#include "play/codefile.h"
#include "play/inputqueue.h"
#include "play/peeropponent.h"

class PeerLink;
class WorkingFiles;

// The game, who sits opposite and the one queue in front of them. The window is the
// view: it runs the effects (through runner) and gives the player's inputs to the queue.
class Match : private EffectRunner
{
public:
    Match(EffectRunner &runner, const WorkingFiles &files, PeerLink &link);

    Game &game() { return m_game; }
    const Game &game() const { return m_game; }
    InputQueue &queue() { return m_queue; }
    CodeFile &codeFile() { return m_codeFile; }
    PeerOpponent &peer() { return m_peer; }
    // Who sits opposite now, by the seat.
    Opponent *opponent();

private:
    // The runner's, and after each input the one on the seat hears how the game stands.
    void run(const Effect &effect, Origin origin, const std::function<void()> &done) override
    {
        m_runner.run(effect, origin, done);
    }
    void settled() override;
    bool mayApply() const override { return m_runner.mayApply(); }
    void idle() override { m_runner.idle(); }

    EffectRunner &m_runner;
    PeerLink &m_link;
    CodeFile m_codeFile;
    Game m_game{m_codeFile};
    InputQueue m_queue{*this};
    PeerOpponent m_peer{m_link, m_game, m_queue};
};

#pragma once

#include "game/game.h"
#include "play/codefile.h"
#include "play/inputqueue.h"
#include "play/peeropponent.h"
#include "play/solveropponent.h"
#include "solver/backgroundsolver.h"

class PeerLink;
class WorkingFiles;

// The running score of a match of rounds with the other player: the board game's own.
struct MatchScore
{
    int rounds = 0; // begun
    int mine = 0;
    int theirs = 0;
    bool roundUnderWay = false;

    // After an even round both players have made the code as often.
    bool mayEnd() const { return rounds >= 2 && rounds % 2 == 0 && !roundUnderWay; }
    MatchResult result() const
    {
        return mine > theirs ? MatchResult::Won : mine < theirs ? MatchResult::Lost : MatchResult::Drawn;
    }
};

// The game, who sits opposite and the one queue in front of them. The window is the
// view: it runs the effects (through runner) and gives the player's inputs to the queue.
//
// While the player wants a match and a peer plays the other side, the games with it are
// rounds of a match: each copy counts the score from what it sees (the tries it makes or
// receives), and the copy that broke the code, or tried to, makes the next one as soon
// as its player has closed the round's end.
class Match : private EffectRunner
{
public:
    Match(EffectRunner &runner, const WorkingFiles &files, PeerLink &link);

    Game &game() { return m_game; }
    const Game &game() const { return m_game; }
    InputQueue &queue() { return m_queue; }
    CodeFile &codeFile() { return m_codeFile; }
    const CodeFile &codeFile() const { return m_codeFile; }
    PeerOpponent &peer() { return m_peer; }
    // The solver's thread, for the tip and the computer's tries alike: the tip is off
    // while the computer breaks the player's code.
    BackgroundSolver &solver() { return m_background; }
    // Who sits opposite now, by the seat.
    Opponent *opponent();

    // "Wedstrijd": the games with a peer form a match.
    void setWanted(bool on);
    bool isWanted() const { return m_wanted; }
    // A match is on: wanted, and a peer plays the other side.
    bool isOn() const { return m_game.state().matchOn; }
    const MatchScore &score() const { return m_score; }
    // Ends the match by its score, counted; the next round begins a new one.
    MatchResult finish();
    // The player ends the match before its end: counted as broken off.
    void breakOff();
    // Asked of the player when this copy is to make the next round's code after an even
    // round: whether the match goes on (false ends it; the answer's boxes are the
    // asker's).
    void setAskNextRound(std::function<bool()> ask) { m_askNextRound = std::move(ask); }

private:
    // The runner's; a round's beginning and end count here, and after each input the
    // one on the seat hears how the game stands.
    void run(const Effect &effect, Origin origin, const std::function<void()> &done) override;
    void settled() override;
    bool mayApply() const override { return m_runner.mayApply(); }
    bool mayTakeInput() const override { return m_runner.mayTakeInput(); }
    void idle() override { m_runner.idle(); }

    // Whether a match is on now; the match begins or ends as the seat changes.
    bool wantsOn() const;
    void follow();
    // This copy makes the next round's code: a new random one, sent.
    void makeNextRound();
    void reset();

    EffectRunner &m_runner;
    PeerLink &m_link;
    CodeFile m_codeFile;
    Game m_game{m_codeFile};
    InputQueue m_queue{*this};
    PeerOpponent m_peer{m_link, m_game, m_queue};
    BackgroundSolver m_background;
    SolverOpponent m_solver{m_game, m_queue, m_background};
    bool m_wanted = false;
    MatchScore m_score;
    // This copy broke the last round's code, or tried to: it makes the next one.
    bool m_makesNext = false;
    bool m_following = false;
    std::function<bool()> m_askNextRound;
};

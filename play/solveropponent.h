#pragma once

#include "play/opponent.h"
#include "solver/solver.h"

#include <QTimer>

#include <chrono>
#include <optional>
#include <vector>

class BackgroundSolver;
class Game;
class InputQueue;
struct Suggestion;

// The computer as code breaker of the player's code: once a row is scored, it plays the
// solver's try for the rows so far, worked out off the window's thread, a moment later,
// so that a person can follow it. Its try enters the game through the queue.
class SolverOpponent : public Opponent
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kThinkingTime{700};

    SolverOpponent(Game &game, InputQueue &queue, BackgroundSolver &solver);
    ~SolverOpponent() override;

    void gameStands(const GameState &state) override;

private:
    void answered(const std::vector<PlayedRow> &rows, const Suggestion &suggestion);
    // Plays the try once both the moment has passed and the solver has answered.
    void playWhenReady();

    Game &m_game;
    InputQueue &m_queue;
    BackgroundSolver &m_solver;
    QTimer m_delay;
    // The rows asked about, while the try for them is being worked out.
    std::optional<std::vector<PlayedRow>> m_asked;
    std::optional<Code> m_answer;
};

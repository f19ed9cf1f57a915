/*
 * Plays the computer's tries: gameStands() puts the played rows to the solver and starts a delay,
 * and the try enters the queue when both the answer and the delay are in. m_asked marks a question
 * under way, so repeated calls ask once.
 */
#include "play/solveropponent.h"

#include "game/game.h"
#include "play/inputqueue.h"
#include "solver/backgroundsolver.h"

SolverOpponent::SolverOpponent(Game &game, InputQueue &queue, BackgroundSolver &solver)
    : m_game(game), m_queue(queue), m_solver(solver)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kThinkingTime);
    connect(&m_delay, &QTimer::timeout, this, &SolverOpponent::playWhenReady);
    connect(&m_solver, &BackgroundSolver::answered, this, &SolverOpponent::answered);
}

SolverOpponent::~SolverOpponent() = default;

void SolverOpponent::gameStands(const GameState &state)
{
    if (!state.seat.solverBreaks() || !state.solverToPlay || m_asked)
        return;
    m_asked = playedRows(m_game.savedGame());
    m_answer.reset();
    // Started before the question, so that an answer given at once still waits out the delay.
    m_delay.start();
    m_solver.ask(*m_asked);
}

void SolverOpponent::answered(const std::vector<PlayedRow> &rows, const Suggestion &suggestion)
{
    // The solver serves the tip too, so answers to other rows are passed over.
    if (!m_asked || rows != *m_asked)
        return;
    if (!suggestion.next) {
        // The game checks every score, so no row is past the solver; nothing is played.
        qWarning("kodarix: the computer has no try for the rows: %s", qPrintable(suggestion.reason));
        m_asked.reset();
        return;
    }
    m_answer = suggestion.next;
    playWhenReady();
}

void SolverOpponent::playWhenReady()
{
    if (!m_answer || m_delay.isActive())
        return;
    const std::vector<PlayedRow> rows = *m_asked;
    const Code code = *m_answer;
    // Cleared before the push, which may apply the input at once: gameStands() would return early
    // with m_asked still set.
    m_asked.reset();
    m_answer.reset();
    m_queue.push([this, rows, code] {
        // A board that changed meanwhile (a new game, a load) gets a try of its own.
        const GameState &state = m_game.state();
        if (!state.seat.solverBreaks() || !state.solverToPlay)
            return;
        if (playedRows(m_game.savedGame()) != rows) {
            gameStands(state);
            return;
        }
        m_queue.perform(m_game.solverTry(code));
    });
}

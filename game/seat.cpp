/*
 * Turns each role command into a consistent set of marks plus the solver flag, from which
 * opponent() derives the other side.
 */
#include "game/seat.h"

Seat::Opponent Seat::opponent() const
{
    if (m_marks.computer)
        return Opponent::CodeFile;
    if (m_solver)
        return Opponent::Solver;
    return m_peerPresent ? Opponent::Peer : Opponent::Nobody;
}

void Seat::takeMakerRole()
{
    m_solver = false;
    m_marks.codeMaker = true;
    m_marks.codeBreaker = false;
}

void Seat::takeBreakerRole()
{
    m_solver = false;
    m_marks.codeMaker = false;
    m_marks.codeBreaker = true;
}

void Seat::toggleComputer()
{
    m_solver = false;
    if (m_marks.computer) {
        // codeBreaker is left alone, so after playAgainstCodeFile() this copy goes on as code
        // breaker.
        m_marks.computer = false;
        m_marks.codeMaker = false;
        return;
    }
    playAgainstCodeFile();
}

void Seat::playAgainstCodeFile()
{
    m_solver = false;
    m_marks.computer = true;
    m_marks.codeMaker = true;
    m_marks.codeBreaker = true;
}

void Seat::seatTheSolver()
{
    // takeMakerRole() clears the solver flag, so the flag must be set last.
    takeMakerRole();
    leaveComputer();
    m_solver = true;
}

void Seat::leaveComputer()
{
    m_marks.computer = false;
}

void Seat::peerArrived()
{
    m_peerPresent = true;
}

void Seat::peerLeft()
{
    m_peerPresent = false;
}

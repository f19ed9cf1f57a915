#pragma once

#include "rules/modes.h"

// Who plays the other side of this copy's game, and the four marks of the menus that say
// which side this copy plays. The marks change only by the seat's commands, as the menu
// commands and the events of the network change them; the menus show what it holds.
class Seat
{
public:
    enum class Opponent {
        Nobody,   // no game against the computer, no peer
        Peer,     // the other copy, over the network
        CodeFile, // the computer as code maker: the "code" file holds the code
        Solver,   // the computer as code breaker of this copy's code
    };

    const ModeMarks &marks() const { return m_marks; }
    bool codeMaker() const { return m_marks.codeMaker; }
    bool codeBreaker() const { return m_marks.codeBreaker; }
    bool computer() const { return m_marks.computer; }
    bool automatic() const { return m_marks.automatic; }
    Opponent opponent() const;
    bool peerPresent() const { return m_peerPresent; }
    // The computer breaks this copy's code, which the player chose.
    bool solverBreaks() const { return m_solver; }

    // What the marks mean for a try: the code maker scores against its "code" file and
    // keeps its own tries on its board; in play against the computer the code line keeps
    // the try just added.
    bool scoresAgainstCodeFile() const { return m_marks.codeMaker; }
    bool sendsTries() const { return !m_marks.codeMaker; }
    bool keepsTheTryInTheCodeLine() const { return m_marks.computer; }

    // "Codemaker/ Zend Nieuw Spel": this copy holds the code; "Computer" is left once
    // the code has been made pending.
    void takeMakerRole();
    // "Codebreker".
    void takeBreakerRole();
    // "Computer": play against the code file, or stop.
    void toggleComputer();
    // "Nieuw spel tegen de computer": the marks of play against the computer.
    void playAgainstCodeFile();
    // "Computer raadt mijn code...": this copy holds the code, as "Codemaker/ Zend Nieuw
    // Spel" makes it, and the computer breaks it, until another role command, a
    // connection, a load or "Alles Wissen".
    void seatTheSolver();
    void leaveSolver() { m_solver = false; }
    // A connection made, a hidden code received, a code sent: no game against the
    // computer any more.
    void leaveComputer();
    // A peer is connected now, or has gone.
    void peerArrived();
    void peerLeft();
    // A loaded game sets the four marks as they were saved; "Auto" alone while its rows
    // are played again.
    void restore(const ModeMarks &marks)
    {
        m_marks = marks;
        m_solver = false;
    }
    void setAutomatic(bool on) { m_marks.automatic = on; }

    bool operator==(const Seat &) const = default;

private:
    ModeMarks m_marks;
    bool m_peerPresent = false;
    bool m_solver = false;
};

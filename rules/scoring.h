#pragma once

#include "rules/code.h"
#include "rules/modes.h"

struct Score
{
    int reds = 0;
    int whites = 0;
    bool operator==(const Score &) const = default;
};

// Red pegs for the positions where both codes agree, white pegs for the right colour in
// the wrong place. A position that either code lacks matches nothing; '-' compares like
// any colour letter.
Score scoreTry(const Code &reference, const Code &attempt);

// How a scored try ends the game, tested in this order: A, B, C (then D or E), D, E.
enum class Outcome {
    BreakerLoses,      // A: a wrong try on row 12 on the breaker's side
    MakerLoses,        // B: the opponent found the maker's code
    MakerWinsThenGoOn, // C: a wrong twelfth try against the maker, then E
    BreakerWins,       // D: the try equals the reference code
    GoOn               // E
};

Outcome decideOutcome(int row, const Code &reference, const Code &attempt, const Score &score,
                      const ModeMarks &marks);

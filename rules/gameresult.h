#pragma once

#include "rules/level.h"

#include <QDate>

#include <optional>

// How a finished game ended for this copy. ComputerBroke: the computer broke the code that
// the player chose, in as many tries as the game counts.
enum class GameResult { ComputerWon, ComputerLost, BreakerWon, BreakerLost, MakerWon, MakerLost, ComputerBroke };

// How a match of rounds with another player ended for this copy.
enum class MatchResult { Won, Lost, Drawn, BrokenOff };

// A finished game as the statistics count it.
struct FinishedGame
{
    GameResult result = GameResult::ComputerWon;
    // The row that ended it: for ComputerBroke the computer's tries.
    int tries = 0;
    bool tip = false;
    // Of a game against the computer: its level, its time on the clock (in seconds) when
    // it was won, and the date of the code of the day it played (a null date for any
    // other code).
    Level level;
    std::optional<int> seconds;
    QDate day;
    bool operator==(const FinishedGame &) const = default;
};

// The board game's score of a round: the code maker earns a point for each try the
// breaker made, and one more when the code was not broken on the last row.
inline constexpr int kMostRoundPoints = 13;

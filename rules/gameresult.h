#pragma once

// How a finished game ended for this copy.
enum class GameResult { ComputerWon, ComputerLost, BreakerWon, BreakerLost, MakerWon, MakerLost };

// How a match of rounds with another player ended for this copy.
enum class MatchResult { Won, Lost, Drawn, BrokenOff };

// The board game's score of a round: the code maker earns a point for each try the
// breaker made, and one more when the code was not broken on the last row.
inline constexpr int kMostRoundPoints = 13;

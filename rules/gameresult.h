#pragma once

// How a finished game ended for this copy.
enum class GameResult { ComputerWon, ComputerLost, BreakerWon, BreakerLost, MakerWon, MakerLost };

#pragma once

#include "rules/gameresult.h"

#include <QString>
#include <QStringList>

// The names the tests give the results of games and matches, in the order of their enums.
inline const QStringList &gameResultNames()
{
    static const QStringList names{"ComputerWon", "ComputerLost", "BreakerWon",   "BreakerLost",
                                   "MakerWon",    "MakerLost",    "ComputerBroke"};
    return names;
}

inline QString gameResultName(GameResult result)
{
    return gameResultNames().at(int(result));
}

inline QString matchResultName(MatchResult result)
{
    static const QStringList names{"Won", "Lost", "Drawn", "BrokenOff"};
    return names.at(int(result));
}

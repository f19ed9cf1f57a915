#pragma once

#include "rules/level.h"

#include <QString>

// The words a player alone reads in more than one window: a level's name, and a time of
// play as the clock and the statistics show it.

// "8 kleuren met herhaling", ... in the player's language.
QString levelName(const Level &level);
// "0:07", "12:34", "1:02:03".
QString playTime(int seconds);

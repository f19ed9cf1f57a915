#pragma once

#include "rules/code.h"

#include <array>

// A level of the game against the computer: the codes its hidden code and its tries are
// taken from. A code has four places; its colours are the first `colours` of the colour
// table ("grbyopws"), each at most once when repeats are off. The default level is the
// game of eight colours that may repeat. Colours run from 4 to 8.
struct Level
{
    int colours = kColorCount;
    bool repeats = true;

    bool operator==(const Level &) const = default;

    // The code is four colour letters of the level.
    bool holds(const Code &code) const;
    // How many codes the level has.
    int codeCount() const;
    // The level's colour letters, in the colour table's order.
    QByteArray letters() const;
};

// The levels a game against the computer can be played at, the default first: the board
// game's six colours, and six and eight colours that do not repeat.
inline constexpr std::array<Level, 4> kLevels{{{8, true}, {6, true}, {6, false}, {8, false}}};

#pragma once

#include "rules/code.h"

#include <array>
#include <optional>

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
    // The code at index 0 to codeCount() - 1 of the level's codes in their order: by the
    // colour index of the first place, then of the second, and so on (at the default
    // level "gggg", "gggr", ... "ssss").
    Code codeAt(int index) const;

    // The level's name in the files: the number of colours and "h" where colours repeat,
    // "z" where they do not ("8h", "6z").
    QByteArray key() const;
    // The level of a name in the files; nothing for a name of no level.
    static std::optional<Level> fromKey(const QByteArray &key);
};

// The levels a game against the computer can be played at, the default first: the board
// game's six colours, and six and eight colours that do not repeat.
inline constexpr std::array<Level, 4> kLevels{{{8, true}, {6, true}, {6, false}, {8, false}}};

// The place of a level in kLevels; nothing for a level that is not there.
std::optional<int> levelIndex(const Level &level);

// The level a game against a code chosen elsewhere (by the assistant, by hand) is played
// at: the chosen level where the code is one of its codes, else the default level, whose
// codes hold every code.
Level levelOfCode(const Level &chosen, const Code &code);

#pragma once

#include "solver/solver.h"

#include <QString>

#include <optional>

// What the solver has to say about the rows played: the try it suggests, or why there is
// none, in the words the player reads.
struct Suggestion
{
    int fitting = 0;          // how many codes fit the rows
    std::optional<Code> next; // the suggested try; nothing when there is none
    QString reason;           // why there is none
};

// Within the codes of the level: a try of the level, and pegs that no code of the level gives.
Suggestion suggestFor(const std::vector<PlayedRow> &rows, const Solver &solver, const Level &level = {});

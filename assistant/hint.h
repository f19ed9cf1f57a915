#pragma once

#include "solver/suggestion.h"

#include <QString>

#include <optional>

class WorkingFiles;

// What the assistant has to say about a saved game.
struct Hint
{
    std::vector<PlayedRow> rows;
    Suggestion suggestion;
};

// The hint for a saved game, within the codes of the level.
Hint hintFor(const SavedGame &game, const Solver &solver, const Level &level = {});

// The level of the saved game's code: for a game against the computer, the player's level
// (which the game and the assistant's new codes follow) where the "code" file holds one of
// its codes, else, and over the network, the default level's codes, which hold every code.
Level hintLevel(const SavedGame &game, const WorkingFiles &files);

// The saved game of the working directory; the reason it cannot be read otherwise.
struct SavedGameRead
{
    std::optional<SavedGame> game;
    QString reason;
};
SavedGameRead readSavedGameFor(const WorkingFiles &files);

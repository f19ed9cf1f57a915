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

// The hint for a saved game.
Hint hintFor(const SavedGame &game, const Solver &solver);

// The saved game of the working directory; the reason it cannot be read otherwise.
struct SavedGameRead
{
    std::optional<SavedGame> game;
    QString reason;
};
SavedGameRead readSavedGameFor(const WorkingFiles &files);

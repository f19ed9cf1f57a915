#pragma once

#include "rules/savedgame.h"

class WorkingFiles;

// The saved game in "rewimode.txt" and "console.txt" of the working directory.

// Reads and parses both files whole before anything else happens. Throws IoError for a
// file that is missing, unreadable, a directory, too large, or no regular file.
SavedGame readSavedGame(const WorkingFiles &files);

// Writes both files whole or not at all.
void writeSavedGame(const WorkingFiles &files, const SavedGame &game);

#pragma once

#include "rules/savedgame.h"

class WorkingFiles;

// The saved game in "rewimode.txt" and "console.txt" of the working directory.

// How long both files must have been left alone before they are read: a save replaces
// them one after the other, and a read in between would see the pegs of one save with
// the rows of another.
inline constexpr int kSavedGameQuietMs = 100;
// How long a reader waits for the files to hold still before it gives up.
inline constexpr int kSavedGameSettleLimitMs = 3000;

// Reads and parses both files whole before anything else happens, as one save wrote
// them: once both have been quiet for a moment, both are read twice, and the reads are
// taken only when they agree and neither file was replaced meanwhile. Throws IoError for
// a file that is missing, unreadable, a directory, too large or no regular file, and
// for files that keep changing.
SavedGame readSavedGame(const WorkingFiles &files);

// Writes both files whole or not at all.
void writeSavedGame(const WorkingFiles &files, const SavedGame &game);

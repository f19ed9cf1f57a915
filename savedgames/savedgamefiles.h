#pragma once

#include "rules/savedgame.h"

#include <QElapsedTimer>

#include <optional>

class WorkingFiles;

// The saved game in "rewimode.txt" and "console.txt" of the working directory.

// How long both files must have been left alone before they are read: a save replaces
// them one after the other, and a read in between would see the pegs of one save with
// the rows of another.
inline constexpr int kSavedGameQuietMs = 100;
// How long a reader waits for the files to hold still before it gives up.
inline constexpr int kSavedGameSettleLimitMs = 3000;
// A save writes both files here first, in one piece, and removes it once both are in
// place: a save cut off between the two is completed by the next read.
inline constexpr const char *kSaveJournalFile = "opslaan.journal";
// A journal this old belongs to no save under way any more.
inline constexpr int kSaveJournalStaleMs = 1000;

// One look at both files, for a reader that must not wait: the saved game, read and
// parsed whole as one save wrote it, or how long to wait before looking again while a
// save settles. Once both have been quiet for a moment, both are read twice, and the
// reads are taken only when they agree and neither file was replaced meanwhile. A save
// that was cut off is completed from its journal first, or read from it when it cannot
// be. Throws IoError for a file that is missing, unreadable, a directory, too large or
// no regular file, and for files that still change kSavedGameSettleLimitMs after
// since.
struct SavedGameLook
{
    std::optional<SavedGame> game;
    int waitMs = 0; // without a game: when to look again
};
SavedGameLook lookAtSavedGame(const WorkingFiles &files, const QElapsedTimer &since);

// The same, waiting on this thread until the files have settled; for a command line.
SavedGame readSavedGame(const WorkingFiles &files);

// Writes both files whole or not at all, through the journal: whenever it is cut off,
// the next read sees the old pair or the new one, never one of each. A second signal
// meanwhile ends the program once the save is done.
void writeSavedGame(const WorkingFiles &files, const SavedGame &game);

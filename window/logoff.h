#pragma once

#include <QString>

class Dialogs;
class TForm19;
class WorkingFiles;

// The session's log-off or shut-down, and what it leaves for the next start.

// Whether the log-off may go ahead. Where the session lets the game ask
// (interactionAllowed), the question of closing the window is asked, and its Cancel keeps
// the session. Where it does not, nothing is shown: a changed history is kept aside, for
// the next start in this working folder to offer back, and the log-off goes ahead.
bool answerLogOff(TForm19 &window, Dialogs &dialogs, const WorkingFiles &files, bool interactionAllowed);

// The history kept aside at a log-off for this working folder, if there is one, is
// offered back: Yes makes it the folder's saved game and loads it, No drops it, and
// Cancel keeps it for the next start. A kept history that is still being written is
// offered once it has settled. Throws IoError where it cannot be read or saved.
void offerKeptHistory(TForm19 &window, Dialogs &dialogs, const WorkingFiles &files);

// Where a log-off keeps aside the history of this working folder: a saved game of its
// own in the user's data folder.
QString keptHistoryFolder(const WorkingFiles &files);

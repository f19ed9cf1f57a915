#pragma once

#include "rules/code.h"

class WorkingFiles;

// The "code" file of the working folder, which holds the code maker's hidden code.

// The hidden code, read anew. Throws IoError ("File not found", "File access denied",
// "Read beyond end of file", ...) or GameError for a colour index outside 1 to 8.
Code readCodeFile(const WorkingFiles &files);
// Writes the file whole or not at all, never through a link in its place, as the
// assistant and the game against the computer make a new code. Throws GameError with a
// Dutch message.
void writeCodeFile(const WorkingFiles &files, const Code &code);

#pragma once

#include "rules/code.h"

class WorkingFiles;

// A new hidden code for the "code" file, as the assistant and the game against the
// computer make it.

// A random code of four colours out of eight, from the system's secure random source.
Code randomCode();
// Writes the "code" file whole or not at all, never through a link in its place. Throws
// GameError with a Dutch message.
void writeCodeFile(const WorkingFiles &files, const Code &code);

#pragma once

#include "game/board.h"

// The hidden code of the binary file "code" in the working directory: four 32-bit
// little-endian colour indexes 1 to 8; bytes after the sixteenth are ignored.
// Throws IoError ("File not found", "File access denied", "Read beyond end of file",
// "I/O error %d") or GameError for an index outside 1 to 8.
Code ReadCodeFile();

// The code of the file's bytes, for the same rules without the file.
Code decodeCodeFile(const QByteArray &bytes);

#pragma once

#include "rules/code.h"
#include "rules/level.h"

// The "code" file: four 32-bit little-endian colour indexes 1 to 8; bytes after the
// sixteenth are ignored.
inline constexpr const char *kCodeFile = "code";
inline constexpr int kCodeFileSize = 16;

// The code of the file's bytes. Throws IoError "Read beyond end of file" for fewer than
// sixteen bytes, GameError for an index outside 1 to 8.
Code decodeCodeFile(const QByteArray &bytes);

// The file's bytes for a code of four colour letters. Throws GameError for any other
// code.
QByteArray encodeCodeFile(const Code &code);

// A new hidden code for the file: one of the level's codes (by default four colours out of
// eight), from the system's secure random source.
Code randomCode(const Level &level = {});

#pragma once

#include "rules/code.h"
#include "rules/modes.h"

#include <array>

// The two files of a saved game, "rewimode.txt" (pegs and modes) and "console.txt"
// (the twelve row codes): 8-bit text, CR LF after every line.

inline constexpr const char *kRewimodeFile = "rewimode.txt";
inline constexpr const char *kConsoleFile = "console.txt";

QByteArray formatRewimode(const PegLine &pegs, const ModeMarks &modes);
QByteArray formatConsole(const RowCodes &codes);

// Line n (1-based) of a text: a line ends at LF, with or without a CR before it; a line
// past the end of the text is empty.
QByteArray textLine(const QByteArray &text, int n);

struct Rewimode
{
    QByteArray pegLine;
    ModeMarks modes; // the first four, each true only for its exact "=true" line
};

Rewimode parseRewimode(const QByteArray &bytes);
// At most four characters of each of the first twelve lines; missing lines give empty
// codes.
RowCodes parseConsole(const QByteArray &bytes);
// The pegs a peg line restores: 'r', 'w' and '-' as they stand, any other character and
// every position past the end of the line as '-'.
PegLine restoredPegs(const QByteArray &pegLine);
// A whole saved game: the pegs, the marks and the twelve row codes.
struct SavedGame
{
    PegLine pegs{};
    ModeMarks modes;
    RowCodes codes;
};

QByteArray formatRewimode(const SavedGame &game);
QByteArray formatConsole(const SavedGame &game);
// Both files parsed; nothing in them is refused.
SavedGame parseSavedGame(const QByteArray &rewimode, const QByteArray &console);

// The highest row whose code is not exactly "----"; 0 when there is none.
int lastPlayedRow(const RowCodes &codes);

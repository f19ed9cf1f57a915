#pragma once

#include "rules/level.h"

#include <QDate>

// The numbered games against the computer, which another copy plays again from the number
// alone: the code is a pure function of the number and the level, the same on every
// computer and in every version, and so is the code of the day, of the date and the level.
//
// The code of number n at a level of N codes (Level::codeCount) is the level's code at
// index mix(n) mod N (Level::codeAt), where mix is SplitMix64's step on 64-bit unsigned
// numbers, every operation modulo 2^64:
//     z = n + 0x9E3779B97F4A7C15
//     z = (z xor (z >> 30)) * 0xBF58476D1CE4E5B9
//     z = (z xor (z >> 27)) * 0x94D049BB133111EB
//     mix(n) = z xor (z >> 31)
// The code of the day walks through the level's codes a step a day, so that no two days
// in a row have the same code. With J the date's Julian day number, E = 2461042 (the
// first of January 2026) and D = 2^40, the index on day E is mix(D + E) mod N, and each
// day's index is the day before's plus 1 + mix(D + J) mod (N - 1), modulo N (before E,
// the day after's minus the step of the day after).

// The numbers a game is given and a player may type: 1 to 999999.
inline constexpr int kFirstGameNumber = 1;
inline constexpr int kLastGameNumber = 999'999;

quint64 mixGameNumber(quint64 number);
// The code of a game number at a level.
Code gameCode(qint64 number, const Level &level);
// The code of the day of the date at a level; the date must be valid.
Code dayCode(const QDate &date, const Level &level);
// A new game's number, from the system's secure random source.
int randomGameNumber();

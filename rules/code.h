#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// A code: up to four colour letters or '-', one byte per position.
using Code = QByteArray;

// The eight colours, in their order on the board and in the "code" file: each with its
// letter, its Dutch name and its red, green and blue (0xRRGGBB).
struct Colour
{
    char letter;
    const char *name;
    quint32 rgb;
};
// The names are translated where they are shown (colorName), in the context "Colours".
inline constexpr std::array<Colour, 8> kColours{{{'g', QT_TRANSLATE_NOOP("Colours", "groen"), 0x00ff00},
                                                 {'r', QT_TRANSLATE_NOOP("Colours", "rood"), 0xff0000},
                                                 {'b', QT_TRANSLATE_NOOP("Colours", "blauw"), 0x0000ff},
                                                 {'y', QT_TRANSLATE_NOOP("Colours", "geel"), 0xffff00},
                                                 {'o', QT_TRANSLATE_NOOP("Colours", "oranje"), 0xffad00},
                                                 {'p', QT_TRANSLATE_NOOP("Colours", "paars"), 0xff00aa},
                                                 {'w', QT_TRANSLATE_NOOP("Colours", "wit"), 0xffffff},
                                                 {'s', QT_TRANSLATE_NOOP("Colours", "zilver"), 0xc0c0c0}}};
inline constexpr int kColorCount = int(kColours.size());
// The look of an empty position, and of a cell without a colour.
inline constexpr quint32 kEmptyRgb = 0x000000;

// The colour letter of index 1 to 8.
inline constexpr char colorLetter(int index) { return kColours[size_t(index - 1)].letter; }
inline constexpr int kRows = 12;
inline constexpr int kColumns = 4;
inline constexpr int kCodeLength = 4;

inline const Code kEmptyCode = QByteArrayLiteral("----");
inline const QByteArray kEmptyCodeLine = QByteArrayLiteral("!----");

// The score pegs of the board, four per row in column order: 'r', 'w' or '-'.
using PegLine = std::array<char, kRows * kColumns>;
// The code of each row, indexed 1 to 12; entry 0 is unused.
using RowCodes = std::array<Code, kRows + 1>;

inline bool isRow(int row) { return row >= 1 && row <= kRows; }

// Index 1 to 8 of a colour letter, 0 for anything else (upper case included).
int colorIndex(char letter);
// The colour of a letter; kEmptyRgb for anything else.
quint32 colorRgb(char letter);
bool isColorLetter(char letter);
// A colour letter or '-': the characters that paint a guess cell.
bool isPaintLetter(char letter);
// The name of a colour letter in the player's language ("groen", "rood", ... "zilver"); "leeg" for anything
// else, the look of an empty position.
QString colorName(char letter);
// The name of a score peg in the player's language: "rood", "wit", or "leeg".
QString pegName(char peg);

// A code taken from a text: its first four characters, fewer when it is shorter.
Code makeCode(const QByteArray &text);
// A code line that holds a whole code: five characters, the last four colour letters
// (the first is not looked at).
bool holdsCode(const QByteArray &codeLine);

// Board numbering: guess cell Edit(4t+c-2) with tag 4(t-1)+c; score cell Edit(4t+c+46)
// with peg index 4(t-1)+c-1.
inline constexpr int guessCellNumber(int row, int column) { return 4 * row + column - 2; }
inline constexpr int scoreCellNumber(int row, int column) { return 4 * row + column + 46; }
inline constexpr int tagRow(int tag) { return (tag + 3) / 4; }
inline constexpr int tagColumn(int tag) { return (tag - 1) % 4 + 1; }
inline constexpr int pegIndex(int row, int column) { return 4 * (row - 1) + column - 1; }
// The guess cell of a tag, and the tag of a guess cell.
inline constexpr int tagCellNumber(int tag) { return guessCellNumber(tagRow(tag), tagColumn(tag)); }
inline constexpr int cellTag(int number) { return number - guessCellNumber(1, 1) + 1; }
// The cells' numbers run to the last score cell's.
inline constexpr int kCellCount = scoreCellNumber(kRows, kColumns) + 1;

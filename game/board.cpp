/*
 * Maps code and peg letters to colour indexes and screen colours and cuts codes and characters out
 * of text, keeping no state; unknown letters get a fallback value, while a bad position throws.
 */
#include "game/board.h"

#include "platform/error.h"

int colorIndex(char letter)
{
    // Starts at 1 so that 0 can mean "no colour", which isColorLetter relies on.
    for (int i = 1; i <= kColorCount; ++i)
        if (ColorLetters[i] == letter)
            return i;
    return 0;
}

bool isColorLetter(char letter)
{
    return colorIndex(letter) != 0;
}

bool isPaintLetter(char letter)
{
    return letter == '-' || isColorLetter(letter);
}

QColor getColor(char letter)
{
    switch (letter) {
    case 'g':
        return QColor(0, 255, 0);
    case 'r':
        return QColor(255, 0, 0);
    case 'b':
        return QColor(0, 0, 255);
    case 'y':
        return QColor(255, 255, 0);
    case 'o':
        return QColor(255, 173, 0);
    case 'p':
        return QColor(255, 0, 170);
    case 'w':
        return QColor(255, 255, 255);
    case 's':
        return QColor(192, 192, 192);
    // The empty cell's '-' ends here too, so it is painted black.
    default:
        return QColor(0, 0, 0);
    }
}

QColor pegColor(char peg)
{
    switch (peg) {
    case 'r':
        return QColor(255, 0, 0);
    case 'w':
        return QColor(255, 255, 255);
    default:
        return QColor(0, 0, 0);
    }
}

Code makeCode(const QByteArray &text)
{
    // Shorter text is not padded: "rg" stays two letters.
    return text.left(kCodeLength);
}

char StrToChr(const QByteArray &text, int position)
{
    // Positions count from 1: in "!rgby", 2 gives 'r' and 6 throws.
    if (position < 1 || position > text.size())
        throw GameError(QStringLiteral("Positie %1 ligt buiten de tekst").arg(position));
    return text.at(position - 1);
}

/*
 * Looks up colour letters in the colour table and tests letters and codes against it. The other
 * lookups rest on colorIndex, whose 0 stands for no colour.
 */
#include "rules/code.h"

#include <QCoreApplication>

#include <algorithm>

int colorIndex(char letter)
{
    for (int i = 1; i <= kColorCount; ++i)
        if (colorLetter(i) == letter)
            return i;
    return 0;
}

quint32 colorRgb(char letter)
{
    const int index = colorIndex(letter);
    // Indexes start at 1 and the table at 0: 'b' has index 3 and entry 2.
    return index ? kColours[size_t(index - 1)].rgb : kEmptyRgb;
}

bool isColorLetter(char letter)
{
    return colorIndex(letter) != 0;
}

bool isPaintLetter(char letter)
{
    return letter == '-' || isColorLetter(letter);
}

bool holdsCode(const QByteArray &codeLine)
{
    // The length is tested first, so that skipping the first character stays within the line.
    return codeLine.size() == kCodeLength + 1
        && std::all_of(codeLine.cbegin() + 1, codeLine.cend(), [](char c) { return isColorLetter(c); });
}

QString colorName(char letter)
{
    const int index = colorIndex(letter);
    return QCoreApplication::translate("Colours",
                                       index ? kColours[size_t(index - 1)].name : QT_TRANSLATE_NOOP("Colours", "leeg"));
}

QString pegName(char peg)
{
    return peg == 'r' || peg == 'w' ? colorName(peg) : colorName('-');
}

Code makeCode(const QByteArray &text)
{
    return text.left(kCodeLength);
}


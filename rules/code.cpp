#include "rules/code.h"

#include "rules/gameerror.h"

int colorIndex(char letter)
{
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

QString colorName(char letter)
{
    static const char *const names[] = {"leeg", "groen", "rood", "blauw", "geel", "oranje", "paars", "wit", "zilver"};
    return QString::fromLatin1(names[colorIndex(letter)]);
}

QString pegName(char peg)
{
    return peg == 'r' || peg == 'w' ? colorName(peg) : colorName('-');
}

Code makeCode(const QByteArray &text)
{
    return text.left(kCodeLength);
}

char StrToChr(const QByteArray &text, int position)
{
    if (position < 1 || position > text.size())
        throw GameError(QStringLiteral("Positie %1 ligt buiten de tekst").arg(position));
    return text.at(position - 1);
}

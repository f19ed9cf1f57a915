#include "rules/level.h"

bool Level::holds(const Code &code) const
{
    if (code.size() != kCodeLength)
        return false;
    for (int i = 0; i < kCodeLength; ++i) {
        const int color = colorIndex(code.at(i));
        if (color == 0 || color > colours)
            return false;
        if (!repeats && code.indexOf(code.at(i)) != i)
            return false;
    }
    return true;
}

int Level::codeCount() const
{
    int count = 1;
    for (int place = 0; place < kCodeLength; ++place)
        count *= repeats ? colours : colours - place;
    return count;
}

QByteArray Level::letters() const
{
    QByteArray letters;
    for (int color = 1; color <= colours; ++color)
        letters += colorLetter(color);
    return letters;
}

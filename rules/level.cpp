/*
 * Tests, counts and numbers the codes of a level, and converts levels to and from their names in
 * the files. The count and the numbering use the same choices per place, so each index below
 * codeCount gives a different code.
 */
#include "rules/level.h"

bool Level::holds(const Code &code) const
{
    if (code.size() != kCodeLength)
        return false;
    for (int i = 0; i < kCodeLength; ++i) {
        const int color = colorIndex(code.at(i));
        if (color == 0 || color > colours)
            return false;
        // A letter found earlier than its own place is a repeat: in "grgb" the second 'g' is found
        // at 0, not 2.
        if (!repeats && code.indexOf(code.at(i)) != i)
            return false;
    }
    return true;
}

int Level::codeCount() const
{
    int count = 1;
    // Six colours without repeats give 6 * 5 * 4 * 3 = 360 codes.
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

Code Level::codeAt(int index) const
{
    Code code;
    if (index < 0 || index >= codeCount())
        return code;
    // Each place takes its colour among those still free, as a number written with
    // the places' choices as its digits, the first place's the highest.
    QByteArray free = letters();
    int rest = codeCount();
    for (int place = 0; place < kCodeLength; ++place) {
        const int choices = repeats ? colours : colours - place;
        // Now rest is the number of codes that share one choice here. Index 100 of those 360 gives
        // 100 / 60 = 1, 'r', and leaves 40; the next places make it "roby".
        rest /= choices;
        const int choice = index / rest;
        index %= rest;
        code.append(free.at(choice));
        if (!repeats)
            free.remove(choice, 1);
    }
    return code;
}

QByteArray Level::key() const
{
    return QByteArray::number(colours) + (repeats ? 'h' : 'z');
}

std::optional<Level> Level::fromKey(const QByteArray &key)
{
    // Only names of levels in kLevels are found, so "7h" gives nothing.
    for (const Level &level : kLevels)
        if (level.key() == key)
            return level;
    return std::nullopt;
}

std::optional<int> levelIndex(const Level &level)
{
    for (size_t i = 0; i < kLevels.size(); ++i)
        if (kLevels[i] == level)
            return int(i);
    return std::nullopt;
}

Level levelOfCode(const Level &chosen, const Code &code)
{
    return chosen.holds(code) ? chosen : Level{};
}

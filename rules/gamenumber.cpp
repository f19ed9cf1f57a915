#include "rules/gamenumber.h"

#include <QRandomGenerator>

namespace {

constexpr qint64 kDayEpoch = 2461042; // 2026-01-01
constexpr quint64 kDayBase = quint64(1) << 40;

// The index of a number among the level's n codes.
int indexOf(quint64 number, int n)
{
    return int(mixGameNumber(number) % quint64(n));
}

} // namespace

quint64 mixGameNumber(quint64 number)
{
    quint64 z = number + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

Code gameCode(qint64 number, const Level &level)
{
    return level.codeAt(indexOf(quint64(number), level.codeCount()));
}

Code dayCode(const QDate &date, const Level &level)
{
    const int n = level.codeCount();
    const qint64 day = date.toJulianDay();
    // The step into day j from the day before: never zero, so that the code changes.
    const auto step = [n](qint64 j) { return 1 + indexOf(kDayBase + quint64(j), n - 1); };
    qint64 index = indexOf(kDayBase + quint64(kDayEpoch), n);
    for (qint64 j = kDayEpoch + 1; j <= day; ++j)
        index = (index + step(j)) % n;
    for (qint64 j = kDayEpoch; j > day; --j)
        index = (index - step(j) % n + n) % n;
    return level.codeAt(int(index));
}

int randomGameNumber()
{
    return int(QRandomGenerator::system()->bounded(kFirstGameNumber, kLastGameNumber + 1));
}

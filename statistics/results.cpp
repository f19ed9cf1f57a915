#include "statistics/results.h"

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr const char *kHeader = "Kodarix statistieken 1";

} // namespace

void Results::add(GameResult result, int tries, bool tip)
{
    // A figure at its bound stays there: no sum of them overflows.
    const auto count = [](int &figure) {
        if (figure < kMaxFigure)
            ++figure;
    };
    switch (result) {
    case GameResult::ComputerWon:
        // The wins by tries must keep adding up to the wins: a win at the bound, or in a
        // number of tries no game has, is not counted.
        if (computerWon >= kMaxFigure || tries < 1 || tries > kRows)
            break;
        count(computerWon);
        if (!tip)
            count(computerWonWithoutTip);
        count(winsByTries[size_t(tries)]);
        break;
    case GameResult::ComputerLost:
        count(computerLost);
        break;
    case GameResult::BreakerWon:
        count(breakerWon);
        break;
    case GameResult::BreakerLost:
        count(breakerLost);
        break;
    case GameResult::MakerWon:
        count(makerWon);
        break;
    case GameResult::MakerLost:
        count(makerLost);
        break;
    }
}

std::optional<int> Results::bestTries() const
{
    for (int tries = 1; tries <= kRows; ++tries)
        if (winsByTries[size_t(tries)] > 0)
            return tries;
    return std::nullopt;
}

std::optional<double> Results::averageTries() const
{
    qint64 wins = 0;
    qint64 sum = 0;
    for (int tries = 1; tries <= kRows; ++tries) {
        wins += winsByTries[size_t(tries)];
        sum += qint64(tries) * winsByTries[size_t(tries)];
    }
    if (wins == 0)
        return std::nullopt;
    return double(sum) / wins;
}

QByteArray Results::encode() const
{
    QByteArray text = QByteArray(kHeader) + '\n';
    const auto line = [&text](const char *name, int value) {
        text += QByteArray(name) + ' ' + QByteArray::number(value) + '\n';
    };
    line("computer-gewonnen", computerWon);
    line("computer-verloren", computerLost);
    line("computer-gewonnen-zonder-tip", computerWonWithoutTip);
    text += "computer-gewonnen-in";
    for (int tries = 1; tries <= kRows; ++tries)
        text += ' ' + QByteArray::number(winsByTries[size_t(tries)]);
    text += '\n';
    line("codebreker-gewonnen", breakerWon);
    line("codebreker-verloren", breakerLost);
    line("codemaker-gewonnen", makerWon);
    line("codemaker-verloren", makerLost);
    return text;
}

std::optional<Results> Results::decode(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.value(0) != kHeader || !bytes.endsWith('\n'))
        return std::nullopt;
    lines.removeFirst();
    lines.removeLast(); // after the last line's end
    Results results;
    const std::array<std::pair<const char *, int *>, 7> figures{{
        {"computer-gewonnen", &results.computerWon},
        {"computer-verloren", &results.computerLost},
        {"computer-gewonnen-zonder-tip", &results.computerWonWithoutTip},
        {"codebreker-gewonnen", &results.breakerWon},
        {"codebreker-verloren", &results.breakerLost},
        {"codemaker-gewonnen", &results.makerWon},
        {"codemaker-verloren", &results.makerLost},
    }};
    int seen = 0;
    bool triesSeen = false;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.split(' ');
        std::vector<int> values;
        for (qsizetype i = 1; i < words.size(); ++i) {
            bool ok = false;
            const int value = words[i].toInt(&ok);
            // A figure past the bound is no figure this program writes: the file is damaged.
            if (!ok || value < 0 || value > kMaxFigure)
                return std::nullopt;
            values.push_back(value);
        }
        if (words[0] == "computer-gewonnen-in") {
            if (triesSeen || values.size() != size_t(kRows))
                return std::nullopt;
            triesSeen = true;
            std::copy(values.begin(), values.end(), results.winsByTries.begin() + 1);
            continue;
        }
        const auto figure = std::find_if(figures.begin(), figures.end(),
                                         [&](const auto &f) { return words[0] == f.first; });
        if (figure == figures.end() || values.size() != 1 || (seen & (1 << (figure - figures.begin()))))
            return std::nullopt;
        seen |= 1 << (figure - figures.begin());
        *figure->second = values.front();
    }
    const qint64 wins = std::accumulate(results.winsByTries.begin(), results.winsByTries.end(), qint64(0));
    if (seen != (1 << figures.size()) - 1 || !triesSeen || wins != results.computerWon
        || results.computerWonWithoutTip > results.computerWon)
        return std::nullopt;
    return results;
}

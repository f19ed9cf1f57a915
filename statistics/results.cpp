/*
 * Counts finished games and matches into bounded figures, and turns those figures into text and
 * back. Games and matches come in through count, add and addMatch, where a figure at its bound
 * stays put. Writing, reading and summing all walk the list of named lines that linesOf builds,
 * whose pointers lead straight into a Results object, so one list settles the names and their
 * order for all three. Counting keeps the agreements between figures that decode demands, so what
 * was counted can be read again.
 */
#include "statistics/results.h"

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// encode writes this header; decode takes either, and the one it finds decides which lines it
// expects.
constexpr const char *kHeader = "Kodarix statistieken 2";
constexpr const char *kFirstHeader = "Kodarix statistieken 1";

// A figure at its bound stays there: no sum of them overflows.
void increment(int &figure)
{
    if (figure < Results::kMaxFigure)
        ++figure;
}

// Whether the game was counted.
bool countIn(Tally &tally, const FinishedGame &game)
{
    // A loss at the bound still returns true, so a day's lost game uses up its date even when the
    // figure cannot grow.
    if (game.result == GameResult::ComputerLost) {
        increment(tally.lost);
        return true;
    }
    // The wins by tries must keep adding up to the wins: a win at the bound, or in a
    // number of tries no game has, is not counted.
    if (tally.won >= Results::kMaxFigure || game.tries < 1 || game.tries > kRows)
        return false;
    // The check above leaves room in won, and so in the entry for these tries, which is no larger:
    // both go up together.
    increment(tally.won);
    if (!game.tip)
        increment(tally.wonWithoutTip);
    increment(tally.winsByTries[size_t(game.tries)]);
    // A time that would take the sum past the bound leaves the win without one.
    if (!game.seconds || *game.seconds < 0 || tally.timedWins >= Results::kMaxFigure
        || *game.seconds > Results::kMaxFigure - tally.winSeconds)
        return true;
    // The first timed win replaces the starting 0, which a minimum would otherwise keep for good.
    // Wins of 90 and then 70 seconds give a fastest of 70, two timed wins and 160 seconds
    // together.
    tally.fastestSeconds = tally.timedWins == 0 ? *game.seconds : std::min(tally.fastestSeconds, *game.seconds);
    ++tally.timedWins;
    tally.winSeconds += *game.seconds;
    return true;
}

// yyyymmdd; 0 for a date outside the years 1 to 9999.
int dateFigure(const QDate &date)
{
    if (date.year() < 1 || date.year() > 9999)
        return 0;
    // 5 March 2024 becomes 20240305, so a later date is also the larger number; addAll relies on
    // that.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// A date of the years 1 to 9999 as yyyymmdd.
bool isDateFigure(int figure)
{
    // The divisions undo dateFigure: 20240305 gives 2024, 3 and 5. The range alone would let
    // 20240230 through; QDate refuses it.
    return figure >= 10101 && figure <= 99991231 && QDate(figure / 10000, figure / 100 % 100, figure % 100).isValid();
}

// The mean weighted by games: two wins in 3 tries and one in 6 give 12 / 3 = 4. The sums are 64
// bits wide because twelve entries at the bound would come to 7.8 billion, past an int.
std::optional<double> average(const std::array<int, kRows + 1> &byTries)
{
    qint64 games = 0;
    qint64 sum = 0;
    for (int tries = 1; tries <= kRows; ++tries) {
        games += byTries[size_t(tries)];
        sum += qint64(tries) * byTries[size_t(tries)];
    }
    if (games == 0)
        return std::nullopt;
    return double(sum) / games;
}

// The start value makes the whole sum 64 bits wide. Entry 0 is included, but counting and decoding
// leave it at zero.
qint64 total(const std::array<int, kRows + 1> &byTries)
{
    return std::accumulate(byTries.begin(), byTries.end(), qint64(0));
}

// One line of the file: its name and the figures it holds, in order.
struct Line
{
    QByteArray name;
    // These point into the Results given to linesOf, so that object must outlive the line and stay
    // where it is.
    std::vector<int *> figures;
};

// Entry 0 is left out, so such a line holds exactly kRows figures.
std::vector<int *> figuresOf(std::array<int, kRows + 1> &byTries)
{
    std::vector<int *> figures;
    for (int tries = 1; tries <= kRows; ++tries)
        figures.push_back(&byTries[size_t(tries)]);
    return figures;
}

void addTally(std::vector<Line> &lines, const QByteArray &prefix, Tally &tally, bool timed)
{
    lines.push_back({prefix + "-gewonnen", {&tally.won}});
    lines.push_back({prefix + "-verloren", {&tally.lost}});
    lines.push_back({prefix + "-gewonnen-zonder-tip", {&tally.wonWithoutTip}});
    lines.push_back({prefix + "-gewonnen-in", figuresOf(tally.winsByTries)});
    // addAll finds these three by their position: count, seconds, fewest.
    if (timed)
        lines.push_back({prefix + "-tijd", {&tally.timedWins, &tally.winSeconds, &tally.fastestSeconds}});
}

// The lines of a file of this version, or of the first, in their order.
std::vector<Line> linesOf(Results &r, bool first)
{
    std::vector<Line> lines;
    if (first) {
        // The first version's only level goes to the first entry; what that version has no line
        // for keeps its zero.
        addTally(lines, "computer", r.levels[0], false);
    } else {
        for (size_t i = 0; i < kLevels.size(); ++i)
            addTally(lines, "niveau-" + kLevels[i].key(), r.levels[i], true);
        addTally(lines, "dag", r.day, true);
        lines.push_back({"dag-laatste", {&r.lastDay}});
    }
    lines.push_back({"codebreker-gewonnen", {&r.breakerWon}});
    lines.push_back({"codebreker-verloren", {&r.breakerLost}});
    lines.push_back({"codemaker-gewonnen", {&r.makerWon}});
    lines.push_back({"codemaker-verloren", {&r.makerLost}});
    if (!first) {
        lines.push_back({"wedstrijd-gewonnen", {&r.matchesWon}});
        lines.push_back({"wedstrijd-verloren", {&r.matchesLost}});
        lines.push_back({"wedstrijd-gelijk", {&r.matchesDrawn}});
        lines.push_back({"wedstrijd-afgebroken", {&r.matchesBrokenOff}});
        lines.push_back({"computer-kraakte-in", figuresOf(r.computerBroke)});
    }
    return lines;
}

// The figures of a tally agree with each other.
bool agrees(const Tally &t)
{
    if (total(t.winsByTries) != t.won || t.wonWithoutTip > t.won || t.timedWins > t.won)
        return false;
    if (t.timedWins == 0)
        return t.winSeconds == 0 && t.fastestSeconds == 0;
    // The fewest seconds cannot exceed the average. With two wins of 130 seconds together, a
    // fewest of 60 passes (120) and one of 66 fails (132). The product needs 64 bits.
    return qint64(t.fastestSeconds) * t.timedWins <= t.winSeconds;
}

} // namespace

std::optional<int> Tally::bestTries() const
{
    for (int tries = 1; tries <= kRows; ++tries)
        if (winsByTries[size_t(tries)] > 0)
            return tries;
    return std::nullopt;
}

std::optional<double> Tally::averageTries() const
{
    return average(winsByTries);
}

std::optional<int> Tally::bestTime() const
{
    return timedWins > 0 ? std::optional<int>(fastestSeconds) : std::nullopt;
}

std::optional<double> Tally::averageTime() const
{
    return timedWins > 0 ? std::optional<double>(double(winSeconds) / timedWins) : std::nullopt;
}

void Results::add(const FinishedGame &game)
{
    switch (game.result) {
    case GameResult::ComputerWon:
    case GameResult::ComputerLost:
        if (game.day.isValid()) {
            // Once a day: a later game of the date's code knows it. Any other date counts,
            // an earlier one too: a clock that was once wrong must not hold the next days
            // back.
            const int date = dateFigure(game.day);
            // countIn stands last because it changes the tally: a refused date must not reach it.
            // A game it does not count leaves lastDay alone, so the date stays open.
            if (date != lastDay && isDateFigure(date) && countIn(day, game))
                lastDay = date;
        } else if (const std::optional<int> index = levelIndex(game.level)) {
            countIn(levels[size_t(*index)], game);
        }
        break;
    case GameResult::BreakerWon:
        increment(breakerWon);
        break;
    case GameResult::BreakerLost:
        increment(breakerLost);
        break;
    case GameResult::MakerWon:
        increment(makerWon);
        break;
    case GameResult::MakerLost:
        increment(makerLost);
        break;
    case GameResult::ComputerBroke:
        // Tries outside the range are dropped here, as they would index outside the array.
        if (game.tries >= 1 && game.tries <= kRows)
            increment(computerBroke[size_t(game.tries)]);
        break;
    }
}

void Results::addMatch(MatchResult result)
{
    switch (result) {
    case MatchResult::Won:
        increment(matchesWon);
        break;
    case MatchResult::Lost:
        increment(matchesLost);
        break;
    case MatchResult::Drawn:
        increment(matchesDrawn);
        break;
    case MatchResult::BrokenOff:
        increment(matchesBrokenOff);
        break;
    }
}

void Results::count(const Counted &counted)
{
    if (const auto *game = std::get_if<FinishedGame>(&counted))
        add(*game);
    else
        addMatch(std::get<MatchResult>(counted));
}

const Tally &Results::level(const Level &level) const
{
    // A level that is not found gets the first entry's tally, though add counts no game for such a
    // level.
    return levels[size_t(levelIndex(level).value_or(0))];
}

qint64 Results::matchesPlayed() const
{
    return qint64(matchesWon) + matchesLost + matchesDrawn + matchesBrokenOff;
}

qint64 Results::computerBrokeGames() const
{
    return total(computerBroke);
}

std::optional<double> Results::computerBrokeAverage() const
{
    return average(computerBroke);
}

QByteArray Results::encode() const
{
    QByteArray text = QByteArray(kHeader) + '\n';
    // linesOf hands out pointers that can be written through, so a const object needs a copy.
    Results copy = *this;
    for (const Line &line : linesOf(copy, false)) {
        text += line.name;
        for (const int *figure : line.figures)
            text += ' ' + QByteArray::number(*figure);
        text += '\n';
    }
    return text;
}

bool Results::isFirstVersion(const QByteArray &bytes)
{
    // The newline is part of the comparison, so a header that merely starts the same, such as one
    // ending in 12, does not match.
    return bytes.startsWith(QByteArray(kFirstHeader) + '\n');
}

bool Results::addAll(const Results &other)
{
    // All adding happens on copies, so a figure that does not fit halfway leaves this object
    // untouched.
    Results sum = *this;
    Results more = other;
    bool fits = true;
    const auto plus = [&fits](int *figure, int added) {
        if (qint64(*figure) + added > kMaxFigure)
            fits = false;
        else
            *figure += added;
    };
    // Both lists are built for the same version, so one index names the same line in each.
    const std::vector<Line> to = linesOf(sum, false);
    const std::vector<Line> from = linesOf(more, false);
    for (size_t line = 0; line < to.size(); ++line) {
        const std::vector<int *> &figures = to[line].figures;
        const std::vector<int *> &added = from[line].figures;
        if (to[line].name == "dag-laatste") {
            *figures[0] = std::max(*figures[0], *added[0]);
            continue;
        }
        if (to[line].name.endsWith("-tijd")) {
            // The timed wins, their seconds and the fewest: the fewest of either.
            if (*added[0] > 0)
                *figures[2] = *figures[0] > 0 ? std::min(*figures[2], *added[2]) : *added[2];
            // The count may be added only after the fewest is chosen: added earlier, it would make
            // a side without timed wins look as if it had one, and its 0 would win the minimum.
            plus(figures[0], *added[0]);
            plus(figures[1], *added[1]);
            continue;
        }
        for (size_t i = 0; i < figures.size(); ++i)
            plus(figures[i], *added[i]);
    }
    if (!fits)
        return false;
    *this = sum;
    return true;
}

std::optional<Results> Results::decode(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    const bool first = lines.value(0) == kFirstHeader;
    // A file cut off in its last line lacks the final newline, so a shortened number is not taken
    // for a whole one. Past this check there are at least two pieces, the header and the empty one
    // after the last newline, for the removals below.
    if ((!first && lines.value(0) != kHeader) || !bytes.endsWith('\n'))
        return std::nullopt;
    lines.removeFirst();
    lines.removeLast(); // after the last line's end
    Results results;
    // The pointers lead into results, so storing a value through them fills it directly.
    const std::vector<Line> expected = linesOf(results, first);
    std::vector<bool> seen(expected.size(), false);
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.split(' ');
        const auto found = std::find_if(expected.begin(), expected.end(),
                                        [&](const Line &l) { return l.name == words[0]; });
        if (found == expected.end())
            return std::nullopt;
        const size_t index = size_t(found - expected.begin());
        // A repeated line is refused, as is one with too few or too many figures; the lines may
        // come in any order.
        if (seen[index] || size_t(words.size() - 1) != found->figures.size())
            return std::nullopt;
        seen[index] = true;
        for (size_t i = 0; i < found->figures.size(); ++i) {
            bool ok = false;
            const int value = words[qsizetype(i) + 1].toInt(&ok);
            // A figure past the bound is no figure this program writes: the file is damaged.
            if (!ok || value < 0 || value > kMaxFigure)
                return std::nullopt;
            *found->figures[i] = value;
        }
    }
    // A missing line makes the file damaged too, rather than counting as zero.
    if (std::find(seen.begin(), seen.end(), false) != seen.end())
        return std::nullopt;
    if (!std::all_of(results.levels.begin(), results.levels.end(), agrees) || !agrees(results.day))
        return std::nullopt;
    // A date is there once a day's game is, and only then.
    if ((results.lastDay != 0) != (results.day.played() > 0) || (results.lastDay != 0 && !isDateFigure(results.lastDay)))
        return std::nullopt;
    return results;
}

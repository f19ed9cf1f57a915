// Figures of the assistant's solver, for each level:
// - the solver's own game: every code of the level played from an empty board with its
//   suggestions; the average and worst number of tries, how many codes took each number,
//   and the slowest suggestion;
// - positions a player reaches: seeded games of random tries of the player's own (any
//   code, as a player may type), each scored against a random code of the level, 1 to 3
//   tries and 4 to 11; the time of the hint there, and the game played on from there with
//   the suggestions, counted as above (the player's own tries included).
#include "solver/solver.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kPositions = 2000;
constexpr int kDeepPositions = 500;
// Tries counted one by one up to this; more are counted together.
constexpr int kCounted = 12;

qint64 suggestionNs(const Solver &solver, const std::vector<PlayedRow> &rows, const Level &level, Code *attempt)
{
    QElapsedTimer timer;
    timer.start();
    *attempt = solver.suggest(rows, level);
    return timer.nsecsElapsed();
}

QByteArray described(const std::vector<PlayedRow> &rows)
{
    QByteArray text;
    for (const PlayedRow &row : rows)
        text += row.attempt + ' ' + QByteArray::number(row.score.reds) + 'r' + QByteArray::number(row.score.whites)
                + "w, ";
    text.chop(2);
    return text;
}

// Games played on with the suggestions: the tries each took, and the slowest suggestion.
struct Games
{
    std::array<int, kCounted + 2> found{}; // by number of tries; the last: more
    long games = 0;
    long tries = 0;
    int worst = 0;
    qint64 slowestNs = 0;
    bool strayed = false; // a suggestion that is no code of the level

    void add(int count)
    {
        ++games;
        tries += count;
        worst = std::max(worst, count);
        ++found[size_t(std::min(count, kCounted + 1))];
    }
    void print(const char *what) const
    {
        std::printf("  %s: games %ld average %.4f worst %d slowest-hint-ms %.1f%s\n    tries", what, games,
                    double(tries) / double(games), worst, slowestNs / 1e6, strayed ? " A TRY OUTSIDE THE LEVEL" : "");
        int last = kCounted + 1;
        while (last > 1 && found[size_t(last)] == 0)
            --last;
        for (int count = 1; count <= last; ++count)
            std::printf(" %d%s:%d", count, count > kCounted ? "+" : "", found[size_t(count)]);
        std::printf("\n");
    }
};

// Plays on from the rows with the suggestions until the code is found, or the board is
// full and one row more.
void playOn(const Solver &solver, const Level &level, const Code &secret, std::vector<PlayedRow> rows, Games *games)
{
    while (rows.empty() || (rows.back().score.reds < kCodeLength && int(rows.size()) <= kRows)) {
        Code attempt;
        games->slowestNs = std::max(games->slowestNs, suggestionNs(solver, rows, level, &attempt));
        games->strayed |= !level.holds(attempt);
        rows.push_back({int(rows.size()) + 1, attempt, scoreTry(secret, attempt)});
    }
    games->add(int(rows.size()));
}

// The hint times of `count` positions after a random number of tries from `fewest` to
// `most`, none of them won, and the games played on from them.
void fromPlayers(const Solver &solver, const Level &level, std::mt19937 &random, int count, int fewest, int most)
{
    const std::vector<int> codes = Solver::codes(level);
    std::uniform_int_distribution<size_t> levelCode(0, codes.size() - 1);
    std::uniform_int_distribution<int> anyCode(0, Solver::kCodes - 1);
    std::uniform_int_distribution<int> tries(fewest, most);
    std::vector<qint64> ns;
    QByteArray slowest;
    Games games;
    while (int(ns.size()) < count) {
        const Code secret = Solver::codeAt(codes[levelCode(random)]);
        std::vector<PlayedRow> rows;
        const int played = tries(random);
        for (int row = 1; row <= played && (rows.empty() || rows.back().score.reds < kCodeLength); ++row) {
            const Code attempt = Solver::codeAt(anyCode(random));
            rows.push_back({row, attempt, scoreTry(secret, attempt)});
        }
        if (rows.back().score.reds == kCodeLength)
            continue; // a won game asks for no hint
        Code attempt;
        ns.push_back(suggestionNs(solver, rows, level, &attempt));
        if (ns.back() >= *std::max_element(ns.begin(), ns.end()))
            slowest = described(rows);
        playOn(solver, level, secret, rows, &games);
    }
    std::sort(ns.begin(), ns.end());
    std::printf("  positions %d (%d to %d tries of a player's own) slowest-hint-ms %.1f median-hint-ms %.1f, "
                "slowest: %s\n",
                int(ns.size()), fewest, most, ns.back() / 1e6, ns[ns.size() / 2] / 1e6, slowest.constData());
    games.print("played on from them");
}

} // namespace

int main()
{
    QElapsedTimer ready;
    ready.start();
    const Solver solver;
    std::printf("table-ms %.1f\n", ready.nsecsElapsed() / 1e6);

    int defaultWorst = 0;
    for (const Level &level : kLevels) {
        std::printf("level: %d colours, %s, %d codes\n", level.colours, level.repeats ? "repeats" : "no repeats",
                    level.codeCount());
        Games own;
        for (int index : Solver::codes(level))
            playOn(solver, level, Solver::codeAt(index), {}, &own);
        own.print("every code from an empty board");
        if (level == Level())
            defaultWorst = own.worst;
        std::mt19937 random(20261216);
        fromPlayers(solver, level, random, kPositions, 1, 3);
        fromPlayers(solver, level, random, kDeepPositions, 4, 11);
    }
    return defaultWorst <= Solver::kPlannedTries ? 0 : 1;
}

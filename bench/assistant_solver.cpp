// Figures of the assistant's solver:
// - hints from positions a player reaches: seeded games of random tries of the player's
//   own, each scored against a random code; 1 to 3 tries, and 4 to 11 tries;
// - the solver's own game: all 4096 codes played from an empty board with its
//   suggestions, the worst and average number of tries and the slowest suggestion.
#include "solver/solver.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kPositions = 2000;
constexpr int kDeepPositions = 500;

qint64 suggestionNs(const Solver &solver, const std::vector<PlayedRow> &rows, Code *attempt)
{
    QElapsedTimer timer;
    timer.start();
    *attempt = solver.suggest(rows);
    return timer.nsecsElapsed();
}

struct Hints
{
    std::vector<qint64> ns; // sorted
    QByteArray slowest;     // the rows of the slowest position
    double slowestMs() const { return ns.back() / 1e6; }
    double medianMs() const { return ns[ns.size() / 2] / 1e6; }
};

// The hint times of `count` positions after a random number of tries from `fewest` to
// `most`, none of them won.
Hints hintsFrom(const Solver &solver, std::mt19937 &random, int count, int fewest, int most)
{
    std::uniform_int_distribution<int> anyCode(0, Solver::kCodes - 1);
    std::uniform_int_distribution<int> tries(fewest, most);
    Hints hints;
    qint64 slowest = -1;
    while (int(hints.ns.size()) < count) {
        const Code secret = Solver::codeAt(anyCode(random));
        std::vector<PlayedRow> rows;
        const int played = tries(random);
        for (int row = 1; row <= played && (rows.empty() || rows.back().score.reds < kCodeLength); ++row) {
            const Code attempt = Solver::codeAt(anyCode(random));
            rows.push_back({row, attempt, scoreTry(secret, attempt)});
        }
        if (rows.back().score.reds == kCodeLength)
            continue; // a won game asks for no hint
        Code attempt;
        hints.ns.push_back(suggestionNs(solver, rows, &attempt));
        if (hints.ns.back() > slowest) {
            slowest = hints.ns.back();
            hints.slowest.clear();
            for (const PlayedRow &row : rows)
                hints.slowest += row.attempt + ' ' + QByteArray::number(row.score.reds) + 'r'
                                 + QByteArray::number(row.score.whites) + "w, ";
        }
    }
    std::sort(hints.ns.begin(), hints.ns.end());
    hints.slowest.chop(2);
    return hints;
}

} // namespace

int main()
{
    QElapsedTimer ready;
    ready.start();
    const Solver solver;
    const double tableMs = ready.nsecsElapsed() / 1e6;

    std::mt19937 random(20261216);
    const Hints early = hintsFrom(solver, random, kPositions, 1, 3);
    const Hints deep = hintsFrom(solver, random, kDeepPositions, 4, 11);

    int worst = 0;
    long total = 0;
    qint64 slowestNs = 0;
    std::array<int, kRows + 2> histogram{};
    for (int index = 0; index < Solver::kCodes; ++index) {
        const Code secret = Solver::codeAt(index);
        std::vector<PlayedRow> rows;
        for (;;) {
            Code attempt;
            slowestNs = std::max(slowestNs, suggestionNs(solver, rows, &attempt));
            const Score score = scoreTry(secret, attempt);
            rows.push_back({int(rows.size()) + 1, attempt, score});
            if (score.reds == kCodeLength || int(rows.size()) > kRows)
                break;
        }
        const int count = int(rows.size());
        worst = std::max(worst, count);
        total += count;
        ++histogram[size_t(std::min(count, kRows + 1))];
    }
    for (int count = 1; count <= kRows + 1; ++count)
        if (histogram[size_t(count)] > 0)
            std::printf("found in %d tries: %d codes\n", count, histogram[size_t(count)]);
    std::printf("slowest of the positions after 1 to 3 tries: %s\n", early.slowest.constData());
    std::printf("deep positions %d (4 to 11 tries) slowest-hint-ms %.1f median-hint-ms %.1f, slowest: %s\n",
                int(deep.ns.size()), deep.slowestMs(), deep.medianMs(), deep.slowest.constData());
    std::printf("positions %d slowest-hint-ms %.1f median-hint-ms %.1f table-ms %.1f\n", int(early.ns.size()),
                early.slowestMs(), early.medianMs(), tableMs);
    std::printf("codes %d worst %d average %.4f slowest-hint-ms %.1f\n", Solver::kCodes, worst,
                double(total) / Solver::kCodes, slowestNs / 1e6);
    return worst <= 6 ? 0 : 1;
}

// Plays all 4096 codes from an empty board, each time taking the assistant's suggested
// try, and prints the worst and average number of tries and the slowest suggestion.
#include "assistant/solver.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main()
{
    const Solver solver;
    int worst = 0;
    long total = 0;
    qint64 slowestNs = 0;
    std::array<int, kRows + 2> histogram{};
    for (int index = 0; index < Solver::kCodes; ++index) {
        const Code secret = Solver::codeAt(index);
        std::vector<PlayedRow> rows;
        for (;;) {
            QElapsedTimer timer;
            timer.start();
            const Code attempt = solver.suggest(rows);
            slowestNs = std::max(slowestNs, timer.nsecsElapsed());
            const Score score = scoreTry(secret, attempt);
            rows.push_back({int(rows.size()) + 1, attempt, score});
            if (score.reds == kCodeLength || int(rows.size()) > kRows)
                break;
        }
        const int tries = int(rows.size());
        worst = std::max(worst, tries);
        total += tries;
        ++histogram[size_t(std::min(tries, kRows + 1))];
    }
    for (int tries = 1; tries <= kRows + 1; ++tries)
        if (histogram[size_t(tries)] > 0)
            std::printf("found in %d tries: %d codes\n", tries, histogram[size_t(tries)]);
    std::printf("codes %d worst %d average %.4f slowest-hint-ms %.1f\n", Solver::kCodes, worst,
                double(total) / Solver::kCodes, slowestNs / 1e6);
    return worst <= 6 ? 0 : 1;
}

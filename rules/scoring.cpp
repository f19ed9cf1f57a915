/*
 * Scores a try against the reference code, then picks the outcome from that score, the row and the
 * marks.
 */
#include "rules/scoring.h"

#include <array>

Score scoreTry(const Code &reference, const Code &attempt)
{
    Score score;
    std::array<bool, kCodeLength> used{};
    // A missing position gives -1; the unsigned cast keeps a byte above 127 from ever looking like
    // one.
    auto at = [](const Code &code, int i) -> int {
        return i < code.size() ? static_cast<unsigned char>(code[i]) : -1;
    };
    auto exact = [&](int i) {
        return at(reference, i) >= 0 && at(reference, i) == at(attempt, i);
    };

    for (int i = 0; i < kCodeLength; ++i) {
        if (exact(i)) {
            ++score.reds;
            used[i] = true;
        }
    }
    // Each position of the try is used up once: reference "rrgb" against "rgrr" gives one red and
    // two whites, and the last 'r' finds no partner.
    for (int i = 0; i < kCodeLength; ++i) {
        if (at(reference, i) < 0 || exact(i))
            continue;
        for (int j = 0; j < kCodeLength; ++j) {
            if (!used[j] && at(attempt, j) == at(reference, i)) {
                ++score.whites;
                used[j] = true;
                break;
            }
        }
    }
    return score;
}

Outcome decideOutcome(int row, const Code &reference, const Code &attempt, const Score &score,
                      const ModeMarks &marks)
{
    const bool equal = reference == attempt;
    const bool wrongLastTry = row == kRows && score.reds != 4;
    if (wrongLastTry && marks.codeBreaker)
        return Outcome::BreakerLoses;
    if (equal && !marks.computer && marks.codeMaker)
        return Outcome::MakerLoses;
    if (!equal && !marks.computer && wrongLastTry && marks.codeMaker)
        return Outcome::MakerWinsThenGoOn;
    // Two equal but incomplete codes score fewer than four reds, so equality alone is no win.
    if (equal && score.reds == 4)
        return Outcome::BreakerWins;
    return Outcome::GoOn;
}

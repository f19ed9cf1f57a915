#include "solver/solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kWin = 4 * 5; // four red pegs
constexpr int kFeedbacks = 25;
// The greatest number of answers one try can give, besides four red pegs.
constexpr int kMaxClasses = 14;
// How many of the best tries a deeper check looks at before it gives up.
constexpr int kBreadth = 30;
// A try that may itself be the code gets this much, divided by the codes left.
constexpr double kCandidateBonus = 1.5;
// Look-ups one suggestion may spend on its checks, some hundredths of a second; a
// position that needs more (after unusual tries of the player's own) gets the most
// telling try. The solver's own game never comes near it.
constexpr long kWorkLimit = 8'000'000;
thread_local long t_work = 0;

bool outOfWork()
{
    return t_work > kWorkLimit;
}

// The answer of a try against a code, reds * 5 + whites, is four times the reds plus the
// colours the two have in common. The reds follow from the positions where the two
// indexes agree, so from their exclusive or; the colours in common depend only on which
// colours each holds, one of 330 combinations of four out of eight. Two small tables
// thus give every answer, ready in a fraction of a millisecond, where a table of all
// 16 million answers took a quarter of a second to make.
class Answers
{
public:
    Answers()
    {
        for (int x = 0; x < Solver::kCodes; ++x) {
            int reds = 0;
            for (int i = 0; i < kCodeLength; ++i)
                reds += ((x >> (3 * i)) & 7) == 0;
            m_fourTimesReds[size_t(x)] = std::uint8_t(4 * reds);
        }
        std::vector<std::array<std::uint8_t, kColorCount>> combinations;
        for (int code = 0; code < Solver::kCodes; ++code) {
            std::array<std::uint8_t, kColorCount> counts{};
            for (int i = 0; i < kCodeLength; ++i)
                ++counts[size_t((code >> (3 * i)) & 7)];
            auto found = std::find(combinations.begin(), combinations.end(), counts);
            if (found == combinations.end())
                found = combinations.insert(found, counts);
            m_combination[size_t(code)] = std::uint16_t(found - combinations.begin());
        }
        const size_t kinds = combinations.size();
        m_common.resize(kinds * kinds);
        for (size_t i = 0; i < kinds; ++i)
            for (size_t j = 0; j < kinds; ++j) {
                int shared = 0;
                for (int c = 0; c < kColorCount; ++c)
                    shared += std::min(combinations[i][size_t(c)], combinations[j][size_t(c)]);
                m_common[i * kinds + j] = std::uint8_t(shared);
            }
        for (int code = 0; code < Solver::kCodes; ++code)
            m_commonRow[size_t(code)] = &m_common[m_combination[size_t(code)] * kinds];
    }

    std::uint8_t operator()(int attempt, int code) const
    {
        return std::uint8_t(m_fourTimesReds[size_t(attempt ^ code)]
                            + m_commonRow[size_t(attempt)][m_combination[size_t(code)]]);
    }

    // How many of the codes get each answer from the try.
    void count(int attempt, const std::vector<int> &codes, int *counts) const
    {
        const std::uint8_t *common = m_commonRow[size_t(attempt)];
        for (int code : codes)
            ++counts[m_fourTimesReds[size_t(attempt ^ code)] + common[m_combination[size_t(code)]]];
    }

private:
    std::array<std::uint8_t, Solver::kCodes> m_fourTimesReds{};
    std::array<std::uint16_t, Solver::kCodes> m_combination{};
    std::vector<std::uint8_t> m_common;
    std::array<const std::uint8_t *, Solver::kCodes> m_commonRow{};
};

// The second try after the opening, by the opening's answer (reds * 5 + whites),
// computed once by search() and kept here; a test checks that search() still agrees.
struct BookEntry
{
    int answer;
    const char *code;
};
constexpr BookEntry kBook[] = {
#include "solver/openingbook.inc"
};

} // namespace

struct Solver::Table
{
    Answers at;
    // n log n, for the information of a split.
    std::vector<double> nLogN = std::vector<double>(kCodes + 1);

    double information(int attempt, const std::vector<int> &codes) const
    {
        int counts[kFeedbacks] = {};
        at.count(attempt, codes, counts);
        double sum = 0;
        for (int count : counts)
            sum += nLogN[size_t(count)];
        const double n = double(codes.size());
        return std::log(n) - sum / n;
    }

    // The tries by merit for these codes, best first, at most limit of them.
    std::vector<int> ranked(const std::vector<int> &codes, int limit) const
    {
        t_work += long(kCodes) * long(codes.size());
        std::vector<char> isCode(kCodes, 0);
        for (int c : codes)
            isCode[size_t(c)] = 1;
        std::vector<std::pair<double, int>> merit;
        merit.reserve(kCodes);
        for (int g = 0; g < kCodes; ++g) {
            double value = information(g, codes);
            if (isCode[size_t(g)])
                value += 1e-9 + kCandidateBonus / double(codes.size());
            merit.push_back({-value, g});
        }
        limit = std::min(limit, kCodes);
        std::partial_sort(merit.begin(), merit.begin() + limit, merit.end());
        std::vector<int> order;
        order.reserve(size_t(limit));
        for (int i = 0; i < limit; ++i)
            order.push_back(merit[size_t(i)].second);
        return order;
    }

    // Every answer of the try leaves codes that can be found in left - 1 more tries.
    bool tryWorks(int attempt, const std::vector<int> &codes, int left) const
    {
        t_work += long(codes.size());
        std::vector<int> classes[kFeedbacks];
        for (int c : codes)
            classes[at(attempt, c)].push_back(c);
        for (int k = 0; k < kFeedbacks; ++k)
            if (k != kWin && !classes[k].empty() && !solvable(classes[k], left - 1))
                return false;
        return true;
    }

    // The codes can be found within left tries (a check that may say no to a set that a
    // wider search would solve, but never says yes wrongly).
    bool solvable(const std::vector<int> &codes, int left) const
    {
        const int n = int(codes.size());
        if (n == 0)
            return true;
        if (left <= 0 || outOfWork())
            return false;
        if (n <= left)
            return true; // try them one after another
        if (left == 1)
            return false;
        long capacity = 1;
        for (int i = 1; i < left; ++i)
            capacity *= kMaxClasses;
        if (n > capacity)
            return false;
        if (left == 2)
            return splitsIntoSingles(codes);
        for (int attempt : ranked(codes, kBreadth))
            if (tryWorks(attempt, codes, left))
                return true;
        return false;
    }

    // Some try leaves at most one code for each answer; the codes themselves first.
    bool splitsIntoSingles(const std::vector<int> &codes) const
    {
        t_work += long(kCodes) * long(codes.size());
        std::vector<char> isCode(kCodes, 0);
        for (int c : codes)
            isCode[size_t(c)] = 1;
        for (int pass = 0; pass < 2; ++pass) {
            for (int g = 0; g < kCodes; ++g) {
                if ((pass == 0) != bool(isCode[size_t(g)]))
                    continue;
                int counts[kFeedbacks] = {};
                bool single = true;
                for (int c : codes) {
                    const int a = at(g, c);
                    if (++counts[a] > 1 && a != kWin) {
                        single = false;
                        break;
                    }
                }
                if (single)
                    return true;
            }
        }
        return false;
    }
};

std::vector<PlayedRow> playedRows(const SavedGame &game)
{
    std::vector<PlayedRow> rows;
    for (int row = 1; row <= kRows; ++row) {
        const Code &attempt = game.codes[row];
        Score score;
        for (int column = 1; column <= kColumns; ++column) {
            const char peg = game.pegs[size_t(pegIndex(row, column))];
            score.reds += peg == 'r';
            score.whites += peg == 'w';
        }
        // A row without a colour and without pegs was not played, or tells nothing.
        const bool colored = std::any_of(attempt.begin(), attempt.end(), isColorLetter);
        if (colored || score.reds + score.whites > 0)
            rows.push_back({row, attempt, score});
    }
    return rows;
}

Solver::Solver() : m_table(std::make_unique<Table>())
{
    for (int n = 1; n <= kCodes; ++n)
        m_table->nLogN[size_t(n)] = n * std::log(double(n));
}

Solver::~Solver() = default;

Code Solver::codeAt(int index)
{
    Code code;
    for (int i = 0; i < kCodeLength; ++i)
        code.append(colorLetter(((index >> (3 * i)) & 7) + 1));
    return code;
}

int Solver::indexOf(const Code &code)
{
    if (code.size() != kCodeLength)
        return -1;
    int index = 0;
    for (int i = 0; i < kCodeLength; ++i) {
        const int color = colorIndex(code.at(i));
        if (color == 0)
            return -1;
        index |= (color - 1) << (3 * i);
    }
    return index;
}

int Solver::answer(int attempt, int code) const
{
    return m_table->at(attempt, code);
}

Code Solver::openingTry()
{
    return QByteArrayLiteral("grby");
}

std::vector<int> Solver::fitting(const std::vector<PlayedRow> &rows) const
{
    std::vector<int> codes;
    for (int index = 0; index < kCodes; ++index) {
        const Code code = codeAt(index);
        if (std::all_of(rows.begin(), rows.end(),
                        [&](const PlayedRow &r) { return scoreTry(code, r.attempt) == r.score; }))
            codes.push_back(index);
    }
    return codes;
}

std::optional<int> Solver::firstImpossibleRow(const std::vector<PlayedRow> &rows) const
{
    std::vector<PlayedRow> prefix;
    for (const PlayedRow &r : rows) {
        prefix.push_back(r);
        if (fitting(prefix).empty())
            return r.row;
    }
    return std::nullopt;
}

int Solver::search(const std::vector<int> &candidates, int played) const
{
    if (candidates.size() == 1)
        return candidates.front();
    t_work = 0;
    const std::vector<int> order = m_table->ranked(candidates, kCodes);
    // Within the planned tries if possible; a game already past them gets more room.
    for (int left = std::max(kPlannedTries - played, 1); left <= kRows && !outOfWork(); ++left)
        for (int attempt : order) {
            if (m_table->tryWorks(attempt, candidates, left))
                return attempt;
            if (outOfWork())
                break;
        }
    return order.front();
}

Code Solver::suggest(const std::vector<PlayedRow> &rows) const
{
    if (rows.empty())
        return openingTry();
    if (rows.size() == 1 && rows.front().attempt == openingTry()) {
        const int answer = rows.front().score.reds * 5 + rows.front().score.whites;
        for (const BookEntry &entry : kBook)
            if (entry.answer == answer)
                return QByteArray(entry.code);
    }
    return codeAt(search(fitting(rows), int(rows.size())));
}

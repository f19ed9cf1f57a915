#include "solver/solver.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

constexpr int kWin = 4 * 5; // four red pegs
constexpr int kFeedbacks = 25;
// The greatest number of answers one try can give, besides four red pegs.
constexpr int kMaxClasses = 14;
// How many of the best tries a deeper check looks at before it gives up.
constexpr int kBreadth = 30;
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

// The plan of the solver's own game at each level: the tries it finds every code in, and
// for each position the answers so far, two digits each (reds, whites), and the try to
// play there.
struct PlannedLevel
{
    int colours;
    bool repeats;
    int tries;
};
struct PlanEntry
{
    int colours;
    bool repeats;
    const char *path;
    const char *code;
};
#include "solver/strategytree.inc"

QByteArray planKey(const Level &level, const QByteArray &path)
{
    return QByteArray::number(level.colours) + (level.repeats ? '+' : '-') + path;
}

} // namespace

// The search's tries are taken from a pool: every code of the level, or, where no pool is
// given, the codes that still fit.
struct Solver::Table
{
    Answers at;
    // n log n, for the information of a split.
    std::vector<double> nLogN = std::vector<double>(kCodes + 1);
    std::vector<int> everyCode = std::vector<int>(kCodes);
    QHash<QByteArray, Code> plan;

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
    std::vector<int> ranked(const std::vector<int> &codes, int limit, const std::vector<int> *pool) const
    {
        const std::vector<int> &tries = pool ? *pool : codes;
        t_work += long(tries.size()) * long(codes.size()) + kCodes;
        std::vector<char> isCode(kCodes, 0);
        for (int c : codes)
            isCode[size_t(c)] = 1;
        std::vector<std::pair<double, int>> merit;
        merit.reserve(tries.size());
        for (int g : tries) {
            double value = information(g, codes);
            if (isCode[size_t(g)])
                value += 1e-9 + kCandidateBonus / double(codes.size());
            merit.push_back({-value, g});
        }
        limit = std::min(limit, int(merit.size()));
        std::partial_sort(merit.begin(), merit.begin() + limit, merit.end());
        std::vector<int> order;
        order.reserve(size_t(limit));
        for (int i = 0; i < limit; ++i)
            order.push_back(merit[size_t(i)].second);
        return order;
    }

    // Every answer of the try leaves codes that can be found in left - 1 more tries. The
    // answers that leave too many codes for any try are looked at before the others.
    bool tryWorks(int attempt, const std::vector<int> &codes, int left, const std::vector<int> *pool) const
    {
        t_work += long(codes.size());
        int counts[kFeedbacks] = {};
        at.count(attempt, codes, counts);
        counts[kWin] = 0;
        for (int count : counts)
            if (tooMany(count, left - 1))
                return false;
        std::vector<int> part;
        for (int k = 0; k < kFeedbacks; ++k) {
            if (counts[k] <= left - 1)
                continue; // tried one after another
            t_work += long(codes.size());
            part.clear();
            for (int c : codes)
                if (at(attempt, c) == k)
                    part.push_back(c);
            if (!solvable(part, left - 1, pool))
                return false;
        }
        return true;
    }

    // No try can find this many codes within left tries.
    static bool tooMany(int n, int left)
    {
        if (n <= std::max(left, 0))
            return false;
        if (left <= 1)
            return true;
        long capacity = 1;
        for (int i = 1; i < left; ++i)
            capacity *= kMaxClasses;
        return n > capacity;
    }

    // The codes can be found within left tries (a check that may say no to a set that a
    // wider search would solve, but never says yes wrongly).
    bool solvable(const std::vector<int> &codes, int left, const std::vector<int> *pool) const
    {
        const int n = int(codes.size());
        if (n == 0 || n <= left)
            return true; // try them one after another
        if (tooMany(n, left) || outOfWork())
            return false;
        if (left == 2)
            return splitsIntoSingles(codes, pool);
        for (int attempt : ranked(codes, kBreadth, pool))
            if (tryWorks(attempt, codes, left, pool))
                return true;
        return false;
    }

    // Some try leaves at most one code for each answer; the codes themselves first.
    bool splitsIntoSingles(const std::vector<int> &codes, const std::vector<int> *pool) const
    {
        const std::vector<int> &tries = pool ? *pool : codes;
        t_work += long(tries.size()) * long(codes.size()) + kCodes;
        std::vector<char> isCode(kCodes, 0);
        for (int c : codes)
            isCode[size_t(c)] = 1;
        for (int pass = 0; pass < 2; ++pass) {
            for (int g : tries) {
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

    // Leaves the codes that give the row's pegs.
    void keepFitting(std::vector<int> &codes, const PlayedRow &row) const
    {
        const Score &score = row.score;
        if (score.reds < 0 || score.whites < 0 || score.reds + score.whites > kCodeLength) {
            codes.clear(); // no code gives these
            return;
        }
        const int attempt = indexOf(row.attempt);
        const int wanted = score.reds * 5 + score.whites;
        std::erase_if(codes, [&](int code) {
            return attempt >= 0 ? at(attempt, code) != wanted : scoreTry(codeAt(code), row.attempt) != score;
        });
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
    std::iota(m_table->everyCode.begin(), m_table->everyCode.end(), 0);
    m_table->plan.reserve(int(std::size(kPlan)));
    for (const PlanEntry &entry : kPlan)
        m_table->plan.insert(planKey({entry.colours, entry.repeats}, entry.path), QByteArray(entry.code));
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

std::vector<int> Solver::codes(const Level &level)
{
    std::vector<int> codes;
    codes.reserve(size_t(level.codeCount()));
    for (int index = 0; index < kCodes; ++index) {
        int seen = 0; // the colours used, one bit each
        bool holds = true;
        for (int i = 0; i < kCodeLength && holds; ++i) {
            const int color = (index >> (3 * i)) & 7;
            holds = color < level.colours && (level.repeats || !(seen & (1 << color)));
            seen |= 1 << color;
        }
        if (holds)
            codes.push_back(index);
    }
    return codes;
}

int Solver::plannedTries(const Level &level)
{
    for (const PlannedLevel &planned : kPlannedLevels)
        if (Level{planned.colours, planned.repeats} == level)
            return planned.tries;
    return kPlannedTries;
}

int Solver::answer(int attempt, int code) const
{
    return m_table->at(attempt, code);
}

Code Solver::openingTry()
{
    const auto start = std::find_if(std::begin(kPlan), std::end(kPlan), [](const PlanEntry &entry) {
        return Level{entry.colours, entry.repeats} == Level() && *entry.path == '\0';
    });
    return QByteArray(start->code);
}

std::vector<int> Solver::fitting(const std::vector<PlayedRow> &rows, const Level &level) const
{
    std::vector<int> left = codes(level);
    for (const PlayedRow &row : rows)
        m_table->keepFitting(left, row);
    return left;
}

std::optional<int> Solver::firstImpossibleRow(const std::vector<PlayedRow> &rows, const Level &level) const
{
    std::vector<int> left = codes(level);
    for (const PlayedRow &row : rows) {
        m_table->keepFitting(left, row);
        if (left.empty())
            return row.row;
    }
    return std::nullopt;
}

int Solver::search(const std::vector<int> &candidates, int played, const Level &level) const
{
    if (candidates.empty())
        return codes(level).front(); // nothing fits: any code of the level
    if (candidates.size() <= 2)
        return candidates.front();
    t_work = 0;
    const std::vector<int> *pool = level == Level() ? &m_table->everyCode : nullptr;
    const std::vector<int> order = m_table->ranked(candidates, kCodes, pool);
    // Within the planned tries if possible; a game already past them gets more room.
    for (int left = std::max(plannedTries(level) - played, 1); left <= kRows && !outOfWork(); ++left)
        for (int attempt : order) {
            if (m_table->tryWorks(attempt, candidates, left, pool))
                return attempt;
            if (outOfWork())
                break;
        }
    return order.front();
}

std::optional<Code> Solver::planned(const std::vector<PlayedRow> &rows, const Level &level) const
{
    QByteArray path;
    for (const PlayedRow &row : rows) {
        const auto step = m_table->plan.constFind(planKey(level, path));
        if (step == m_table->plan.cend() || *step != row.attempt)
            return std::nullopt;
        path += char('0' + row.score.reds);
        path += char('0' + row.score.whites);
    }
    const auto step = m_table->plan.constFind(planKey(level, path));
    if (step == m_table->plan.cend())
        return std::nullopt;
    return *step;
}

Code Solver::suggest(const std::vector<PlayedRow> &rows, const Level &level) const
{
    if (const std::optional<Code> next = planned(rows, level))
        return *next;
    return codeAt(search(fitting(rows, level), int(rows.size()), level));
}

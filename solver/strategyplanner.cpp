#include "solver/strategyplanner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

constexpr int kAnswers = 25; // reds * 5 + whites
constexpr int kWin = 4 * 5;
// One try tells apart at most this many codes: the answers besides four red pegs, and
// the try itself.
constexpr int kMostApart = 14;
// How many of the most telling tries the quick game looks at before it gives up.
constexpr int kQuickBreadth = 60;

// The fewest tries a set of this many codes can need: one code found by the first try,
// every other by a second at best.
long fewestTries(size_t codes)
{
    return codes <= 1 ? long(codes) : 2 * long(codes) - 1;
}

QByteArray pathStep(int answer)
{
    QByteArray step;
    step += char('0' + answer / 5);
    step += char('0' + answer % 5);
    return step;
}

} // namespace

StrategyPlanner::StrategyPlanner(const Solver &solver, const Level &level, int threads)
    : m_level(level), m_codes(Solver::codes(level)), m_anyTry(level == Level()), m_threads(std::max(threads, 1)),
      m_answers(size_t(Solver::kCodes) * Solver::kCodes), m_nLogN(Solver::kCodes + 1)
{
    for (int attempt = 0; attempt < Solver::kCodes; ++attempt)
        for (int code = 0; code < Solver::kCodes; ++code)
            m_answers[size_t(attempt) * Solver::kCodes + size_t(code)] = std::uint8_t(solver.answer(attempt, code));
    for (int n = 1; n <= Solver::kCodes; ++n)
        m_nLogN[size_t(n)] = n * std::log(double(n));
}

bool StrategyPlanner::separates(int attempt, const Codes &codes) const
{
    const std::uint8_t *answers = answersOf(attempt);
    int counts[kAnswers] = {};
    for (int code : codes) {
        const int answer = answers[code];
        if (++counts[answer] > 1 && answer != kWin)
            return false;
    }
    return true;
}

// The tries by what they tell, as the solver's search weighs them: the information of
// the split, with a bonus for a try that may itself be the code.
std::vector<int> StrategyPlanner::ranked(const Codes &codes, int limit) const
{
    const Codes &attempts = m_anyTry ? m_codes : codes;
    std::vector<char> isCode(Solver::kCodes, 0);
    for (int code : codes)
        isCode[size_t(code)] = 1;
    const double n = double(codes.size());
    std::vector<std::pair<double, int>> merit;
    merit.reserve(attempts.size());
    for (int attempt : attempts) {
        const std::uint8_t *answers = answersOf(attempt);
        int counts[kAnswers] = {};
        for (int code : codes)
            ++counts[answers[code]];
        double sum = 0;
        for (int count : counts)
            sum += m_nLogN[size_t(count)];
        double value = std::log(n) - sum / n;
        if (isCode[size_t(attempt)])
            value += 1e-9 + Solver::kCandidateBonus / n;
        merit.push_back({-value, attempt});
    }
    limit = std::min(limit, int(merit.size()));
    std::partial_sort(merit.begin(), merit.begin() + limit, merit.end());
    std::vector<int> order(static_cast<size_t>(limit));
    for (int i = 0; i < limit; ++i)
        order[size_t(i)] = merit[size_t(i)].second;
    return order;
}

// The positions that leave no choice worth weighing: too few tries, one or two codes,
// or a code that tells all the others apart (the fewest tries there are).
std::optional<StrategyPlanner::Choice> StrategyPlanner::forced(const Codes &codes, int left) const
{
    if (codes.empty())
        return Choice{-1, 0};
    if (left <= 0 || (left == 1 && codes.size() > 1))
        return Choice{};
    if (codes.size() <= 2)
        return Choice{codes.front(), fewestTries(codes.size())};
    if (codes.size() <= size_t(kMostApart))
        for (int attempt : codes)
            if (separates(attempt, codes))
                return Choice{attempt, fewestTries(codes.size())};
    return std::nullopt;
}

StrategyPlanner::Choice StrategyPlanner::quick(const Codes &codes, int left) const
{
    if (const std::optional<Choice> choice = forced(codes, left))
        return *choice;
    for (int attempt : ranked(codes, kQuickBreadth))
        if (const long tries = triesAfter(attempt, codes, left, kNever); tries < kNever)
            return {attempt, tries};
    return {};
}

// The tries the codes need in all when the try is played now and the quick game after
// it; some number no less than bound once they need that many.
long StrategyPlanner::triesAfter(int attempt, const Codes &codes, int left, long bound) const
{
    const std::uint8_t *answers = answersOf(attempt);
    int counts[kAnswers] = {};
    for (int code : codes)
        ++counts[answers[code]];
    long least = long(codes.size());
    for (int answer = 0; answer < kAnswers; ++answer)
        if (answer != kWin)
            least += fewestTries(size_t(counts[answer]));
    if (least >= bound)
        return kNever;
    long tries = least;
    Codes part;
    for (int answer = 0; answer < kAnswers; ++answer) {
        if (answer == kWin || counts[answer] == 0)
            continue;
        part.clear();
        for (int code : codes)
            if (answers[code] == answer)
                part.push_back(code);
        const Choice next = quick(part, left - 1);
        if (next.tries >= kNever)
            return kNever;
        tries += next.tries - fewestTries(part.size());
        if (tries >= bound)
            return kNever;
    }
    return tries;
}

StrategyPlanner::Choice StrategyPlanner::choose(const Codes &codes, int left) const
{
    if (const std::optional<Choice> choice = forced(codes, left))
        return *choice;
    // At the start every code of a shape is as good as another: one of each is weighed.
    std::vector<int> attempts;
    if (codes == m_codes)
        for (const char *shape : {"gggg", "gggr", "ggrr", "ggrb", "grby"}) {
            if (m_level.holds(shape))
                attempts.push_back(Solver::indexOf(shape));
        }
    else
        attempts = ranked(codes, kBreadth);
    // Weighed side by side; the first of those that need fewest wins, as if weighed one
    // after another. A try is given up once it needs more than the best so far, or as
    // many when that one comes before it.
    std::mutex mutex;
    Choice best;
    size_t bestAt = attempts.size();
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < attempts.size();) {
            long bound = 0;
            {
                const std::lock_guard lock(mutex);
                bound = best.tries + (i < bestAt && best.tries < kNever ? 1 : 0);
            }
            const long tries = triesAfter(attempts[i], codes, left, bound);
            const std::lock_guard lock(mutex);
            if (tries < best.tries || (tries == best.tries && tries < kNever && i < bestAt)) {
                best = {attempts[i], tries};
                bestAt = i;
            }
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < std::min(m_threads, int(attempts.size())); ++i)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    return best;
}

void StrategyPlanner::planFrom(const Codes &codes, int left, const QByteArray &path, std::vector<Node> &nodes) const
{
    if (codes.size() <= 2)
        return;
    const int attempt = choose(codes, left).attempt;
    nodes.push_back({path, int(codes.size()), attempt});
    if (attempt < 0)
        return;
    const std::uint8_t *answers = answersOf(attempt);
    Codes part;
    for (int answer = 0; answer < kAnswers; ++answer) {
        if (answer == kWin)
            continue;
        part.clear();
        for (int code : codes)
            if (answers[code] == answer)
                part.push_back(code);
        planFrom(part, left - 1, path + pathStep(answer), nodes);
    }
}

StrategyPlanner::Plan StrategyPlanner::plan() const
{
    Plan plan;
    for (plan.tries = Solver::kPlannedTries;; ++plan.tries) {
        plan.nodes.clear();
        planFrom(m_codes, plan.tries, QByteArray(), plan.nodes);
        if (plan.tries == kRows
            || std::none_of(plan.nodes.begin(), plan.nodes.end(), [](const Node &node) { return node.attempt < 0; }))
            return plan;
    }
}

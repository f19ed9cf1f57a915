#pragma once

#include "solver/solver.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// Plans the solver's own game at a level beforehand: plan_strategy writes the plans to
// solver/strategytree.inc, and the solver follows them. At each position it weighs the
// most telling tries by the tries a quick game needs after each of them, and takes the
// one that needs fewest in all, never one that leaves a code unfound after six where one
// finds them all. The quick game takes at each position the first of the most telling
// tries that finds every code in time. The tries are those the solver makes at the level:
// any code at the default level, a code that fits at the others. Weighing every position
// of the game so takes minutes, hence beforehand.
class StrategyPlanner
{
public:
    // How many of the most telling tries are weighed at each position.
    static constexpr int kBreadth = 300;
    static constexpr long kNever = 1L << 40;

    // A position of the plan and its try: the answers so far, two digits each (reds,
    // whites), and how many codes are left.
    struct Node
    {
        QByteArray path;
        int codes = 0;
        int attempt = 0;
    };

    // Weighs the tries of a position on this many threads.
    explicit StrategyPlanner(const Solver &solver, const Level &level = {}, int threads = 1);

    // The plan's try for these codes (sorted indexes), with `left` tries to find them all,
    // and the tries they then need in all; -1 and kNever when no try finds them in time.
    struct Choice
    {
        int attempt = -1;
        long tries = kNever;
    };
    Choice choose(const std::vector<int> &codes, int left) const;

    // The whole plan from the start, each position before its followers and those in the
    // order of their answers; positions of one or two codes take the first of them and
    // are left out. The plan finds every code within six tries, or, where it cannot, within
    // the fewest tries up to twelve that it can.
    struct Plan
    {
        int tries = 0;
        std::vector<Node> nodes;
    };
    Plan plan() const;

private:
    using Codes = std::vector<int>;

    const std::uint8_t *answersOf(int attempt) const { return &m_answers[size_t(attempt) * Solver::kCodes]; }
    bool separates(int attempt, const Codes &codes) const;
    std::vector<int> ranked(const Codes &codes, int limit) const;
    Choice quick(const Codes &codes, int left) const;
    long triesAfter(int attempt, const Codes &codes, int left, long bound) const;
    std::optional<Choice> forced(const Codes &codes, int left) const;
    void planFrom(const Codes &codes, int left, const QByteArray &path, std::vector<Node> &nodes) const;

    Level m_level;
    std::vector<int> m_codes; // the level's
    bool m_anyTry;            // any code of the level may be tried, or only one that fits
    int m_threads;
    std::vector<std::uint8_t> m_answers; // every try against every code
    std::vector<double> m_nLogN;
};

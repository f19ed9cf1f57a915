// plan_strategy [FILE [THREADS]]: plans the solver's own game at each level and writes the
// plans the solver follows (solver/strategytree.inc; the build's target strategy_tree
// writes that one), each with its figures. It takes a minute or more, on up to four
// threads unless told; the plans are the same on any number.
#include "solver/strategyplanner.h"

#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Histogram = std::array<int, kRows + 2>;

// How many codes the plan finds in each number of tries, counted by playing it out.
void countTries(const Solver &solver, const QHash<QByteArray, int> &plan, const std::vector<int> &codes,
                const QByteArray &path, int played, Histogram &found)
{
    // Slots 1 to kRows hold codes found in that many tries; the last, kRows + 1, gathers every
    // code that takes longer or is never found.
    const auto tried = [&](int tries) { ++found[size_t(std::min(tries, int(found.size()) - 1))]; };
    // The plan holds no position this small: the codes are tried in order, so two codes left after
    // 3 tries count as found in 4 and 5.
    if (codes.size() <= 2) {
        for (size_t i = 0; i < codes.size(); ++i)
            tried(played + 1 + int(i));
        return;
    }
    const int attempt = plan.value(path, -1);
    // A position missing from the plan, or stored with -1 because the planner found no try for it,
    // counts all its codes as not found.
    if (attempt < 0) {
        for (size_t i = 0; i < codes.size(); ++i)
            tried(int(found.size()) - 1);
        return;
    }
    for (int reds = 0; reds <= kCodeLength; ++reds)
        for (int whites = 0; reds + whites <= kCodeLength; ++whites) {
            // Keeps the order of codes, on which the first of a last pair depends.
            std::vector<int> part;
            for (int code : codes)
                if (solver.answer(attempt, code) == reds * 5 + whites)
                    part.push_back(code);
            if (part.empty())
                continue;
            // Four reds come from the try itself alone, so the part is that one code. Otherwise
            // the path grows by reds, then whites, as the planner writes it: 1 red and 2 whites
            // add "12".
            if (reds == kCodeLength)
                tried(played + 1);
            else
                countTries(solver, plan, part, path + char('0' + reds) + char('0' + whites), played + 1, found);
        }
}

} // namespace

int main(int argc, char **argv)
{
    // Only its answers are used here, so the plan already built into it has no influence on the
    // new one.
    const Solver solver;
    // hardware_concurrency() may give 0 when it cannot tell, which the clamp makes 1. The planner
    // raises a count below 1, such as atoi gives for a word, to 1.
    const int threads = argc > 2 ? std::atoi(argv[2]) : int(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
    QByteArray levels;
    QByteArray entries;
    for (const Level &level : kLevels) {
        const StrategyPlanner planner(solver, level, threads);
        const StrategyPlanner::Plan plan = planner.plan();
        QHash<QByteArray, int> tries;
        for (const StrategyPlanner::Node &node : plan.nodes)
            tries.insert(node.path, node.attempt);
        Histogram found{};
        countTries(solver, tries, Solver::codes(level), QByteArray(), 0, found);
        // Stops before FILE is opened, so a level that cannot be finished leaves the existing
        // plans as they were.
        if (found.back() > 0) {
            std::fprintf(stderr, "plan_strategy: %d codes of %d colours are not found within %d tries\n",
                         found.back(), level.colours, kRows);
            return 1;
        }
        // Each count is weighted by its tries: 1 code in 1 and 3 in 2 make 7 tries, 1.75 on
        // average.
        long total = 0;
        QByteArray counts;
        for (int count = 1; count <= plan.tries; ++count) {
            total += long(count) * found[size_t(count)];
            counts += QByteArray::number(found[size_t(count)]) + " in " + QByteArray::number(count)
                      + (count == plan.tries ? "" : ", ");
        }
        const QByteArray fields = QByteArray::number(level.colours) + (level.repeats ? ", true" : ", false");
        const QByteArray line = "    {" + fields + ", " + QByteArray::number(plan.tries) + "}, // "
                                + QByteArray::number(level.codeCount()) + " codes in " + QByteArray::number(total)
                                + " tries (" + QByteArray::number(double(total) / level.codeCount(), 'f', 4)
                                + " on average); by tries: " + counts + "\n";
        std::printf("%s", line.constData());
        // Shows each level's figures as soon as it is done, even where stdout is a pipe and would
        // hold them back.
        std::fflush(stdout);
        levels += line;
        // No attempt is -1 here: such a node has at least three codes, which the check above would
        // have found in the last slot.
        for (const StrategyPlanner::Node &node : plan.nodes)
            entries += "    {" + fields + ", \"" + node.path + "\", \"" + Solver::codeAt(node.attempt) + "\"}, // "
                       + QByteArray::number(node.codes) + " codes\n";
    }
    const QByteArray text = "// The solver's own game at each level, planned by plan_strategy (StrategyPlanner).\n"
                            "// The levels (colours, repeats) and the tries their plans find every code in:\n"
                            "constexpr PlannedLevel kPlannedLevels[] = {\n"
                            + levels
                            + "};\n"
                              "// Each position of three codes or more, by its level, the answers so far (the reds\n"
                              "// and whites of each row, in order), and its try. Where one or two codes are left\n"
                              "// the first is tried.\n"
                              "constexpr PlanEntry kPlan[] = {\n"
                            + entries + "};\n";

    // Without FILE the text goes to stdout, after the figures already printed there.
    if (argc < 2) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write keeps the old one.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        std::fprintf(stderr, "plan_strategy: %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

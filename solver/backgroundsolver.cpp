/*
 * Wraps each question as work whose returned closure carries rows and suggestion together, so
 * answered() is emitted where LatestRequest runs that closure, not beside the solver.
 */
#include "solver/backgroundsolver.h"

void BackgroundSolver::post(Work work)
{
    m_latest.post([this, work = std::move(work)] {
        if (!m_solver)
            m_solver.emplace();
        return work(*m_solver);
    });
}

void BackgroundSolver::ask(std::vector<PlayedRow> rows, const Level &level)
{
    post([this, rows = std::move(rows), level](const Solver &solver) -> std::function<void()> {
        return [this, rows, suggestion = suggestFor(rows, solver, level)] { emit answered(rows, suggestion); };
    });
}

#include "solver/backgroundsolver.h"

void BackgroundSolver::post(Work work)
{
    m_latest.post([this, work = std::move(work)] {
        if (!m_solver)
            m_solver.emplace();
        return work(*m_solver);
    });
}

void BackgroundSolver::ask(std::vector<PlayedRow> rows)
{
    post([this, rows = std::move(rows)](const Solver &solver) -> std::function<void()> {
        return [this, rows, suggestion = suggestFor(rows, solver)] { emit answered(rows, suggestion); };
    });
}

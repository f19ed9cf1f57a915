/*
 * Passes work from the object's thread to a solver thread through a single slot guarded by the
 * mutex. post() fills the slot and counts it, run() empties it, and the result returns as a queued
 * call that compares its serial with the count.
 */
#include "solver/backgroundsolver.h"

#include <QMetaObject>

BackgroundSolver::~BackgroundSolver()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    // Work already begun is finished before join() returns.
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundSolver::post(Work work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_work = std::move(work);
        ++m_posted;
    }
    if (!m_thread.joinable())
        m_thread = std::thread(&BackgroundSolver::run, this);
    m_wake.notify_one();
}

void BackgroundSolver::ask(std::vector<PlayedRow> rows)
{
    post([this, rows = std::move(rows)](const Solver &solver) -> std::function<void()> {
        return [this, rows, suggestion = suggestFor(rows, solver)] { emit answered(rows, suggestion); };
    });
}

void BackgroundSolver::run()
{
    const Solver solver;
    for (;;) {
        Work work;
        int serial = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_work; });
            if (m_stopping)
                return;
            // Emptying the slot makes the wait condition false again until the next post().
            work = std::exchange(m_work, nullptr);
            serial = m_posted;
        }
        // The capture runs work(solver) here, outside the lock; only done() waits for the object's
        // thread.
        QMetaObject::invokeMethod(
            this,
            [this, serial, done = work(solver)] {
                // Later work has its own answer coming.
                if (serial == m_posted)
                    done();
            },
            Qt::QueuedConnection);
    }
}

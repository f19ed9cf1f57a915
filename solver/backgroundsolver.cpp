#include "solver/backgroundsolver.h"

#include <QMetaObject>

BackgroundSolver::~BackgroundSolver()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundSolver::ask(std::vector<PlayedRow> rows)
{
    {
        const std::lock_guard lock(m_mutex);
        m_question = std::move(rows);
        ++m_asked;
    }
    if (!m_thread.joinable())
        m_thread = std::thread(&BackgroundSolver::run, this);
    m_wake.notify_one();
}

void BackgroundSolver::run()
{
    const Solver solver;
    for (;;) {
        std::vector<PlayedRow> rows;
        int serial = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_question; });
            if (m_stopping)
                return;
            rows = std::move(*m_question);
            m_question.reset();
            serial = m_asked;
        }
        Suggestion suggestion = suggestFor(rows, solver);
        QMetaObject::invokeMethod(
            this,
            [this, serial, rows = std::move(rows), suggestion = std::move(suggestion)] {
                // A later question has its own answer coming.
                if (serial == m_asked)
                    emit answered(rows, suggestion);
            },
            Qt::QueuedConnection);
    }
}

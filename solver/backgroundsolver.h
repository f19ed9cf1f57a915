#pragma once

#include "solver/suggestion.h"

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The solver on a thread of its own, made at the first question, so that asking never
// holds up the window: the answer comes later as a signal. Only the last question is
// answered; one asked while another is worked on replaces it. The thread is a plain one,
// with no event loop, so it needs no descriptor of its own.
class BackgroundSolver : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~BackgroundSolver() override;

    void ask(std::vector<PlayedRow> rows);

signals:
    // The answer to the last question, with the rows it was asked for.
    void answered(const std::vector<PlayedRow> &rows, const Suggestion &suggestion);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::vector<PlayedRow>> m_question;
    bool m_stopping = false;
    int m_asked = 0;
    std::thread m_thread;
};

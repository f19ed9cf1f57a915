#pragma once

#include "background/latestrequest.h"
#include "solver/suggestion.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

// The solver on a thread of its own, made at the first question, so that asking never
// holds up the window: the answer comes later, on this object's thread. Only the last
// question is answered; one asked while another is worked on replaces it, and the answer
// to the one worked on is dropped. The thread is a plain one (LatestRequest), with no
// event loop, so it needs no descriptor of its own. The game's tip and the assistant's
// hint both use it.
class BackgroundSolver : public QObject
{
    Q_OBJECT

public:
    // Work with the solver, done on its thread; what it gives back is then called on this
    // object's thread, unless later work was given meanwhile.
    using Work = std::function<std::function<void()>(const Solver &)>;

    using QObject::QObject;

    void post(Work work);
    // The suggestion for the rows within the level's codes, given by answered().
    void ask(std::vector<PlayedRow> rows, const Level &level = {});

signals:
    // The answer to the last question, with the rows it was asked for.
    void answered(const std::vector<PlayedRow> &rows, const Suggestion &suggestion);

private:
    // Made and used on the thread alone, at its first work; it outlives the thread.
    std::optional<Solver> m_solver;
    LatestRequest m_latest{this};
};

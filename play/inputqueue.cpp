#include "play/inputqueue.h"

#include <QScopedValueRollback>

void InputQueue::push(Input input, Origin origin)
{
    m_inputs.push_back({std::move(input), origin});
    drain();
}

void InputQueue::notice(Input input, Origin origin)
{
    m_inputs.push_back({std::move(input), origin, false});
    drain();
}

void InputQueue::perform(Effects effects)
{
    if (effects.empty())
        return;
    if (!m_applying) {
        push([this, effects = std::move(effects)]() mutable { perform(std::move(effects)); });
        return;
    }
    for (Effect &effect : effects)
        m_effects.push_back(std::move(effect));
}

void InputQueue::resume()
{
    drain();
}

void InputQueue::effectEnded()
{
    if (m_inEffect) {
        m_endedInside = true;
        return;
    }
    // A clip that waited has ended; told again, it is long gone.
    if (!std::exchange(m_waiting, false))
        return;
    drain();
}

void InputQueue::drain()
{
    // An input under way (its box runs a nested event loop) takes the rest once it has
    // returned; a clip that waits holds everything until it has ended.
    if (m_applying || m_waiting)
        return;
    while (m_runner.mayApply()) {
        const QScopedValueRollback applying(m_applying, true);
        if (!m_effects.empty()) {
            const Effect effect = std::move(m_effects.front());
            m_effects.pop_front();
            m_endedInside = false;
            {
                const QScopedValueRollback inEffect(m_inEffect, true);
                m_runner.run(effect, m_origin, [this] { effectEnded(); });
            }
            if (!m_endedInside) {
                m_waiting = true;
                return;
            }
            continue;
        }
        if (std::exchange(m_unsettled, false)) {
            m_runner.settled();
            // What settling gave to do is shown once it has run too.
            m_unsettled = !m_effects.empty();
            continue;
        }
        if (m_inputs.empty() || !m_runner.mayTakeInput())
            break;
        Pending next = std::move(m_inputs.front());
        m_inputs.pop_front();
        m_origin = next.origin;
        m_unsettled = next.changesGame;
        next.input();
        // What it was given to do is shown once it has run.
        m_unsettled = m_unsettled || !m_effects.empty();
    }
    if (isIdle())
        m_runner.idle();
}

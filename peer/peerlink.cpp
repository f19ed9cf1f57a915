#include "peer/peerlink.h"

#include <QScopedValueRollback>

void PeerLink::post(PeerEvent event)
{
    queue(std::move(event));
    applyEvents();
}

void PeerLink::applyEvents()
{
    if (m_applying)
        return; // the outer call takes the rest once the current event has returned
    const QScopedValueRollback applying(m_applying, true);
    while ((!m_ready || m_ready()) && (!m_events.empty() || pullEvents())) {
        const PeerEvent event = std::move(m_events.front());
        m_events.pop_front();
        if (m_handler)
            m_handler(event);
    }
}

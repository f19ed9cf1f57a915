#include "peer/notifyqueue.h"

void NotifyQueue::post(Notification notification)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(notification));
        if (!m_wakePosted) {
            m_wakePosted = true;
            wake = true;
        }
    }
    if (wake)
        QMetaObject::invokeMethod(this, &NotifyQueue::drain, Qt::QueuedConnection);
}

std::optional<Notification> NotifyQueue::pop()
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) {
        m_wakePosted = false;
        return std::nullopt;
    }
    Notification n = std::move(m_queue.front());
    m_queue.pop_front();
    return n;
}

void NotifyQueue::drain()
{
    if (m_applying)
        return; // the outer drain takes the rest once the current one has returned
    m_applying = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_applying};
    while (auto n = pop()) {
        try {
            if (m_handler)
                m_handler(*n);
        } catch (...) {
            // A notification that fails must not hold up the ones after it.
        }
    }
}

#include "peer/notifyqueue.h"

#include <QScopedValueRollback>
#include <QSocketNotifier>

NotifyQueue::NotifyQueue(QObject *parent) : QObject(parent)
{
    m_notifier = new QSocketNotifier(m_waker.fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        m_waker.clear();
        drain();
    });
}

void NotifyQueue::post(Notification notification)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(notification));
    }
    m_waker.wake();
}

std::optional<Notification> NotifyQueue::pop()
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty())
        return std::nullopt;
    Notification n = std::move(m_queue.front());
    m_queue.pop_front();
    return n;
}

void NotifyQueue::drain()
{
    if (m_applying)
        return; // the outer drain takes the rest once the current one has returned
    const QScopedValueRollback applying(m_applying, true);
    while (auto n = pop()) {
        try {
            if (m_handler)
                m_handler(*n);
        } catch (...) {
            // A notification that fails must not hold up the ones after it.
        }
    }
}

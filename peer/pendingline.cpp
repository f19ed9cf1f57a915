/*
 * Keeps one line of text and a flag saying whether it still has to be sent, both guarded by one
 * mutex. Setting a line wakes the registered wakers; the first thread to call take clears the flag
 * under the lock, so the others get nothing.
 */
#include "peer/pendingline.h"

#include "platform/linesocket.h"

#include <algorithm>

void PendingLine::set(const QByteArray &text)
{
    std::lock_guard lock(m_mutex);
    m_outMessage = text;
    m_sendPending = true;
    // Waking under the lock means that once removeWaker has returned, no set call is still using
    // that waker.
    for (Waker *waker : m_wakers)
        waker->wake();
}

void PendingLine::drop()
{
    std::lock_guard lock(m_mutex);
    m_sendPending = false;
}

std::optional<QByteArray> PendingLine::take()
{
    std::lock_guard lock(m_mutex);
    if (!m_sendPending)
        return std::nullopt;
    // Only the flag is cleared; OutMessage still returns the text afterwards.
    m_sendPending = false;
    // A copy of its own for the taking thread: no buffer is shared across threads.
    return QByteArray(m_outMessage.constData(), m_outMessage.size());
}

void PendingLine::reset()
{
    std::lock_guard lock(m_mutex);
    m_outMessage.clear();
    m_sendPending = false;
}

QByteArray PendingLine::OutMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_outMessage;
}

bool PendingLine::SendPending() const
{
    std::lock_guard lock(m_mutex);
    return m_sendPending;
}

void PendingLine::addWaker(Waker *waker)
{
    std::lock_guard lock(m_mutex);
    m_wakers.push_back(waker);
}

void PendingLine::removeWaker(Waker *waker)
{
    std::lock_guard lock(m_mutex);
    m_wakers.erase(std::remove(m_wakers.begin(), m_wakers.end(), waker), m_wakers.end());
}

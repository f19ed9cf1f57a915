#pragma once

#include <QByteArray>

#include <mutex>
#include <optional>
#include <vector>

class Waker;

// The one slot through which the main thread hands a line to whichever connection
// thread takes it first. A connection thread registers its waker so that a line made
// pending wakes it at once.
class PendingLine
{
public:
    // Makes text the pending line; a line still pending is replaced and never sent.
    void set(const QByteArray &text);
    // Nothing is pending afterwards; the text is kept.
    void drop();
    // The pending line, which is then no longer pending; nothing when none is.
    std::optional<QByteArray> take();
    // Empties the text and drops the line.
    void reset();

    QByteArray OutMessage() const;
    bool SendPending() const;

    void addWaker(Waker *waker);
    void removeWaker(Waker *waker);

private:
    mutable std::mutex m_mutex;
    QByteArray m_outMessage;
    bool m_sendPending = false;
    std::vector<Waker *> m_wakers;
};

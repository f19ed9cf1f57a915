#pragma once

#include "platform/linesocket.h"

#include <QByteArray>
#include <QObject>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// What a connection thread hands to the main thread.
struct Notification
{
    enum class Kind {
        Line,               // a received line
        ServerConnected,    // a peer connected to the listening side
        ServerError,        // the listening side's connection failed; text is the error
        ServerDisconnected, // the listening side's connection has ended
        ReceiveEnded        // the connecting side's receive thread has ended
    };
    Kind kind = Kind::Line;
    QByteArray text;
};

// First-in, first-out hand-over from connection threads to the main thread. post() may
// be called from any thread and never waits for the main thread. On the main thread the
// notifications are applied one at a time in order: one that arrives while another is
// being applied (say, while its message box runs a nested event loop) waits until that
// one has returned.
class QSocketNotifier;

class NotifyQueue : public QObject
{
public:
    using Handler = std::function<void(const Notification &)>;

    // Must be created on the main thread.
    explicit NotifyQueue(QObject *parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void post(Notification notification);

    // Applies what is waiting; called on the main thread.
    void drain();

private:
    std::optional<Notification> pop();

    std::mutex m_mutex;
    std::deque<Notification> m_queue;
    // Wakes the main thread's event loop; only plain values cross the threads.
    Waker m_waker;
    QSocketNotifier *m_notifier = nullptr;
    bool m_applying = false; // main thread only
    Handler m_handler;
};

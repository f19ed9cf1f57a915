#pragma once

#include "peer/linebuffer.h"
#include "platform/linesocket.h"

#include <atomic>
#include <thread>

class NotifyQueue;
class PendingLine;

// One TCP connection to the peer, served by a thread of its own: each pass sends the
// pending line and hands every received line to the main thread. The thread sleeps
// until bytes arrive, a line is made pending, or the connection is being closed.
class LineSession
{
public:
    enum class Side {
        Listening, // accepted by our server: connect and disconnect events, errors reported
        Connecting // made by "Verbinden...": the receive thread
    };

    // Takes over fd.
    LineSession(int fd, Side side, PendingLine &pending, NotifyQueue &notifications);
    ~LineSession();
    LineSession(const LineSession &) = delete;
    LineSession &operator=(const LineSession &) = delete;

    void start();
    // Closes the connection from our side and waits for the thread. The thread never
    // waits for the main thread, so this cannot deadlock.
    void stop();
    // The connection is open and its thread still serves it.
    bool isRunning() const { return m_started && !m_finished.load(); }

private:
    void run();
    void serve();

    const int m_fd;
    const Side m_side;
    PendingLine &m_pending;
    NotifyQueue &m_notifications;
    Waker m_waker;
    LineBuffer m_buffer;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_finished{false};
    bool m_started = false;
    std::thread m_thread;
};

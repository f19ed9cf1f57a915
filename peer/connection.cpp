#include "peer/connection.h"

#include "peer/notifyqueue.h"
#include "peer/pendingline.h"
#include "platform/error.h"

LineSession::LineSession(int fd, Side side, PendingLine &pending, NotifyQueue &notifications)
    : m_fd(fd), m_side(side), m_pending(pending), m_notifications(notifications)
{
}

LineSession::~LineSession()
{
    stop();
    closeSocket(m_fd);
}

void LineSession::start()
{
    m_pending.addWaker(&m_waker);
    m_started = true;
    m_thread = std::thread([this] { run(); });
}

void LineSession::stop()
{
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    m_waker.wake();
    // Unblocks a send to a peer that stopped reading.
    shutdownSocket(m_fd);
    m_thread.join();
}

void LineSession::run()
{
    if (m_side == Side::Listening)
        m_notifications.post({Notification::Kind::ServerConnected, {}});

    QString error;
    try {
        serve();
    } catch (const GameError &e) {
        error = e.message();
    }
    m_pending.removeWaker(&m_waker);
    shutdownSocket(m_fd);

    const bool closedHere = m_stopping.load();
    if (m_side == Side::Listening) {
        // A close from our side ends the connection quietly, with the disconnect beep.
        if (!error.isEmpty() && !closedHere)
            m_notifications.post({Notification::Kind::ServerError, error.toUtf8()});
        m_notifications.post({Notification::Kind::ServerDisconnected, {}});
    } else if (!closedHere) {
        // The peer closed the connection, or it failed: either way it is closed now, so
        // that no later line is made pending for a connection nobody serves.
        m_notifications.post({Notification::Kind::ReceiveEnded, {}});
    }
    m_finished = true;
}

void LineSession::serve()
{
    bool peerClosed = false;
    char chunk[16384];
    while (!m_stopping) {
        if (auto line = m_pending.take())
            sendAll(m_fd, *line + "\r\n");

        if (auto line = m_buffer.takeLine()) {
            m_notifications.post({Notification::Kind::Line, *line});
            continue;
        }
        if (peerClosed) {
            if (!m_buffer.isEmpty())
                throw GameError(QStringLiteral("Connection closed in the middle of a line."));
            return;
        }

        const bool readable = waitForInput(m_fd, m_waker);
        m_waker.clear();
        if (readable && !m_stopping) {
            const qsizetype got = receiveSome(m_fd, chunk, sizeof chunk);
            peerClosed = got == 0;
            m_buffer.append(chunk, got);
        }
    }
}

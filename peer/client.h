#pragma once

#include <QByteArray>

#include <memory>

class LineSession;
class NotifyQueue;
class PendingLine;

// The connecting side: the connection this copy makes, and its receive thread.
class PeerClient
{
public:
    PeerClient(PendingLine &pending, NotifyQueue &notifications);
    ~PeerClient();

    void setHost(const QByteArray &host, quint16 port);

    // Connects to the host; the caller waits, while the window still repaints but takes
    // no input. Throws GameError with the system's text, or "Already connected." while a
    // connection is open.
    void connectToHost();
    // Starts the receive thread on the connection just made.
    void startReceiving();
    // Closes an open connection; true when one was open.
    bool disconnect();
    // A connection is open: made and not yet closed by either side.
    bool isConnected() const;

private:
    PendingLine &m_pending;
    NotifyQueue &m_notifications;
    QByteArray m_host = QByteArrayLiteral("127.0.0.1");
    quint16 m_port = 1200;
    int m_fd = -1; // connected, receive thread not yet started
    std::unique_ptr<LineSession> m_session;
};

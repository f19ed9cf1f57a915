#pragma once

#include "platform/linesocket.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LineSession;
class NotifyQueue;
class PendingLine;

// The listening side: accepts one peer at a time and serves it on a thread of its own.
// A peer that comes while another is connected is accepted and closed at once.
class PeerServer
{
public:
    static constexpr int kBacklog = 15;

    PeerServer(PendingLine &pending, NotifyQueue &notifications);
    ~PeerServer();

    // Starts listening; nothing happens when already active. Throws GameError, leaving
    // no socket open.
    void activate(quint16 port, const QString &bindAddress);
    // Stops listening, closes the connection in progress without a word to the peer and
    // waits for its thread. Nothing happens when inactive.
    void deactivate();
    bool isActive() const { return m_active; }
    quint16 port() const { return m_port; }

private:
    void listen();
    void accept(int listenFd);

    PendingLine &m_pending;
    NotifyQueue &m_notifications;
    bool m_active = false;
    quint16 m_port = 0;
    std::vector<int> m_listenFds;
    std::unique_ptr<Waker> m_waker;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    std::mutex m_sessionMutex;
    std::unique_ptr<LineSession> m_session;
};

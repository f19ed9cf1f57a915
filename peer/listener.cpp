/*
 * Runs a thread that polls the listening sockets and a waker, and gives an accepted peer to a
 * LineSession with its own thread. activate() and deactivate() come in pairs around that thread,
 * and m_active tells which of them has work to do.
 */
#include "peer/listener.h"

#include "peer/connection.h"

#include <poll.h>

PeerServer::PeerServer(PendingLine &pending, NotifyQueue &notifications)
    : m_pending(pending), m_notifications(notifications)
{
}

PeerServer::~PeerServer()
{
    deactivate();
}

void PeerServer::activate(quint16 port, const QString &bindAddress)
{
    if (m_active)
        return;
    m_listenFds = openListeningSockets(port, bindAddress, kBacklog, &m_port);
    m_waker = std::make_unique<Waker>();
    m_stopping = false;
    m_thread = std::thread([this] { listen(); });
    // Set last: if opening the sockets throws, the server still counts as inactive.
    m_active = true;
}

void PeerServer::deactivate()
{
    if (!m_active)
        return;
    // Set before the wake, so that listen() finds it when poll() returns. The thread must be
    // joined before the sockets it polls are closed and before the session is taken, or it could
    // still accept a new peer.
    m_stopping = true;
    m_waker->wake();
    m_thread.join();
    for (int fd : m_listenFds)
        closeSocket(fd);
    m_listenFds.clear();
    std::unique_ptr<LineSession> session;
    {
        std::lock_guard lock(m_sessionMutex);
        session = std::move(m_session);
    }
    session.reset(); // closes the connection and joins its thread
    m_active = false;
}

void PeerServer::listen()
{
    std::vector<pollfd> fds;
    for (int fd : m_listenFds)
        fds.push_back({fd, POLLIN, 0});
    fds.push_back({m_waker->fd(), POLLIN, 0});
    while (!m_stopping) {
        // A failed poll(), for instance one interrupted by a signal, leaves nothing to read in
        // revents.
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        // The last entry is the waker, which only ends the wait and is never accepted on.
        for (size_t i = 0; i + 1 < fds.size(); ++i)
            if (fds[i].revents & POLLIN)
                accept(fds[i].fd);
    }
}

void PeerServer::accept(int listenFd)
{
    const int fd = acceptConnection(listenFd);
    if (fd < 0)
        return;
    std::lock_guard lock(m_sessionMutex);
    // A finished session stays in m_session until the next peer comes or the server is
    // deactivated, so its presence alone does not mean busy.
    if (m_session && m_session->isRunning()) {
        closeSocket(fd); // one peer at a time; the one connected goes on undisturbed
        return;
    }
    m_session.reset(); // the thread of the last connection has ended; this joins it
    m_session = std::make_unique<LineSession>(fd, LineSession::Side::Listening, m_pending,
                                              m_notifications);
    m_session->start();
}

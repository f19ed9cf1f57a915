/*
 * Makes one outgoing connection in two stages. connectToHost() leaves a connected descriptor in
 * m_fd, and startReceiving() hands it to a LineSession, whose thread serves it from then on. A
 * connection is therefore held by m_fd or by m_session, and both count as connected.
 */
#include "peer/client.h"

#include "peer/connection.h"
#include "platform/error.h"
#include "platform/linesocket.h"

#include <QEventLoop>
#include <QSocketNotifier>

#include <thread>

PeerClient::PeerClient(PendingLine &pending, NotifyQueue &notifications)
    : m_pending(pending), m_notifications(notifications)
{
}

PeerClient::~PeerClient()
{
    m_session.reset();
    closeSocket(m_fd);
}

void PeerClient::setHost(const QByteArray &host, quint16 port)
{
    m_host = host;
    m_port = port;
}

void PeerClient::connectToHost()
{
    if (isConnected())
        throw GameError(QStringLiteral("Already connected."));
    m_session.reset(); // a receive thread that has ended

    // The attempt may take as long as the system allows; it runs beside the event loop
    // so the window keeps painting meanwhile.
    int fd = -1;
    std::exception_ptr failure;
    Waker done;
    QEventLoop loop;
    QSocketNotifier notifier(done.fd(), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    // Host and port are copied, so a setHost() call during the nested loop cannot touch what the
    // thread reads.
    std::thread attempt([&, host = m_host, port = m_port] {
        try {
            fd = connectTcp(host, port);
        } catch (...) {
            failure = std::current_exception();
        }
        // Comes last, when fd or failure is set. A wake before loop.exec() is not lost, since the
        // notifier finds the descriptor readable on the loop's first pass.
        done.wake();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    attempt.join();
    if (failure)
        std::rethrow_exception(failure);
    m_fd = fd;
}

void PeerClient::startReceiving()
{
    if (m_fd < 0)
        return;
    m_session = std::make_unique<LineSession>(m_fd, LineSession::Side::Connecting, m_pending,
                                              m_notifications);
    // The session owns the descriptor now; keeping it here would close it twice.
    m_fd = -1;
    m_session->start();
}

bool PeerClient::disconnect()
{
    const bool wasOpen = isConnected();
    closeSocket(m_fd);
    m_fd = -1;
    m_session.reset();
    return wasOpen;
}

bool PeerClient::isConnected() const
{
    // A session whose thread has ended still exists but no longer counts, so a new attempt is
    // allowed.
    return m_fd >= 0 || (m_session && m_session->isRunning());
}

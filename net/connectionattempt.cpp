/*
 * Races a socket against a single-shot timer. Connection, error, timeout and cancel() all pass
 * through release(), which stops the timer and disconnects the socket, so an attempt reports one
 * outcome at most.
 */
#include "net/connectionattempt.h"

#include <QTcpSocket>

ConnectionAttempt::ConnectionAttempt(int limitMs, QObject *parent) : QObject(parent), m_limitMs(limitMs)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        cancel();
        emit failed(LinkDefaults::connectLimitText(m_limitMs));
    });
}

ConnectionAttempt::~ConnectionAttempt()
{
    cancel();
}

void ConnectionAttempt::start(const QString &host, quint16 port)
{
    cancel();
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        QTcpSocket *socket = release();
        // Gives up ownership before emitting, so a receiver may call start() again at once.
        socket->setParent(nullptr);
        emit connected(socket);
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        // Read first, since cancel() clears m_socket.
        const QString error = m_socket->errorString();
        cancel();
        emit failed(error);
    });
    m_limit.start(m_limitMs);
    m_socket->connectToHost(host, port);
}

void ConnectionAttempt::cancel()
{
    if (QTcpSocket *socket = release()) {
        socket->abort();
        // Deleted later because the socket may still be emitting errorOccurred.
        socket->deleteLater();
    }
}

QTcpSocket *ConnectionAttempt::release()
{
    m_limit.stop();
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    if (socket)
        socket->disconnect(this);
    return socket;
}

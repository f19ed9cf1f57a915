/*
 * Pairs the server with a one-shot timer: an accept error starts it, and its timeout resumes
 * accepting.
 */
#include "net/tcplistener.h"

#include "limits/descriptors.h"

#include <QTcpSocket>

TcpListener::TcpListener(QObject *parent) : QTcpServer(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // The server may have been closed while the timer ran.
        if (isListening())
            resumeAccepting();
    });
    connect(this, &QTcpServer::acceptError, &m_retry, qOverload<>(&QTimer::start));
}

QTcpSocket *TcpListener::nextConnection()
{
    while (hasPendingConnections()) {
        QTcpSocket *socket = nextPendingConnection();
        // The newcomer already holds its descriptor here, so the count includes it.
        if (freeDescriptors() >= kDescriptorReserve)
            return socket;
        socket->abort();
        socket->deleteLater();
    }
    return nullptr;
}

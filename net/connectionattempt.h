#pragma once

#include "net/linkdefaults.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

// One attempt at a time to connect to a host, within a limit. It ends with connected()
// or failed(); cancel() ends it with neither. The game's peer link and the chat both
// connect with it.
class ConnectionAttempt : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionAttempt(int limitMs = LinkDefaults::kConnectLimitMs, QObject *parent = nullptr);
    ~ConnectionAttempt() override;

    // Starts an attempt, cancelling one under way. A name is resolved, and its addresses
    // are tried one after another.
    void start(const QString &host, quint16 port);
    void cancel();
    bool isActive() const { return m_socket != nullptr; }

signals:
    // The connected socket, which the receiver takes over: it has no parent.
    void connected(QTcpSocket *socket);
    // The attempt failed or ran out of time; error says why, for the player.
    void failed(const QString &error);

private:
    // The socket of the attempt, no longer watched; nullptr when there was none.
    QTcpSocket *release();

    const int m_limitMs;
    QTcpSocket *m_socket = nullptr;
    QTimer m_limit;
};

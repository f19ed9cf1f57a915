#pragma once

#include <QTcpServer>
#include <QTimer>

// A listening socket that keeps taking connections through a shortage of descriptors.
// Where the system has none to give, Qt stops accepting and says so once; this tries
// again shortly, neither never nor in a spin. A newcomer that would leave the program
// short of descriptors (limits/descriptors.h) is closed as it comes. The game's peer
// link and the chat both listen with it.
class TcpListener : public QTcpServer
{
    Q_OBJECT

public:
    // While no descriptor is free, accepting waits this long before it tries again.
    static constexpr int kRetryMs = 250;

    explicit TcpListener(QObject *parent = nullptr);

    // The next connection to take, or nullptr when none waits; those that would leave
    // the program short are closed on the way. The caller owns what it gets.
    QTcpSocket *nextConnection();

private:
    QTimer m_retry;
};

/*
 * Gives tests plain TCP sockets to play the other side of a link, and a real link whose events
 * they can record. The helpers that wait on a condition poll it with QTest::qWaitFor, so a link
 * living in the same thread can work meanwhile.
 */
#include "rawpeers.h"

#include "fakes.h"
#include "peer/qtpeerlink.h"
#include "timeout.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

std::unique_ptr<QTcpSocket> connectPeer(const QHostAddress &address, quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(address, port);
    if (!socket->waitForConnected(kTimeout))
        return nullptr;
    return socket;
}

std::unique_ptr<QTcpSocket> acceptPeer(QTcpServer &server)
{
    if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kTimeout))
        return nullptr;
    // Qt makes the socket a child of the server, so the caller must release it before the server
    // is destroyed.
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

QByteArray readBytes(QTcpSocket &socket, qsizetype bytes)
{
    QByteArray got;
    // What came is the caller's to compare, complete or not.
    (void)QTest::qWaitFor([&] {
        // Takes everything that has arrived, so the result can be longer than the number asked
        // for.
        got += socket.readAll();
        return got.size() >= bytes;
    }, kTimeout);
    return got;
}

bool waitForClose(QTcpSocket &socket)
{
    return QTest::qWaitFor([&] {
        socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, kTimeout);
}

std::unique_ptr<QtPeerLink> listeningLink(QStringList &events, const std::function<void(const PeerEvent &)> *whileApplying)
{
    auto link = std::make_unique<QtPeerLink>(0, QStringLiteral("127.0.0.1"));
    // The list and the function pointer must outlive the link. The function is looked up at each
    // event, so a test can set or clear it after the link is made.
    link->setHandler([&events, whileApplying](const PeerEvent &e) {
        events << describe(e);
        if (whileApplying && *whileApplying)
            (*whileApplying)(e);
    });
    link->listen();
    return link;
}

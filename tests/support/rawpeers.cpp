#include "rawpeers.h"

#include "fakes.h"
#include "peer/qtpeerlink.h"
#include "timeout.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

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
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

QByteArray readBytes(QTcpSocket &socket, qsizetype bytes)
{
    QByteArray got;
    // What came is the caller's to compare, complete or not.
    (void)QTest::qWaitFor([&] {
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

namespace {

// "0100007F:04B0" as /proc/net/tcp writes 127.0.0.1:1200.
QByteArray procAddress(const QHostAddress &address, quint16 port)
{
    const quint32 v4 = address.toIPv4Address();
    return QByteArray::number(qToBigEndian(v4), 16).rightJustified(8, '0').toUpper() + ':'
           + QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
}

} // namespace

bool waitUntilReadByPeer(QTcpSocket &socket)
{
    if (!socket.waitForBytesWritten(kTimeout) && socket.bytesToWrite() > 0)
        return false;
    // The peer's side of the connection: its local address is this socket's peer.
    const QByteArray local = procAddress(socket.peerAddress(), socket.peerPort());
    const QByteArray remote = procAddress(socket.localAddress(), socket.localPort());
    return QTest::qWaitFor([&] {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // sl local remote st tx_queue:rx_queue ...
            if (fields.size() > 4 && fields[1] == local && fields[2] == remote)
                return fields[4].split(':').value(1).toLongLong(nullptr, 16) == 0;
        }
        return false;
    }, kTimeout);
}

std::unique_ptr<QtPeerLink> listeningLink(QStringList &events, const std::function<void(const PeerEvent &)> *whileApplying)
{
    auto link = std::make_unique<QtPeerLink>(0, QStringLiteral("127.0.0.1"));
    link->setHandler([&events, whileApplying](const PeerEvent &e) {
        events << describe(e);
        if (whileApplying && *whileApplying)
            (*whileApplying)(e);
    });
    link->listen();
    return link;
}

/*
 * Plays the other end of a peer connection with plain TCP sockets and looks from outside at what
 * the program did with it. Sockets come from connecting to a listening link or from accepting at a
 * test server; reading, closing and the peer's progress are then polled while the event loop runs.
 * Two helpers ask the system instead of the link: one finds the peer's row in the kernel's TCP
 * table, the other searches this process's descriptors for the facing socket. Both match a
 * connection by its two ends swapped round.
 */
#include "rawpeers.h"

#include "fakes.h"
#include "peer/qtpeerlink.h"
#include "timeout.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

std::unique_ptr<QTcpSocket> connectPeer(const QHostAddress &address, quint16 port, const QHostAddress &from)
{
    auto socket = std::make_unique<QTcpSocket>();
    if (!from.isNull() && !socket->bind(from))
        return nullptr;
    socket->connectToHost(address, port);
    if (!socket->waitForConnected(kTimeout))
        return nullptr;
    return socket;
}

std::unique_ptr<QTcpSocket> acceptPeer(QTcpServer &server)
{
    if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kTimeout))
        return nullptr;
    // The server is the socket's parent, so the caller must let go of the socket before the server
    // is destroyed; otherwise both would delete it.
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

QByteArray readBytes(QTcpSocket &socket, qsizetype bytes)
{
    QByteArray got;
    // What came is the caller's to compare, complete or not.
    (void)QTest::qWaitFor([&] {
        // All that is buffered is taken, so the result can be longer than `bytes`.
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
    // waitForBytesWritten() is also false when nothing was left to write, so only bytes still
    // queued count as a failure.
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
    // `events` and `whileApplying` are held by reference and by pointer, so both must outlive the
    // link. The function is looked at anew on each event, so a test may set it after this call.
    link->setHandler([&events, whileApplying](const PeerEvent &e) {
        events << describe(e);
        if (whileApplying && *whileApplying)
            (*whileApplying)(e);
    });
    link->listen();
    return link;
}

namespace {

// The address and port of a socket address; port 0 for anything but IPv4 and IPv6.
std::pair<QHostAddress, quint16> endOf(const sockaddr_storage &address)
{
    const QHostAddress host(reinterpret_cast<const sockaddr *>(&address));
    if (address.ss_family == AF_INET)
        return {host, ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port)};
    if (address.ss_family == AF_INET6)
        return {host, ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port)};
    return {host, 0};
}

bool sameEnd(const std::pair<QHostAddress, quint16> &end, const QHostAddress &address, quint16 port)
{
    return end.second == port && end.first.isEqual(address, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

std::optional<KeepAlive> keepAliveFacing(const QTcpSocket &peer)
{
    // Bounds the search where the limit is very high; descriptors from 65536 on are not looked at.
    const long open = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int descriptor = 0; descriptor < open; ++descriptor) {
        if (descriptor == int(peer.socketDescriptor()))
            continue;
        sockaddr_storage local{};
        sockaddr_storage remote{};
        socklen_t localSize = sizeof local;
        socklen_t remoteSize = sizeof remote;
        // Fails for closed descriptors, files, and sockets that are listening or not connected,
        // which are passed over.
        if (::getsockname(descriptor, reinterpret_cast<sockaddr *>(&local), &localSize) != 0
            || ::getpeername(descriptor, reinterpret_cast<sockaddr *>(&remote), &remoteSize) != 0)
            continue;
        if (!sameEnd(endOf(local), peer.peerAddress(), peer.peerPort())
            || !sameEnd(endOf(remote), peer.localAddress(), peer.localPort()))
            continue;
        KeepAlive found;
        const auto read = [descriptor](int level, int option) {
            // -1 marks an option that could not be read, as no expected setting is negative.
            int value = -1;
            socklen_t size = sizeof value;
            return ::getsockopt(descriptor, level, option, &value, &size) == 0 ? value : -1;
        };
        found.on = read(SOL_SOCKET, SO_KEEPALIVE);
        found.idleS = read(IPPROTO_TCP, TCP_KEEPIDLE);
        found.intervalS = read(IPPROTO_TCP, TCP_KEEPINTVL);
        found.probes = read(IPPROTO_TCP, TCP_KEEPCNT);
        found.userTimeoutMs = read(IPPROTO_TCP, TCP_USER_TIMEOUT);
        return found;
    }
    return std::nullopt;
}

KeepAlive linksKeepAlive()
{
    // The first probe after a minute, then one each ten seconds, six in all: two minutes
    // until a silent peer's connection fails, or unacknowledged data's.
    return {1, 60, 10, 6, 120'000};
}

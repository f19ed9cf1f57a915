#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QHostAddress;
class QtPeerLink;
struct PeerEvent;
class QTcpServer;
class QTcpSocket;

// Scripted peers on plain sockets, for tests of a link's two sides. Each waits at most
// kTimeout, the event loop running meanwhile.

// A peer that connects to a listening link, from the address `from` where one is given
// (another loopback address, say); null when it could not.
std::unique_ptr<QTcpSocket> connectPeer(const QHostAddress &address, quint16 port, const QHostAddress &from = {});
// The connection a link made to a test server; null when none came.
std::unique_ptr<QTcpSocket> acceptPeer(QTcpServer &server);
// Reads until `bytes` have arrived or the time-out passes: what came, complete or not.
QByteArray readBytes(QTcpSocket &socket, qsizetype bytes);
// Whether the link closed the connection; what it sent first is read and dropped.
bool waitForClose(QTcpSocket &socket);
// Waits until the program at the other end of an IPv4 connection has read everything
// this socket sent: the kernel holds nothing of it unread there.
bool waitUntilReadByPeer(QTcpSocket &socket);

// The keep-alive settings of a TCP socket as the system reads them back.
struct KeepAlive
{
    int on = 0;
    int idleS = 0;
    int intervalS = 0;
    int probes = 0;
    int userTimeoutMs = 0;
    bool operator==(const KeepAlive &) const = default;
};
// Those of this process's own end of the connection whose other end is `peer`, found
// among the process's descriptors; nothing when none is that end.
std::optional<KeepAlive> keepAliveFacing(const QTcpSocket &peer);
// What the peer link and the chat are to set on each connection.
KeepAlive linksKeepAlive();

// The link under test, listening on a free port of 127.0.0.1: each event it hands on is
// added to `events` as describe() writes it, then given to `whileApplying` when that is
// set at the time.
std::unique_ptr<QtPeerLink> listeningLink(QStringList &events,
                                          const std::function<void(const PeerEvent &)> *whileApplying = nullptr);

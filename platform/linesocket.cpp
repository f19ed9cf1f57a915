/*
 * Wraps the system's TCP calls for threads that block on a socket: opening listeners, accepting,
 * connecting, sending and receiving. Failures mostly become a GameError with the system's text,
 * and calls interrupted by a signal are repeated. A Waker is an eventfd that is polled beside the
 * socket, so another thread can end the wait. Descriptors are plain ints owned by the caller, who
 * ends them with closeSocket.
 */
#include "platform/linesocket.h"

#include "platform/error.h"

#include <QHostAddress>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

Waker::Waker() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_fd < 0)
        throw GameError(socketErrorText(errno));
}

Waker::~Waker()
{
    ::close(m_fd);
}

// Wakes add up in the eventfd's counter: after three calls it holds 3, and a single clear() reads
// 3 and sets it back to 0. A wake made before the wait begins is therefore not lost.
void Waker::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_fd, &one, sizeof one);
}

void Waker::clear()
{
    // The descriptor is non-blocking, so this returns at once even when nobody has called wake.
    uint64_t value = 0;
    [[maybe_unused]] ssize_t n = ::read(m_fd, &value, sizeof value);
}

QString socketErrorText(int errorNumber)
{
    return QStringLiteral("Socket Error # %1\r\n%2")
        .arg(errorNumber)
        .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

namespace {

[[noreturn]] void throwSocketError(int errorNumber)
{
    throw GameError(socketErrorText(errorNumber));
}

const QString kBindFailed =
    QStringLiteral("Could not bind socket. Address and port are already in use.");

// One listening socket; -1 when the address family is missing on this system.
int listenOn(const sockaddr *address, socklen_t length, int backlog, bool optional)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        // An optional socket may be missing: no support for the family, or below no such address,
        // gives -1 instead of an exception.
        if (optional && (errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT))
            return -1;
        throwSocketError(errno);
    }
    // Lets the port be bound again while connections of an earlier listener are still in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Without this the IPv6 wildcard socket would also claim IPv4 and collide with the IPv4 socket
    // on the same port.
    if (address->sa_family == AF_INET6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (::bind(fd, address, length) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        if (optional && error == EADDRNOTAVAIL)
            return -1;
        throw GameError(kBindFailed);
    }
    if (::listen(fd, backlog) != 0) {
        const int error = errno;
        ::close(fd);
        throwSocketError(error);
    }
    return fd;
}

quint16 localPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
}

} // namespace

// Returns one socket for a given address, and one or two for an empty one, IPv4 first. They are
// non-blocking and the caller must close them. If port 0 gives the IPv4 socket 40000, the IPv6
// socket is bound to 40000 as well and boundPort receives 40000.
std::vector<int> openListeningSockets(quint16 port, const QString &bindAddress, int backlog,
                                      quint16 *boundPort)
{
    std::vector<int> fds;
    try {
        if (!bindAddress.isEmpty()) {
            const QHostAddress host(bindAddress);
            // Only literal addresses are accepted; a host name gives a null QHostAddress and is
            // not looked up.
            if (host.isNull())
                throw GameError(kBindFailed);
            sockaddr_storage address{};
            socklen_t length = 0;
            if (host.protocol() == QAbstractSocket::IPv6Protocol) {
                auto *a6 = reinterpret_cast<sockaddr_in6 *>(&address);
                a6->sin6_family = AF_INET6;
                a6->sin6_port = htons(port);
                const Q_IPV6ADDR raw = host.toIPv6Address();
                std::memcpy(&a6->sin6_addr, raw.c, sizeof raw.c);
                length = sizeof *a6;
            } else {
                auto *a4 = reinterpret_cast<sockaddr_in *>(&address);
                a4->sin_family = AF_INET;
                a4->sin_port = htons(port);
                a4->sin_addr.s_addr = htonl(host.toIPv4Address());
                length = sizeof *a4;
            }
            fds.push_back(listenOn(reinterpret_cast<sockaddr *>(&address), length, backlog, false));
        } else {
            sockaddr_in a4{};
            a4.sin_family = AF_INET;
            a4.sin_port = htons(port);
            a4.sin_addr.s_addr = htonl(INADDR_ANY);
            fds.push_back(listenOn(reinterpret_cast<sockaddr *>(&a4), sizeof a4, backlog, false));
            // With port 0 the IPv6 socket takes the port the IPv4 one was given.
            sockaddr_in6 a6{};
            a6.sin6_family = AF_INET6;
            a6.sin6_port = htons(localPort(fds.front()));
            a6.sin6_addr = in6addr_any;
            const int fd6 = listenOn(reinterpret_cast<sockaddr *>(&a6), sizeof a6, backlog, true);
            if (fd6 >= 0)
                fds.push_back(fd6);
        }
    } catch (...) {
        // Closes the IPv4 socket when opening the IPv6 one throws.
        for (int fd : fds)
            ::close(fd);
        throw;
    }
    // There is a first socket here, since both branches either add one or throw.
    if (boundPort)
        *boundPort = localPort(fds.front());
    return fds;
}

// Returns -1 when no connection is waiting, as the listening socket does not block, and for other
// errors too. The accepted socket itself is blocking, since Linux does not pass that flag on.
int acceptConnection(int listenFd)
{
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            // Short lines are sent at once instead of being held back until earlier data is
            // acknowledged.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return fd;
        }
        if (errno != EINTR)
            return -1;
    }
}

int connectTcp(const QByteArray &host, quint16 port)
{
    addrinfo hints{};
    // Restricts the lookup to IPv4 addresses.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray service = QByteArray::number(port);
    const int status = ::getaddrinfo(host.constData(), service.constData(), &hints, &found);
    if (status != 0) {
        // For this status the real cause is in errno; the other codes have texts of their own.
        if (status == EAI_SYSTEM)
            throwSocketError(errno);
        throw GameError(QString::fromLocal8Bit(::gai_strerror(status)));
    }
    int lastError = ECONNREFUSED;
    // Addresses are tried in the order found and the first that connects is returned. If none
    // does, the error of the last one tried is thrown.
    for (addrinfo *a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        int result;
        do {
            result = ::connect(fd, a->ai_addr, a->ai_addrlen);
        } while (result != 0 && errno == EINTR);
        if (result == 0) {
            ::freeaddrinfo(found);
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return fd;
        }
        lastError = errno;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    throwSocketError(lastError);
}

void sendAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // send may take part of the data: if 4 of 10 bytes go, the next round offers the remaining
        // 6. MSG_NOSIGNAL turns a connection closed by the peer into an error here instead of a
        // SIGPIPE that would end the program.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A full send buffer on a non-blocking socket: sleeps until there is room, without
                // a time limit.
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, -1);
                continue;
            }
            throwSocketError(errno);
        }
        done += n;
    }
}

// True when the socket has something to read, even if the waker fired too; false when the waker
// alone ended the wait. The waker is not cleared here, so until clear() is called the next wait
// returns at once.
bool waitForInput(int fd, const Waker &waker)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {waker.fd(), POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwSocketError(errno);
        }
        // A hang-up or error counts as input, so that the caller goes on to read and learns of it
        // there.
        return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }
}

// Returns as soon as some bytes are there, which need not be a whole line. With a size above zero,
// 0 means the peer has ended its side.
qsizetype receiveSome(int fd, char *buffer, qsizetype size)
{
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, size_t(size), 0);
        if (n >= 0)
            return n;
        if (errno != EINTR)
            throwSocketError(errno);
    }
}

void closeSocket(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Ends both directions but keeps the descriptor, so a thread blocked on the socket wakes up while
// the number cannot yet be reused. closeSocket is still needed afterwards.
void shutdownSocket(int fd)
{
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

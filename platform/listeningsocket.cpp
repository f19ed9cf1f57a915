/*
 * Opens a listening TCP socket with the system's own calls and keeps its descriptor in a move-only
 * object that closes it. open() picks the address, creates the socket and hands it to that object
 * before anything else can fail, then binds, listens and reads back what the system assigned. A
 * move or release() takes the descriptor out and leaves -1, for which the destructor does nothing.
 * Failures reach the caller as GameError.
 */
#include "platform/listeningsocket.h"

#include "rules/gameerror.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString bindError(int error)
{
    switch (error) {
    case EADDRINUSE:
        return QStringLiteral("Could not bind socket. Address and port are already in use.");
    case EACCES:
        return QStringLiteral("The address is protected");
    case EADDRNOTAVAIL:
        return QStringLiteral("The address is not available");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The addresses to listen on for a bind address that is not empty.
addrinfo *lookUp(const QString &bindAddress)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
    addrinfo *found = nullptr;
    const QByteArray name = bindAddress.toUtf8();
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) == 0)
        return found;
    // AI_NUMERICHOST made the first try accept a literal address only, without asking a name
    // server. Any other text gets this second try as a host name, which can block.
    hints.ai_flags = AI_PASSIVE;
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) == 0)
        return found;
    throw GameError(QStringLiteral("Adres niet gevonden: %1").arg(bindAddress));
}

} // namespace

ListeningSocket::ListeningSocket(int fd, QString address, quint16 port)
    : m_fd(fd), m_address(std::move(address)), m_port(port)
{
}

ListeningSocket::ListeningSocket(ListeningSocket &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_address(std::move(other.m_address)), m_port(other.m_port)
{
}

ListeningSocket &ListeningSocket::operator=(ListeningSocket &&other) noexcept
{
    // Without this check a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_address = std::move(other.m_address);
        m_port = other.m_port;
    }
    return *this;
}

ListeningSocket::~ListeningSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int ListeningSocket::release()
{
    return std::exchange(m_fd, -1);
}

ListeningSocket ListeningSocket::open(quint16 port, const QString &bindAddress)
{
    sockaddr_storage address{};
    socklen_t length = 0;
    // Without an address: IPv6 and IPv4 at once, or IPv4 where there is no IPv6.
    bool dualStack = bindAddress.isEmpty();
    if (dualStack) {
        auto &any = reinterpret_cast<sockaddr_in6 &>(address);
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        length = sizeof any;
    } else {
        addrinfo *found = lookUp(bindAddress);
        // Only the first result is used. It must be copied before freeaddrinfo() releases the list
        // it points into.
        std::memcpy(&address, found->ai_addr, found->ai_addrlen);
        length = found->ai_addrlen;
        freeaddrinfo(found);
    }

    // SOCK_CLOEXEC keeps the descriptor out of programs started later; SOCK_NONBLOCK lets an
    // accept return at once when no peer waits.
    int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 && dualStack && errno == EAFNOSUPPORT) {
        dualStack = false;
        auto &any = reinterpret_cast<sockaddr_in &>(address);
        any = sockaddr_in{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        length = sizeof any;
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }
    if (fd < 0)
        throw GameError(QString::fromLocal8Bit(std::strerror(errno)));
    // The object owns fd from here on, so a throw below closes it.
    ListeningSocket socket(fd, {}, 0);

    const int yes = 1;
    // A port just left by an earlier game can be taken again at once.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (address.ss_family == AF_INET6) {
        // An IPv6 address given is that address alone; none given is every address.
        const int v6Only = dualStack ? 0 : 1;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6Only, sizeof v6Only);
        // The port is stored in network byte order: 5000 is 0x1388 and becomes the bytes 13 88 on
        // every machine.
        reinterpret_cast<sockaddr_in6 &>(address).sin6_port = htons(port);
    } else {
        reinterpret_cast<sockaddr_in &>(address).sin_port = htons(port);
    }
    // listen() runs only after bind() succeeded, so errno belongs to the call that failed, and it
    // is read before unwinding closes the socket.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 || ::listen(fd, kBacklog) != 0)
        throw GameError(bindError(errno));

    // With port 0 the system chooses the port, so the number is read back from the socket.
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &boundLength);
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    ::getnameinfo(reinterpret_cast<const sockaddr *>(&bound), boundLength, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV);
    socket.m_port = quint16(QByteArray(service).toUInt());
    // The numeric form is kept, so a host name shows as the address it resolved to.
    if (!dualStack)
        socket.m_address = QString::fromLatin1(host);
    return socket;
}

/*
 * Carries out one HTTP/1.1 exchange over a non-blocking socket of its own, with a single deadline
 * covering connecting, sending and receiving. exchangeHttp turns the URL into a Target, connects,
 * writes the request and then collects the answer in one buffer. After each read the whole buffer
 * goes through parse again, which keeps no state between calls; its outcome decides whether to
 * read on, so TimedOut doubles as the mark of an unfinished answer. The waits all go through
 * ready, which is what holds the exchange to its deadline.
 */
#include "router/boundedhttp.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = HttpAnswer::Outcome;

// A socket closed when it goes out of scope.
class Socket
{
public:
    explicit Socket(int descriptor) : m_descriptor(descriptor) {}
    ~Socket()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // A copy would close the same descriptor twice, the second time perhaps after the number was
    // given to another file.
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Waits until the socket is ready for events or the deadline passes.
bool ready(int socket, short events, Clock::time_point deadline)
{
    // Each round waits at most a second and works out the time left anew, so an interrupted or
    // empty wait just goes round again. With 2500 ms left, a silent socket is polled for 1000,
    // 1000 and about 500 ms.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd wanted{socket, events, 0};
        const int result = poll(&wanted, 1, int(std::min<qint64>(left, 1000)));
        // Errors and hang-ups also make poll return more than 0, so true means that the next call
        // has something to report, not that it will succeed.
        if (result > 0)
            return true;
        if (result < 0 && errno != EINTR)
            return false;
    }
}

// CR and LF are among these: the URL and the method end up in the request line, where a line break
// would begin a header of its own. The cast keeps bytes from 0x80 up from comparing as negative,
// so they pass.
bool hasControlCharacter(const QByteArray &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Where a URL of the device leads, or nothing for one not to follow.
struct Target
{
    QHostAddress address;
    quint16 port = 80;
    QByteArray hostHeader;
    QByteArray path;
};

std::optional<Target> targetOf(const QByteArray &text)
{
    if (hasControlCharacter(text))
        return std::nullopt;
    const QUrl url(QString::fromLatin1(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty())
        return std::nullopt;
    Target target;
    if (!target.address.setAddress(url.host()))
        return std::nullopt;
    target.port = quint16(url.port(80));
    // An IPv6 address has colons of its own; the brackets set it apart from the port appended
    // after it.
    const QByteArray host = target.address.protocol() == QAbstractSocket::IPv6Protocol
        ? '[' + url.host(QUrl::FullyEncoded).toLatin1() + ']'
        : url.host(QUrl::FullyEncoded).toLatin1();
    target.hostHeader = host + ':' + QByteArray::number(target.port);
    target.path = url.path(QUrl::FullyEncoded).toLatin1();
    // The request line needs a path: a URL with no path and the query a=1 asks for /?a=1.
    if (target.path.isEmpty())
        target.path = "/";
    if (url.hasQuery())
        target.path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

// A connected socket to the target, or -1.
int connectTo(const Target &target, Clock::time_point deadline)
{
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_INET;
    if (target.address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in = reinterpret_cast<sockaddr_in *>(&address);
        in->sin_family = AF_INET;
        in->sin_port = htons(target.port);
        in->sin_addr.s_addr = htonl(target.address.toIPv4Address());
        length = sizeof(sockaddr_in);
    } else {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(&address);
        family = AF_INET6;
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(target.port);
        const Q_IPV6ADDR bytes = target.address.toIPv6Address();
        std::copy(std::begin(bytes.c), std::end(bytes.c), in6->sin6_addr.s6_addr);
        in6->sin6_scope_id = if_nametoindex(target.address.scopeId().toLatin1().constData());
        length = sizeof(sockaddr_in6);
    }
    const int descriptor = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    if (::connect(descriptor, reinterpret_cast<sockaddr *>(&address), length) == 0)
        return descriptor;
    int error = errno;
    // A non-blocking connect usually reports EINPROGRESS and finishes later. The socket turns
    // writable on failure as well as on success, so SO_ERROR has to be read to tell which it was.
    if (error == EINPROGRESS && ready(descriptor, POLLOUT, deadline)) {
        socklen_t size = sizeof(error);
        if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return descriptor;
    }
    ::close(descriptor);
    return -1;
}

QByteArray localAddressOf(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    QHostAddress local(reinterpret_cast<sockaddr *>(&address));
    // The scope names an interface of this computer and means nothing to another host, so
    // fe80::1%eth0 is given as fe80::1.
    local.setScopeId({});
    return local.toString().toLatin1();
}

// Takes the data by value because it removes what has been sent until nothing is left. A partial
// send, or one that would block, leads back to ready.
bool sendAll(int socket, QByteArray data, Clock::time_point deadline)
{
    while (!data.isEmpty()) {
        if (!ready(socket, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL turns a write to a connection the device has closed into an error here,
        // instead of a SIGPIPE that would by default end the program.
        const ssize_t sent = ::send(socket, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (sent > 0)
            data.remove(0, qsizetype(sent));
    }
    return true;
}

// A chunked body made whole, nothing while chunks are still to come, or Malformed.
enum class Chunks { Whole, Partial, Malformed };
// Decodes from the first byte at each call, so body is cleared first and holds just the chunks
// read so far when the result is Partial. For "4\r\nWiki\r\n0\r\n\r\n" the size 4 puts at on 3,
// the body becomes Wiki and at moves to 9; the size 0 then moves it to 12, where the closing CR LF
// makes the result Whole.
Chunks unchunk(const QByteArray &coded, QByteArray &body)
{
    body.clear();
    qsizetype at = 0;
    for (;;) {
        const qsizetype end = coded.indexOf("\r\n", at);
        if (end < 0)
            return Chunks::Partial;
        QByteArray sizeText = coded.mid(at, end - at);
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return Chunks::Malformed;
        at = end + 2;
        // This also has to come before the sum below, which a huge size could overflow.
        if (size > coded.size()) // more than has come so far; the limit ends it
            return Chunks::Partial;
        if (size == 0)
            return coded.indexOf("\r\n", at) >= 0 ? Chunks::Whole : Chunks::Partial; // trailers end in CR LF
        if (coded.size() < at + size + 2)
            return Chunks::Partial;
        body += coded.mid(at, qsizetype(size));
        at += qsizetype(size) + 2;
    }
}

// The answer so far: Complete when whole, TimedOut while more is to come.
HttpAnswer parse(const QByteArray &received, bool ended)
{
    HttpAnswer answer;
    // With the connection still open, an unfinished answer may yet be completed; once it has
    // ended, the same bytes are a truncated answer and so Malformed.
    answer.outcome = ended ? Outcome::Malformed : Outcome::TimedOut;
    HttpAnswer malformed;
    malformed.outcome = Outcome::Malformed;
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return answer;
    // Splitting at LF leaves a CR on the lines, which the trimming below removes.
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool ok = false;
    if (statusLine.size() < 2 || !statusLine.first().startsWith("HTTP/1."))
        return malformed;
    answer.status = statusLine.at(1).toInt(&ok);
    if (!ok)
        return malformed;
    qint64 length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
        const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
        if (name == "content-length") {
            length = value.toLongLong(&ok);
            if (!ok || length < 0)
                return malformed;
        } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            chunked = true;
        }
    }
    const QByteArray rest = received.mid(headEnd + 4);
    // Chunked coding goes before a Content-Length, which is ignored when both are given.
    if (chunked) {
        switch (unchunk(rest, answer.body)) {
        case Chunks::Whole:
            answer.outcome = Outcome::Complete;
            break;
        case Chunks::Malformed:
            answer.outcome = Outcome::Malformed;
            break;
        case Chunks::Partial:
            break;
        }
        return answer;
    }
    if (length >= 0) {
        if (rest.size() >= length) {
            // Bytes past the announced length are dropped.
            answer.body = rest.left(qsizetype(length));
            answer.outcome = Outcome::Complete;
        }
        return answer;
    }
    // Without a length the answer ends where the device closes the connection.
    if (ended) {
        answer.body = rest;
        answer.outcome = Outcome::Complete;
    }
    return answer;
}

} // namespace

HttpAnswer exchangeHttp(const HttpRequest &request, Clock::time_point deadline, qsizetype limit)
{
    HttpAnswer refused;
    const std::optional<Target> target = targetOf(request.url);
    if (!target || hasControlCharacter(request.method))
        return refused;
    const Socket socket(connectTo(*target, deadline));
    if (socket.get() < 0)
        return refused;

    QByteArray message = request.method + ' ' + target->path + " HTTP/1.1\r\nHost: " + target->hostHeader
        + "\r\nConnection: close\r\n" + request.headers;
    // A POST without a body still announces a length of 0, so the device need not wait for one.
    if (!request.body.isEmpty() || request.method == "POST")
        message += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    message += "\r\n" + request.body;
    HttpAnswer answer;
    answer.outcome = Outcome::TimedOut;
    if (!sendAll(socket.get(), message, deadline))
        return answer;

    QByteArray received;
    char buffer[4096];
    for (;;) {
        if (!ready(socket.get(), POLLIN, deadline))
            break;
        const ssize_t count = ::recv(socket.get(), buffer, sizeof(buffer), 0);
        // A socket reported ready may still have nothing to read; that is no end of the answer, so
        // the wait starts again.
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        const bool ended = count <= 0;
        if (!ended)
            received.append(buffer, qsizetype(count));
        // The limit counts the head and the chunk sizes too, and is checked before parsing: an
        // answer that becomes whole in the read that crosses it is still TooLarge. The buffer
        // never exceeds the limit by more than one read of 4096 bytes.
        if (received.size() > limit) {
            answer.outcome = Outcome::TooLarge;
            break;
        }
        answer = parse(received, ended);
        if (ended || answer.outcome != Outcome::TimedOut)
            break;
    }
    // Also filled in after a timeout or an oversized answer, since the connection was made.
    answer.localAddress = localAddressOf(socket.get());
    return answer;
}

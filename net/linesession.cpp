/*
 * Carries lines both ways over a connected socket. The socket's signals only raise activity(); the
 * receiver then calls next() until it returns something other than Line, as one signal can stand
 * for several lines. next() empties the buffer before it reads more from the socket, and reports
 * an error or a close only after the complete lines that came before it. It ends the session
 * through close(), after which send() and next() do nothing.
 */
#include "net/linesession.h"

#include "net/linkdefaults.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <algorithm>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// TCP_USER_TIMEOUT counts in milliseconds, the other times in seconds: (60 + 10 * 6) * 1000 gives
// 120000, the same two minutes the probes take.
void keepAlive(QTcpSocket &socket)
{
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const auto descriptor = int(socket.socketDescriptor());
    if (descriptor < 0)
        return;
    using namespace LinkDefaults;
    // The system's own times wait two hours before the first probe.
    for (const auto &[option, value] :
         {std::pair{TCP_KEEPIDLE, kKeepAliveIdleS}, std::pair{TCP_KEEPINTVL, kKeepAliveIntervalS},
          std::pair{TCP_KEEPCNT, kKeepAliveProbes},
          std::pair{TCP_USER_TIMEOUT, (kKeepAliveIdleS + kKeepAliveIntervalS * kKeepAliveProbes) * 1000}})
        ::setsockopt(descriptor, IPPROTO_TCP, option, &value, sizeof value);
}

} // namespace

LineSession::LineSession(QTcpSocket *socket, qsizetype maxLine, QObject *parent)
    : QObject(parent), m_socket(socket), m_buffer(maxLine)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(LinkDefaults::kReadBuffer);
    keepAlive(*m_socket);
    connect(m_socket, &QTcpSocket::readyRead, this, &LineSession::activity);
    connect(m_socket, &QTcpSocket::disconnected, this, &LineSession::activity);
    // The first error is kept for next() to report, and later ones do not replace it.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The peer closing is the normal end, not a failure.
        if (error != QAbstractSocket::RemoteHostClosedError && m_error.isEmpty())
            m_error = m_socket->errorString();
        emit activity();
    });
}

void LineSession::send(const QByteArray &line)
{
    if (m_finished)
        return;
    // One line, as the peer reads it: up to its first line break, and within the limit.
    const qsizetype lineBreak = firstLineBreak(line);
    m_socket->write(line.left(std::min(lineBreak >= 0 ? lineBreak : line.size(), m_buffer.maxLine())) + "\r\n");
    // Out at once, not on the next pass of the event loop.
    m_socket->flush();
}

LineSession::Step LineSession::next(QByteArray &text)
{
    if (m_finished)
        return Step::Nothing;
    const auto fail = [&](const QString &error, Step step = Step::Failed) {
        text = error.toUtf8();
        close();
        return step;
    };
    LineBuffer::Result result = m_buffer.next(text);
    // Each read takes at most one line's length and stops at the first whole line, so the rest
    // stays in the socket and its full buffer slows the peer.
    while (result == LineBuffer::Result::NeedMore && m_socket->bytesAvailable() > 0) {
        m_buffer.append(m_socket->read(m_buffer.maxLine()));
        result = m_buffer.next(text);
    }
    if (result == LineBuffer::Result::Line)
        return Step::Line;
    if (result == LineBuffer::Result::TooLong)
        return fail(QCoreApplication::translate("PeerLink", "Regel langer dan %1 bytes.").arg(m_buffer.maxLine()),
                    Step::TooLong);
    if (!m_error.isEmpty())
        return fail(m_error);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        return Step::Nothing;
    if (!m_buffer.isEmpty())
        return fail(QCoreApplication::translate("PeerLink", "Verbinding gesloten midden in een regel."));
    close();
    return Step::Closed;
}

QHostAddress LineSession::peerAddress() const
{
    return plainAddress(m_socket->peerAddress());
}

QHostAddress LineSession::plainAddress(QHostAddress address)
{
    // Only an IPv6 address that carries an IPv4 one gives a nonzero value here; "::1" stays as it
    // is.
    if (const auto v4 = address.toIPv4Address(); address.protocol() == QAbstractSocket::IPv6Protocol && v4)
        address = QHostAddress(v4);
    return address;
}

void LineSession::close()
{
    // Set before abort(), which can emit disconnected and so activity() before it returns: a
    // next() called from there gets Nothing.
    m_finished = true;
    m_socket->abort();
}

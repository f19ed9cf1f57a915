/*
 * Carries text lines over TCP between this copy and a peer, through two independent sessions: one
 * accepted by the listening server and one made by the connection attempt. A session's activity
 * signal runs applyEvents, and pullEvents turns what the sessions hold into queued events, one per
 * call. Outgoing text passes through a single pending slot, which is emptied into whichever
 * session sendingSession picks, or waits until a peer is accepted. A session made by connecting
 * stays silent until startReceiving is called.
 */
#include "peer/qtpeerlink.h"

#include "net/linesession.h"
#include "net/tcplistener.h"
#include "rules/gameerror.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QTcpSocket>

#include <algorithm>

namespace {

// Peers that may wait to be taken.
constexpr int kBacklog = 15;


} // namespace

QtPeerLink::QtPeerLink(quint16 port, const QString &bindAddress, int connectLimitMs, QObject *parent)
    : PeerLink(parent), m_port(port), m_bindAddress(bindAddress), m_attempt(connectLimitMs)
{
    // The address to listen on: every IPv4 and IPv6 address, a literal (an IPv6 one with
    // its scope), or the first address of a host name, looked up off this thread.
    if (m_bindAddress.isEmpty())
        m_bindHost = QHostAddress(QHostAddress::Any);
    else if (const QHostAddress literal(m_bindAddress); !literal.isNull())
        m_bindHost = literal;
    else
        QHostInfo::lookupHost(m_bindAddress, this, [this](const QHostInfo &found) { bindAddressFound(found); });
    // Both outcomes end in attemptFinished: a failure forwards its text directly, while
    // attemptConnected emits it with an empty text for success.
    connect(&m_attempt, &ConnectionAttempt::connected, this, &QtPeerLink::attemptConnected);
    connect(&m_attempt, &ConnectionAttempt::failed, this, &PeerLink::attemptFinished);
}

QtPeerLink::~QtPeerLink()
{
    // The handler is cleared first, so that nothing set off by cancelling the attempt can reach it
    // while this object is being destroyed.
    setHandler({});
    abortConnect();
}

quint16 QtPeerLink::serverPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

void QtPeerLink::bindAddressFound(const QHostInfo &found)
{
    if (found.addresses().isEmpty())
        m_bindError = QCoreApplication::translate("PeerLink", "Adres niet gevonden: %1").arg(m_bindAddress);
    else
        m_bindHost = found.addresses().first();
    // Reading the flag also clears it, so one lookup starts the server at most once. When
    // stopListening() came in the meantime the flag is already false, and the found address is
    // only kept for a later listen().
    if (!std::exchange(m_listenWanted, false))
        return;
    try {
        listen();
    } catch (const GameError &e) {
        // The listen() that asked for this returned long ago, so the error goes out as a signal
        // instead of an exception.
        emit listeningFailed(e.message());
    }
}

// Returning without an exception does not mean the server is open: while the host name is being
// looked up only the wish is noted, and listeningStarted follows later. Calling it again while
// listening does nothing.
void QtPeerLink::listen()
{
    if (m_server)
        return;
    if (!m_bindHost) {
        if (!m_bindError.isEmpty())
            throw GameError(m_bindError);
        m_listenWanted = true; // once the name is found
        return;
    }
    // Held by the unique_ptr until listening succeeds, so that either throw below destroys it and
    // m_server stays null; after release() the parent owns it.
    auto server = std::make_unique<TcpListener>(this);
    server->setListenBacklogSize(kBacklog);
    if (!server->listen(*m_bindHost, m_port)) {
        // Most often a second copy on this computer: the player is told the way out.
        if (server->serverError() == QAbstractSocket::AddressInUseError)
            throw GameError(QCoreApplication::translate("PeerLink", "Poort %1 is al in gebruik, door een ander programma of "
                                                                    "een andere kopie van Kodarix. Start het spel met "
                                                                    "een andere poort, bijvoorbeeld: kodarix --port %2")
                                .arg(m_port)
                                .arg(m_port <= 65525 ? m_port + 10 : m_port - 10));
        throw GameError(server->errorString());
    }
    connect(server.get(), &QTcpServer::newConnection, this, &QtPeerLink::acceptConnections);
    m_server = server.release();
    // An empty address in the signal stands for every address. The port is read back from the
    // server because m_port may be 0, in which case the system chose one.
    const QHostAddress bound = m_server->serverAddress();
    emit listeningStarted(bound.protocol() == QAbstractSocket::AnyIPProtocol ? QString() : bound.toString(),
                          m_server->serverPort());
}

void QtPeerLink::stopListening()
{
    m_listenWanted = false;
    if (!m_server)
        return;
    // Possibly called while the server's own signal is being handled.
    m_server->close();
    m_server->disconnect(this);
    m_server->deleteLater();
    m_server = nullptr;
    if (m_serverSession) {
        m_serverSession->close();
        m_serverSession->deleteLater();
        m_serverSession = nullptr;
        emit servedPeerChanged();
        post({PeerEvent::Kind::ServerDisconnected, {}});
    }
    emit listeningStopped();
}

bool QtPeerLink::isListening() const
{
    return m_server != nullptr;
}

QString QtPeerLink::servedPeer() const
{
    return m_serverSession ? m_serverSession->peerAddress().toString() : QString();
}

void QtPeerLink::refuseServedPeer()
{
    if (!m_serverSession)
        return;
    // The address must be read before the session is let go. Only the address is kept, not the
    // peer's port, so a new connection from the same computer is refused too until the deadline
    // passes.
    m_refused.emplace_back(m_serverSession->peerAddress(), QDeadlineTimer(m_refusalMs));
    m_serverSession->close();
    m_serverSession->deleteLater();
    m_serverSession = nullptr;
    emit servedPeerChanged();
    post({PeerEvent::Kind::ServerDisconnected, {}});
}

bool QtPeerLink::isRefused(const QHostAddress &address)
{
    // Expired entries are removed here and nowhere else, so the list shrinks only when a
    // connection is being judged.
    std::erase_if(m_refused, [](const auto &refused) { return refused.second.hasExpired(); });
    const QHostAddress plain = LineSession::plainAddress(address);
    return std::any_of(m_refused.cbegin(), m_refused.cend(),
                       [&](const auto &refused) { return refused.first.isEqual(plain); });
}

void QtPeerLink::acceptConnections()
{
    // m_server is tested again on each round, because applyEvents() below may lead to
    // stopListening(), which sets it to null.
    while (QTcpSocket *socket = m_server ? m_server->nextConnection() : nullptr) {
        // One peer at a time; the one connected goes on undisturbed. A peer the player
        // refused is not taken back before its time.
        if (m_serverSession || isRefused(socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_serverSession = new LineSession(socket, LineBuffer::kMaxLine, this);
        connect(m_serverSession, &LineSession::activity, this, &QtPeerLink::applyEvents);
        emit servedPeerChanged();
        // The connect event comes before any line of this connection.
        queue({PeerEvent::Kind::ServerConnected, {}});
        // A line made pending before anyone was connected leaves now.
        sendPending();
        applyEvents();
    }
}

void QtPeerLink::connectToHost(const QString &host, quint16 port)
{
    m_attempt.start(host, port);
}

void QtPeerLink::attemptConnected(QTcpSocket *socket)
{
    // The flag may still be true from an earlier session, since disconnectClient() leaves it as it
    // was.
    m_clientReceiving = false;
    m_clientSession = new LineSession(socket, LineBuffer::kMaxLine, this);
    emit attemptFinished(QString());
}

void QtPeerLink::abortConnect()
{
    m_attempt.cancel();
}

void QtPeerLink::startReceiving()
{
    if (!m_clientSession || m_clientReceiving)
        return;
    m_clientReceiving = true;
    connect(m_clientSession, &LineSession::activity, this, &QtPeerLink::applyEvents);
    // Lines may have arrived before the signal was connected, and no further activity need follow,
    // so they are fetched at once.
    applyEvents();
}

bool QtPeerLink::disconnectClient()
{
    if (!m_clientSession)
        return false;
    // Asked before closing: the result is false for a session that had already ended, although it
    // is removed all the same.
    const bool wasOpen = m_clientSession->isOpen();
    m_clientSession->close();
    m_clientSession->deleteLater();
    m_clientSession = nullptr;
    return wasOpen;
}

bool QtPeerLink::isClientConnected() const
{
    return m_clientSession && m_clientSession->isOpen();
}

void QtPeerLink::setPending(const QByteArray &line)
{
    m_pendingText = line;
    m_sendPending = true;
    sendPending();
}

void QtPeerLink::resetPending()
{
    m_pendingText.clear();
    m_sendPending = false;
}

LineSession *QtPeerLink::sendingSession() const
{
    // A connection made by this copy counts only once it is receiving; until then a pending line
    // goes to the accepted peer, if there is one.
    if (m_clientSession && m_clientReceiving && m_clientSession->isOpen())
        return m_clientSession;
    if (m_serverSession && m_serverSession->isOpen())
        return m_serverSession;
    return nullptr;
}

void QtPeerLink::sendPending()
{
    LineSession *session = sendingSession();
    if (!m_sendPending || !session)
        return;
    // Cleared before sending, so each pending line is sent once; the text itself stays until
    // replaced or reset. Without an open session the flag stays set and the line waits.
    m_sendPending = false;
    session->send(m_pendingText);
}

bool QtPeerLink::pullFrom(QPointer<LineSession> &session, bool listening)
{
    QByteArray text;
    const LineSession::Step step = session->next(text);
    if (step == LineSession::Step::Nothing)
        return false;
    if (step == LineSession::Step::Line) {
        queue({PeerEvent::Kind::Line, text});
        return true;
    }
    // Closed either way, so that no later line is made pending for a connection nobody
    // serves. Only the listening side reports its errors.
    session->deleteLater();
    // The session is passed by reference, so this clears the member itself and a new peer can take
    // its place.
    session = nullptr;
    if (listening)
        emit servedPeerChanged();
    if (listening && step != LineSession::Step::Closed)
        queue({PeerEvent::Kind::ServerError, text});
    // An accepted peer that fails gives ServerError and then ServerDisconnected, one that closes
    // gives only the latter; the other side gives ClientEnded in both cases.
    queue({listening ? PeerEvent::Kind::ServerDisconnected : PeerEvent::Kind::ClientEnded, {}});
    return true;
}

bool QtPeerLink::pullEvents()
{
    // The accepted session is asked only when the one made by connecting has nothing to give.
    return (m_clientSession && m_clientReceiving && pullFrom(m_clientSession, false))
           || (m_serverSession && pullFrom(m_serverSession, true));
}

/*
 * Stands in for the module's link until load() succeeds, and passes calls on to it afterwards.
 * Until then m_socket does the listening and m_pendingText with m_pending holds the line; load()
 * moves both into m_real and ties its events and signals to this object. Only load() and
 * connectToHost() bring the module in; the other calls work with whichever state is there.
 */
#include "peer/lazypeerlink.h"

#include "platform/modules.h"
#include "rules/gameerror.h"

namespace {

constexpr int kRetryMs = 1000;

} // namespace

LazyPeerLink::LazyPeerLink(quint16 port, const QString &bindAddress, const QString &modulePath, QObject *parent)
    : PeerLink(parent), m_port(port), m_bindAddress(bindAddress), m_modulePath(modulePath)
{
    m_retry.setInterval(kRetryMs);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { load(); });
}

LazyPeerLink::~LazyPeerLink()
{
    // Events that m_real posts while it is being deleted still come through post(), and must no
    // longer reach the game's handler.
    setHandler({});
    delete m_real;
}

bool LazyPeerLink::load()
{
    if (m_real)
        return true;
    const auto create = reinterpret_cast<CreatePeerLink>(moduleEntry(m_modulePath, kPeerLinkEntry, &m_loadError));
    if (!create) {
        // A retry serves only to hand over a listening socket. Without one, the next
        // connectToHost() or load() tries again by itself.
        if (m_socket)
            m_retry.start();
        return false;
    }
    ListeningSocket *socket = m_socket ? &*m_socket : nullptr;
    try {
        // Created without a parent, so the destructor has to delete it. Signals emitted during
        // this call are not passed on, as they are connected below; listen() has already announced
        // the socket.
        m_real = create(m_port, m_bindAddress, socket, nullptr);
    } catch (const GameError &e) {
        // Qt could not take the socket over: it is closed.
        m_loadError = e.message();
        m_socket.reset();
        emit listeningStopped();
        return false;
    }
    // The module has moved the socket's contents out; from here isListening() asks m_real.
    m_socket.reset();
    m_real->setHandler([this](const PeerEvent &event) { post(event); });
    connect(m_real, &PeerLink::attemptFinished, this, &PeerLink::attemptFinished);
    connect(m_real, &PeerLink::listeningStarted, this, &PeerLink::listeningStarted);
    connect(m_real, &PeerLink::listeningStopped, this, &PeerLink::listeningStopped);
    // A dropped line keeps its text. After setPending("abc") and dropPending(), m_pending is false
    // but "abc" remains, so the module's link gets both calls in the same order.
    if (m_pending || !m_pendingText.isEmpty()) {
        m_real->setPending(m_pendingText);
        if (!m_pending)
            m_real->dropPending();
    }
    return true;
}

PeerLink *LazyPeerLink::real()
{
    load();
    return m_real;
}

void LazyPeerLink::listen()
{
    if (m_real)
        return m_real->listen();
    if (m_socket)
        return;
    // When open() throws, m_socket stays empty and no start is announced, so listen() can be
    // called again.
    m_socket = ListeningSocket::open(m_port, m_bindAddress);
    emit listeningStarted(m_socket->address(), m_socket->port());
}

void LazyPeerLink::stopListening()
{
    if (m_real)
        return m_real->stopListening();
    if (!m_socket)
        return;
    m_socket.reset();
    // With the socket gone there is nothing left to hand over.
    m_retry.stop();
    emit listeningStopped();
}

bool LazyPeerLink::isListening() const
{
    return m_real ? m_real->isListening() : m_socket.has_value();
}

void LazyPeerLink::connectToHost(const QString &host, quint16 port)
{
    if (PeerLink *link = real())
        return link->connectToHost(host, port);
    const QString error = m_loadError;
    // Queued, so that attemptFinished comes after this call has returned, as the end of a real
    // attempt would. The error is copied because another load() may change m_loadError before
    // then.
    QMetaObject::invokeMethod(this, [this, error] { emit attemptFinished(error); }, Qt::QueuedConnection);
}

void LazyPeerLink::abortConnect()
{
    if (m_real)
        m_real->abortConnect();
}

bool LazyPeerLink::isConnecting() const
{
    return m_real && m_real->isConnecting();
}

void LazyPeerLink::startReceiving()
{
    if (m_real)
        m_real->startReceiving();
}

bool LazyPeerLink::disconnectClient()
{
    return m_real && m_real->disconnectClient();
}

bool LazyPeerLink::isClientConnected() const
{
    return m_real && m_real->isClientConnected();
}

void LazyPeerLink::setPending(const QByteArray &line)
{
    if (m_real)
        return m_real->setPending(line);
    m_pendingText = line;
    m_pending = true;
}

void LazyPeerLink::dropPending()
{
    if (m_real)
        return m_real->dropPending();
    m_pending = false;
}

void LazyPeerLink::resetPending()
{
    if (m_real)
        return m_real->resetPending();
    m_pendingText.clear();
    m_pending = false;
}

QByteArray LazyPeerLink::pendingText() const
{
    return m_real ? m_real->pendingText() : m_pendingText;
}

bool LazyPeerLink::hasPending() const
{
    return m_real ? m_real->hasPending() : m_pending;
}

#pragma once

#include "platform/listeningsocket.h"
#include "platform/peerlink.h"

#include <QTimer>

#include <optional>

// The peer link as the game starts it: it listens with a socket of its own at once, and
// loads the network module, which does everything else, once the window is on screen (or
// when something needs it before). The module's link then takes the socket over, with the
// peers that came meanwhile. Without the module nothing connects, and each attempt says why.
class LazyPeerLink : public PeerLink
{
    Q_OBJECT

public:
    LazyPeerLink(quint16 port, const QString &bindAddress, const QString &modulePath, QObject *parent = nullptr);
    ~LazyPeerLink() override;

    // Loads the module now; true when it is loaded.
    bool load();

    void listen() override;
    void stopListening() override;
    bool isListening() const override;

    void connectToHost(const QString &host, quint16 port) override;
    void abortConnect() override;
    bool isConnecting() const override;
    void startReceiving() override;
    bool disconnectClient() override;
    bool isClientConnected() const override;

    void setPending(const QByteArray &line) override;
    void dropPending() override;
    void resetPending() override;
    QByteArray pendingText() const override;
    bool hasPending() const override;

private:
    // The module's link, loaded if need be; nothing when it cannot be loaded.
    PeerLink *real();

    const quint16 m_port;
    const QString m_bindAddress;
    const QString m_modulePath;
    PeerLink *m_real = nullptr;
    QString m_loadError;
    // Listening before the module is loaded.
    std::optional<ListeningSocket> m_socket;
    // Without the module: the pending line is kept here.
    QByteArray m_pendingText;
    bool m_pending = false;
    // The module could not be loaded (say, with no descriptor free): tried again shortly.
    QTimer m_retry;
};

// The network module's one entry point: a new link listening on the socket, if one is
// given. Its parent owns it.
inline constexpr const char *kPeerLinkEntry = "kodarix_create_peer_link";
using CreatePeerLink = PeerLink *(*)(quint16 port, const QString &bindAddress, ListeningSocket *socket,
                                     QObject *parent);

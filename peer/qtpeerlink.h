#pragma once

#include "net/connectionattempt.h"
#include "peer/peerlink.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

class LineSession;
class TcpListener;
class QHostInfo;
class QTcpSocket;

// The peer link on Qt Network, driven by the main thread's event loop.
class QtPeerLink : public PeerLink
{
    Q_OBJECT

public:
    // An empty bindAddress listens on every IPv4 and IPv6 address. A connection attempt
    // gives up after connectLimitMs.
    QtPeerLink(quint16 port, const QString &bindAddress, int connectLimitMs = LinkDefaults::kConnectLimitMs,
               QObject *parent = nullptr);
    ~QtPeerLink() override;

    // The port listened on, also when port 0 asked for any free one.
    quint16 serverPort() const;
    // How long refuseServedPeer() refuses, kRefusalMs unless set; tests shorten the minute.
    void setRefusalMs(int ms) { m_refusalMs = ms; }

    void listen() override;
    void stopListening() override;
    bool isListening() const override;
    QString servedPeer() const override;
    void refuseServedPeer() override;

    void connectToHost(const QString &host, quint16 port) override;
    void abortConnect() override;
    void startReceiving() override;
    bool disconnectClient() override;
    bool isClientConnected() const override;

    void setPending(const QByteArray &line) override;
    void dropPending() override { m_sendPending = false; }
    void resetPending() override;

private:
    bool pullEvents() override;
    // The next event of one connection; false when it has none yet.
    bool pullFrom(QPointer<LineSession> &session, bool listening);
    void acceptConnections();
    // Whether a connection from this address is closed at once, for now.
    bool isRefused(const QHostAddress &address);
    void attemptConnected(QTcpSocket *socket);
    // The connection that takes the pending line: the one this copy made, else the
    // accepted one.
    LineSession *sendingSession() const;
    void sendPending();

    void bindAddressFound(const QHostInfo &found);

    const quint16 m_port;
    const QString m_bindAddress;
    std::optional<QHostAddress> m_bindHost; // none while its name is looked up
    QString m_bindError;                    // why a name gave no address
    bool m_listenWanted = false;            // listen() came before the name's address
    TcpListener *m_server = nullptr;
    QPointer<LineSession> m_serverSession;
    int m_refusalMs = kRefusalMs;
    std::vector<std::pair<QHostAddress, QDeadlineTimer>> m_refused;
    QPointer<LineSession> m_clientSession;
    bool m_clientReceiving = false;
    ConnectionAttempt m_attempt;
    QByteArray m_pendingText;
    bool m_sendPending = false;
};

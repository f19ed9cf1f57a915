#pragma once

#include "chat/chatcodec.h"
#include "chat/chatlink.h"
#include "net/connectionattempt.h"
#include "net/linesession.h"

#include <QPointer>
#include <QTimer>

class QTcpSocket;
class TcpListener;

// The chat link on Qt Network, in the main thread. Reading is bounded: the socket holds
// at most LinkDefaults::kReadBuffer bytes and a round takes at most kLinesPerRound lines before the
// window gets its turn, so a flood neither grows memory nor stops the window.
class QtChatLink : public ChatLink
{
    Q_OBJECT

public:
    static constexpr int kLinesPerRound = 100;
    // How long a partner may take to send its greeting. Until it has come the partner
    // holds the place, and newcomers hear the busy line.
    static constexpr int kGreetingLimitMs = 5000;

    QtChatLink(quint16 port, QObject *parent = nullptr);
    ~QtChatLink() override;

    bool listen(QString *error) override;
    quint16 port() const override;
    void setName(const QString &name) override { m_name = name; }
    void connectTo(const QString &host, quint16 port) override;
    void cancelAttempt() override;
    void disconnectPartner() override;
    bool hasPartner() const override { return m_partner != nullptr; }
    bool send(const QString &text) override;

private:
    void accept();
    void adopt(QTcpSocket *socket);
    void readRound();
    // One line of the partner's; false when the partner is gone with it.
    bool take(const QByteArray &line);
    void drop(const QString &reason);

    const quint16 m_port;
    QString m_name;
    TcpListener *m_server = nullptr;
    QPointer<LineSession> m_partner;
    bool m_greeted = false;
    QTimer m_greetingLimit;
    QTimer m_nextRound;
    ConnectionAttempt m_attempt;
};

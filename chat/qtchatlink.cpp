/*
 * Carries a chat with a partner over TCP, whether the partner came in through accept or was
 * reached through m_attempt; both ways lead to adopt, which sends our greeting and begins to read.
 * readRound fetches lines from the session and passes them to take, where the first must be a
 * greeting and the later ones are messages. When a conversation ends, drop clears the state and
 * tells the listeners why.
 */
#include "chat/qtchatlink.h"

#include "net/linesession.h"
#include "net/tcplistener.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

QtChatLink::QtChatLink(quint16 port, QObject *parent) : ChatLink(parent), m_port(port)
{
    m_nextRound.setSingleShot(true);
    connect(&m_nextRound, &QTimer::timeout, this, &QtChatLink::readRound);
    m_greetingLimit.setSingleShot(true);
    m_greetingLimit.setInterval(kGreetingLimitMs);
    connect(&m_greetingLimit, &QTimer::timeout, this, [this] {
        drop(QCoreApplication::translate("ChatLink",
                                         "De verbinding is verbroken: de andere kant zei binnen %1 seconden niets.")
                 .arg(kGreetingLimitMs / 1000));
    });
    // adopt comes first, so our greeting is on its way before listeners hear that the attempt is
    // over. An empty text reports success; a failure passes its own text on through the same
    // signal.
    connect(&m_attempt, &ConnectionAttempt::connected, this, [this](QTcpSocket *socket) {
        adopt(socket);
        emit attemptFinished(QString());
    });
    connect(&m_attempt, &ConnectionAttempt::failed, this, &ChatLink::attemptFinished);
}

QtChatLink::~QtChatLink()
{
    // The session is closed directly and not through drop, which would emit partnerLeft while the
    // link is being destroyed.
    m_attempt.cancel();
    if (m_partner)
        m_partner->close();
}

bool QtChatLink::listen(QString *error)
{
    m_server = new TcpListener(this);
    if (!m_server->listen(QHostAddress::Any, m_port)) {
        *error = m_server->errorString();
        delete m_server;
        // Back to null, so port() answers with the port that was asked for.
        m_server = nullptr;
        return false;
    }
    connect(m_server, &TcpListener::newConnection, this, &QtChatLink::accept);
    return true;
}

quint16 QtChatLink::port() const
{
    return m_server ? m_server->serverPort() : m_port;
}

void QtChatLink::accept()
{
    while (QTcpSocket *socket = m_server->nextConnection()) {
        if (m_partner) {
            // One partner at a time: the newcomer hears why, and the conversation goes on.
            socket->write(ChatCodec::kBusyLine + QByteArray("\r\n"));
            // Deleted only once disconnected: disconnectFromHost first sends what is still
            // buffered, and deleting the socket right away would lose the busy line.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            continue;
        }
        adopt(socket);
    }
}

void QtChatLink::adopt(QTcpSocket *socket)
{
    m_partner = new LineSession(socket, ChatCodec::kMaxLine, this);
    m_greeted = false;
    m_greetingLimit.start();
    // While a round is already queued, new activity needs none of its own: that round reads the
    // new lines too.
    connect(m_partner, &LineSession::activity, this, [this] {
        if (!m_nextRound.isActive())
            readRound();
    });
    m_partner->send(ChatCodec::greetingLine(m_name));
    // Lines may have come in before activity was connected, and no signal would announce them now.
    readRound();
}

void QtChatLink::readRound()
{
    // m_partner is tested for each line because a listener may end the conversation from inside
    // take. With 250 lines waiting, two rounds take 100 each and a third takes 50 and stops at
    // Nothing.
    for (int lines = 0; m_partner && lines < kLinesPerRound; ++lines) {
        QByteArray line;
        switch (m_partner->next(line)) {
        case LineSession::Step::Nothing:
            return;
        case LineSession::Step::Line:
            if (!take(line))
                return;
            break;
        case LineSession::Step::TooLong:
            drop(QCoreApplication::translate(
                     "ChatLink", "De verbinding is verbroken: de andere kant stuurde een regel van meer dan %1 bytes.")
                     .arg(ChatCodec::kMaxLine));
            return;
        case LineSession::Step::Closed:
        case LineSession::Step::Failed:
            drop(QCoreApplication::translate("ChatLink", "De andere speler is weg."));
            return;
        }
    }
    // More may wait: the window gets its turn first.
    if (m_partner)
        m_nextRound.start(0);
}

bool QtChatLink::take(const QByteArray &line)
{
    // A line with nothing left after cleaning is skipped, and the conversation goes on.
    if (m_greeted) {
        if (const QString text = ChatCodec::cleanText(line); !text.isEmpty())
            emit messageReceived(text);
        return true;
    }
    // What accept sends to a newcomer. It has this meaning only in place of a greeting; after one,
    // the same words are an ordinary message.
    if (line == ChatCodec::kBusyLine) {
        drop(QCoreApplication::translate("ChatLink", "Bezet: de andere speler chat al met iemand anders."));
        return false;
    }
    const std::optional<ChatCodec::Greeting> greeting = ChatCodec::parseGreeting(line);
    if (!greeting) {
        drop(QCoreApplication::translate("ChatLink",
                                         "De verbinding is verbroken: aan de andere kant is geen Kodarix Chat."));
        return false;
    }
    // Set before the signal, so a listener of partnerJoined can already send.
    m_greeted = true;
    m_greetingLimit.stop();
    emit partnerJoined(greeting->name, m_partner->peerAddress().toString());
    return true;
}

void QtChatLink::drop(const QString &reason)
{
    if (!m_partner)
        return;
    // m_partner is cleared before partnerLeft is emitted, so a listener finds no partner and may
    // connect again at once. The session's signals are cut before close, so that closing does not
    // lead back here. deleteLater is needed because drop can run inside the session's own activity
    // signal.
    LineSession *session = m_partner;
    m_partner = nullptr;
    m_nextRound.stop();
    m_greetingLimit.stop();
    session->disconnect(this);
    session->close();
    session->deleteLater();
    emit partnerLeft(reason);
}

void QtChatLink::connectTo(const QString &host, quint16 port)
{
    m_attempt.cancel();
    if (m_partner)
        drop(QCoreApplication::translate("ChatLink", "Niet verbonden"));
    m_attempt.start(host, port);
}

void QtChatLink::cancelAttempt()
{
    m_attempt.cancel();
}

void QtChatLink::disconnectPartner()
{
    drop(QCoreApplication::translate("ChatLink", "Niet verbonden"));
}

bool QtChatLink::send(const QString &text)
{
    const std::optional<QByteArray> line = ChatCodec::messageLine(text);
    // Nothing goes out before the partner's greeting has come. True means the line was handed to
    // the session, not that it arrived.
    if (!m_partner || !m_greeted || !line)
        return false;
    m_partner->send(*line);
    return true;
}

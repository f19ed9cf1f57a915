#include "chat/qtchatlink.h"

#include "peer/tcplistener.h"
#include "peer/linkdefaults.h"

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
    m_attemptLimit.setSingleShot(true);
    connect(&m_attemptLimit, &QTimer::timeout, this, [this] {
        endAttempt();
        emit attemptFinished(LinkDefaults::connectLimitText(LinkDefaults::kConnectLimitMs));
    });
}

QtChatLink::~QtChatLink()
{
    endAttempt();
    if (m_partner)
        m_partner->abort();
}

bool QtChatLink::listen(QString *error)
{
    m_server = new TcpListener(this);
    if (!m_server->listen(QHostAddress::Any, m_port)) {
        *error = m_server->errorString();
        delete m_server;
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
            socket->write(QByteArray(ChatCodec::kBusyLine) + "\r\n");
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            continue;
        }
        adopt(socket);
    }
}

void QtChatLink::adopt(QTcpSocket *socket)
{
    m_partner = socket;
    socket->setParent(this);
    socket->setReadBufferSize(LinkDefaults::kReadBuffer);
    m_reader = LineBuffer(ChatCodec::kMaxLine);
    m_greeted = false;
    m_greetingLimit.start();
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        if (!m_nextRound.isActive())
            readRound();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == m_partner)
            drop(QCoreApplication::translate("ChatLink", "De andere speler is weg."));
    });
    socket->write(ChatCodec::greetingLine(m_name));
    readRound();
}

void QtChatLink::readRound()
{
    for (int lines = 0; m_partner && lines < kLinesPerRound; ++lines) {
        QByteArray line;
        LineBuffer::Result result = m_reader.next(line);
        while (result == LineBuffer::Result::NeedMore && m_partner->bytesAvailable() > 0) {
            m_reader.append(m_partner->read(m_reader.maxLine() + 2));
            result = m_reader.next(line);
        }
        if (result == LineBuffer::Result::NeedMore)
            return;
        if (result == LineBuffer::Result::TooLong) {
            drop(QCoreApplication::translate(
                     "ChatLink", "De verbinding is verbroken: de andere kant stuurde een regel van meer dan %1 bytes.")
                     .arg(ChatCodec::kMaxLine));
            return;
        }
        if (!m_greeted) {
            if (line == ChatCodec::kBusyLine) {
                drop(QCoreApplication::translate("ChatLink", "Bezet: de andere speler chat al met iemand anders."));
                return;
            }
            const std::optional<ChatCodec::Greeting> greeting = ChatCodec::parseGreeting(line);
            if (!greeting) {
                drop(QCoreApplication::translate(
                    "ChatLink", "De verbinding is verbroken: aan de andere kant is geen Kodarix Chat."));
                return;
            }
            m_greeted = true;
            m_greetingLimit.stop();
            QHostAddress address = m_partner->peerAddress();
            if (const auto v4 = address.toIPv4Address(); address.protocol() == QAbstractSocket::IPv6Protocol && v4)
                address = QHostAddress(v4);
            emit partnerJoined(greeting->name, address.toString());
            continue;
        }
        const QString text = ChatCodec::cleanText(line);
        if (!text.isEmpty())
            emit messageReceived(text);
    }
    // More may wait: the window gets its turn first.
    if (m_partner)
        m_nextRound.start(0);
}

void QtChatLink::drop(const QString &reason)
{
    if (!m_partner)
        return;
    QTcpSocket *socket = m_partner;
    m_partner = nullptr;
    m_nextRound.stop();
    m_greetingLimit.stop();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_reader = LineBuffer(ChatCodec::kMaxLine);
    emit partnerLeft(reason);
}

void QtChatLink::connectTo(const QString &host, quint16 port)
{
    endAttempt();
    if (m_partner)
        drop(QCoreApplication::translate("ChatLink", "Niet verbonden"));
    m_attempt = new QTcpSocket(this);
    connect(m_attempt, &QTcpSocket::connected, this, [this] {
        m_attemptLimit.stop();
        QTcpSocket *socket = m_attempt;
        m_attempt = nullptr;
        socket->disconnect(this);
        adopt(socket);
        emit attemptFinished(QString());
    });
    connect(m_attempt, &QTcpSocket::errorOccurred, this, [this] {
        const QString error = m_attempt->errorString();
        endAttempt();
        emit attemptFinished(error);
    });
    m_attemptLimit.start(LinkDefaults::kConnectLimitMs);
    m_attempt->connectToHost(host, port);
}

void QtChatLink::cancelAttempt()
{
    endAttempt();
}

void QtChatLink::endAttempt()
{
    m_attemptLimit.stop();
    if (!m_attempt)
        return;
    QTcpSocket *socket = m_attempt;
    m_attempt = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void QtChatLink::disconnectPartner()
{
    drop(QCoreApplication::translate("ChatLink", "Niet verbonden"));
}

bool QtChatLink::send(const QString &text)
{
    const std::optional<QByteArray> line = ChatCodec::messageLine(text);
    if (!m_partner || !m_greeted || !line)
        return false;
    m_partner->write(*line);
    return true;
}

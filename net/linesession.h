#pragma once

#include "net/linebuffer.h"

#include <QHostAddress>
#include <QObject>

class QTcpSocket;

// One TCP connection, cut into lines of at most a given length: the game's peer link and
// the chat each read theirs with it. Bytes are read from the socket only when the next
// line is asked for, and the socket buffers no more than LinkDefaults::kReadBuffer bytes,
// so a peer that sends faster than its lines are taken is held back by TCP. Its keep-alive
// (LinkDefaults) fails a connection whose peer has vanished.
class LineSession : public QObject
{
    Q_OBJECT

public:
    enum class Step {
        Nothing, // no complete line yet
        Line,    // text is the next line
        Closed,  // the peer closed the connection, and every complete line was taken
        TooLong, // the next line is longer than the limit; the connection is closed, and text says so
        Failed   // the connection failed; text is the error
    };

    // Takes over the connected socket.
    explicit LineSession(QTcpSocket *socket, qsizetype maxLine = LineBuffer::kMaxLine, QObject *parent = nullptr);

    // Writes a line and its CR LF: the line up to a CR or LF in it, and at most as long
    // as the peer reads.
    void send(const QByteArray &line);
    // The next step of the connection; once it has closed or failed, Nothing.
    Step next(QByteArray &text);
    // Closes the connection from our side, without a word to the peer.
    void close();
    // Neither side has closed it yet, nor has it failed.
    bool isOpen() const { return !m_finished; }
    // The other side's address, an IPv4 one as such also where it came over IPv6.
    QHostAddress peerAddress() const;
    // An address as peerAddress() gives it.
    static QHostAddress plainAddress(QHostAddress address);

signals:
    // Bytes arrived or the connection changed: next() may have something.
    void activity();

private:
    QTcpSocket *m_socket;
    LineBuffer m_buffer;
    QString m_error;
    bool m_finished = false;
};

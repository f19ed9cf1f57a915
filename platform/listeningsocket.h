#pragma once

#include <QString>

// A TCP socket listening for the other copy, opened with the system's calls alone: the
// game listens before anything of the network stack is loaded, and Qt's server takes the
// socket over later.
class ListeningSocket
{
public:
    // Peers that may wait to be taken.
    static constexpr int kBacklog = 15;

    // Listens on the port (0: any free one) of every IPv4 and IPv6 address, or of one
    // address: a literal, an IPv6 one with its scope, or a host name. Throws GameError
    // with the text the player sees.
    static ListeningSocket open(quint16 port, const QString &bindAddress);

    ListeningSocket(ListeningSocket &&other) noexcept;
    ListeningSocket &operator=(ListeningSocket &&other) noexcept;
    ListeningSocket(const ListeningSocket &) = delete;
    ListeningSocket &operator=(const ListeningSocket &) = delete;
    ~ListeningSocket();

    // The descriptor, which the caller then owns; -1 once taken.
    int release();
    // What it listens on: the address (empty for every one) and the port.
    const QString &address() const { return m_address; }
    quint16 port() const { return m_port; }

private:
    ListeningSocket(int fd, QString address, quint16 port);

    int m_fd = -1;
    QString m_address;
    quint16 m_port = 0;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Wakes a thread that waits in waitForInput(): an eventfd that stays readable until
// cleared, so a wake that comes before the wait is not lost.
class Waker
{
public:
    Waker();
    ~Waker();
    Waker(const Waker &) = delete;
    Waker &operator=(const Waker &) = delete;

    int fd() const { return m_fd; }
    void wake();
    void clear();

private:
    int m_fd = -1;
};

// The text of a socket error: its number and its description on two lines.
QString socketErrorText(int errorNumber);

// Listening sockets with address reuse on the given port: on bindAddress alone, or on
// every IPv4 and (where the system has it) every IPv6 address when it is empty. Returns
// the descriptors; boundPort gets the port (useful with port 0). Throws GameError.
std::vector<int> openListeningSockets(quint16 port, const QString &bindAddress, int backlog,
                                      quint16 *boundPort);

// Accepts one waiting connection; -1 when none is waiting.
int acceptConnection(int listenFd);

// Connects to an IPv4 address or a host name resolved to one. Blocks until connected or
// failed; throws GameError with the system's text.
int connectTcp(const QByteArray &host, quint16 port);

// Writes all bytes. Throws GameError on a broken connection.
void sendAll(int fd, const QByteArray &bytes);

// Waits without a time limit until fd has bytes (or its peer closed it) or the waker
// wakes. Returns true when fd is readable. Throws GameError.
bool waitForInput(int fd, const Waker &waker);

// Reads what has arrived, at most size bytes and at least one unless the peer has
// closed the connection; returns the count, 0 on that close. Throws GameError.
qsizetype receiveSome(int fd, char *buffer, qsizetype size);

void closeSocket(int fd);
void shutdownSocket(int fd);

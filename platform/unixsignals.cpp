/*
 * Turns termination signals into closeRequested() on the event loop: the handler writes the
 * signal's number as one byte to a socket pair, and a notifier reads it at the other end. A second
 * signal soon after bypasses the loop and ends the program, or waits until the last Deferral is
 * gone. closeAnswered() makes the next signal count as a first one again. The handler has no
 * object to work on, so the shared state is global.
 */
#include "platform/unixsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_sockets[2] = {-1, -1};
std::atomic<qint64> g_lastSignalNs{0};
// Deferrals alive, and the signal that is to end the program once none is.
std::atomic<int> g_deferrals{0};
std::atomic<int> g_deferredEnd{0};

void endBySignal(int number)
{
    // The program ends as the signal's default action ends it.
    signal(number, SIG_DFL);
    // Inside the handler this signal is blocked, so the raised one takes effect when the handler
    // returns.
    raise(number);
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Only async-signal-safe calls here.
void onSignal(int number)
{
    // The interrupted code may be about to read errno, which the calls below can change.
    const int savedErrno = errno;
    const qint64 now = monotonicNs();
    const qint64 last = g_lastSignalNs.exchange(now);
    // Zero means no earlier signal. Signals at 10 s and 13 s are 3 s apart, under the 5 s limit,
    // so the second ends the program; one at 16 s instead would be a new first.
    if (last != 0 && now - last < qint64(UnixSignals::kSecondSignalMs) * 1000000) {
        // The second one ends the program, once nothing is deferring it.
        g_deferredEnd = number;
        // The number is stored before the count is read, so a last Deferral ending in between
        // still finds it.
        if (g_deferrals.load() == 0)
            endBySignal(number);
        errno = savedErrno;
        return;
    }
    const char byte = char(number);
    // The socket does not block, so a full buffer drops the byte instead of hanging the handler.
    [[maybe_unused]] const ssize_t written = write(g_sockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

UnixSignals::UnixSignals(QObject *parent) : QObject(parent)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0)
        return;
    g_lastSignalNs = 0;
    g_deferredEnd = 0;
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        sigaction(number, &action, nullptr);
}

UnixSignals::~UnixSignals()
{
    if (!m_notifier)
        return;
    // The handler goes before the sockets, or a signal in between would write to a closed
    // descriptor.
    for (int number : kSignals)
        signal(number, SIG_DFL);
    delete m_notifier;
    close(g_sockets[0]);
    close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

UnixSignals::Deferral::Deferral()
{
    ++g_deferrals;
}

UnixSignals::Deferral::~Deferral()
{
    if (--g_deferrals == 0)
        if (const int number = g_deferredEnd.exchange(0))
            endBySignal(number);
}

void UnixSignals::closeAnswered()
{
    g_lastSignalNs = 0;
}

void UnixSignals::readSignal()
{
    char byte = 0;
    // Empties the socket; the non-blocking read fails once nothing is left, which ends the loop.
    while (read(g_sockets[1], &byte, 1) == 1)
        emit closeRequested(int(byte));
}

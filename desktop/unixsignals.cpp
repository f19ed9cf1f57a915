#include "desktop/unixsignals.h"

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
// The last words' thread reads the ending signal's number from here; 0 ends the thread.
int g_lastWordsPipe[2] = {-1, -1};
std::function<void()> g_lastWords;

void endBySignal(int number)
{
    // The program ends as the signal's default action ends it.
    signal(number, SIG_DFL);
    raise(number);
}

// Ends the program by the signal, after the last words where there are any. Only
// async-signal-safe calls: the alarm's default action ends the program if they take too
// long.
void endAfterLastWords(int number)
{
    if (g_lastWordsPipe[1] >= 0) {
        alarm(UnixSignals::kLastWordsBoundS);
        const char byte = char(number);
        if (write(g_lastWordsPipe[1], &byte, 1) == 1)
            return;
    }
    endBySignal(number);
}

void sayLastWords()
{
    char byte = 0;
    while (read(g_lastWordsPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    if (byte == 0)
        return; // the signals' watch has ended
    g_lastWords();
    endBySignal(byte);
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
    const int savedErrno = errno;
    const qint64 now = monotonicNs();
    const qint64 last = g_lastSignalNs.exchange(now);
    if (last != 0 && now - last < qint64(UnixSignals::kSecondSignalMs) * 1000000) {
        // The second one ends the program, once nothing is deferring it.
        g_deferredEnd = number;
        if (g_deferrals.load() == 0)
            endAfterLastWords(number);
        errno = savedErrno;
        return;
    }
    const char byte = char(number);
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
    if (m_lastWords.joinable()) {
        const char stop = 0;
        [[maybe_unused]] const ssize_t written = write(g_lastWordsPipe[1], &stop, 1);
        m_lastWords.join();
        close(g_lastWordsPipe[0]);
        close(g_lastWordsPipe[1]);
        g_lastWordsPipe[0] = g_lastWordsPipe[1] = -1;
        g_lastWords = {};
    }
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
            endAfterLastWords(number);
}

void UnixSignals::setLastWords(std::function<void()> words)
{
    if (!m_notifier || m_lastWords.joinable() || !words
        || pipe2(g_lastWordsPipe, O_CLOEXEC) != 0)
        return;
    g_lastWords = std::move(words);
    m_lastWords = std::thread(sayLastWords);
}

void UnixSignals::closeAnswered()
{
    g_lastSignalNs = 0;
}

void UnixSignals::readSignal()
{
    char byte = 0;
    while (read(g_sockets[1], &byte, 1) == 1)
        emit closeRequested(int(byte));
}

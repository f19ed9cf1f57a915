// Figures of the peer link, for a window connected to a scripted loopback peer:
//   - time from making a line pending to its last byte arriving at the peer;
//   - CPU time and context switches per second of the idle, connected copy;
//   - time to apply 10,000 received try lines with "Auto" off.
#include "game/tform19.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

struct SilentDialogs : Dialogs
{
    void message(const QString &) override {}
    Answer question(const QString &, QPoint) override { return Answer::No; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, int) override
    {
        return std::nullopt;
    }
    void execDialog(QDialog &) override {}
};

struct SilentSound : Sound
{
    void play(Clip, Mode) override {}
    void beep() override {}
};

struct NoDesktop : Desktop
{
    void open(const QString &) override {}
};

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

int connectLoopback(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::perror("connect");
        std::exit(1);
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Reads exactly n bytes.
void readExactly(int fd, char *buffer, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::recv(fd, buffer + got, n - got, 0);
        if (r <= 0) {
            std::fprintf(stderr, "the connection closed\n");
            std::exit(1);
        }
        got += size_t(r);
    }
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentDialogs dialogs;
    SilentSound sound;
    NoDesktop desktop;
    TForm19 form({dialogs, sound, desktop}, {0, QStringLiteral("127.0.0.1")});
    form.startListening();
    form.FormCreate();
    form.show();

    const int peer = connectLoopback(form.listeningPort());
    runFor(200); // the connection's effects on the window

    // 1. Pending line to peer.
    const int samples = 2000;
    std::vector<double> latencies;
    latencies.reserve(samples);
    char buffer[7];
    for (int i = 0; i < samples; ++i) {
        const auto start = Clock::now();
        form.pendingLine.set(QByteArrayLiteral("!rgby"));
        readExactly(peer, buffer, sizeof buffer);
        latencies.push_back(millis(Clock::now() - start));
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("pending line to peer, %d lines: median %.3f ms, 99th percentile %.3f ms\n", samples,
                latencies[samples / 2], latencies[samples * 99 / 100]);

    // 2. Idle, connected.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto idleStart = Clock::now();
    runFor(10000);
    getrusage(RUSAGE_SELF, &after);
    const double seconds = millis(Clock::now() - idleStart) / 1000;
    auto cpu = [](const rusage &r) {
        return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const double switches = double((after.ru_nvcsw + after.ru_nivcsw) - (before.ru_nvcsw + before.ru_nivcsw));
    std::printf("idle connected copy over %.1f s: CPU %.3f %%, %.1f context switches per second\n", seconds,
                100 * (cpu(after) - cpu(before)) / seconds, switches / seconds);

    // 3. Received tries applied.
    form.Auto1->setChecked(false);
    form.CodeMaker1->setChecked(true);
    const int lines = 10000;
    QByteArray burst;
    for (int i = 0; i < lines; ++i)
        burst += "!" + QByteArray::number(i).rightJustified(4, '0').right(4) + "\r\n";
    int applied = 0;
    bool inOrder = true;
    QObject::connect(&form, &TForm19::lineApplied, [&](const QByteArray &line) {
        inOrder = inOrder && line == "!" + QByteArray::number(applied).rightJustified(4, '0').right(4);
        ++applied;
    });
    QElapsedTimer timer;
    timer.start();
    for (qsizetype sent = 0; sent < burst.size();) {
        const ssize_t n = ::send(peer, burst.constData() + sent, size_t(burst.size() - sent), 0);
        if (n <= 0)
            return 1;
        sent += n;
    }
    while (applied < lines && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("%d received tries applied with Auto off: %d applied, %s, in %.3f s\n", lines, applied,
                inOrder ? "in order" : "OUT OF ORDER", timer.elapsed() / 1000.0);

    ::close(peer);
    return applied == lines && inOrder ? 0 : 1;
}

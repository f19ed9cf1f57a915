// Figures of the peer link, for a window connected to a scripted loopback peer that runs
// on a thread of its own:
//   - time from making a line pending to its last byte arriving at the peer;
//   - CPU time and context switches per second of the idle, connected copy;
//   - time to apply 10,000 received try lines with "Auto" off;
//   - memory while the peer floods the copy for 10 s and a message box stays open.
#include "desktop/desktop.h"
#include "desktop/dialogs.h"
#include "files/workingfiles.h"
#include "lan/lanplayers.h"
#include "peer/qtpeerlink.h"
#include "router/homerouter.h"
#include "router/portmapping.h"
#include "sound/sound.h"
#include "statistics/resultfile.h"
#include "startingposition.h"
#include "window/tform19.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Message boxes that close at once, unless a box is to stay open for a while.
struct BenchDialogs : Dialogs
{
    // The hold is set back to 0 before the nested loop starts, so one call holds one box: a
    // message raised inside that loop, or after it, returns at once.
    void message(const QString &) override
    {
        if (holdNextMessageMs > 0) {
            const int ms = std::exchange(holdNextMessageMs, 0);
            QEventLoop loop; // the nested loop of a modal box
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    Answer question(const QString &, QPoint) override { return Answer::No; }
    bool yesNo(const QString &) override { return false; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, int) override
    {
        return std::nullopt;
    }
    // Tells whether the work is done already and does not wait for it.
    bool waitBox(const QString &, const QString &, Completion &c) override { return c.isDone(); }
    void execDialog(QDialog &) override {}
    int holdNextMessageMs = 0;
};

struct SilentSound : Sound
{
    // The end is reported before play returns, so whatever follows a clip goes on without sound.
    void play(Clip, Mode, std::function<void()> ended) override
    {
        if (ended)
            ended();
    }
    void beep() override {}
};

struct NoDesktop : Desktop
{
    void open(const QString &, QObject *, Failed) override {}
    void startCompanion(const QString &, const QStringList &, const QString &, QObject *, Failed failed) override
    {
        failed(QStringLiteral("no companions"));
    }
};

struct NoNetworkPlayers : LanPlayers
{
    void publish(const QString &, quint16) override {}
    void withdraw() override {}
    void startBrowsing() override {}
    void stopBrowsing() override {}
};

double millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Returns a blocking socket that the caller closes. A failed connection ends the program, as no
// figure can be had without the peer.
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

// One recv may bring less than was asked for, so it is repeated until n bytes are in. False means
// that the peer closed or an error came, with the buffer perhaps partly filled.
bool readExactly(int fd, char *buffer, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::recv(fd, buffer + got, n - got, 0);
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    return true;
}

// The condition is tested between rounds of event handling, and a round with no events returns at
// once, so this loop keeps the processor busy. It also returns silently at the limit: the caller
// has to check what was reached.
void runUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sleeps in the event loop between events, unlike runUntil, so it can be used while processor time
// is measured.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The second field of statm is the resident size in pages: 5,000 pages of 4,096 bytes give 20,000
// KiB. Gives 0 when the file cannot be read.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// A try line of fixed length: 7 becomes "!0007". Only four digits are kept, so numbers from 0 to
// 9999 give different lines and 10000 would repeat "!0000".
QByteArray numbered(int i)
{
    return "!" + QByteArray::number(i).rightJustified(4, '0').right(4);
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before QApplication, which picks its platform when it is made. A value set by
    // the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // These objects are declared before the form, so they are destroyed after it and outlive its
    // use of them.
    BenchDialogs dialogs;
    SilentSound sound;
    NoDesktop desktop;
    WorkingFiles files(dir.path());
    QtPeerLink link(0, QStringLiteral("127.0.0.1"));
    NoNetworkPlayers players;
    ResultFile results(dir.filePath(QStringLiteral("statistieken")), dir.path());
    // Never asked for: the router is left alone.
    PortMapping mapping([] { return std::make_unique<HomeRouter>(); });
    TForm19 form({dialogs, sound, desktop, files, link, players, results, mapping});
    form.startListening();
    form.FormCreate();
    form.show();

    // The system completes this connection while this thread still waits in connect; the window
    // notices it only once events run, hence the wait that follows.
    const int peer = connectLoopback(link.serverPort());
    runFor(200); // the connection's effects on the window
    bool ok = true;

    // 1. Pending line to peer: the peer's thread timestamps each line's last byte.
    const int samples = 2000;
    std::vector<double> latencies;
    latencies.reserve(samples);
    {
        // The reader stores the arrival time first and raises the count after it. The main thread
        // reads entry i only once the count is above i, so the atomic makes that entry visible to
        // it.
        std::atomic<int> received{0};
        std::vector<Clock::time_point> arrivals(samples);
        std::thread reader([&] {
            // "!rgby" is 5 bytes, and CR LF makes 7.
            char buffer[7];
            for (int i = 0; i < samples && readExactly(peer, buffer, sizeof buffer); ++i) {
                arrivals[size_t(i)] = Clock::now();
                received = i + 1;
            }
        });
        // One line at a time: the next is made pending after the former has arrived, so no sample
        // includes waiting behind another line.
        for (int i = 0; i < samples; ++i) {
            const auto start = Clock::now();
            link.setPending(QByteArrayLiteral("!rgby"));
            runUntil([&] { return received.load() > i; }, 5000);
            latencies.push_back(millis(arrivals[size_t(i)] - start));
        }
        reader.join();
    }
    // Sorted, the 2,000 samples have their median at index 1000 and their 99th percentile at index
    // 1980.
    std::sort(latencies.begin(), latencies.end());
    std::printf("pending line to peer, %d lines: median %.3f ms, 99th percentile %.3f ms\n", samples,
                latencies[samples / 2], latencies[samples * 99 / 100]);

    // 2. Idle, connected.
    rusage before{}, after{};
    // Counts every thread of the process. The reader has been joined by now, so its work is not in
    // the figures.
    getrusage(RUSAGE_SELF, &before);
    const auto idleStart = Clock::now();
    runFor(10000);
    getrusage(RUSAGE_SELF, &after);
    const double seconds = millis(Clock::now() - idleStart) / 1000;
    // User and system time together, in seconds: 0.05 s used over 10 s is printed as 0.5 %.
    auto cpu = [](const rusage &r) {
        return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const double switches = double((after.ru_nvcsw + after.ru_nivcsw) - (before.ru_nvcsw + before.ru_nivcsw));
    std::printf("idle connected copy over %.1f s: CPU %.3f %%, %.1f context switches per second\n", seconds,
                100 * (cpu(after) - cpu(before)) / seconds, switches / seconds);

    // 3. Received tries applied.
    GameState state = form.game().state();
    // Changes a copy of the state; the form gets it from StartingPosition::set below.
    state.seat.setAutomatic(false);
    state.seat.takeMakerRole();
    StartingPosition::set(form, state);
    const int lines = 10000;
    QByteArray burst;
    for (int i = 0; i < lines; ++i)
        burst += numbered(i) + "\r\n";
    int applied = 0;
    bool inOrder = true;
    // The line expected is made from the count so far, so a lost, doubled or swapped line shows as
    // a mismatch, and inOrder never returns to true.
    auto counting = QObject::connect(&form, &TForm19::lineApplied, [&](const QByteArray &line) {
        inOrder = inOrder && line == numbered(applied);
        ++applied;
    });
    QElapsedTimer timer;
    timer.start();
    // The burst is 70,000 bytes, and a blocking send may have to wait until the window reads. Sent
    // from the window's own thread, it could wait forever.
    std::thread sender([&] { ::send(peer, burst.constData(), size_t(burst.size()), 0); });
    runUntil([&] { return applied >= lines; }, 60000);
    sender.join();
    std::printf("%d received tries applied with Auto off: %d applied, %s, in %.3f s\n", lines, applied,
                inOrder ? "in order" : "OUT OF ORDER", timer.elapsed() / 1000.0);
    ok = ok && applied == lines && inOrder;
    // Keeps this handler from comparing the flood's lines with try lines.
    QObject::disconnect(counting);

    // 4. A flood while a message box stays open for 10 s: hidden codes, each numbered.
    state = form.game().state();
    ModeMarks marks = state.seat.marks();
    marks.codeMaker = false;
    state.seat.restore(marks);
    StartingPosition::set(form, state);
    const long residentBefore = residentKiB();
    // Starts at the size before the flood, so the growth printed is never negative.
    long residentPeak = residentBefore;
    std::atomic<long> sent{0};
    std::atomic<bool> flooding{true};
    // The next message box stays open for this long. The sampler below still fires meanwhile,
    // since the nested loop handles this thread's timers.
    dialogs.holdNextMessageMs = 10000;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { residentPeak = std::max(residentPeak, residentKiB()); });
    sampler.start(100);
    long floodApplied = 0;
    bool floodInOrder = true;
    QObject::connect(&form, &TForm19::lineApplied, [&](const QByteArray &line) {
        // Nine digits after the "h" make 10 bytes, 12 with CR LF; the flooder's sums rest on that
        // length.
        floodInOrder = floodInOrder && line == "h" + QByteArray::number(floodApplied).rightJustified(9, '0');
        ++floodApplied;
    });
    std::thread flooder([&] {
        // A send that finds no room gives up after 0.1 s, so the end of the 10 s is noticed even
        // while the window reads nothing.
        timeval wait{0, 100000};
        ::setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        const auto end = Clock::now() + std::chrono::seconds(10);
        QByteArray chunk;
        long next = 0;
        while (Clock::now() < end) {
            if (chunk.isEmpty()) {
                for (int i = 0; i < 1000; ++i)
                    chunk += "h" + QByteArray::number(next++).rightJustified(9, '0') + "\r\n";
            }
            // A send may take part of the chunk. Only the bytes taken are removed, so the next
            // send goes on in the middle of a line; after a timeout the chunk is offered again
            // unchanged.
            const ssize_t n = ::send(peer, chunk.constData(), size_t(chunk.size()), 0);
            if (n > 0)
                chunk.remove(0, n);
        }
        // Finish the line in progress, so that every line sent is whole.
        wait = {5, 0};
        ::setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        // The chunk ends at a line's end, so the remainder by 12 is what is left of a line begun:
        // with 11,995 bytes left, 7 finish it and 999 whole lines stay unsent.
        while (!chunk.isEmpty() && chunk.size() % 12 != 0) {
            const ssize_t n = ::send(peer, chunk.constData(), size_t(chunk.size() % 12), 0);
            if (n <= 0)
                break;
            chunk.remove(0, n);
        }
        // Lines made less lines never sent: 3,000 made and 11,988 bytes left give 2,001. Stored
        // before flooding is cleared, so the main thread, which tests flooding first, compares
        // with the final count.
        sent = next - chunk.size() / 12;
        flooding = false;
    });
    timer.restart();
    // The limit leaves time for the flood, the open box and the lines still to be applied after
    // both.
    runUntil([&] { return !flooding.load() && floodApplied >= sent.load(); }, 120000);
    flooder.join();
    sampler.stop();
    std::printf("flood for 10 s with a box open: resident memory %ld KiB before, %ld KiB at most (+%.1f MB); "
                "%ld lines sent, %ld applied, %s, all applied %.1f s after the flood began\n",
                residentBefore, residentPeak, (residentPeak - residentBefore) / 1024.0, sent.load(), floodApplied,
                floodInOrder ? "in order" : "OUT OF ORDER", timer.elapsed() / 1000.0);
    ok = ok && floodInOrder && floodApplied == sent.load();

    ::close(peer);
    return ok ? 0 : 1;
}

// What a player hears: the real program under an Xvfb of its own, playing into a
// PulseAudio daemon of the test's own with a null sink, whose monitor is recorded and
// compared, sample by sample, with the clips.
#include "codefilebytes.h"
#include "program.h"
#include "rawpeers.h"
#include "system.h"
#include "timeout.h"
#include "windowaction.h"
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>

namespace {

constexpr int kRate = 44100;

QString binary()
{
    // A figure for another build of the game can be taken by naming it here.
    const QString other = qEnvironmentVariable("KODARIX_AUDIO_BINARY");
    return other.isEmpty() ? QStringLiteral(KODARIX_BINARY) : other;
}

// One channel of a clip of the build, as samples.
std::vector<qint16> clipSamples(const QString &name)
{
    QFile file(QStringLiteral(KODARIX_CLIP_DIR "/%1.wav").arg(name));
    std::vector<qint16> samples;
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    const QByteArray pcm = file.readAll().mid(44);
    for (qsizetype i = 0; i + 3 < pcm.size(); i += 4)
        samples.push_back(qFromLittleEndian<qint16>(pcm.constData() + i));
    return samples;
}

double rms(const qint16 *samples, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0;
}

// A clip found in a recording.
struct Heard
{
    QString clip;
    size_t start = 0;    // sample of the recording where it starts
    size_t matched = 0;  // samples that match the clip from there
    size_t length = 0;   // samples of the clip
    double level = 0;    // loudness of what was heard over the clip's own
    double ms(size_t samples) const { return 1000.0 * double(samples) / kRate; }
};

// How far a stretch of the recording differs from the clip: 0 the same, 1 or more
// something else. The sound server may smooth the start of a stream a little.
double difference(const std::vector<qint16> &recording, size_t at, const std::vector<qint16> &clip, size_t from,
                  size_t count)
{
    double off = 0;
    double loud = 0;
    for (size_t k = from; k < from + count; ++k) {
        off += std::abs(double(recording[at + k]) - clip[k]);
        loud += std::abs(double(clip[k]));
    }
    return off / (loud + 4.0 * double(count));
}

// Finds a clip from `from` on: where the recording matches the start of its sound, then
// as far as it goes on matching, 10 ms at a time.
std::optional<Heard> find(const std::vector<qint16> &recording, size_t from, const QString &name)
{
    const std::vector<qint16> clip = clipSamples(name);
    size_t onset = 0;
    while (onset < clip.size() && std::abs(clip[onset]) < 2000)
        ++onset;
    const size_t window = 64;
    const size_t block = kRate / 100;
    if (clip.size() < onset + window)
        return std::nullopt;
    for (size_t p = from; p + onset + window < recording.size(); ++p) {
        if (std::abs(recording[p + onset] - clip[onset]) > 200
            || difference(recording, p, clip, onset, window) > 0.05)
            continue;
        Heard heard{name, p, 0, clip.size(), 0};
        size_t k = 0;
        while (k < clip.size() && p + k + 1 < recording.size()) {
            const size_t count = std::min({block, clip.size() - k, recording.size() - p - k});
            if (difference(recording, p, clip, k, count) > 0.1)
                break;
            k += count;
        }
        heard.matched = k;
        heard.level = rms(&recording[p], k) / std::max(1.0, rms(clip.data(), k));
        return heard;
    }
    return std::nullopt;
}

// A PulseAudio daemon with a null sink "rec", and a recording of its monitor.
class Pulse
{
public:
    explicit Pulse(const QString &dir) : m_dir(dir) {}
    ~Pulse()
    {
        stopRecording();
        stop();
    }

    QString server() const { return QStringLiteral("unix:%1/native").arg(m_dir); }

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir);
        m_daemon.setProcessEnvironment(env);
        m_daemon.setStandardOutputFile(QDir(m_dir).filePath("daemon.log"), QIODevice::Append);
        m_daemon.setStandardErrorFile(QDir(m_dir).filePath("daemon.log"), QIODevice::Append);
        m_daemon.start(QStringLiteral("pulseaudio"),
                       {"--system=false", "--daemonize=no", "-n", "--use-pid-file=false", "--exit-idle-time=-1",
                        "--load=module-null-sink sink_name=rec",
                        QStringLiteral("--load=module-native-protocol-unix socket=%1/native auth-anonymous=1").arg(m_dir)});
        if (!m_daemon.waitForStarted(kTimeout))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kTimeout && m_daemon.state() == QProcess::Running) {
            QProcess info;
            info.setProcessEnvironment(clientEnvironment());
            info.start(QStringLiteral("pactl"), {"list", "short", "sinks"});
            if (info.waitForFinished(kTimeout) && info.exitCode() == 0 && info.readAllStandardOutput().contains("rec"))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    void stop() { endProcess(m_daemon); }

    // A client whose name or binary has this in it is connected to the server.
    bool waitForClient(const QString &name)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kTimeout) {
            QProcess clients;
            clients.setProcessEnvironment(clientEnvironment());
            clients.start(QStringLiteral("pactl"), {"list", "clients"});
            if (clients.waitForFinished(kTimeout) && clients.readAllStandardOutput().contains(name.toLatin1()))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Runs pactl against the daemon; true when it succeeded.
    bool pactl(const QStringList &arguments)
    {
        QProcess control;
        control.setProcessEnvironment(clientEnvironment());
        control.start(QStringLiteral("pactl"), arguments);
        return control.waitForFinished(kTimeout) && control.exitStatus() == QProcess::NormalExit
               && control.exitCode() == 0;
    }

    QString log() const
    {
        QFile file(QDir(m_dir).filePath("daemon.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(2000)) : QString();
    }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server());
        env.insert(QStringLiteral("HOME"), m_dir);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir);
        return env;
    }

    bool startRecording(const QString &file)
    {
        m_file = file;
        m_recorder.setProcessEnvironment(clientEnvironment());
        m_recorder.setStandardOutputFile(file);
        m_recorder.start(QStringLiteral("parecord"), {"--raw", "--format=s16le", "--rate=44100", "--channels=2",
                                                     "--latency-msec=20", "--device=rec.monitor"});
        if (!m_recorder.waitForStarted(kTimeout))
            return false;
        // The recording runs once the silence before any clip arrives.
        QElapsedTimer timer;
        timer.start();
        while (QFileInfo(file).size() < kRate * 4 / 5 && timer.elapsed() < kTimeout)
            QTest::qWait(20);
        return QFileInfo(file).size() >= kRate * 4 / 5;
    }

    void stopRecording()
    {
        if (m_recorder.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_recorder.processId()), SIGINT);
        if (!m_recorder.waitForFinished(kTimeout))
            m_recorder.kill();
        m_recorder.waitForFinished(kTimeout);
    }

    // The left channel recorded so far.
    std::vector<qint16> recording() const
    {
        QFile file(m_file);
        std::vector<qint16> samples;
        if (!file.open(QIODevice::ReadOnly))
            return samples;
        const QByteArray pcm = file.readAll();
        samples.reserve(size_t(pcm.size() / 4));
        for (qsizetype i = 0; i + 3 < pcm.size(); i += 4)
            samples.push_back(qFromLittleEndian<qint16>(pcm.constData() + i));
        return samples;
    }

private:
    QString m_dir;
    QString m_file;
    QProcess m_daemon;
    QProcess m_recorder;
};

} // namespace

class TestAudio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QProcess::execute(QStringLiteral("sh"), {"-c", "command -v pulseaudio parecord pactl >/dev/null"}) != 0)
            QSKIP("PulseAudio is not installed (pulseaudio, pulseaudio-utils): nothing can be heard");
        START_X_OR_SKIP(m_x);
    }

    void cleanup()
    {
        m_peer.reset();
        m_game.reset();
        m_pulse.reset();
    }

    // Twelve wrong tries of a connected peer against this copy's code, then a hidden
    // code and the peer's close: every clip and beep whole, at its level, and each wait
    // for a wrong try as long as its clip.
    void everyClipAndBeepIsHeardWhole()
    {
        QTemporaryDir dir;
        startPulse(dir.path());
        QVERIFY(m_pulse->startRecording(QDir(dir.path()).filePath("heard.raw")));
        startGame();
        connectAsTheCodeMaker();

        QStringList expected{"beep", "video"};
        m_peer->write("!rrrr\r\n");
        QCOMPARE(waitToHear(expected).size(), expected.size()); // the peer's try is scored here

        // Ten more wrong tries at once, and the twelfth: the code maker wins, and once
        // its message is closed the game goes on.
        m_peer->write(QByteArray("!rrrr\r\n").repeated(11));
        for (int i = 0; i < 10; ++i)
            expected << "video";
        expected << "videog2";
        QCOMPARE(waitToHear(expected).size(), expected.size());
        QVERIFY(m_x.answerBox(m_game->process, m_window)); // "Je wint!\nCode is niet geraden."
        expected << "video";
        QCOMPARE(waitToHear(expected).size(), expected.size());

        // A hidden code from the peer, and the peer's close: a beep each.
        m_peer->write("gbbs\r\n");
        QVERIFY(m_x.answerBox(m_game->process, m_window)); // "Verborgen code ontvangen"
        m_peer->disconnectFromHost();
        expected << "beep" << "beep";
        const QList<Heard> heard = waitToHear(expected);
        m_pulse->stopRecording();
        report(heard);

        QCOMPARE(heard.size(), expected.size());
        for (const Heard &h : heard) {
            QVERIFY2(h.ms(h.length - h.matched) <= 30, qPrintable(QStringLiteral("%1 at %2 ms: %3 of %4 ms")
                                                                   .arg(h.clip).arg(h.ms(h.start))
                                                                   .arg(h.ms(h.matched)).arg(h.ms(h.length))));
            QVERIFY2(h.level > 0.9 && h.level < 1.1, qPrintable(QString::number(h.level)));
        }
        // The wrong tries came at once: each waited for its clip before the next. A clip
        // starts behind what the output already holds, its 100 ms buffer at most, and the
        // threads' turns: now and then a gap is that much longer.
        for (int i = 3; i <= 12; ++i) {
            const double gap = heard[i].ms(heard[i].start - heard[i - 1].start);
            QVERIFY2(std::abs(gap - heard[i - 1].ms(heard[i - 1].length)) <= 150, qPrintable(QString::number(gap)));
        }
    }

    // Eleven tries from the peer at once, each scored with its clip, which the next waits
    // for: meanwhile the code maker's window answers at once. A menu opens and a close
    // request asks its question while the clips are still to come; the question holds
    // the tries, and once it is answered "Annuleren" the rest are scored and heard.
    void theMakersWindowAnswersWhileTheTriesClipsPlay()
    {
        QTemporaryDir dir;
        startPulse(dir.path());
        QVERIFY(m_pulse->startRecording(QDir(dir.path()).filePath("heard.raw")));
        startGame();
        connectAsTheCodeMaker();
        QVERIFY(m_pulse->waitForClient(QStringLiteral("kodarix")));

        m_peer->write(QByteArray("!rrrr\r\n").repeated(11));
        QVERIFY(waitUntilReadByPeer(*m_peer));
        const auto videosHeard = [&] {
            const std::vector<qint16> recording = m_pulse->recording();
            int count = 0;
            for (size_t from = 0;; ++count) {
                const std::optional<Heard> h = find(recording, from, QStringLiteral("video"));
                if (!h)
                    return count;
                from = h->start + std::max<size_t>(h->matched, 1);
            }
        };
        // The window paints a menu while the clips play.
        m_x.keys(m_window, {"alt+b"});
        const QString menu = m_x.waitForNewWindow(m_game->process, {m_window});
        QVERIFY(!menu.isEmpty());
        m_x.keys(menu, {"Escape"});
        QVERIFY(m_x.waitForGone(m_game->process, menu));
        // And takes a close: its question is up before the eleventh clip.
        QVERIFY(actOnWindow(m_x.display(), m_window, WindowAction::Close));
        const QString question = m_x.waitForNewWindow(m_game->process, {m_window});
        QVERIFY(!question.isEmpty());
        const int heardAtQuestion = videosHeard();
        QVERIFY2(heardAtQuestion < 11, qPrintable(QString::number(heardAtQuestion)));
        m_x.keys(question, {"Escape"}); // "Annuleren": the game goes on
        QVERIFY(m_x.waitForGone(m_game->process, question));

        const QList<Heard> heard = waitToHear(QStringList(11, QStringLiteral("video")));
        report(heard);
        QCOMPARE(heard.size(), 11);
        for (const Heard &h : heard)
            QVERIFY(h.ms(h.length - h.matched) <= 30);
    }

    // With "Geluid" off, as the settings keep it, nothing is heard: not the beep of the
    // connection, not the clips of twelve tries nor the maker's win, and none of them is
    // waited for. Switched on again from the menu, the next beeps are heard, with nothing
    // before them.
    void withGeluidOffNothingIsHeard()
    {
        QTemporaryDir dir;
        startPulse(dir.path());
        QVERIFY(m_pulse->startRecording(QDir(dir.path()).filePath("heard.raw")));
        startGame(false);
        connectAsTheCodeMaker();
        m_peer->write(QByteArray("!rrrr\r\n").repeated(12));
        QVERIFY(m_x.answerBox(m_game->process, m_window)); // "Je wint!\nCode is niet geraden."

        m_x.keys(m_window, {"alt+s", "g"}); // "Geluid" on
        const QString settings = m_game->file(QStringLiteral("Kodarix/Kodarix.conf"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile file(settings);
                return file.open(QIODevice::ReadOnly) && file.readAll().contains("geluid=true");
            },
            kTimeout));
        m_peer->write("gbbs\r\n");
        QVERIFY(m_x.answerBox(m_game->process, m_window)); // "Verborgen code ontvangen"
        m_peer->disconnectFromHost();
        const QList<Heard> heard = waitToHear({"beep", "beep"});
        m_pulse->stopRecording();
        report(heard);
        QCOMPARE(heard.size(), 2);
        // Those two alone in the whole recording, and silence before them.
        const std::vector<qint16> recording = m_pulse->recording();
        for (const auto &[clip, times] : {std::pair{"beep", 2}, std::pair{"video", 0}, std::pair{"videog2", 0}}) {
            int found = 0;
            for (std::optional<Heard> h = find(recording, 0, QLatin1String(clip)); h;
                 h = find(recording, h->start + std::max<size_t>(h->matched, 1), QLatin1String(clip)))
                ++found;
            QVERIFY2(found == times, qPrintable(QStringLiteral("%1 heard %2 times").arg(QLatin1String(clip)).arg(found)));
        }
        QVERIFY2(rms(recording.data(), heard[0].start) < 50,
                 qPrintable(QString::number(rms(recording.data(), heard[0].start))));
    }

    // The sound server restarts in the middle of a game: the next clip is heard.
    void soundComesBackAfterTheServerRestarts()
    {
        QTemporaryDir dir;
        startPulse(dir.path());
        QVERIFY(m_pulse->startRecording(QDir(dir.path()).filePath("before.raw")));
        startGame();
        connectAsTheCodeMaker();
        m_peer->write("!rrrr\r\n");
        QCOMPARE(waitToHear({"beep", "video"}).size(), 2);

        m_pulse.reset();
        startPulse(dir.path());
        QVERIFY(m_pulse->startRecording(QDir(dir.path()).filePath("after.raw")));
        // The game finds the new server by itself: its client shows up there.
        QVERIFY2(m_pulse->waitForClient(QStringLiteral("kodarix")), "the game did not come back to the sound server");
        m_peer->write("!oooo\r\n");
        const QList<Heard> heard = waitToHear({"video"});
        report(heard);
        QCOMPARE(heard.size(), 1);
        QVERIFY(heard[0].ms(heard[0].length - heard[0].matched) <= 30);
    }

    // A sound server whose output stalls (its sink suspended) does not hold the window:
    // each wrong try's clip waits no longer than it plays, and a little more.
    void aStalledSoundServerDoesNotHoldTheWindow()
    {
        QTemporaryDir dir;
        startPulse(dir.path());
        startGame();
        connectAsTheCodeMaker();
        m_peer->write("!rrrr\r\n");
        QVERIFY(m_pulse->waitForClient(QStringLiteral("kodarix")));
        QVERIFY(m_pulse->pactl({"suspend-sink", "rec", "1"}));

        QElapsedTimer timer;
        timer.start();
        m_peer->write(QByteArray("!rrrr\r\n").repeated(6));
        QVERIFY(m_peer->waitForBytesWritten(kTimeout));
        // The menu opens once the six tries, and their clips, have been handled.
        m_x.keys(m_window, {"alt+b"});
        const QString menu = m_x.waitForNewWindow(m_game->process, {m_window});
        QVERIFY(!menu.isEmpty());
        // Six clips of 0.54 s, each waited for 0.87 s at the most: well under the 6 s a
        // clip could once hold the window.
        QVERIFY2(timer.elapsed() < 9000, qPrintable(QString::number(timer.elapsed())));
        m_x.keys(menu, {"Escape"});
    }

private:
    void startPulse(const QString &dir)
    {
        m_pulse = std::make_unique<Pulse>(dir);
        if (!m_pulse->start())
            QSKIP(qPrintable(QStringLiteral("PulseAudio could not start: %1").arg(m_pulse->log())));
    }

    // The game, heard by the test's PulseAudio daemon, with the code gbbs; sound: whether
    // "Geluid" is on in its settings.
    void startGame(bool sound = true)
    {
        m_port = freePort();
        QProcessEnvironment env = m_pulse->clientEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_game = std::make_unique<Program>(binary(), m_x.display(),
                                           QStringList{"--port", QString::number(m_port), "--bind", "127.0.0.1"},
                                           env.toStringList(), [sound](const QString &dir) {
                                               writeCodeFile(QDir(dir).filePath("code"), {1, 3, 3, 8});
                                               QDir(dir).mkpath(QStringLiteral("Kodarix"));
                                               QFile settings(QDir(dir).filePath("Kodarix/Kodarix.conf"));
                                               if (settings.open(QIODevice::WriteOnly))
                                                   settings.write(sound ? "[General]\ngeluid=true\n"
                                                                        : "[General]\ngeluid=false\n");
                                           });
        m_window = m_x.waitForNewWindow(m_game->process, {});
        QVERIFY(!m_window.isEmpty());
    }

    // A peer connects (a beep and "verbonden.."), then the game is the code maker: the
    // peer's tries are scored against the "code" file.
    void connectAsTheCodeMaker()
    {
        m_peer = std::make_unique<QTcpSocket>();
        m_peer->connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(m_peer->waitForConnected(kTimeout));
        QVERIFY(m_x.answerBox(m_game->process, m_window)); // "verbonden.."
        m_x.keys(m_window, {"alt+s", "m"});                  // "Codemaker/ Zend Nieuw Spel"
        QVERIFY(m_x.answerBox(m_game->process, m_window)); // "Spel Verzonden..."
        QCOMPARE(readBytes(*m_peer, 6), QByteArray("gbbs\r\n"));
    }

    // Waits until the clips are all in the recording, in this order.
    QList<Heard> waitToHear(const QStringList &clips)
    {
        QList<Heard> heard;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kTimeout) {
            heard.clear();
            const std::vector<qint16> recording = m_pulse->recording();
            size_t from = 0;
            for (const QString &clip : clips) {
                const std::optional<Heard> h = find(recording, from, clip);
                if (!h)
                    break;
                heard << *h;
                from = h->start + std::max<size_t>(h->matched, 1);
            }
            // The last clip must have had time to be heard to its end.
            if (heard.size() == clips.size() && recording.size() > heard.last().start + heard.last().length + kRate / 10)
                return heard;
            QTest::qWait(200);
        }
        qInfo("heard %lld of %lld clips in %.1f s of recording (a clip has %zu samples)", qlonglong(heard.size()),
              qlonglong(clips.size()), double(m_pulse->recording().size()) / kRate, clipSamples(clips.first()).size());
        return heard;
    }

    static void report(const QList<Heard> &heard)
    {
        for (const Heard &h : heard)
            qInfo("%-8s at %7.1f ms: heard %6.1f of %6.1f ms, level %.2f", qPrintable(h.clip), h.ms(h.start),
                  h.ms(h.matched), h.ms(h.length), h.level);
    }

    XSession m_x;
    std::unique_ptr<Pulse> m_pulse;
    std::unique_ptr<Program> m_game;
    QString m_window;
    quint16 m_port = 0;
    std::unique_ptr<QTcpSocket> m_peer;
};

QTEST_GUILESS_MAIN(TestAudio)
#include "tst_audio.moc"

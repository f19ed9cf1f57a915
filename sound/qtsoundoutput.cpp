#include "sound/soundoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QResource>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;
// What the output holds ahead of what is heard.
constexpr int kBufferMs = 100;
// A fresh output loses the first milliseconds it is given: it starts with silence.
constexpr int kLeadInMs = 80;
// After this long without a clip the output closes, until the next clip.
constexpr int kIdleCloseMs = 3000;
constexpr std::array kClips{Sound::Clip::GameOver, Sound::Clip::VideoG2, Sound::Clip::Video, Sound::Clip::Beep};

// The PCM of a RIFF WAVE clip of the resources; empty when it is not ours (44.1 kHz,
// stereo, 16 bits) or cannot be read. The clips are stored uncompressed, and their PCM
// is read where the program holds them, without a copy: a clip costs memory once played.
QByteArray clipPcm(Sound::Clip clip)
{
    const QResource resource(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(clipName(clip))));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const QByteArray wave = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                    qsizetype(resource.size()));
    if (wave.size() < 44 || !wave.startsWith("RIFF") || wave.mid(36, 4) != "data"
        || qFromLittleEndian<quint16>(wave.constData() + 22) != kChannels
        || qFromLittleEndian<quint32>(wave.constData() + 24) != kRate
        || qFromLittleEndian<quint16>(wave.constData() + 34) != 16)
        return {};
    const qsizetype length = std::min<qsizetype>(qFromLittleEndian<quint32>(wave.constData() + 40), wave.size() - 44);
    return QByteArray::fromRawData(wave.constData() + 44, length);
}

qint64 lengthMs(const QByteArray &pcm)
{
    return pcm.size() / kBytesPerFrame * 1000 / kRate;
}

} // namespace

int clipPlayingMs(Sound::Clip clip)
{
    return int(lengthMs(clipPcm(clip))) + kLeadInMs;
}

namespace {

// What the output reads: the clip being played and the beep, mixed, then silence. The
// beep sounds over a clip as the system's beep would, without stopping it.
class ClipStream : public QIODevice
{
public:
    explicit ClipStream(QObject *parent) : QIODevice(parent) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return std::numeric_limits<int>::max(); }

    // Plays this clip next, after a silence of leadIn bytes; what is left of the current
    // one is not played.
    void start(const QByteArray &pcm, qsizetype leadIn = 0) { m_clip = {pcm, -leadIn}; }
    // A beep that comes while another still sounds follows it, so that each is heard
    // whole, as two beeps of the system would be.
    void beep(const QByteArray &pcm, qsizetype leadIn = 0)
    {
        if (m_beep.done()) {
            m_beep = {pcm, -leadIn};
            return;
        }
        const qsizetype played = std::max<qsizetype>(m_beep.position, 0);
        m_beep = {m_beep.pcm.mid(played) + pcm, std::min<qsizetype>(m_beep.position, 0)};
    }
    // Nothing more to play: the output starts anew.
    void clear()
    {
        m_clip = {};
        m_beep = {};
    }
    // The current clip has been handed to the output to its last sample.
    bool delivered() const { return m_clip.done(); }
    std::function<void()> onDelivered;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        maxSize -= maxSize % kBytesPerFrame;
        const bool wasDelivered = delivered();
        auto *out = reinterpret_cast<qint16 *>(data);
        for (qint64 i = 0; i < maxSize / 2; ++i)
            out[i] = qint16(std::clamp(m_clip.next() + m_beep.next(), -32768, 32767));
        if (!wasDelivered && delivered() && onDelivered)
            onDelivered();
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Voice
    {
        QByteArray pcm;
        qsizetype position = 0;
        bool done() const { return position >= pcm.size(); }
        int next()
        {
            if (done())
                return 0;
            if (position < 0) {
                position += 2;
                return 0;
            }
            const qint16 sample = qFromLittleEndian<qint16>(pcm.constData() + position);
            position += 2;
            return sample;
        }
    };
    Voice m_clip;
    Voice m_beep;
};

} // namespace

namespace {

// Plays the clips through one audio output of its own, fed with the clips' PCM. The
// output follows the default device as devices come and go.
class QtSoundOutput : public SoundOutput
{
public:
    void load() override
    {
        for (Sound::Clip clip : kClips)
            m_pcm[size_t(clip)] = clipPcm(clip);
        m_format.setSampleRate(kRate);
        m_format.setChannelCount(kChannels);
        m_format.setSampleFormat(QAudioFormat::Int16);
        m_stream.onDelivered = [this] { checkSync(); };
        m_devices = new QMediaDevices(this);
        // A device that comes, goes or becomes the default: the next clip uses the
        // default as it is then.
        connect(m_devices, &QMediaDevices::audioOutputsChanged, this, [this] {
            closeOutput();
            m_hasDevice = !QMediaDevices::defaultAudioOutput().isNull();
        });
        m_hasDevice = !QMediaDevices::defaultAudioOutput().isNull();
        m_idle.setSingleShot(true);
        m_idle.setInterval(kIdleCloseMs);
        connect(&m_idle, &QTimer::timeout, this, &QtSoundOutput::closeOutput);
        m_syncTimer.setSingleShot(true);
        m_syncTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_syncTimer, &QTimer::timeout, this, &QtSoundOutput::checkSync);
    }

    bool hasDevice() const override { return m_hasDevice; }

    void play(Sound::Clip clip, bool sync) override
    {
        const QByteArray &pcm = m_pcm[size_t(clip)];
        const bool wasOpen = m_sink && m_sink->state() != QAudio::StoppedState;
        if (pcm.isEmpty() || !openOutput()) {
            if (sync)
                finishSync();
            return;
        }
        const qsizetype leadIn = wasOpen ? 0 : m_format.bytesForDuration(kLeadInMs * 1000);
        if (clip == Sound::Clip::Beep) {
            m_stream.beep(pcm, leadIn);
            if (!m_idle.isActive() || m_idle.remainingTime() < kIdleCloseMs)
                m_idle.start(kIdleCloseMs);
            return;
        }
        m_stream.start(pcm, leadIn);
        const int length = int(lengthMs(pcm)) + (wasOpen ? 0 : kLeadInMs);
        m_idle.start(length + kIdleCloseMs);
        m_syncing = sync;
        if (sync) {
            // The caller waits for the clip's length, and until its last sample is on
            // its way to the device, so that the next clip cannot cut it.
            m_syncTimer.start(length);
        }
    }

private:
    bool openOutput()
    {
        if (m_sink && m_sink->state() != QAudio::StoppedState)
            return true;
        if (!m_sink) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            m_hasDevice = !device.isNull();
            if (!m_hasDevice)
                return false;
            m_sink = std::make_unique<QAudioSink>(device, m_format);
            m_sink->setBufferSize(m_format.bytesForDuration(kBufferMs * 1000));
            connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
                // A device that failed (the sound server went away): a fresh output for
                // the next clip, and no waiting for this one.
                if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError) {
                    closeOutput();
                    finishSync();
                }
            });
        }
        m_stream.clear();
        // Stopping an output may close what it read from.
        if (!m_stream.isOpen())
            m_stream.open(QIODevice::ReadOnly);
        m_sink->start(&m_stream);
        if (m_sink->error() != QAudio::NoError) {
            closeOutput();
            return false;
        }
        return true;
    }

    void closeOutput()
    {
        m_idle.stop();
        if (m_sink) {
            // Possibly called from the output's own signal: it goes once that returns.
            QAudioSink *sink = m_sink.release();
            sink->disconnect(this);
            sink->stop();
            sink->deleteLater();
        }
        if (m_syncing)
            finishSync();
    }

    void checkSync()
    {
        if (m_syncing && m_stream.delivered() && !m_syncTimer.isActive())
            finishSync();
    }

    void finishSync()
    {
        m_syncing = false;
        m_syncTimer.stop();
        if (syncEnded)
            syncEnded();
    }

    std::array<QByteArray, kClips.size()> m_pcm;
    QAudioFormat m_format;
    QMediaDevices *m_devices = nullptr;
    // Children, so that they move to the sound thread with the worker. The stream is
    // declared before the output that reads it, which therefore goes first.
    ClipStream m_stream{this};
    std::unique_ptr<QAudioSink> m_sink;
    QTimer m_idle{this};
    QTimer m_syncTimer{this};
    bool m_syncing = false;
    bool m_hasDevice = false;
};

} // namespace

SoundOutput *createSoundOutput()
{
    return new QtSoundOutput;
}

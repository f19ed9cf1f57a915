#include "platform/qtsound.h"

#include <QApplication>
#include <QFile>
#include <QtEndian>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// The device's own latency, on top of a clip's length, that a synchronous clip waits.
constexpr int kLatencyMs = 100;

QString clipUrl(Sound::Clip clip)
{
    return QStringLiteral("qrc:/sounds/%1.wav").arg(QLatin1String(clipName(clip)));
}

// The playing time of a RIFF WAVE clip of the resources, from its header; 0 when unknown.
int clipLengthMs(Sound::Clip clip)
{
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(clipName(clip))));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(44);
    if (header.size() < 44 || !header.startsWith("RIFF") || header.mid(36, 4) != "data")
        return 0;
    const quint32 byteRate = qFromLittleEndian<quint32>(header.constData() + 28);
    const quint32 dataSize = qFromLittleEndian<quint32>(header.constData() + 40);
    return byteRate == 0 ? 0 : int(qint64(dataSize) * 1000 / byteRate);
}

} // namespace

// Lives on the sound thread and owns every QSoundEffect.
class SoundWorker : public QObject
{
public:
    void load()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        for (auto clip : {Sound::Clip::GameOver, Sound::Clip::VideoG2, Sound::Clip::Video}) {
            const int index = static_cast<int>(clip);
            m_lengthsMs[index] = clipLengthMs(clip);
            auto effect = std::make_unique<QSoundEffect>(device);
            QSoundEffect *e = effect.get();
            effect->setSource(QUrl(clipUrl(clip)));
            QObject::connect(e, &QSoundEffect::playingChanged, this, [this, e] {
                if (!e->isPlaying() && e == m_syncEffect)
                    finishSync();
            });
            QObject::connect(e, &QSoundEffect::statusChanged, this, [this, e] {
                if (e->status() == QSoundEffect::Error && e == m_syncEffect)
                    finishSync();
            });
            m_effects[index] = std::move(effect);
        }
    }

    void play(Sound::Clip clip, bool sync)
    {
        for (auto &e : m_effects)
            if (e && e->isPlaying())
                e->stop();
        QSoundEffect *effect = m_effects[static_cast<int>(clip)].get();
        if (!effect || effect->status() == QSoundEffect::Error) {
            if (sync)
                finishSync();
            return;
        }
        m_syncEffect = sync ? effect : nullptr;
        effect->play();
        if (sync) {
            // The effect may report its end long after the clip has been heard.
            const int length = m_lengthsMs[static_cast<int>(clip)] + kLatencyMs;
            QTimer::singleShot(length, Qt::PreciseTimer, this, [this, effect] {
                if (m_syncEffect == effect)
                    finishSync();
            });
        }
    }

    // Called on the caller's thread before the request is queued.
    void startSync()
    {
        std::lock_guard lock(m_mutex);
        m_syncRunning = true;
    }

    // Returns when the clip has ended, or at the latest after the longest clip could.
    void waitForSync()
    {
        std::unique_lock lock(m_mutex);
        m_cond.wait_for(lock, std::chrono::milliseconds(kWaitLimitMs), [this] { return !m_syncRunning; });
        m_syncRunning = false;
    }

private:
    void finishSync()
    {
        m_syncEffect = nullptr;
        std::lock_guard lock(m_mutex);
        m_syncRunning = false;
        m_cond.notify_all();
    }

    static constexpr int kWaitLimitMs = 5000;
    std::array<std::unique_ptr<QSoundEffect>, 3> m_effects;
    std::array<int, 3> m_lengthsMs{};
    QSoundEffect *m_syncEffect = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_syncRunning = false;
};

QtSound::QtSound()
{
    m_thread.setObjectName(QStringLiteral("sound"));
    m_worker = new SoundWorker;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    // The clips are loaded once, at start-up, without holding up the window.
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->load(); }, Qt::QueuedConnection);
}

QtSound::~QtSound()
{
    m_thread.quit();
    m_thread.wait();
}

void QtSound::play(Clip clip, Mode mode)
{
    const bool sync = mode == Mode::Sync;
    if (sync)
        m_worker->startSync();
    QMetaObject::invokeMethod(m_worker, [w = m_worker, clip, sync] { w->play(clip, sync); },
                              Qt::QueuedConnection);
    if (sync)
        m_worker->waitForSync();
}

void QtSound::beep()
{
    QApplication::beep();
}

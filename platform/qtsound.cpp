#include "platform/qtsound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

const char *clipName(Sound::Clip clip)
{
    switch (clip) {
    case Sound::Clip::GameOver:
        return "gameover";
    case Sound::Clip::VideoG2:
        return "videog2";
    case Sound::Clip::Video:
        return "video";
    }
    return "";
}

namespace {

// How long a synchronous clip may hold the caller beyond its own length, whatever the
// device does.
constexpr int kSyncSlackMs = 500;

int clipLengthMs(Sound::Clip clip)
{
    switch (clip) {
    case Sound::Clip::GameOver:
        return 1041;
    case Sound::Clip::VideoG2:
        return 3200;
    case Sound::Clip::Video:
        return 537;
    }
    return 0;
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
            auto effect = std::make_unique<QSoundEffect>(device);
            QSoundEffect *e = effect.get();
            effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(clipName(clip))));
            QObject::connect(e, &QSoundEffect::playingChanged, this, [this, e] {
                if (!e->isPlaying() && e == m_syncEffect)
                    finishSync();
            });
            QObject::connect(e, &QSoundEffect::statusChanged, this, [this, e] {
                if (e->status() == QSoundEffect::Error && e == m_syncEffect)
                    finishSync();
            });
            m_effects[static_cast<int>(clip)] = std::move(effect);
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
            QTimer::singleShot(clipLengthMs(clip) + kSyncSlackMs, this, [this, effect] {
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

    void waitForSync(Sound::Clip clip)
    {
        std::unique_lock lock(m_mutex);
        m_cond.wait_for(lock, std::chrono::milliseconds(clipLengthMs(clip) + 2 * kSyncSlackMs),
                        [this] { return !m_syncRunning; });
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

    std::array<std::unique_ptr<QSoundEffect>, 3> m_effects;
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
        m_worker->waitForSync(clip);
}

void QtSound::beep()
{
    QApplication::beep();
}

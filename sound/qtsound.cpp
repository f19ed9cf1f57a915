#include "sound/qtsound.h"

#include "sound/soundoutput.h"

#include <QApplication>

#include <chrono>

namespace {

// A synchronous clip holds the caller no longer than the clip plays and this much more:
// an audio system that stalls does not freeze the window.
constexpr int kWaitMarginMs = 250;

} // namespace

QtSound::QtSound()
{
    m_thread.setObjectName(QStringLiteral("sound"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    // The thread itself starts now, while descriptors are surely free: a thread's event
    // loop cannot start without one, and the program would end.
    m_thread.start();
}

QtSound::~QtSound()
{
    // The output goes on its own thread, before the thread ends.
    onSoundThread([this] {
        delete m_output;
        m_output = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
}

template <typename F>
void QtSound::onSoundThread(F &&work)
{
    QMetaObject::invokeMethod(m_context, std::forward<F>(work), Qt::QueuedConnection);
}

void QtSound::start()
{
    if (m_started)
        return;
    m_started = true;
    onSoundThread([this] {
        m_output = createSoundOutput();
        m_output->syncEnded = [this] { syncEnded(); };
        m_output->load();
    });
}

void QtSound::syncEnded()
{
    std::lock_guard lock(m_mutex);
    m_syncRunning = false;
    m_syncCondition.notify_all();
}

void QtSound::play(Clip clip, Mode mode)
{
    start();
    const bool sync = mode == Mode::Sync;
    if (sync) {
        std::lock_guard lock(m_mutex);
        m_syncRunning = true;
    }
    onSoundThread([this, clip, sync] { m_output->play(clip, sync); });
    if (!sync)
        return;
    std::unique_lock lock(m_mutex);
    m_syncCondition.wait_for(lock, std::chrono::milliseconds(clipPlayingMs(clip) + kWaitMarginMs),
                             [this] { return !m_syncRunning; });
    m_syncRunning = false;
}

void QtSound::beep()
{
    start();
    // Decided on the sound thread, once the clips are loaded and the device is known.
    onSoundThread([this] {
        if (m_output->hasDevice())
            m_output->play(Clip::Beep, false);
        else
            QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
    });
}

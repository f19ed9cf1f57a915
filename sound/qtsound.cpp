#include "sound/qtsound.h"

#include "sound/soundoutput.h"

#include <QApplication>

namespace {

// A synchronous clip holds what waits for it no longer than the clip plays and this much
// more: an audio system that stalls does not hold the game.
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
    m_syncBound.setSingleShot(true);
    QObject::connect(&m_syncBound, &QTimer::timeout, &m_callerContext, [this] { syncEnded(m_syncSerial); });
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
        m_output->syncEnded = [this] {
            QMetaObject::invokeMethod(&m_callerContext, [this, serial = m_outputSerial] { syncEnded(serial); },
                                      Qt::QueuedConnection);
        };
        m_output->load();
    });
}

void QtSound::syncEnded(quint64 serial)
{
    // A clip that a later one cut short, or that the bound has ended already, is no
    // more waited for.
    if (serial != m_syncSerial || !m_syncEnded)
        return;
    m_syncBound.stop();
    std::exchange(m_syncEnded, nullptr)();
}

void QtSound::play(Clip clip, Mode mode, std::function<void()> ended)
{
    start();
    const bool sync = mode == Mode::Sync;
    const quint64 serial = ++m_syncSerial;
    // Whatever waited for a clip still playing goes on: this one cuts it.
    if (m_syncEnded)
        std::exchange(m_syncEnded, nullptr)();
    m_syncBound.stop();
    onSoundThread([this, clip, sync, serial] {
        m_outputSerial = serial;
        m_output->play(clip, sync);
    });
    if (!sync)
        return;
    m_syncEnded = ended ? std::move(ended) : [] {};
    // An audio system that stalls holds what waits no longer than the clip and a margin.
    m_syncBound.start(clipPlayingMs(clip) + kWaitMarginMs);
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

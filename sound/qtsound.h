#pragma once

#include "sound/sound.h"

#include <QThread>
#include <QTimer>

class SoundOutput;

// Plays the clips on a thread of its own, through one audio output, so that the window's
// thread never waits for one: the end of a synchronous clip is told back to it. Each clip
// plays whole, from its first sample to its last. Without a device it plays nothing, a
// synchronous clip ends at once, and the beep is the window system's; an output that
// could not be opened is tried again at the next clip.
class QtSound : public Sound
{
public:
    QtSound();
    ~QtSound() override;

    // Has the sound thread read the clips and find the device. The first clip does it at
    // the latest; the program asks for it once its window is on screen, so that the
    // audio system's threads do not delay the window.
    void start();

    void play(Clip clip, Mode mode, std::function<void()> ended = {}) override;
    void beep() override;

private:
    // Runs on the sound thread, after everything asked before.
    template <typename F>
    void onSoundThread(F &&work);
    // On the caller's thread: the synchronous clip of this number has ended.
    void syncEnded(quint64 serial);

    QThread m_thread;
    // Lives on the sound thread; what it runs there uses m_output.
    QObject *m_context = nullptr;
    SoundOutput *m_output = nullptr;
    bool m_started = false;
    // On the sound thread: the number of the synchronous clip the output plays.
    quint64 m_outputSerial = 0;

    // On the caller's thread: the synchronous clip waited for, and its bound.
    QObject m_callerContext;
    QTimer m_syncBound;
    quint64 m_syncSerial = 0;
    std::function<void()> m_syncEnded;
};

#pragma once

#include "sound/sound.h"

#include <QThread>

#include <condition_variable>
#include <mutex>

class SoundOutput;

// Plays the clips on a thread of its own, through one audio output: the clips keep
// sounding while the main thread waits for a synchronous one, and each clip plays whole,
// from its first sample to its last. Without a device it plays nothing, never waits, and
// the beep is the window system's; an output that could not be opened is tried again at
// the next clip.
class QtSound : public Sound
{
public:
    QtSound();
    ~QtSound() override;

    // Has the sound thread read the clips and find the device. The first clip does it at
    // the latest; the program asks for it once its window is on screen, so that the
    // audio system's threads do not delay the window.
    void start();

    void play(Clip clip, Mode mode) override;
    void beep() override;

private:
    // Runs on the sound thread, after everything asked before.
    template <typename F>
    void onSoundThread(F &&work);
    void syncEnded();

    QThread m_thread;
    // Lives on the sound thread; what it runs there uses m_output.
    QObject *m_context = nullptr;
    SoundOutput *m_output = nullptr;
    bool m_started = false;

    std::mutex m_mutex;
    std::condition_variable m_syncCondition;
    bool m_syncRunning = false;
};

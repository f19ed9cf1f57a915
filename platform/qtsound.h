#pragma once

#include "platform/sound.h"

#include <QString>
#include <QThread>

#include <condition_variable>
#include <mutex>

class SoundOutput;

// Plays the clips on a thread of its own, through the audio output of the sound module:
// the clips keep sounding while the main thread waits for a synchronous one. Each clip
// plays whole, from its first sample to its last. Without a device, or without the
// module, it plays nothing, never waits, and the beep is the window system's.
class QtSound : public Sound
{
public:
    // modulePath: the sound module, loaded by start().
    explicit QtSound(const QString &modulePath);
    ~QtSound() override;

    // Has the sound thread load the module and read the clips. The first clip does it at
    // the latest; the program asks for it once its window is on screen, so that the
    // multimedia's libraries and threads do not delay the window.
    void start();

    void play(Clip clip, Mode mode) override;
    void beep() override;

private:
    // Runs on the sound thread, after everything asked before.
    template <typename F>
    void onSoundThread(F &&work);
    void syncEnded();

    const QString m_modulePath;
    QThread m_thread;
    // Lives on the sound thread; what it runs there uses m_output.
    QObject *m_context = nullptr;
    SoundOutput *m_output = nullptr;
    bool m_started = false;

    std::mutex m_mutex;
    std::condition_variable m_syncCondition;
    bool m_syncRunning = false;
};

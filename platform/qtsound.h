#pragma once

#include "platform/sound.h"

#include <QThread>

class SoundWorker;

// Plays the clips through one audio output of its own, fed with the clips' PCM, on a
// thread of its own: the clips keep sounding while the main thread waits for a
// synchronous one. Each clip plays whole, from its first sample to its last. The output
// follows the default device as devices come and go; without one it plays nothing,
// never waits, and the beep is the window system's.
class QtSound : public Sound
{
public:
    QtSound();
    ~QtSound() override;

    // Has the sound thread read the clips and open the output. The first clip does it at
    // the latest; the program asks for it once its window is on screen, so that the
    // multimedia's threads and libraries do not delay the window.
    void start();

    void play(Clip clip, Mode mode) override;
    void beep() override;

private:
    QThread m_thread;
    SoundWorker *m_worker = nullptr;
    bool m_started = false;
};

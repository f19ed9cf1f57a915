#pragma once

#include "platform/sound.h"

#include <QThread>

#include <memory>

class SoundWorker;

// Plays the clips with Qt Multimedia on a thread of its own, so that the clips keep
// sounding while the main thread waits for a synchronous one. Without an audio device,
// or when a clip cannot be loaded, it plays nothing and never waits.
class QtSound : public Sound
{
public:
    QtSound();
    ~QtSound() override;

    void play(Clip clip, Mode mode) override;
    void beep() override;

private:
    QThread m_thread;
    SoundWorker *m_worker = nullptr;
};

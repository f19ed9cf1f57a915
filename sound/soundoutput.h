#pragma once

#include "sound/sound.h"

#include <QObject>

#include <functional>

// The audio output that QtSound drives on its sound thread. Every call comes on the sound
// thread.
class SoundOutput : public QObject
{
public:
    // Reads the clips; the output opens with the first clip.
    virtual void load() = 0;
    // Starts the clip, cutting the one still playing. A synchronous clip calls syncEnded
    // once its last sample is on its way to the device, or at once when it cannot play.
    virtual void play(Sound::Clip clip, bool sync) = 0;
    // There is a device to play on.
    virtual bool hasDevice() const = 0;

    std::function<void()> syncEnded;
};

// How long a clip plays, output's lead-in included: the longest a synchronous clip can
// rightly take.
int clipPlayingMs(Sound::Clip clip);

// A new output on Qt Multimedia, owned by the caller: one output of its own, fed with the
// clips' PCM, following the default device as devices come and go. An output that cannot
// be opened is tried again at the next clip.
SoundOutput *createSoundOutput();

#pragma once

#include "platform/sound.h"

#include <QObject>

#include <functional>

// The audio output that QtSound drives on its sound thread. It lives in a module of its
// own, loaded once the window is up, so that the multimedia libraries cost the program's
// start nothing. Every call comes on the sound thread.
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

// The module's one entry point: a new output, owned by the caller.
inline constexpr const char *kSoundOutputEntry = "kodarix_create_sound_output";
using CreateSoundOutput = SoundOutput *(*)();

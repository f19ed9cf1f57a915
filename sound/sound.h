#pragma once

#include <functional>

// The game's sound clips and the default beep.
class Sound
{
public:
    enum class Clip { GameOver, VideoG2, Video, Beep };
    enum class Mode {
        Async, // the clip plays on, and nothing waits for it
        Sync   // what comes next waits for the clip's end, which ended tells
    };

    virtual ~Sound() = default;

    // Starts the clip, stopping the one still playing, and returns at once. For a
    // synchronous clip ended is called on the caller's thread once the clip has ended,
    // or could not play, and at the latest a little after the clip's length.
    virtual void play(Clip clip, Mode mode, std::function<void()> ended = {}) = 0;
    // The game's beep: a short clip of its own, that nothing waits for.
    virtual void beep() = 0;
};

// The clip's name among the program's resources: "gameover", "videog2", "video", "beep".
const char *clipName(Sound::Clip clip);

#pragma once

// The game's sound clips and the default beep.
class Sound
{
public:
    enum class Clip { GameOver, VideoG2, Video, Beep };
    enum class Mode {
        Async, // starts the clip and returns at once
        Sync   // returns when the clip has ended
    };

    virtual ~Sound() = default;

    // Starting a clip stops the one still playing.
    virtual void play(Clip clip, Mode mode) = 0;
    // The game's beep: a short clip of its own, that never waits.
    virtual void beep() = 0;
};

// The clip's name among the program's resources: "gameover", "videog2", "video", "beep".
const char *clipName(Sound::Clip clip);

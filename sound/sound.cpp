/*
 * Gives each clip the base name from which the audio output builds its resource path,
 * :/sounds/NAME.wav.
 */
#include "sound/sound.h"

const char *clipName(Sound::Clip clip)
{
    switch (clip) {
    case Sound::Clip::GameOver:
        return "gameover";
    case Sound::Clip::VideoG2:
        return "videog2";
    case Sound::Clip::Video:
        return "video";
    case Sound::Clip::Beep:
        return "beep";
    }
    return "";
}

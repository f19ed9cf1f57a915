#pragma once

#include "game/game.h"

class TForm19;

// The tests' own door into the game: a position to start from, set whole, as no command
// of the program sets it (the game's ended and tip flags stay as they are). Set in a
// window, the window shows it.
struct StartingPosition
{
    static void set(Game &game, const GameState &state) { game.setState(state); }
    static void set(TForm19 &window, const GameState &state);
};

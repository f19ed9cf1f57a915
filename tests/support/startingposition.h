#pragma once

#include "game/gamemodel.h"

// The tests' own door into the model: a position to start from, set whole, as no command
// of the program sets it (the game's ended and tip flags stay as they are).
struct StartingPosition
{
    static void set(GameModel &model, const GameState &state) { model.setState(state); }
};

/*
 * Puts a whole position into a window's game, then has the window show it.
 */
#include "startingposition.h"

#include "window/tform19.h"

void StartingPosition::set(TForm19 &window, const GameState &state)
{
    window.m_game.setState(state);
    window.showState(state);
}

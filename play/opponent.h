#pragma once

#include "game/gamestate.h"

#include <QObject>

// Who sits opposite, behind one interface: the other copy over the network, the "code"
// file as the computer's code, and whoever else may take the seat. After each input the
// match tells the one on the seat how the game stands; what it plays in return enters
// the game through the queue.
class Opponent : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The game stands as state says, its effects done: the opponent's move may be due.
    virtual void gameStands(const GameState &state) { Q_UNUSED(state) }
};

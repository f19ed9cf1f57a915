#pragma once

#include "play/opponent.h"

class Game;
class InputQueue;
class PeerLink;
struct PeerEvent;

// The other copy over the network: what its link hands on enters the game through the
// queue, one event at a time. While the game is busy (a box up, a clip playing, inputs
// waiting) the link holds the next event, and reads no further than its bounded buffer.
class PeerOpponent : public Opponent
{
    Q_OBJECT

public:
    PeerOpponent(PeerLink &link, Game &game, InputQueue &queue);
    ~PeerOpponent() override;

    // Nothing the peer sends is applied any more, as the window closes.
    void stop();

signals:
    // A line from the peer has been applied, successfully or not, and the boxes and clips
    // of its step have ended.
    void lineApplied(const QByteArray &line);

private:
    void apply(const PeerEvent &event);
    // A received line: a try for the code maker, else a hidden code.
    void ClientSocket1Read(const QByteArray &line);

    PeerLink &m_link;
    Game &m_game;
    InputQueue &m_queue;
};

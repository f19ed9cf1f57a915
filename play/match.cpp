#include "play/match.h"

Match::Match(EffectRunner &runner, const WorkingFiles &files, PeerLink &link)
    : m_runner(runner), m_link(link), m_codeFile(files)
{
}

Opponent *Match::opponent()
{
    switch (m_game.state().seat.opponent()) {
    case Seat::Opponent::Peer:
        return &m_peer;
    case Seat::Opponent::CodeFile:
        return &m_codeFile;
    case Seat::Opponent::Nobody:
        break;
    }
    return nullptr;
}

void Match::settled()
{
    m_runner.settled();
    if (Opponent *sitting = opponent())
        sitting->gameStands(m_game.state());
}

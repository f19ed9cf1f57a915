/*
 * Turns what the link hands on into queue inputs: the ready callback tells the link when the queue
 * is idle and can take one, and the handler pushes each event as a peer's input, which apply()
 * hands to the game by its kind.
 */
#include "play/peeropponent.h"

#include "game/game.h"
#include "peer/peerlink.h"
#include "play/inputqueue.h"

PeerOpponent::PeerOpponent(PeerLink &link, Game &game, InputQueue &queue)
    : m_link(link), m_game(game), m_queue(queue)
{
    m_link.setReady([this] { return m_queue.isReady(); });
    m_link.setHandler([this](const PeerEvent &event) {
        // The event is copied, because the input may run after the reference has gone.
        m_queue.push([this, event] { apply(event); }, InputQueue::Origin::Peer);
    });
}

PeerOpponent::~PeerOpponent()
{
    stop();
}

void PeerOpponent::stop()
{
    // Both callbacks capture this, so the link must drop them before the object goes.
    m_link.setHandler({});
    m_link.setReady({});
}

void PeerOpponent::ClientSocket1Read(const QByteArray &line)
{
    m_queue.perform(m_game.receiveLine(line));
    // Once the line's boxes and clips have ended.
    m_queue.notice([this, line] { emit lineApplied(line); }, InputQueue::Origin::Peer);
}

void PeerOpponent::apply(const PeerEvent &event)
{
    switch (event.kind) {
    case PeerEvent::Kind::Line:
        ClientSocket1Read(event.text);
        break;
    case PeerEvent::Kind::ServerConnected:
        m_queue.perform(m_game.peerConnected());
        break;
    case PeerEvent::Kind::ServerError: {
        QString text = QString::fromUtf8(event.text);
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        m_queue.perform({effect::Tell{tr("500-Onbekende Interne Fout")}, effect::Tell{QStringLiteral("500 ") + text}});
        break;
    }
    case PeerEvent::Kind::ServerDisconnected:
    case PeerEvent::Kind::ClientEnded: {
        m_queue.perform(m_game.peerLeft());
        break;
    }
    }
}

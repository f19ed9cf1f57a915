// The network module: the game's peer link on Qt Network, loaded once the window is up.
#include "peer/lazypeerlink.h"
#include "peer/qtpeerlink.h"

extern "C" Q_DECL_EXPORT PeerLink *kodarix_create_peer_link(quint16 port, const QString &bindAddress,
                                                             ListeningSocket *socket, QObject *parent)
{
    auto *link = new QtPeerLink(port, bindAddress, parent);
    if (socket) {
        try {
            link->listenOn(std::move(*socket));
        } catch (...) {
            delete link;
            throw;
        }
    }
    return link;
}

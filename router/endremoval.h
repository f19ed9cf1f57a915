#pragma once

#include "router/routerclient.h"

#include <QByteArray>

// The program's end takes the forwarding back on whatever thread it ends: the window's
// once its loop has ended, or the one a second signal runs on while the window's thread
// is busy, which has no event loop. So these ask the router blocking, up to the deadline,
// each on sockets of its own (a connection or libnatpmp's socket), and read no more of
// the answer than that one has come: nothing of it is parsed.

// DeletePortMapping of externalPort, sent to the IGD's control URL.
RouterRemoval upnpRemoval(const QByteArray &controlUrl, const QByteArray &serviceType, quint16 externalPort);
// A NAT-PMP forwarding of lifetime 0 from internalPort to externalPort, to the default
// gateway.
RouterRemoval natPmpRemoval(quint16 internalPort, quint16 externalPort);

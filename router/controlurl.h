#pragma once

#include <QByteArray>

// Whether the control URL an UPnP device gives may be asked to forward the port. Any
// device on the network can answer the search, so its URLs are checked before they are
// followed: plain http, no control characters, on the device that described itself there
// (the host of the description URL), not on loopback, and not at the port this program
// listens on, where the game would talk to itself.
bool isAcceptableControlUrl(const QByteArray &controlUrl, const QByteArray &descriptionUrl, quint16 listeningPort);

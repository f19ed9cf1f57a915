#pragma once

#include <QByteArray>

#include <optional>

class QHostAddress;

// Whether the control URL an UPnP device gives may be asked to forward the port. Any
// device on the network can answer the search, so its URLs are checked before they are
// followed: plain http, no control characters, on the device that described itself there
// (the host of the description URL), not on loopback, and not at the port this program
// listens on, where the game would talk to itself.
bool isAcceptableControlUrl(const QByteArray &controlUrl, const QByteArray &descriptionUrl, quint16 listeningPort);

// The description URL an answer to the search gives (its LOCATION), where the answer is
// one of an Internet Gateway Device and the URL is plain http on the very address the
// answer came from, so that no device sends the game to another host; nothing otherwise.
std::optional<QByteArray> gatewayDescriptionUrl(const QByteArray &answer, const QHostAddress &sender);

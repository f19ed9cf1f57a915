#pragma once

#include "rules/ports.h"

#include <QString>

struct HostPort
{
    QString host;
    quint16 port = kGamePort;
    QString error; // set when the port is not a number from 1 to 65535
    bool operator==(const HostPort &) const = default;
};

// What the player typed as the server address: "host", "host:port", an IPv6 address
// ("::1"), or an IPv6 address in brackets with or without a port ("[::1]:1201"). The
// port is defaultPort when none is given.
HostPort parseHostAddress(const QString &address, quint16 defaultPort = kGamePort);

// An address and port as the player gives them to connect: "host:port", or for an IPv6
// address (with its scope, if any) "[v6]:port".
QString hostAddressText(const QString &host, quint16 port);

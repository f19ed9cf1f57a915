#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The TCP ports the game and the chat listen on unless told otherwise.
inline constexpr quint16 kGamePort = 1200;
inline constexpr quint16 kChatPort = 1201;

// A port as the player writes it: a number from 1 to 65535; nothing otherwise.
std::optional<quint16> portNumber(const QString &text);

// "host.txt" keeps the last server address, without a line end.
inline constexpr const char *kHostFile = "host.txt";

// The address a "host.txt" file holds: its first line, without the line end.
QString hostFileAddress(const QByteArray &bytes);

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

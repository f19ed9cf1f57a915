#pragma once

#include <QString>

#include <optional>

// The TCP ports the game and the chat listen on unless told otherwise.
inline constexpr quint16 kGamePort = 1200;
inline constexpr quint16 kChatPort = 1201;

// The chat's port where the game listens on gamePort and nothing else is said: the next
// one (the last port's chat takes the one before), so that two copies of the game on one
// computer each have a chat of their own.
constexpr quint16 chatPortFor(quint16 gamePort)
{
    return gamePort == 65535 ? quint16(65534) : quint16(gamePort + 1);
}
static_assert(chatPortFor(kGamePort) == kChatPort);

// A port as the player writes it: a number from 1 to 65535; nothing otherwise.
std::optional<quint16> portNumber(const QString &text);

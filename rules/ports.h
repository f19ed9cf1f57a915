#pragma once

#include <QString>

#include <optional>

// The TCP ports the game and the chat listen on unless told otherwise.
inline constexpr quint16 kGamePort = 1200;
inline constexpr quint16 kChatPort = 1201;

// A port as the player writes it: a number from 1 to 65535; nothing otherwise.
std::optional<quint16> portNumber(const QString &text);

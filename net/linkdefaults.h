#pragma once

#include <QString>

// What the game's peer link and the chat's link have in common.
namespace LinkDefaults {

// A connection attempt gives up after this long.
inline constexpr int kConnectLimitMs = 10000;
// An attempt that has not ended by then shows a box that can cancel it.
inline constexpr int kQuietWaitMs = 300;
// A connection's socket buffers no more than this: a peer that sends faster than its
// lines are applied is held back by TCP.
inline constexpr qint64 kReadBuffer = 64 * 1024;

// Every connection has TCP keep-alive, so that a peer whose network vanished without a
// word is found out within minutes, and the place it held is free again: the first probe
// after this long without traffic, then one every kKeepAliveIntervalS, and the
// connection fails after kKeepAliveProbes unanswered (two minutes in all). Data that
// goes unacknowledged fails it after as long.
inline constexpr int kKeepAliveIdleS = 60;
inline constexpr int kKeepAliveIntervalS = 10;
inline constexpr int kKeepAliveProbes = 6;

// What the player is told when an attempt ran out of time: "Geen verbinding binnen 10
// seconden."
QString connectLimitText(int limitMs);

} // namespace LinkDefaults

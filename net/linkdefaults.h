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

// What the player is told when an attempt ran out of time: "Geen verbinding binnen 10
// seconden."
QString connectLimitText(int limitMs);

} // namespace LinkDefaults

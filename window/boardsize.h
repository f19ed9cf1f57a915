#pragma once

// The board's size, the main window's client area below its menu bar, in pixels: the
// window, its tests and the start-up bench's floor all have it.
inline constexpr int kBoardWidth = 361;
inline constexpr int kBoardHeight = 506;

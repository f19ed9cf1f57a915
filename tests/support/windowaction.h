#pragma once

#include <QString>

enum class WindowAction { Close, Destroy };

// Asks the window to close as a window manager does when its close button is pressed,
// or destroys it as any other program on the display may; false when the display or the
// window is not there. The X server has handled the request when this returns.
bool actOnWindow(const QString &display, const QString &window, WindowAction action);

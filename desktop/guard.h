#pragma once

#include <exception>
#include <utility>

class Dialogs;

// Shows the message of an error that reached an event entry point.
void showUncaughtError(Dialogs &dialogs, const std::exception_ptr &error);

// Runs one event entry point: an uncaught error is shown in a message box and the
// event loop goes on. No exception ever crosses Qt's event loop.
template <typename F>
void runGuarded(Dialogs &dialogs, F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        showUncaughtError(dialogs, std::current_exception());
    }
}

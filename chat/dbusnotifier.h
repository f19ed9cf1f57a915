#pragma once

#include "chat/chatwindow.h"

// Notifications through the freedesktop notification service on the session bus. The
// call does not wait for an answer; without a bus or a service nothing is shown.
class DBusNotifier : public Notifier
{
public:
    void notify(const QString &title, const QString &text) override;
};

#pragma once

#include "chat/notifications.h"

#include <QObject>

// Notifications through the freedesktop notification service on the session bus. The
// request does not wait for the answer, which has a time limit; without a bus or a
// service nothing is shown.
class DBusNotifier : public QObject, public NotificationService
{
    Q_OBJECT

public:
    static constexpr int kAnswerLimitMs = 5000;

    using QObject::QObject;
    void show(quint32 replacesId, const QString &summary, const QString &body,
              std::function<void(quint32 id)> shown) override;
};

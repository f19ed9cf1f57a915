/*
 * Sends one Notify call on the session bus for each show and turns every outcome into an id for
 * shown: the service's number, or 0 when there is no bus, an error or no answer in time.
 */
#include "chat/dbusnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

void DBusNotifier::show(quint32 replacesId, const QString &summary, const QString &body,
                        std::function<void(quint32 id)> shown)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Put off to the event loop even though the result is known, so shown does not run inside
        // the caller's own call of show.
        QTimer::singleShot(0, this, [shown = std::move(shown)] { shown(0); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/freedesktop/Notifications"),
                                                       QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("Notify"));
    call << QStringLiteral("Kodarix Chat") << replacesId << QStringLiteral("nl.kodarix.Kodarix") << summary << body
         << QStringList() << QVariantMap() << -1;
    // The watcher is a child of this object: if the notifier goes first, a pending request ends
    // without shown being called.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [shown = std::move(shown)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<quint32> reply = *finished;
                // A reply that does not hold one unsigned number counts as a failure too.
                shown(reply.isValid() ? reply.value() : 0);
            });
}

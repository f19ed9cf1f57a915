#include "chat/dbusnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

void DBusNotifier::notify(const QString &title, const QString &text)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/freedesktop/Notifications"),
                                                       QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("Notify"));
    // The body is plain text: a notification server may read markup in it.
    QString body = text.toHtmlEscaped();
    call << QStringLiteral("Kodarix Chat") << 0u << QStringLiteral("nl.kodarix.Kodarix") << title << body
         << QStringList() << QVariantMap() << -1;
    bus.asyncCall(call);
}

/*
 * Thins out a stream of unread-message updates into spaced requests to the notification service.
 * update only stores the newest state and calls showWhenDue, which sends it if no request is open
 * and the interval is over. The timer and the service's answer call showWhenDue again, so a state
 * that had to wait is sent later.
 */
#include "chat/notifications.h"

#include <QCoreApplication>
#include <QPointer>

MessageNotifications::MessageNotifications(NotificationService &service, QObject *parent)
    : QObject(parent), m_service(service), m_interval(new QTimer(this))
{
    m_interval->setSingleShot(true);
    m_interval->setInterval(kIntervalMs);
    connect(m_interval, &QTimer::timeout, this, &MessageNotifications::showWhenDue);
}

QString MessageNotifications::summary(const QString &partner, int unread)
{
    return unread > 1
               ? QCoreApplication::translate("Notifications", "%1 nieuwe berichten van %2").arg(unread).arg(partner)
               : QCoreApplication::translate("Notifications", "Kodarix Chat: %1").arg(partner);
}

void MessageNotifications::update(const QString &partner, int unread, const QString &text)
{
    m_partner = partner;
    m_unread = unread;
    m_text = text;
    m_changed = true;
    showWhenDue();
}

void MessageNotifications::showWhenDue()
{
    // With messages at 0, 200 and 400 ms and a quick answer, the first is sent at once and the
    // third at 1000 ms; the second is overwritten while it waits.
    if (!m_changed || m_requesting || m_interval->isActive())
        return;
    m_changed = false;
    m_requesting = true;
    m_interval->start();
    m_service.show(m_id, summary(m_partner, m_unread).toHtmlEscaped(), m_text.toHtmlEscaped(),
                   [self = QPointer(this)](quint32 id) {
                       // The answer may come after this object is gone.
                       if (!self)
                           return;
                       self->m_requesting = false;
                       // A failure keeps the old id, so the next request still names the
                       // notification shown before.
                       if (id != 0)
                           self->m_id = id;
                       self->showWhenDue();
                   });
}

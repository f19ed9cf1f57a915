#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The desktop's notification service, as the chat uses it.
class NotificationService
{
public:
    virtual ~NotificationService() = default;
    // Shows a notification, in place of the one with replacesId when that is not 0.
    // shown is called once, later, with the id the service gave it: 0 when the service
    // failed or did not answer in time.
    virtual void show(quint32 replacesId, const QString &summary, const QString &body,
                      std::function<void(quint32 id)> shown) = 0;
};

// The notification of the partner's messages the player has not read: one at a time,
// each update replacing the last, at most one a second and one request at a time,
// however fast the messages come and however slowly the service answers. Every text is
// escaped, for a service may read markup in the summary as well as in the body.
class MessageNotifications : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 1000;

    explicit MessageNotifications(NotificationService &service, QObject *parent = nullptr);

    // unread messages from partner, the last of them text.
    void update(const QString &partner, int unread, const QString &text);

    // "Kodarix Chat: Eve" for one message, "3 nieuwe berichten van Eve" for more.
    static QString summary(const QString &partner, int unread);

private:
    void showWhenDue();

    NotificationService &m_service;
    QString m_partner;
    int m_unread = 0;
    QString m_text;
    // What the next request is to show has changed since the last one.
    bool m_changed = false;
    bool m_requesting = false;
    quint32 m_id = 0;
    QTimer *m_interval = nullptr;
};

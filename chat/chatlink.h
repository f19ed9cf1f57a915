#pragma once

#include <QObject>
#include <QString>

// The chat's connection to the other player. One partner at a time; the copy listens
// for one from the start and again when the partner has gone.
class ChatLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts listening; false, with the reason in error, when the port cannot be had.
    virtual bool listen(QString *error) = 0;
    virtual quint16 port() const = 0;
    // The name sent to the next partner.
    virtual void setName(const QString &name) = 0;
    // Starts an attempt, which ends with attemptFinished; a partner in hand is let go.
    virtual void connectTo(const QString &host, quint16 port) = 0;
    // Ends an attempt under way without attemptFinished.
    virtual void cancelAttempt() = 0;
    virtual void disconnectPartner() = 0;
    virtual bool hasPartner() const = 0;
    // Sends a message to the partner; false when there is none or it cannot go.
    virtual bool send(const QString &text) = 0;

signals:
    // The attempt ended: error is empty when it connected.
    void attemptFinished(const QString &error);
    // The partner's greeting has come: the conversation may begin.
    void partnerJoined(const QString &name, const QString &host);
    void messageReceived(const QString &text);
    // The partner has gone; reason says why, in Dutch.
    void partnerLeft(const QString &reason);
};

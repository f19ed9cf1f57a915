#pragma once

#include <QObject>
#include <QString>

// One address of a copy found on the local network.
struct LanPlayer
{
    QString key;     // tells this address apart from every other one found
    QString name;    // the copy's service name, as a player reads it
    QString address; // what to connect to, ready for "host.txt": "host:port" or "[v6%scope]:port"
    bool operator==(const LanPlayer &) const = default;
};

// Text from the network as one line of its own characters, for a label or a list: a
// control character is shown by its picture (U+2400 on), and a line or paragraph
// separator, a C1 control or a bidi embedding, override or isolate as "<U+202E>", so
// that none breaks the line or turns the text around it.
QString visibleText(const QString &text);

// Copies of the game on the local network (DNS-SD): this copy's own service while it
// listens, and the others it finds. Nothing here waits: answers come as signals.
class LanPlayers : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Makes this copy's service known, replacing what was published: the address it
    // listens on (empty or "any": every interface) and its port. withdraw takes it back.
    virtual void publish(const QString &address, quint16 port) = 0;
    virtual void withdraw() = 0;

    // Starts looking for the other copies: each is reported with playerFound, and with
    // playerLost when it goes. This copy's own service is left out.
    virtual void startBrowsing() = 0;
    virtual void stopBrowsing() = 0;

signals:
    void playerFound(const LanPlayer &player);
    void playerLost(const QString &key);
    // Everything found so far has been reported.
    void browsingSettled();
    // Looking is not possible; reason is one Dutch clause, such as "de Avahi-daemon draait niet".
    void browsingUnavailable(const QString &reason);
};

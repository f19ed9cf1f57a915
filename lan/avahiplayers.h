#pragma once

#include "lan/lanplayers.h"

#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class BusConnector;
class QDBusConnection;
class QThread;

// Publishes this copy and finds the others through the Avahi daemon, over the system
// D-Bus. Every call is asynchronous with a time limit; the bus itself is connected on a
// thread of its own, so that a bus that does not answer never holds up the window.
class AvahiPlayers : public LanPlayers
{
    Q_OBJECT

public:
    // The service's type and the record that tells a copy's version.
    static constexpr const char *kServiceType = "_kodarix._tcp";

    // Resolving is paced, whatever else the network holds: this many resolutions at
    // once, each given the first time kFirstTryMs (time enough for a copy that answers,
    // whose records the daemon mostly has already) and more at each later try, up to
    // kLastTryMs; a failed one is tried again later, after those not tried yet.
    static constexpr int kResolvingAtOnce = 8;
    static constexpr int kFirstTryMs = 200;
    static constexpr int kLastTryMs = 10000;
    static constexpr int kRetryAfterMs = 2000;
    // The services kept, and the browser's signals kept until its path is known: what
    // comes beyond is left out.
    static constexpr int kMaxServices = 2000;
    static constexpr int kMaxEarlySignals = 2000;

    // The service is named "Kodarix van USER op HOST", with the program's version in
    // its TXT record.
    explicit AvahiPlayers(const QString &version, QObject *parent = nullptr);
    ~AvahiPlayers() override;

    // address: where the copy listens; every interface for an empty or "any" address,
    // otherwise only the interface that holds it.
    void publish(const QString &address, quint16 port) override;
    void withdraw() override;
    void startBrowsing() override;
    void stopBrowsing() override;

    // Until this is called, what is asked waits: the bus is connected once the window
    // is up, so that connecting costs the start nothing.
    void start();

private Q_SLOTS:
    // QtDBus connects the daemon's signals by name, to slots.
    void browserSignal(const QDBusMessage &message);
    void resolverSignal(const QDBusMessage &message);
    void groupStateChanged(const QDBusMessage &message);

private:
    using ReplyHandler = std::function<void(const QDBusMessage &reply)>;

    void whenBusReady(std::function<void()> next);
    void connectBus();
    // bus: not connected when there is no system bus.
    void busConnected(const QDBusConnection &bus);
    void busMissing(const QString &reason);
    void call(const QString &path, const char *interface, const char *method, const QVariantList &arguments,
              ReplyHandler onReply, int timeoutMs);
    void updatePublication();
    void addServiceAndCommit();
    void takeAlternativeName();
    void beginBrowsing();
    void handleBrowserSignal(const QDBusMessage &message);
    void handleResolverSignal(const QDBusMessage &message);
    // Starts resolutions while there is room and a service waits.
    void resolveWaiting();
    void resolve(const QString &key);
    void resolved(const QString &key, const QDBusMessage &found);
    void resolutionFailed(const QString &key);
    void freeResolver(const QString &key);

    const QString m_version;
    // The name published: Avahi's alternative after a conflict.
    QString m_name;

    enum class BusState { Unknown, Connecting, Ready, Missing };
    BusState m_busState = BusState::Unknown;
    bool m_started = false;
    // Connects, on a thread of its own: connecting waits for the bus's answer.
    QThread *m_busThread = nullptr;
    BusConnector *m_connector = nullptr;
    QString m_connectionName;
    QString m_missingReason;
    std::unique_ptr<QDBusConnection> m_bus;
    QList<std::function<void()>> m_whenReady;

    // Publishing: what is wanted, and what the daemon was last asked to publish.
    QString m_wantedAddress;
    quint16 m_wantedPort = 0;
    quint16 m_publishedPort = 0;
    QString m_publishedAddress;
    QString m_groupPath;
    bool m_creatingGroup = false;

    // Browsing: a generation per start, so that late answers to an earlier one are dropped.
    bool m_browsing = false;
    int m_generation = 0;
    QString m_browserPath;
    bool m_creatingBrowser = false;
    QList<QDBusMessage> m_earlySignals;

    // A service the browser reported, by key, and how far its resolution has come.
    struct Service
    {
        QVariantList item; // the browser's ItemNew arguments
        enum class State { Waiting, Resolving, Reported } state = State::Waiting;
        int tries = 0;
        int attempt = 0;       // tells this try's answers from a late one's
        QString resolverPath;  // the daemon's resolver, once it is known
    };
    QHash<QString, Service> m_services;
    // Services waiting to be resolved: those not tried yet, then those tried before.
    QStringList m_untried;
    QStringList m_retries;
    int m_resolving = 0;
    int m_attempts = 0;
    // The resolvers by path, and their signals that came before the path was known.
    QHash<QString, QString> m_resolvers;
    int m_creatingResolvers = 0;
    QList<QDBusMessage> m_earlyResolverSignals;
};

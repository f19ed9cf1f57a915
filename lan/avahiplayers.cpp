#include "lan/avahiplayers.h"

#include "platform/descriptors.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char *kDefaultSystemBus = "unix:path=/var/run/dbus/system_bus_socket";
constexpr const char *kService = "org.freedesktop.Avahi";
constexpr const char *kServer = "org.freedesktop.Avahi.Server";
constexpr const char *kEntryGroup = "org.freedesktop.Avahi.EntryGroup";
constexpr const char *kServiceBrowser = "org.freedesktop.Avahi.ServiceBrowser";
constexpr const char *kServiceResolver = "org.freedesktop.Avahi.ServiceResolver";

constexpr int kAnyInterface = -1;
constexpr int kAnyProtocol = -1;
constexpr int kIPv4 = 0;
constexpr int kIPv6 = 1;
constexpr int kGroupCollision = 3;
constexpr int kGroupFailure = 4;
constexpr uint kOurOwn = 16;

// Answers the daemon gives at once; a resolution may ask the network first.
constexpr int kCallTimeoutMs = 5000;
constexpr int kBusTimeoutMs = 5000;
constexpr int kBusRetryMs = 1000;
// How long the end waits for the connecting thread, which a bus that never answers holds.
constexpr int kBusQuitMs = 200;
// What a DNS-SD instance name may hold, in bytes of UTF-8.
constexpr int kMaxNameBytes = 63;

QString cutToBytes(const QString &text, int bytes)
{
    QString result = text;
    while (result.toUtf8().size() > bytes)
        result.chop(result.size() >= 2 && result.at(result.size() - 1).isLowSurrogate() ? 2 : 1);
    return result;
}

// Why looking cannot start, as a player reads it.
QString reasonFor(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return QStringLiteral("de Avahi-daemon draait niet");
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return QStringLiteral("de Avahi-daemon antwoordt niet");
    case QDBusError::AccessDenied:
        return QStringLiteral("de systeembus staat het niet toe");
    default:
        return QStringLiteral("de Avahi-daemon meldt: %1").arg(error.message());
    }
}

// The interface and protocol to publish on for a listening address.
std::pair<int, int> publishingScope(const QString &address)
{
    const QHostAddress host(address);
    if (address.isEmpty() || host.isNull() || host == QHostAddress::AnyIPv6)
        return {kAnyInterface, kAnyProtocol};
    if (host == QHostAddress::AnyIPv4)
        return {kAnyInterface, kIPv4};
    const int protocol = host.protocol() == QAbstractSocket::IPv6Protocol ? kIPv6 : kIPv4;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            if (entry.ip().isEqual(host, QHostAddress::TolerantConversion))
                return {interface.index(), protocol};
    return {kAnyInterface, protocol};
}

// A resolved address as "host.txt" keeps it, with the port: an IPv6 one in brackets, with
// the interface as its scope where it is link-local. Nothing when it is no address.
std::optional<QString> connectableAddress(const QString &host, int interface, quint16 port)
{
    const QHostAddress address(host);
    if (address.isNull() || port == 0)
        return std::nullopt;
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
    QString text = address.toString();
    if (address.isLinkLocal() && address.scopeId().isEmpty()) {
        const QString name = QNetworkInterface::interfaceNameFromIndex(interface);
        if (!name.isEmpty())
            text += u'%' + name;
    }
    return QStringLiteral("[%1]:%2").arg(text).arg(port);
}

// "Kodarix van USER op HOST", cut to what a DNS-SD name may hold.
QString serviceName()
{
    QString user;
    if (const passwd *entry = getpwuid(geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER", QStringLiteral("?"));
    return cutToBytes(QStringLiteral("Kodarix van %1 op %2").arg(user, QSysInfo::machineHostName()),
                      kMaxNameBytes);
}

QString itemKey(const QList<QVariant> &arguments)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(arguments.value(0).toInt())
        .arg(arguments.value(1).toInt())
        .arg(arguments.value(2).toString(), arguments.value(3).toString(), arguments.value(4).toString());
}

} // namespace

// Lives on the connecting thread.
class BusConnector : public QObject
{
    Q_OBJECT

public:
    // Registers with the bus and waits for its answer; the connection is then found by
    // its name.
    void connectTo(const QString &address, const QString &name)
    {
        QDBusConnection::connectToBus(address, name);
        emit connected(name);
    }

Q_SIGNALS:
    void connected(const QString &name);
};

AvahiPlayers::AvahiPlayers(const QString &version, QObject *parent)
    : LanPlayers(parent), m_version(version), m_busThread(new QThread), m_connector(new BusConnector)
{
    // A thread's event loop cannot start without a descriptor, and GLib would end the
    // program: the threads a connection needs start now, while descriptors are surely
    // free. One is the connecting thread; the other is the bus's own, which QtDBus starts
    // when a connection is first named. Connecting itself waits for the window.
    m_busThread->setObjectName(QStringLiteral("avahi-bus"));
    m_connector->moveToThread(m_busThread);
    connect(m_busThread, &QThread::finished, m_connector, &QObject::deleteLater);
    connect(m_connector, &BusConnector::connected, this, [this](const QString &name) {
        if (name != m_connectionName)
            return;
        busConnected(QDBusConnection(name));
    });
    m_busThread->start();
    QMetaObject::invokeMethod(m_connector, [] { QDBusConnection(QStringLiteral("kodarix-avahi")); },
                              Qt::QueuedConnection);
}

AvahiPlayers::~AvahiPlayers()
{
    // The daemon drops the entry group and the browser with the connection.
    if (m_bus)
        QDBusConnection::disconnectFromBus(m_connectionName);
    m_busThread->quit();
    // A connection still waiting for a bus that never answers keeps its thread, which
    // the program's end ends.
    if (m_busThread->wait(kBusQuitMs))
        delete m_busThread;
}

void AvahiPlayers::whenBusReady(std::function<void()> next)
{
    if (m_busState == BusState::Ready)
        return next();
    if (m_busState == BusState::Missing)
        return;
    m_whenReady << std::move(next);
    if (m_started)
        connectBus(); // once: it does nothing while connecting
}

void AvahiPlayers::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_whenReady.isEmpty())
        connectBus();
}

void AvahiPlayers::connectBus()
{
    if (m_busState != BusState::Unknown)
        return;
    // The connection needs descriptors of its own: it waits until enough are free.
    if (freeDescriptors() < kDescriptorReserve) {
        QTimer::singleShot(kBusRetryMs, this, &AvahiPlayers::connectBus);
        return;
    }
    m_busState = BusState::Connecting;
    // The connection is one of our own, to the address the environment gives now.
    static int connections = 0;
    m_connectionName = QStringLiteral("kodarix-avahi-%1").arg(++connections);
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS", QLatin1String(kDefaultSystemBus));
    QMetaObject::invokeMethod(
        m_connector, [connector = m_connector, address, name = m_connectionName] { connector->connectTo(address, name); },
        Qt::QueuedConnection);
    QTimer::singleShot(kBusTimeoutMs, this, [this] {
        if (m_busState == BusState::Connecting)
            busMissing(QStringLiteral("de systeembus antwoordt niet"));
    });
}

void AvahiPlayers::busMissing(const QString &reason)
{
    m_busState = BusState::Missing;
    m_missingReason = reason;
    m_whenReady.clear();
    if (m_browsing)
        emit browsingUnavailable(reason);
}

void AvahiPlayers::busConnected(const QDBusConnection &bus)
{
    if (m_busState != BusState::Connecting)
        return;
    if (!bus.isConnected()) {
        busMissing(QStringLiteral("er is geen systeembus (D-Bus)"));
        return;
    }
    const QList<std::function<void()>> waiting = std::exchange(m_whenReady, {});
    m_bus = std::make_unique<QDBusConnection>(bus);
    m_busState = BusState::Ready;
    // The browser's signals may come before the answer that names its path: every
    // browser's are taken, and kept until the path is known.
    for (const char *name : {"ItemNew", "ItemRemove", "AllForNow", "Failure"})
        m_bus->connect(QLatin1String(kService), QString(), QLatin1String(kServiceBrowser), QLatin1String(name),
                       this, SLOT(browserSignal(QDBusMessage)));
    // The same holds for the resolvers.
    for (const char *name : {"Found", "Failure"})
        m_bus->connect(QLatin1String(kService), QString(), QLatin1String(kServiceResolver), QLatin1String(name),
                       this, SLOT(resolverSignal(QDBusMessage)));
    for (const std::function<void()> &next : waiting)
        next();
}

void AvahiPlayers::call(const QString &path, const char *interface, const char *method,
                        const QVariantList &arguments, ReplyHandler onReply, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), path,
                                                          QLatin1String(interface), QLatin1String(method));
    message.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(message, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onReply = std::move(onReply)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                if (onReply)
                    onReply(finished->reply());
            });
}

void AvahiPlayers::publish(const QString &address, quint16 port)
{
    m_wantedAddress = address;
    m_wantedPort = port;
    whenBusReady([this] { updatePublication(); });
}

void AvahiPlayers::withdraw()
{
    m_wantedPort = 0;
    if (m_busState == BusState::Ready)
        updatePublication();
}

void AvahiPlayers::updatePublication()
{
    if (m_groupPath.isEmpty()) {
        if (m_wantedPort == 0 || m_creatingGroup)
            return;
        m_creatingGroup = true;
        call(QStringLiteral("/"), kServer, "EntryGroupNew", {}, [this](const QDBusMessage &reply) {
            m_creatingGroup = false;
            if (reply.type() != QDBusMessage::ReplyMessage) {
                // Without Avahi the game plays on as ever, and says nothing of it here.
                if (QDBusError(reply).type() != QDBusError::ServiceUnknown)
                    qWarning("kodarix: the game cannot be published on the network: %s",
                             qPrintable(reply.errorMessage()));
                return;
            }
            m_groupPath = reply.arguments().value(0).value<QDBusObjectPath>().path();
            m_bus->connect(QLatin1String(kService), m_groupPath, QLatin1String(kEntryGroup),
                           QStringLiteral("StateChanged"), this, SLOT(groupStateChanged(QDBusMessage)));
            updatePublication();
        }, kCallTimeoutMs);
        return;
    }
    if (m_wantedPort == m_publishedPort && m_wantedAddress == m_publishedAddress)
        return;
    // The daemon takes the calls in the order they are sent.
    if (m_publishedPort != 0)
        call(m_groupPath, kEntryGroup, "Reset", {}, {}, kCallTimeoutMs);
    m_publishedPort = m_wantedPort;
    m_publishedAddress = m_wantedAddress;
    if (m_publishedPort != 0)
        addServiceAndCommit();
}

void AvahiPlayers::addServiceAndCommit()
{
    if (m_name.isEmpty())
        m_name = serviceName();
    const auto [interface, protocol] = publishingScope(m_publishedAddress);
    QDBusArgument txt;
    txt.beginArray(QMetaType::fromType<QByteArray>());
    txt << QByteArray("version=" + m_version.toUtf8());
    txt.endArray();
    const QVariantList arguments{interface,       protocol,       0u,
                                 m_name,          QLatin1String(kServiceType),
                                 QString(),       QString(),      QVariant::fromValue(ushort(m_publishedPort)),
                                 QVariant::fromValue(txt)};
    call(m_groupPath, kEntryGroup, "AddService", arguments, [this](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
        // Another copy on this computer has the name already.
        if (reply.errorName() == QLatin1String("org.freedesktop.Avahi.CollisionError"))
            takeAlternativeName();
        else
            qWarning("kodarix: the game cannot be published on the network: %s", qPrintable(reply.errorMessage()));
    }, kCallTimeoutMs);
    call(m_groupPath, kEntryGroup, "Commit", {}, {}, kCallTimeoutMs);
}

void AvahiPlayers::groupStateChanged(const QDBusMessage &message)
{
    if (message.path() != m_groupPath)
        return;
    const int state = message.arguments().value(0).toInt();
    if (state == kGroupFailure) {
        qWarning("kodarix: publishing on the network failed: %s",
                 qPrintable(message.arguments().value(1).toString()));
        return;
    }
    if (state == kGroupCollision)
        takeAlternativeName();
}

void AvahiPlayers::takeAlternativeName()
{
    if (m_publishedPort == 0)
        return;
    // Another service has the name: take the one Avahi proposes, as every other does.
    call(QStringLiteral("/"), kServer, "GetAlternativeServiceName", {m_name}, [this](const QDBusMessage &reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || m_groupPath.isEmpty())
            return;
        m_name = reply.arguments().value(0).toString();
        call(m_groupPath, kEntryGroup, "Reset", {}, {}, kCallTimeoutMs);
        if (m_publishedPort != 0)
            addServiceAndCommit();
    }, kCallTimeoutMs);
}

void AvahiPlayers::startBrowsing()
{
    if (m_browsing)
        return;
    m_browsing = true;
    ++m_generation;
    start();
    if (m_busState == BusState::Missing) {
        emit browsingUnavailable(m_missingReason);
        return;
    }
    whenBusReady([this, generation = m_generation] {
        if (m_browsing && generation == m_generation)
            beginBrowsing();
    });
}

void AvahiPlayers::beginBrowsing()
{
    m_creatingBrowser = true;
    const QVariantList arguments{kAnyInterface, kAnyProtocol, QLatin1String(kServiceType), QString(), 0u};
    call(QStringLiteral("/"), kServer, "ServiceBrowserNew", arguments,
         [this, generation = m_generation](const QDBusMessage &reply) {
             const bool current = m_browsing && generation == m_generation;
             if (current)
                 m_creatingBrowser = false;
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 if (current)
                     emit browsingUnavailable(reasonFor(QDBusError(reply)));
                 return;
             }
             const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
             if (!current) {
                 call(path, kServiceBrowser, "Free", {}, {}, kCallTimeoutMs);
                 return;
             }
             m_browserPath = path;
             const QList<QDBusMessage> early = std::exchange(m_earlySignals, {});
             for (const QDBusMessage &message : early)
                 if (message.path() == path)
                     handleBrowserSignal(message);
         },
         kCallTimeoutMs);
}

void AvahiPlayers::stopBrowsing()
{
    if (!m_browsing)
        return;
    m_browsing = false;
    ++m_generation;
    if (!m_browserPath.isEmpty())
        call(m_browserPath, kServiceBrowser, "Free", {}, {}, kCallTimeoutMs);
    m_browserPath.clear();
    m_creatingBrowser = false;
    m_earlySignals.clear();
    for (const QString &path : m_resolvers.keys())
        call(path, kServiceResolver, "Free", {}, {}, kCallTimeoutMs);
    m_resolvers.clear();
    m_earlyResolverSignals.clear();
    m_creatingResolvers = 0;
    m_services.clear();
    m_untried.clear();
    m_retries.clear();
    m_resolving = 0;
}

void AvahiPlayers::browserSignal(const QDBusMessage &message)
{
    if (!m_browsing)
        return;
    if (m_browserPath.isEmpty()) {
        if (m_creatingBrowser && m_earlySignals.size() < kMaxEarlySignals)
            m_earlySignals << message;
        return;
    }
    if (message.path() == m_browserPath)
        handleBrowserSignal(message);
}

void AvahiPlayers::handleBrowserSignal(const QDBusMessage &message)
{
    const QString member = message.member();
    if (member == QLatin1String("AllForNow")) {
        emit browsingSettled();
    } else if (member == QLatin1String("Failure")) {
        emit browsingUnavailable(QStringLiteral("de Avahi-daemon meldt: %1").arg(message.arguments().value(0).toString()));
    } else if (member == QLatin1String("ItemNew")) {
        // Our own service, published on this same connection, is no partner.
        if (message.arguments().value(5).toUInt() & kOurOwn)
            return;
        const QString key = itemKey(message.arguments());
        if (m_services.contains(key) || m_services.size() >= kMaxServices)
            return;
        Service service;
        service.item = message.arguments();
        m_services.insert(key, service);
        m_untried << key;
        resolveWaiting();
    } else if (member == QLatin1String("ItemRemove")) {
        const QString key = itemKey(message.arguments());
        const auto found = m_services.find(key);
        if (found == m_services.end())
            return;
        const Service::State state = found->state;
        freeResolver(key);
        m_services.erase(found);
        m_untried.removeOne(key);
        m_retries.removeOne(key);
        if (state == Service::State::Resolving) {
            --m_resolving;
            resolveWaiting();
        } else if (state == Service::State::Reported) {
            emit playerLost(key);
        }
    }
}

void AvahiPlayers::resolveWaiting()
{
    while (m_resolving < kResolvingAtOnce && !(m_untried.isEmpty() && m_retries.isEmpty()))
        resolve((m_untried.isEmpty() ? m_retries : m_untried).takeFirst());
}

void AvahiPlayers::resolve(const QString &key)
{
    Service &service = m_services[key];
    service.state = Service::State::Resolving;
    service.attempt = ++m_attempts;
    ++m_resolving;
    const QVariantList &a = service.item;
    const int protocol = a.value(1).toInt();
    // The address of the protocol the service was seen on: an IPv6 sighting is reached
    // over IPv6, with its scope where it is link-local.
    const QVariantList arguments{a.value(0), protocol, a.value(2), a.value(3), a.value(4), protocol, 0u};
    const auto current = [this, key, attempt = service.attempt, generation = m_generation] {
        const auto found = m_services.constFind(key);
        return m_browsing && generation == m_generation && found != m_services.cend() && found->attempt == attempt
               && found->state == Service::State::Resolving;
    };
    ++m_creatingResolvers;
    call(QStringLiteral("/"), kServer, "ServiceResolverNew", arguments,
         [this, key, current, generation = m_generation](const QDBusMessage &reply) {
             if (generation == m_generation)
                 --m_creatingResolvers;
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 if (current())
                     resolutionFailed(key);
                 return;
             }
             const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
             if (!current()) {
                 call(path, kServiceResolver, "Free", {}, {}, kCallTimeoutMs);
                 return;
             }
             m_services[key].resolverPath = path;
             m_resolvers.insert(path, key);
             const QList<QDBusMessage> early = std::exchange(m_earlyResolverSignals, {});
             for (const QDBusMessage &message : early) {
                 if (message.path() == path)
                     handleResolverSignal(message);
                 else if (m_creatingResolvers > 0)
                     m_earlyResolverSignals << message;
             }
         },
         kCallTimeoutMs);
    const int limit = std::min(kFirstTryMs << std::min(2 * service.tries, 10), kLastTryMs);
    QTimer::singleShot(limit, this, [this, key, current] {
        if (current())
            resolutionFailed(key);
    });
}

void AvahiPlayers::resolverSignal(const QDBusMessage &message)
{
    if (!m_browsing)
        return;
    if (m_resolvers.contains(message.path()))
        handleResolverSignal(message);
    else if (m_creatingResolvers > 0 && m_earlyResolverSignals.size() < kMaxEarlySignals)
        m_earlyResolverSignals << message;
}

void AvahiPlayers::handleResolverSignal(const QDBusMessage &message)
{
    const QString key = m_resolvers.value(message.path());
    if (key.isEmpty())
        return;
    if (message.member() == QLatin1String("Found"))
        resolved(key, message);
    else
        resolutionFailed(key);
}

void AvahiPlayers::resolved(const QString &key, const QDBusMessage &found)
{
    freeResolver(key);
    Service &service = m_services[key];
    const QList<QVariant> r = found.arguments();
    const std::optional<QString> address =
        connectableAddress(r.value(7).toString(), service.item.value(0).toInt(), quint16(r.value(8).toUInt()));
    if (!address) {
        resolutionFailed(key);
        return;
    }
    service.state = Service::State::Reported;
    --m_resolving;
    emit playerFound({key, r.value(2).toString(), *address});
    resolveWaiting();
}

void AvahiPlayers::resolutionFailed(const QString &key)
{
    freeResolver(key);
    Service &service = m_services[key];
    service.state = Service::State::Waiting;
    ++service.tries;
    --m_resolving;
    // Tried again later, behind every service not tried yet.
    QTimer::singleShot(kRetryAfterMs, this, [this, key, attempt = service.attempt, generation = m_generation] {
        const auto found = m_services.constFind(key);
        if (generation != m_generation || found == m_services.cend() || found->attempt != attempt
            || found->state != Service::State::Waiting)
            return;
        m_retries << key;
        resolveWaiting();
    });
    resolveWaiting();
}

void AvahiPlayers::freeResolver(const QString &key)
{
    const auto found = m_services.find(key);
    if (found == m_services.end() || found->resolverPath.isEmpty())
        return;
    m_resolvers.remove(found->resolverPath);
    call(found->resolverPath, kServiceResolver, "Free", {}, {}, kCallTimeoutMs);
    found->resolverPath.clear();
}

#include "avahiplayers.moc"

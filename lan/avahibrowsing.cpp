// Looking for the other copies: the daemon's browser, and the resolution of each copy it
// reports, paced whatever else the network holds.
#include "lan/avahidbus.h"
#include "lan/avahiplayers.h"
#include "net/hostaddress.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTimer>

#include <optional>

namespace {

using namespace AvahiDBus;

// A service published on the browser's own connection.
constexpr uint kOurOwn = 16;

// Why looking cannot start, as a player reads it.
QString reasonFor(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return QCoreApplication::translate("Lan", "de Avahi-daemon draait niet");
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return QCoreApplication::translate("Lan", "de Avahi-daemon antwoordt niet");
    case QDBusError::AccessDenied:
        return QCoreApplication::translate("Lan", "de systeembus staat het niet toe");
    default:
        return QCoreApplication::translate("Lan", "de Avahi-daemon meldt: %1").arg(error.message());
    }
}

// A resolved address as "host.txt" keeps it, with the port: an IPv6 one in brackets, with
// the interface as its scope where it is link-local. Nothing when it is no address.
std::optional<QString> connectableAddress(const QString &host, int interface, quint16 port)
{
    const QHostAddress address(host);
    if (address.isNull() || port == 0)
        return std::nullopt;
    QString text = address.toString();
    // A link-local address has meaning on one interface only, so fe80::1 seen on eth0 becomes
    // fe80::1%eth0. If the interface has no name any more, the address goes on without a scope.
    if (address.protocol() == QAbstractSocket::IPv6Protocol && address.isLinkLocal() && address.scopeId().isEmpty()) {
        const QString name = QNetworkInterface::interfaceNameFromIndex(interface);
        if (!name.isEmpty())
            text += u'%' + name;
    }
    return hostAddressText(text, port);
}

// The first five arguments identify a service in both ItemNew and ItemRemove, so a removal finds
// the entry its arrival made. One copy seen on two interfaces, or over both IPv4 and IPv6, gets a
// key for each sighting. The three strings go into a single arg() call so that a "%4" inside a
// service name is not taken for a placeholder.
QString itemKey(const QList<QVariant> &arguments)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(arguments.value(0).toInt())
        .arg(arguments.value(1).toInt())
        .arg(arguments.value(2).toString(), arguments.value(3).toString(), arguments.value(4).toString());
}

} // namespace

void AvahiPlayers::startBrowsing()
{
    if (m_browsing)
        return;
    m_browsing = true;
    // Starting and stopping each take a new generation. Callbacks keep the number they were made
    // under, so an answer from an earlier round can be told from one of this round.
    ++m_generation;
    start();
    if (m_busState == BusState::Missing) {
        // m_browsing stays set here, so a further call returns at once until stopBrowsing() has
        // run.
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
    // Set before the call goes out: the new browser's signals can arrive ahead of the reply that
    // names its path, and browserSignal() holds them while this is true.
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
             // Browsing was stopped or restarted while the request was under way. The daemon has
             // made the browser all the same, and this reply is the one place its path is known,
             // so it is freed here.
             if (!current) {
                 call(path, kServiceBrowser, "Free", {}, {}, kCallTimeoutMs);
                 return;
             }
             m_browserPath = path;
             // The held signals are replayed in order of arrival, now that the path tells which of
             // them belong to this browser; the others are dropped.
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
    // Replies still on their way belong to the old generation and do not lower this count, so
    // zeroing it cannot drive it negative later.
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
        emit browsingUnavailable(QCoreApplication::translate("Lan", "de Avahi-daemon meldt: %1")
                                     .arg(message.arguments().value(0).toString()));
    } else if (member == QLatin1String("ItemNew")) {
        // Our own service, published on this same connection, is no partner.
        if (message.arguments().value(5).toUInt() & kOurOwn)
            return;
        const QString key = itemKey(message.arguments());
        // A repeated ItemNew must not queue the same key twice, and the limit bounds what a
        // crowded network can make this copy hold. An item over the limit is dropped, not queued.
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
        // Copied because the entry is erased before the state is used. freeResolver() looks the
        // entry up by key, so it has to run before the erase.
        const Service::State state = found->state;
        freeResolver(key);
        m_services.erase(found);
        m_untried.removeOne(key);
        m_retries.removeOne(key);
        // A service being resolved gives its slot back, and a reported one is announced as lost.
        // One that is waiting holds no slot and was not on show, so it needs neither.
        if (state == Service::State::Resolving) {
            --m_resolving;
            resolveWaiting();
        } else if (state == Service::State::Reported) {
            emit playerLost(key);
        }
    }
}

// Fills the free slots up to kResolvingAtOnce. Services not tried yet go before retries, so copies
// that do not answer cannot hold up new ones.
void AvahiPlayers::resolveWaiting()
{
    while (m_resolving < kResolvingAtOnce && !(m_untried.isEmpty() && m_retries.isEmpty()))
        resolve((m_untried.isEmpty() ? m_retries : m_untried).takeFirst());
}

void AvahiPlayers::resolve(const QString &key)
{
    Service &service = m_services[key];
    service.state = Service::State::Resolving;
    // The number marks this one attempt. If the service goes and comes back under the same key,
    // its new entry has another number, and the old reply and timer no longer match.
    service.attempt = ++m_attempts;
    ++m_resolving;
    const QVariantList &a = service.item;
    const int protocol = a.value(1).toInt();
    // The address of the protocol the service was seen on: an IPv6 sighting is reached
    // over IPv6, with its scope where it is link-local.
    const QVariantList arguments{a.value(0), protocol, a.value(2), a.value(3), a.value(4), protocol, 0u};
    // True while this very attempt is still open. The reply and the time limit both ask it before
    // they act, so whichever comes late does nothing and the slot is given back once.
    const auto current = [this, key, attempt = service.attempt, generation = m_generation] {
        const auto found = m_services.constFind(key);
        return m_browsing && generation == m_generation && found != m_services.cend() && found->attempt == attempt
               && found->state == Service::State::Resolving;
    };
    ++m_creatingResolvers;
    call(QStringLiteral("/"), kServer, "ServiceResolverNew", arguments,
         [this, key, current, generation = m_generation](const QDBusMessage &reply) {
             // stopBrowsing() has already zeroed the count for requests of an older generation.
             if (generation == m_generation)
                 --m_creatingResolvers;
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 if (current())
                     resolutionFailed(key);
                 return;
             }
             const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
             // The attempt ended before its resolver was made, for example by the time limit, so
             // the resolver is freed unused.
             if (!current()) {
                 call(path, kServiceResolver, "Free", {}, {}, kCallTimeoutMs);
                 return;
             }
             m_services[key].resolverPath = path;
             m_resolvers.insert(path, key);
             // Several resolvers can be in the making at once. Signals for another path are put
             // back as long as a reply is outstanding that may claim them.
             const QList<QDBusMessage> early = std::exchange(m_earlyResolverSignals, {});
             for (const QDBusMessage &message : early) {
                 if (message.path() == path)
                     handleResolverSignal(message);
                 else if (m_creatingResolvers > 0)
                     m_earlyResolverSignals << message;
             }
         },
         kCallTimeoutMs);
    // The limit grows fourfold with each failed try: 1, 4, 16, 64, 256 and then 1024 times
    // kFirstTryMs, but never above kLastTryMs. The inner minimum also keeps the shift in range
    // however many tries there were.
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
    // A path not known yet may belong to a resolver whose reply is still to come, so its signal is
    // held; with no request outstanding it is dropped.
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
    // Any signal other than Found ends the attempt as a failure.
    if (message.member() == QLatin1String("Found"))
        resolved(key, message);
    else
        resolutionFailed(key);
}

void AvahiPlayers::resolved(const QString &key, const QDBusMessage &found)
{
    // One answer is enough. Once the resolver is freed its path is unknown, so further signals
    // from it find no key.
    freeResolver(key);
    Service &service = m_services[key];
    const QList<QVariant> r = found.arguments();
    const std::optional<QString> address =
        connectableAddress(r.value(7).toString(), service.item.value(0).toInt(), quint16(r.value(8).toUInt()));
    if (!address) {
        // The service is still in the Resolving state here, and resolutionFailed() gives its slot
        // back; lowering m_resolving before this point would count it twice.
        resolutionFailed(key);
        return;
    }
    service.state = Service::State::Reported;
    --m_resolving;
    emit playerFound({key, r.value(2).toString(), *address});
    resolveWaiting();
}

// Expects a service that is being resolved, since it gives one slot back. The service then waits
// outside both queues until the timer puts it among the retries.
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
        // The service may have gone, or come back as a new entry, during the wait; a stale timer
        // must not queue it.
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
    // Without a resolver there is nothing to free, so a second call for the same attempt is
    // harmless.
    if (found == m_services.end() || found->resolverPath.isEmpty())
        return;
    m_resolvers.remove(found->resolverPath);
    call(found->resolverPath, kServiceResolver, "Free", {}, {}, kCallTimeoutMs);
    found->resolverPath.clear();
}

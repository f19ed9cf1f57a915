#include "lan/avahiplayers.h"

#include "lan/avahidbus.h"

#include "limits/descriptors.h"

#include <QCoreApplication>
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

using namespace AvahiDBus;

constexpr const char *kDefaultSystemBus = "unix:path=/var/run/dbus/system_bus_socket";
constexpr const char *kEntryGroup = "org.freedesktop.Avahi.EntryGroup";
constexpr int kGroupCollision = 3;
constexpr int kGroupFailure = 4;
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
        m_connector,
        [connector = m_connector, address, name = m_connectionName] { connector->connectTo(address, name); },
        Qt::QueuedConnection);
    QTimer::singleShot(kBusTimeoutMs, this, [this] {
        if (m_busState == BusState::Connecting)
            busMissing(QCoreApplication::translate("Lan", "de systeembus antwoordt niet"));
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
        busMissing(QCoreApplication::translate("Lan", "er is geen systeembus (D-Bus)"));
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

#include "avahiplayers.moc"

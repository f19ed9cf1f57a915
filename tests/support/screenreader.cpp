/*
 * Reads the texts of a program's windows over AT-SPI, on buses that belong to the test alone.
 * start() builds a chain in which each step needs the one before: the session bus, the launcher
 * that gives the accessibility bus's address, and the registry on that bus. A program run with
 * environment() then publishes its objects there, and texts() goes from the registry's root to the
 * application of the process, to its windows and down through what they show. A failed read leaves
 * its reason in m_error, a failed start in `why`.
 */
#include "screenreader.h"

#include "system.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kRegistryDaemon = QStringLiteral("/usr/libexec/at-spi2-registryd");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
// AT-SPI's state bit of an object on screen.
constexpr int kShowing = 25;
// Deeper than any window of ours: a tree that loops ends here.
constexpr int kDeepest = 32;

// The daemons' environment: these buses alone, no display of the test's (the launcher
// would put the bus's address on its root window), no settings of the user's.
QProcessEnvironment daemonEnvironment(const QString &sessionAddress, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    return env;
}

// Takes what is left unread on both channels; for a process with merged channels all of it comes
// through standard output.
QString output(QProcess &process)
{
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

} // namespace

ScreenReader::~ScreenReader()
{
    // The name is set only once start() has reached the registry. The test's own connection goes
    // first, then the daemons in the reverse of their starting order, so that none loses a bus it
    // still uses.
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
    // The launcher ends the accessibility bus it started.
    endProcess(m_registry);
    endProcess(m_launcher);
    endProcess(m_sessionBus);
}

bool ScreenReader::start(QString *why)
{
    // What may be missing is checked before anything is started, so a machine without it gets its
    // reason at once and not after a time-out.
    for (const QString &program : {kLauncher, kRegistryDaemon})
        if (!QFile::exists(program)) {
            *why = program + QStringLiteral(" is missing (Debian's at-spi2-core)");
            return false;
        }
    if (!isInstalled(QStringLiteral("dbus-daemon"))) {
        *why = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    // Only the owner may enter the folder, as is required of an XDG_RUNTIME_DIR.
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    if (!m_dir.isValid() || !QDir().mkdir(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        *why = QStringLiteral("no folder for the buses' sockets");
        return false;
    }

    // The session bus, on a socket in the test's folder, named once it takes clients.
    m_sessionBus.start(QStringLiteral("dbus-daemon"),
                       {"--session", "--nofork", "--print-address=1",
                        "--address=unix:path=" + m_dir.filePath(QStringLiteral("session"))});
    // The wait ends on the printed address or on the daemon's death, so a daemon that fails at
    // once does not cost the whole time-out; the second look tells the two apart.
    if (!QTest::qWaitFor([&] { return m_sessionBus.canReadLine() || m_sessionBus.state() == QProcess::NotRunning; },
                         kTimeout)
        || !m_sessionBus.canReadLine()) {
        *why = QStringLiteral("no D-Bus session bus: ") + output(m_sessionBus);
        return false;
    }
    m_sessionAddress = QString::fromLatin1(m_sessionBus.readLine().trimmed());

    m_launcher.setProcessChannelMode(QProcess::MergedChannels);
    m_launcher.setProcessEnvironment(daemonEnvironment(m_sessionAddress, runtime));
    m_launcher.start(kLauncher, {"--launch-immediately"});
    // QtDBus keeps connections by name for the whole process; the object's address in the name
    // keeps two readers apart.
    const QString sessionName = QStringLiteral("screenreader-session-%1").arg(quintptr(this), 0, 16);
    {
        // QtDBus closes a connection only when no handle to it is left, so this one lives in a
        // block that ends before disconnectFromBus().
        QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, sessionName);
        const QString bus = QStringLiteral("org.a11y.Bus");
        const bool launched = session.isConnected() && QTest::qWaitFor([&] {
            return session.interface()->isServiceRegistered(bus).value()
                   || m_launcher.state() == QProcess::NotRunning;
        }, kTimeout);
        // The wait also ends when the launcher has died, so its state is looked at again before
        // the call.
        if (launched && m_launcher.state() == QProcess::Running) {
            const QDBusMessage reply = session.call(
                QDBusMessage::createMethodCall(bus, QStringLiteral("/org/a11y/bus"), bus, QStringLiteral("GetAddress")),
                QDBus::Block, kTimeout);
            m_accessibilityAddress = reply.arguments().value(0).toString();
        }
    }
    QDBusConnection::disconnectFromBus(sessionName);
    if (m_accessibilityAddress.isEmpty()) {
        *why = QStringLiteral("the accessibility bus did not start: ") + output(m_launcher);
        return false;
    }

    // The registry, started here rather than by the bus, so that the test ends it.
    QProcessEnvironment registryEnvironment = daemonEnvironment(m_sessionAddress, runtime);
    registryEnvironment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), m_accessibilityAddress);
    m_registry.setProcessChannelMode(QProcess::MergedChannels);
    m_registry.setProcessEnvironment(registryEnvironment);
    m_registry.start(kRegistryDaemon, QStringList{});
    m_connection = QStringLiteral("screenreader-%1").arg(quintptr(this), 0, 16);
    QDBusConnection bus = QDBusConnection::connectToBus(m_accessibilityAddress, m_connection);
    const bool registered = bus.isConnected() && QTest::qWaitFor([&] {
        return bus.interface()->isServiceRegistered(kRegistry).value() || m_registry.state() == QProcess::NotRunning;
    }, kTimeout);
    // The name must belong to the very process started here: a registry that the bus started by
    // itself would not be ended by the destructor.
    if (!registered || bus.interface()->servicePid(kRegistry).value() != quint64(m_registry.processId())) {
        *why = QStringLiteral("the accessibility registry did not start: ") + output(m_registry);
        return false;
    }
    return true;
}

// Of use only after start() succeeded, which fills in the session address. The accessibility
// address is set empty, not left out, so that it overrides one the program would inherit.
QStringList ScreenReader::environment() const
{
    // Qt's bridge asks the session bus for the accessibility bus, and publishes the
    // windows once a screen reader says that it runs; the variable says so for it. An
    // address of the test's surroundings would pass the session bus by.
    return {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + m_sessionAddress, QStringLiteral("AT_SPI_BUS_ADDRESS="),
            QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")};
}

// An empty error message counts as success and leaves an earlier m_error as it is.
bool ScreenReader::called(const QString &what, const QString &error)
{
    if (error.isEmpty())
        return true;
    m_error = what + QStringLiteral(": ") + error;
    return false;
}

bool ScreenReader::children(const Reference &object, QList<Reference> *found)
{
    const QDBusMessage reply = QDBusConnection(m_connection).call(
        QDBusMessage::createMethodCall(object.service, object.path, kAccessible, QStringLiteral("GetChildren")),
        QDBus::Block, kTimeout);
    if (!called(object.path + QStringLiteral(" GetChildren"), reply.errorMessage()))
        return false;
    // An array of (bus name, object path).
    const QDBusArgument array = reply.arguments().value(0).value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QString service;
        QDBusObjectPath path;
        array.beginStructure();
        array >> service >> path;
        array.endStructure();
        found->append({service, path.path()});
    }
    array.endArray();
    return true;
}

bool ScreenReader::collect(const Reference &object, QStringList &names, int depth)
{
    // A window is at depth 0, so objects down to depth 32 are read and one at 33 fails the whole
    // read, which gives an endless tree an error instead of endless recursion.
    if (depth > kDeepest) {
        m_error = object.path + QStringLiteral(" lies deeper than any window's tree");
        return false;
    }
    const QDBusConnection bus(m_connection);
    auto property = [&](const QString &name) {
        const QDBusMessage reply = bus.call(
            QDBusMessage::createMethodCall(object.service, object.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("Get"))
                << kAccessible << name,
            QDBus::Block, kTimeout);
        // Get wraps the value in a variant, unwrapped here; the error goes along so that a failed
        // call is not taken for an empty name or no children.
        return std::pair{reply.arguments().value(0).value<QDBusVariant>().variant(), reply.errorMessage()};
    };

    const QDBusMessage state = bus.call(
        QDBusMessage::createMethodCall(object.service, object.path, kAccessible, QStringLiteral("GetState")),
        QDBus::Block, kTimeout);
    if (!called(object.path + QStringLiteral(" GetState"), state.errorMessage()))
        return false;
    // Two 32-bit words of state bits.
    const QList<uint> bits = qdbus_cast<QList<uint>>(state.arguments().value(0));
    // Bit 25 lies in the first word, which holds bits 0 to 31: the mask is 0x02000000.
    if (bits.isEmpty() || !(bits.first() & (1u << kShowing)))
        return true; // not on screen: a screen reader passes over it and what it holds
    const auto [name, nameError] = property(QStringLiteral("Name"));
    if (!called(object.path + QStringLiteral(" Name"), nameError))
        return false;
    // An object without a name adds nothing, yet its children are still read.
    if (!name.toString().isEmpty())
        names << name.toString();
    const auto [count, countError] = property(QStringLiteral("ChildCount"));
    if (!called(object.path + QStringLiteral(" ChildCount"), countError))
        return false;
    QList<Reference> held;
    if (count.toInt() > 0 && !children(object, &held))
        return false;
    for (const Reference &child : held)
        if (!collect(child, names, depth + 1))
            return false;
    return true;
}

QStringList ScreenReader::texts(qint64 pid)
{
    m_error.clear();
    if (m_connection.isEmpty()) {
        m_error = QStringLiteral("no accessibility bus");
        return {};
    }
    const QDBusConnection bus(m_connection);
    QList<Reference> applications;
    // The registry's root object holds the applications as its children.
    if (!children({kRegistry, kRoot}, &applications))
        return {};
    for (const Reference &application : applications) {
        // An application is known here by its bus name only; the bus tells which process owns it.
        if (bus.interface()->servicePid(application.service).value() != quint64(pid))
            continue;
        // The application's children are its windows, message boxes among them.
        QList<Reference> windows;
        if (!children(application, &windows))
            return {};
        QStringList names;
        // A failure in one window drops the names already gathered, so a caller gets the full list
        // or none.
        for (const Reference &window : windows)
            if (!collect(window, names, 0))
                return {};
        return names;
    }
    m_error = QStringLiteral("process %1 has no application on the accessibility bus").arg(pid);
    return {};
}

QString ScreenReader::textStartingWith(qint64 pid, const QString &prefix)
{
    for (const QString &text : texts(pid))
        if (text.startsWith(prefix))
            return text;
    // An error from texts() is kept, as it says more than that the text was not found.
    if (m_error.isEmpty())
        m_error = QStringLiteral("process %1 shows no text starting with \"%2\"").arg(pid).arg(prefix);
    return {};
}

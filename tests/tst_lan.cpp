// The real game on a network of the test's own: a network namespace with a veth pair
// (link-local IPv6 only), a private system bus and an Avahi daemon on that veth. What
// the game publishes is read back with avahi-browse; another copy is made known with
// avahi-publish and connected to from "Spelers in het netwerk...".
#include "lan/avahiplayers.h"
#include "program.h"
#include "system.h"
#include "timeout.h"
#include "version.h"
#include "xsession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QString kVeth = QStringLiteral("kdx0");

// A system bus that lets the daemon, the game and the test's tools talk; %1 is its socket.
const char *const kBusConfig =
    "<!DOCTYPE busconfig PUBLIC\n"
    " \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>system</type>\n"
    "  <listen>unix:path=%1</listen>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow user=\"*\"/>\n"
    "    <allow own=\"*\"/>\n"
    "    <allow send_destination=\"*\"/>\n"
    "    <allow receive_sender=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// kdx0's link-local address, without its scope.
QString linkLocalAddress()
{
    const QNetworkInterface veth = QNetworkInterface::interfaceFromName(kVeth);
    for (const QNetworkAddressEntry &entry : veth.addressEntries()) {
        QHostAddress address = entry.ip();
        if (address.isLinkLocal() && address.protocol() == QAbstractSocket::IPv6Protocol) {
            address.setScopeId({});
            return address.toString();
        }
    }
    return {};
}

// A name as avahi-browse prints it: "\032" for a space, "\035" for "#".
QByteArray unescaped(const QByteArray &name)
{
    QByteArray result;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size()) {
            result += char(name.mid(i + 1, 3).toInt());
            i += 3;
        } else {
            result += name[i];
        }
    }
    return result;
}

// What avahi-browse prints now for the game's service type, with its flags (-t and -p
// always): one record a line, its fields split at ";".
QList<QList<QByteArray>> avahiBrowse(const QString &flags)
{
    QList<QList<QByteArray>> records;
    for (const QByteArray &line : toolOutput(QStringLiteral("avahi-browse"), {flags, "_kodarix._tcp"}).split('\n'))
        records << line.split(';');
    return records;
}

// The services avahi-browse resolves now, one "interface;name;port;txt" each, sorted.
QStringList browse()
{
    QStringList services;
    for (const QList<QByteArray> &f : avahiBrowse(QStringLiteral("-rpt")))
        if (f.size() >= 10 && f[0] == "=")
            services << QString::fromUtf8(f[1] + ';' + unescaped(f[3]) + ';' + f[8] + ';' + f[9]);
    services.sort();
    return services;
}

// The names of the services avahi-browse sees now, resolved or not.
QStringList browseNames()
{
    QStringList names;
    for (const QList<QByteArray> &f : avahiBrowse(QStringLiteral("-pt")))
        if (f.size() >= 4 && f[0] == "+" && !names.contains(QString::fromUtf8(f[3])))
            names << QString::fromUtf8(f[3]);
    return names;
}

} // namespace

class TestLan : public QObject
{
    Q_OBJECT

public:
    // unshareError: why the test's own network namespace could not be made; 0 when made.
    explicit TestLan(int unshareError) : m_unshareError(unshareError) {}

private slots:
    void initTestCase()
    {
        QString why = whyNoNetworkOfItsOwn(m_unshareError,
                                           {"ip", "dbus-daemon", "avahi-daemon", "avahi-browse", "avahi-publish"});
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(m_dir.isValid());

        // The network: kdx0 and kdx1, joined, with nothing but link-local IPv6 on them.
        if (!writeFile("/proc/sys/net/ipv6/conf/all/accept_dad", "0")
            || !writeFile("/proc/sys/net/ipv6/conf/default/accept_dad", "0")
            || !runTool("ip", {"link", "set", "lo", "up"}, &why)
            || !runTool("ip", {"link", "add", kVeth, "type", "veth", "peer", "name", "kdx1"}, &why)
            || !runTool("ip", {"link", "set", kVeth, "up", "multicast", "on"}, &why)
            || !runTool("ip", {"link", "set", "kdx1", "up", "multicast", "on"}, &why))
            QSKIP(qPrintable(QStringLiteral("the test's network cannot be made: ") + why));
        QVERIFY(QTest::qWaitFor([] { return !linkLocalAddress().isEmpty(); }, kTimeout));

        // The daemon keeps its pid file in /run/avahi-daemon: one of the test's own.
        if (!mountPrivateRunFolder(QStringLiteral("/run/avahi-daemon"), &why))
            QSKIP(qPrintable(why));

        // A system bus of the test's own.
        const QString socket = m_dir.filePath("system_bus_socket");
        QVERIFY(writeFile(m_dir.filePath("bus.conf"), QString::fromLatin1(kBusConfig).arg(socket).toUtf8()));
        m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_bus.start("dbus-daemon", {"--nofork", "--config-file=" + m_dir.filePath("bus.conf")});
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(socket) || m_bus.state() == QProcess::NotRunning; },
                                kTimeout));
        if (m_bus.state() == QProcess::NotRunning)
            QSKIP("the test's system bus did not start");
        m_busAddress = "unix:path=" + socket;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_busAddress.toUtf8());

        // Avahi on kdx0 alone.
        QVERIFY(writeFile(m_dir.filePath("avahi.conf"), QStringLiteral("[server]\n"
                                                                       "use-ipv4=no\n"
                                                                       "use-ipv6=yes\n"
                                                                       "allow-interfaces=%1\n"
                                                                       "enable-dbus=yes\n"
                                                                       "[wide-area]\n"
                                                                       "enable-wide-area=no\n"
                                                                       "[publish]\n"
                                                                       "publish-hinfo=no\n"
                                                                       "publish-workstation=no\n")
                                                            .arg(kVeth)
                                                            .toUtf8()));
        m_avahi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_avahi.start(QStandardPaths::findExecutable("avahi-daemon", {"/usr/sbin", "/sbin"}),
                      {"-f", m_dir.filePath("avahi.conf"), "--no-drop-root", "--no-chroot", "--no-rlimits"});
        if (!m_avahi.waitForStarted(kTimeout) || !QTest::qWaitFor([this] { return avahiRunning(); }, kTimeout))
            QSKIP("avahi-daemon did not start on the test's network");

        START_X_OR_SKIP(m_x);
    }

    void cleanupTestCase()
    {
        endProcess(m_avahi);
        endProcess(m_bus);
    }

    // While a copy listens its service is found, with its port and version, on the
    // interface of its --bind address; "Verbinding Verbreken" withdraws it, and
    // "Luisteren" brings it back.
    void aListeningCopyIsPublishedUntilItStops()
    {
        const quint16 port = freePort();
        Program game(m_x.display(), port, linkLocalAddress() + '%' + kVeth);
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());

        const QString expected = QStringLiteral("%1;Kodarix van root op %2;%3;\"version=%4\"")
                                     .arg(kVeth, QSysInfo::machineHostName())
                                     .arg(port)
                                     .arg(QStringLiteral(KODARIX_VERSION));
        QStringList found;
        QVERIFY2(QTest::qWaitFor([&] { return (found = browse()) == QStringList{expected}; }, kTimeout),
                 qPrintable(found.join(u'\n')));

        m_x.keys(window, {"alt+b", "r"}); // "Ve&rbinding Verbreken"
        QVERIFY2(QTest::qWaitFor([&] { return (found = browse()).isEmpty(); }, kTimeout),
                 qPrintable(found.join(u'\n')));

        m_x.keys(window, {"alt+b", "l"}); // "&Luisteren"
        QVERIFY2(QTest::qWaitFor([&] { return (found = browse()) == QStringList{expected}; }, kTimeout),
                 qPrintable(found.join(u'\n')));
    }

    // Two copies of one player on one computer: the second takes Avahi's alternative.
    void aNameTakenGetsAvahisAlternative()
    {
        const quint16 first = freePort();
        Program one(m_x.display(), first, QStringLiteral("::"));
        QVERIFY(!m_x.waitForNewWindow(one.process, {}).isEmpty());
        QVERIFY(QTest::qWaitFor([] { return browse().size() == 1; }, kTimeout));
        const quint16 second = freePort();
        Program two(m_x.display(), second, QStringLiteral("::"));
        QVERIFY(!m_x.waitForNewWindow(two.process, {}).isEmpty());

        const QString name = QStringLiteral("Kodarix van root op ") + QSysInfo::machineHostName();
        const QString version = QStringLiteral("\"version=" KODARIX_VERSION "\"");
        const QStringList expected{QStringLiteral("%1;%2 #2;%3;%4").arg(kVeth, name).arg(second).arg(version),
                                   QStringLiteral("%1;%2;%3;%4").arg(kVeth, name).arg(first).arg(version)};
        QStringList found;
        QVERIFY2(QTest::qWaitFor([&] { return (found = browse()) == expected; }, kTimeout),
                 qPrintable(found.join(u'\n')));
    }

    // The window lists the copy avahi-publish makes known, and not the listening copy
    // itself; "Verbinden" connects to it at its link-local address and keeps that in
    // "host.txt".
    void theWindowConnectsToACopyFoundOnTheNetwork()
    {
        // The other copy cannot reach Avahi itself: it plays on as before.
        const quint16 otherPort = freePort();
        Program other(m_x.display(), otherPort, QStringLiteral("::"),
                      {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=unix:path=") + m_dir.filePath("no-bus")});
        const QString otherWindow = m_x.waitForNewWindow(other.process, {});
        QVERIFY(!otherWindow.isEmpty());
        QProcess publisher;
        const auto stopPublishing = qScopeGuard([&] {
            publisher.terminate();
            publisher.waitForFinished(kTimeout);
        });
        publisher.setProcessChannelMode(QProcess::MergedChannels);
        publisher.start("avahi-publish", {"-s", "Kodarix van tweede op pc2", "_kodarix._tcp",
                                          QString::number(otherPort), "version=1"});
        QVERIFY(QTest::qWaitFor([&] { return publisher.readAll().contains("Established"); }, kTimeout));

        Program game(m_x.display(), freePort(), QStringLiteral("::"));
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        QVERIFY(QTest::qWaitFor([] { return browse().size() == 2; }, kTimeout)); // both published

        m_x.keys(window, {"alt+b", "n"}); // "Spelers in het &netwerk..."
        const QString dialog = m_x.waitForNewWindow(game.process, {window});
        QVERIFY(!dialog.isEmpty());
        // The one copy listed is chosen, and Enter is "Verbinden"; were the copy's own
        // service listed, it could be chosen instead and the other never reached.
        const auto greeted = [&] { // the other copy's "verbonden.."
            m_x.keys(dialog, {"Return"});
            return m_x.visibleWindows(other.process).size() > 1;
        };
        QVERIFY(QTest::qWaitFor(greeted, kTimeout));
        const QByteArray hostFile = game.read("host.txt");
        QCOMPARE(hostFile, QStringLiteral("[%1%%2]:%3").arg(linkLocalAddress(), kVeth).arg(otherPort).toLatin1());
    }

    // Two hundred services whose host never answers hide no copy that does: it is found
    // within a few seconds, as the resolutions are paced.
    void aCopyIsFoundAmongManyThatNeverResolve()
    {
        qDBusRegisterMetaType<QList<QByteArray>>();
        QDBusConnection ghosts = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("ghosts"));
        const auto gone = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("ghosts")); });
        // The daemon holds at most 32 services in an entry group.
        for (int group = 0; group < 8; ++group) {
            const QDBusMessage created = ghosts.call(QDBusMessage::createMethodCall(
                "org.freedesktop.Avahi", "/", "org.freedesktop.Avahi.Server", "EntryGroupNew"));
            QCOMPARE(created.type(), QDBusMessage::ReplyMessage);
            const QString path = created.arguments().value(0).value<QDBusObjectPath>().path();
            for (int i = 0; i < 25; ++i) {
                QDBusMessage add = QDBusMessage::createMethodCall("org.freedesktop.Avahi", path,
                                                                  "org.freedesktop.Avahi.EntryGroup", "AddService");
                add << -1 << -1 << 0u << QStringLiteral("Spook %1").arg(group * 25 + i) << QStringLiteral("_kodarix._tcp")
                    << QString() << QStringLiteral("nergens.local") << QVariant::fromValue(ushort(1300))
                    << QVariant::fromValue(QList<QByteArray>{"version=1"});
                const QDBusMessage added = ghosts.call(add);
                QVERIFY2(added.type() == QDBusMessage::ReplyMessage, qPrintable(added.errorMessage()));
            }
            ghosts.call(QDBusMessage::createMethodCall("org.freedesktop.Avahi", path, "org.freedesktop.Avahi.EntryGroup",
                                                       "Commit"));
        }
        QProcess publisher;
        const auto stopPublishing = qScopeGuard([&] {
            publisher.terminate();
            publisher.waitForFinished(kTimeout);
        });
        publisher.setProcessChannelMode(QProcess::MergedChannels);
        publisher.start("avahi-publish", {"-s", "Kodarix van derde op pc3", "_kodarix._tcp", "1300", "version=1"});
        QVERIFY(QTest::qWaitFor([&] { return publisher.readAll().contains("Established"); }, kTimeout));
        QVERIFY(QTest::qWaitFor([] { return browseNames().size() == 201; }, kTimeout));

        AvahiPlayers players(QStringLiteral(KODARIX_VERSION));
        QSignalSpy found(&players, &LanPlayers::playerFound);
        QElapsedTimer timer;
        timer.start();
        players.startBrowsing();
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(found.cbegin(), found.cend(), [](const QList<QVariant> &player) {
                                     return player.value(0).value<LanPlayer>().name == QLatin1String("Kodarix van derde op pc3");
                                 }),
                                 kTimeout);
        qInfo("the copy that answers, among 200 that never do, listed after %lld ms", timer.elapsed());
        QCOMPARE(found.size(), 1);
    }

private:
    bool avahiRunning()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("test"));
        const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
            "org.freedesktop.Avahi", "/", "org.freedesktop.Avahi.Server", "GetState"));
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toInt() == 2;
    }

    const int m_unshareError;
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_avahi;
    QString m_busAddress;
    XSession m_x;
};

KODARIX_TEST_MAIN_WITH_OWN_NETWORK(TestLan)

#include "tst_lan.moc"

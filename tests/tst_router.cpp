// The real game behind a real home router: miniupnpd in a network namespace of its own,
// its WAN on one veth and its LAN on another; the test's own namespace is the computer
// on that LAN, with its default route through the router. The forwarding shows as a
// DNAT rule in the router's nftables chain, and, over UPnP, in what upnpc lists.
#include "program.h"
#include "system.h"
#include "timeout.h"
#include "window/addressdialog.h"
#include "xsession.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>


namespace {

const QString kRouter = QStringLiteral("kdxrouter");
// miniupnpd refuses a WAN address in a reserved range: this one looks public.
const QString kWanAddress = QStringLiteral("80.100.10.1");
const QString kRouterLan = QStringLiteral("10.77.0.1");
const QString kComputer = QStringLiteral("10.77.0.2");

// The table miniupnpd fills, hooked into forwarding and address translation: Debian's own
// script for it does not run on Debian 12.
const char *const kTable = "table inet filter {\n"
                           "  chain miniupnpd {}\n"
                           "  chain prerouting_miniupnpd {}\n"
                           "  chain postrouting_miniupnpd {}\n"
                           "  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }\n"
                           "  chain prerouting { type nat hook prerouting priority -100; policy accept; "
                           "jump prerouting_miniupnpd; }\n"
                           "  chain postrouting { type nat hook postrouting priority 100; policy accept; "
                           "jump postrouting_miniupnpd; }\n"
                           "}\n";

QStringList inRouter(const QStringList &command)
{
    return QStringList{"netns", "exec", kRouter} + command;
}

// The router's forwarding rules as nft lists them.
QString forwardingRules()
{
    return QString::fromUtf8(
        toolOutput("ip", inRouter({"nft", "list", "chain", "inet", "filter", "prerouting_miniupnpd"})));
}

QString forwardingRule(quint16 port)
{
    return QStringLiteral("dport %1 dnat ip to %2:%1").arg(port).arg(kComputer);
}

} // namespace

class TestRouter : public QObject
{
    Q_OBJECT

public:
    // unshareError: why the test's own namespaces could not be made; 0 when made.
    explicit TestRouter(int unshareError) : m_unshareError(unshareError) {}

private slots:
    void initTestCase()
    {
        QString why = whyNoNetworkOfItsOwn(m_unshareError, {"ip", "nft", "miniupnpd", "upnpc"});
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(m_dir.isValid());

        // The router's namespace is named in a /run/netns of the test's own.
        if (!mountPrivateRunFolder(QStringLiteral("/run/netns"), &why))
            QSKIP(qPrintable(why));

        const QList<QStringList> network{
            {"link", "set", "lo", "up"},
            {"netns", "add", kRouter},
            {"-n", kRouter, "link", "set", "lo", "up"},
            {"-n", kRouter, "link", "add", "kdxwan", "type", "veth", "peer", "name", "kdxnet"},
            {"-n", kRouter, "addr", "add", kWanAddress + "/24", "dev", "kdxwan"},
            {"-n", kRouter, "link", "set", "kdxwan", "up"},
            {"-n", kRouter, "link", "set", "kdxnet", "up"},
            {"link", "add", "kdxlan", "type", "veth", "peer", "name", "kdxlan1", "netns", kRouter},
            {"-n", kRouter, "addr", "add", kRouterLan + "/24", "dev", "kdxlan1"},
            {"-n", kRouter, "link", "set", "kdxlan1", "up", "multicast", "on"},
            {"addr", "add", kComputer + "/24", "dev", "kdxlan"},
            {"link", "set", "kdxlan", "up", "multicast", "on"},
            {"route", "add", "default", "via", kRouterLan},
        };
        for (const QStringList &step : network)
            if (!runTool("ip", step, &why))
                QSKIP(qPrintable(QStringLiteral("the test's network cannot be made: ") + why));
        START_X_OR_SKIP(m_x);
    }

    void cleanupTestCase()
    {
        endProcess(m_daemon);
        QString why;
        runTool("ip", {"netns", "del", kRouter}, &why);
    }

    // "Mijn adres..." lists the computer's address on the LAN, and neither the loopback
    // nor the link-local IPv6 address the LAN's interface has as well.
    void theComputersOwnAddressIsItsLanOne()
    {
        QCOMPARE(AddressDialog::networkAddresses(), QList<QHostAddress>{QHostAddress(kComputer)});
    }

    // The game started with --open-port has the router forward its port while it
    // listens; "Mijn adres..." gives the router's address; "Verbinding Verbreken" and
    // the end of the program take the forwarding back.
    void theRouterForwardsThePortWhileTheCopyListens_data()
    {
        QTest::addColumn<bool>("upnp");
        QTest::newRow("UPnP") << true;
        QTest::newRow("NAT-PMP alone") << false;
    }
    void theRouterForwardsThePortWhileTheCopyListens()
    {
        QFETCH(bool, upnp);
        QString why;
        if (!startRouter(upnp, &why))
            QSKIP(qPrintable(why));
        const auto stop = qScopeGuard([this] { endProcess(m_daemon); });

        const quint16 port = freePort();
        Program game(Program::game(), m_x.display(), openPortArguments(port));
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());

        const QString rule = forwardingRule(port);
        QString rules;
        QVERIFY2(QTest::qWaitFor([&] { return (rules = forwardingRules()).contains(rule); }, kTimeout),
                 qPrintable(rules));
        if (upnp) {
            const QString listed = QString::fromUtf8(toolOutput("upnpc", {"-l"}));
            const QRegularExpression mapping(QStringLiteral("TCP +%1->%2:%1 +'Kodarix' '' +\\d+")
                                                 .arg(port)
                                                 .arg(QRegularExpression::escape(kComputer)));
            QVERIFY2(listed.contains(mapping), qPrintable(listed));
        }

        m_x.keys(window, {"alt+b", "m"}); // "&Mijn adres..."
        const QString dialog = m_x.waitForWindowNamed(QStringLiteral("Mijn adres"));
        QVERIFY(!dialog.isEmpty());
        const QByteArray address = QStringLiteral("%1:%2").arg(kWanAddress).arg(port).toLatin1();
        QByteArray copied;
        QVERIFY2(QTest::qWaitFor([&] {
                     m_x.keys(dialog, {"space"}); // the first "Kopieer", the internet address's
                     return (copied = m_x.clipboard()) == address;
                 }, kTimeout),
                 copied.constData());
        m_x.keys(dialog, {"Escape"});
        QVERIFY(m_x.waitForGone(game.process, dialog));

        m_x.keys(window, {"alt+b", "r"}); // "Ve&rbinding Verbreken"
        QVERIFY2(QTest::qWaitFor([&] { return !(rules = forwardingRules()).contains(rule); }, kTimeout),
                 qPrintable(rules));
        m_x.keys(window, {"alt+b", "l"}); // "&Luisteren"
        QVERIFY2(QTest::qWaitFor([&] { return (rules = forwardingRules()).contains(rule); }, kTimeout),
                 qPrintable(rules));

        // The forwarding is taken back before the program has ended.
        game.process.terminate();
        QVERIFY(game.waitForExit());
        rules = forwardingRules();
        QVERIFY2(!rules.contains(rule), qPrintable(rules));
    }

    // Two signals while the save question is up end the game at once, unsaved, but not
    // before the forwarding has been taken back.
    void twoSignalsDuringTheSaveQuestionLeaveNoForwarding_data()
    {
        theRouterForwardsThePortWhileTheCopyListens_data();
    }
    void twoSignalsDuringTheSaveQuestionLeaveNoForwarding()
    {
        QFETCH(bool, upnp);
        QString why;
        if (!startRouter(upnp, &why))
            QSKIP(qPrintable(why));
        const auto stop = qScopeGuard([this] { endProcess(m_daemon); });

        const quint16 port = freePort();
        Program game(Program::game(), m_x.display(), openPortArguments(port));
        const QString window = m_x.playOneTry(game.process);
        QVERIFY(!window.isEmpty());
        const QString rule = forwardingRule(port);
        QString rules;
        QVERIFY2(QTest::qWaitFor([&] { return (rules = forwardingRules()).contains(rule); }, kTimeout),
                 qPrintable(rules));

        ::kill(pid_t(game.process.processId()), SIGTERM);
        QVERIFY(!m_x.waitForNewWindow(game.process, {window}).isEmpty()); // the save question
        ::kill(pid_t(game.process.processId()), SIGTERM);
        QVERIFY(game.waitForExit());
        QCOMPARE(game.process.exitStatus(), QProcess::CrashExit);
        rules = forwardingRules();
        QVERIFY2(!rules.contains(rule), qPrintable(rules));
    }

private:
    static QStringList openPortArguments(quint16 port)
    {
        return {"--port", QString::number(port), "--bind", "0.0.0.0", "--open-port"};
    }

    // Starts miniupnpd on a table of its own; with upnp false it speaks NAT-PMP alone.
    bool startRouter(bool upnp, QString *why)
    {
        runTool("ip", inRouter({"nft", "delete", "table", "inet", "filter"}), why);
        const QString table = m_dir.filePath("table.nft");
        if (!writeFile(table, kTable) || !runTool("ip", inRouter({"nft", "-f", table}), why)) {
            *why = QStringLiteral("nftables refused the router's table: ") + *why;
            return false;
        }
        const QString config = m_dir.filePath("miniupnpd.conf");
        writeFile(config, QStringLiteral("ext_ifname=kdxwan\n"
                                         "listening_ip=kdxlan1\n"
                                         "http_port=0\n"
                                         "enable_natpmp=yes\n"
                                         "enable_upnp=%1\n"
                                         "secure_mode=yes\n"
                                         "system_uptime=yes\n"
                                         "lease_file=%2\n"
                                         "uuid=3f5cc1a9-9cbc-47c2-86cb-219e450fa038\n"
                                         "allow 1024-65535 10.77.0.0/24 1024-65535\n"
                                         "deny 0-65535 0.0.0.0/0 0-65535\n")
                              .arg(upnp ? "yes" : "no", m_dir.filePath("leases"))
                              .toUtf8());
        const QString daemon = QStandardPaths::findExecutable("miniupnpd", {"/usr/sbin", "/sbin"});
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start("ip", inRouter({daemon, "-d", "-f", config, "-P", m_dir.filePath("miniupnpd.pid")}));
        // It is ready once it listens for NAT-PMP, the last it does.
        QByteArray said;
        if (!QTest::qWaitFor([&] {
                said += m_daemon.readAll();
                return said.contains("Listening for NAT-PMP") || m_daemon.state() == QProcess::NotRunning;
            }, kTimeout)
            || m_daemon.state() == QProcess::NotRunning) {
            *why = QStringLiteral("miniupnpd did not start: ") + QString::fromLocal8Bit(said);
            return false;
        }
        return true;
    }

    const int m_unshareError;
    QTemporaryDir m_dir;
    QProcess m_daemon;
    XSession m_x;
};

KODARIX_TEST_MAIN_WITH_OWN_NETWORK(TestRouter)

#include "tst_router.moc"

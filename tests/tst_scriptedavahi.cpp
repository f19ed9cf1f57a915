// Looking for the other copies against a scripted Avahi daemon on a bus of the test's
// own: how resolutions are paced, what is kept, and the players' list under a flood.
#include "lan/avahiplayers.h"
#include "timeout.h"
#include "window/playersdialog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Avahi");
const QString kBrowser = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
const QString kResolver = QStringLiteral("org.freedesktop.Avahi.ServiceResolver");

// The daemon's side of browsing and resolving, as the test scripts it: the services it
// reports, which of them resolve, and what it was asked.
class ScriptedAvahi : public QDBusVirtualObject
{
public:
    // The services reported as the browser starts, "Kodarix 1" and on.
    int services = 0;
    // Whether a service resolves at once; the others never answer.
    std::function<bool(const QString &name)> resolves = [](const QString &) { return true; };
    // Signals the browser sends before the answer that names it.
    int earlyItems = 0;
    // A failure reported once the services are.
    QString failure;

    // What was asked: the resolvers alive now and at most, and every name resolved.
    QSet<QString> alive;
    int mostAlive = 0;
    QStringList resolutions;

    explicit ScriptedAvahi(const QDBusConnection &bus) : m_bus(bus) {}

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        if (member == QLatin1String("ServiceBrowserNew")) {
            const QString client = message.service();
            const QString path = QStringLiteral("/Client1/ServiceBrowser1");
            for (int i = 1; i <= earlyItems; ++i)
                itemNew(client, path, i);
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
            for (int i = earlyItems + 1; i <= earlyItems + services; ++i)
                itemNew(client, path, i);
            send(QDBusMessage::createTargetedSignal(client, path, kBrowser, QStringLiteral("AllForNow")));
            if (!failure.isEmpty()) {
                QDBusMessage signal = QDBusMessage::createTargetedSignal(client, path, kBrowser, QStringLiteral("Failure"));
                signal << failure;
                send(signal);
            }
            return true;
        }
        if (member == QLatin1String("ServiceResolverNew")) {
            const QList<QVariant> a = message.arguments();
            const QString name = a.value(2).toString();
            const QString path = QStringLiteral("/Client1/ServiceResolver%1").arg(++m_resolvers);
            resolutions << name;
            alive.insert(path);
            mostAlive = std::max(mostAlive, int(alive.size()));
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
            if (resolves(name)) {
                QDBusMessage found = QDBusMessage::createTargetedSignal(message.service(), path, kResolver,
                                                                        QStringLiteral("Found"));
                found << a.value(0) << a.value(1) << name << a.value(3) << a.value(4) << QStringLiteral("pc.local")
                      << 0 << QStringLiteral("192.0.2.%1").arg(m_resolvers % 250 + 1)
                      << QVariant::fromValue(ushort(1300)) << QVariant::fromValue(QList<QByteArray>{"version=1"})
                      << 0u;
                send(found);
            }
            return true;
        }
        if (member == QLatin1String("Free")) {
            alive.remove(message.path());
            connection.send(message.createReply());
            return true;
        }
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.Avahi.NotSupportedError"), member));
        return true;
    }

private:
    void itemNew(const QString &client, const QString &path, int i)
    {
        QDBusMessage item = QDBusMessage::createTargetedSignal(client, path, kBrowser, QStringLiteral("ItemNew"));
        item << -1 << 0 << QStringLiteral("Kodarix %1").arg(i) << QStringLiteral("_kodarix._tcp")
             << QStringLiteral("local") << 0u;
        send(item);
    }
    void send(const QDBusMessage &message) { m_bus.send(message); }

    QDBusConnection m_bus;
    int m_resolvers = 0;
};

} // namespace

class TestScriptedAvahi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qDBusRegisterMetaType<QList<QByteArray>>();
        m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForStarted(kTimeout))
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.waitForReadyRead(kTimeout));
        const QByteArray address = m_bus.readLine().trimmed();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("scripted-avahi")));
        QVERIFY(m_connection->isConnected());
        QVERIFY(m_connection->registerService(kService));
    }

    void init()
    {
        m_avahi = std::make_unique<ScriptedAvahi>(*m_connection);
        QVERIFY(m_connection->registerVirtualObject(QStringLiteral("/"), m_avahi.get(), QDBusConnection::SubPath));
    }
    void cleanup()
    {
        m_connection->unregisterObject(QStringLiteral("/"));
        m_avahi.reset();
    }

    void cleanupTestCase()
    {
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("scripted-avahi"));
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(kTimeout);
        }
    }

    // Services that never resolve take at most a few resolvers at a time, each given up
    // after a while and tried again later; a copy that answers, found among them, is
    // listed within a few seconds.
    void resolutionsArePaced()
    {
        m_avahi->services = 200;
        m_avahi->resolves = [](const QString &name) { return name == QLatin1String("Kodarix 190"); };
        AvahiPlayers players(QStringLiteral("1"));
        QSignalSpy found(&players, &LanPlayers::playerFound);
        QElapsedTimer timer;
        timer.start();
        players.startBrowsing();
        QVERIFY(found.wait(kTimeout));
        qInfo("the copy that answers, 190th of 200, listed after %lld ms", timer.elapsed());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0][0].value<LanPlayer>().name, QStringLiteral("Kodarix 190"));
        QVERIFY(found[0][0].value<LanPlayer>().address.startsWith(QStringLiteral("192.0.2.")));
        QVERIFY2(m_avahi->mostAlive <= AvahiPlayers::kResolvingAtOnce, qPrintable(QString::number(m_avahi->mostAlive)));

        // Every one that failed is asked again, and still at most a few at a time.
        QTRY_VERIFY_WITH_TIMEOUT(m_avahi->resolutions.count(QStringLiteral("Kodarix 1")) >= 2, kTimeout);
        QCOMPARE(m_avahi->resolutions.count(QStringLiteral("Kodarix 190")), 1);
        QVERIFY(m_avahi->mostAlive <= AvahiPlayers::kResolvingAtOnce);
        players.stopBrowsing();
        QTRY_VERIFY_WITH_TIMEOUT(m_avahi->alive.isEmpty(), kTimeout);
    }

    // Signals that come before the browser is known, and services beyond the bound,
    // are left out rather than kept.
    void whatIsKeptHoldsABound()
    {
        m_avahi->earlyItems = AvahiPlayers::kMaxEarlySignals + 1000;
        m_avahi->services = 1000;
        AvahiPlayers players(QStringLiteral("1"));
        QSignalSpy settled(&players, &LanPlayers::browsingSettled);
        QSignalSpy found(&players, &LanPlayers::playerFound);
        players.startBrowsing();
        QVERIFY(settled.wait(kTimeout));
        QTRY_COMPARE_WITH_TIMEOUT(found.size(), AvahiPlayers::kMaxServices, kTimeout);
        // The early ones kept are the first; those after the browser was known come next.
        QCOMPARE(found.first()[0].value<LanPlayer>().name, QStringLiteral("Kodarix 1"));
        const QSet<QString> asked(m_avahi->resolutions.cbegin(), m_avahi->resolutions.cend());
        QCOMPARE(asked.size(), AvahiPlayers::kMaxServices);
        QVERIFY(!asked.contains(QStringLiteral("Kodarix %1").arg(AvahiPlayers::kMaxEarlySignals + 1)));
    }

    // Two thousand copies that answer at once: the list fills in place, and the window
    // still answers Escape within a second.
    void twoThousandCopiesLeaveTheListAnswering()
    {
        m_avahi->services = 2000;
        AvahiPlayers players(QStringLiteral("1"));
        PlayersDialog dialog(players);
        dialog.show();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("PlayerList"));
        QTRY_VERIFY_WITH_TIMEOUT(list->count() >= 100, kTimeout);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
        qInfo("Escape answered after %lld ms, with %d of 2000 resolved", timer.elapsed(), list->count());
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }

    // A failure the daemon reports with markup is shown as text.
    void aFailureWithMarkupIsShownAsText()
    {
        m_avahi->failure = QStringLiteral("<h1>Kop</h1><img src=\"x\"><a href=\"https://x\">klik</a>");
        AvahiPlayers players(QStringLiteral("1"));
        PlayersDialog dialog(players);
        auto *status = dialog.findChild<QLabel *>(QStringLiteral("StatusLabel"));
        const QString expected = QStringLiteral("Zoeken in het netwerk is niet beschikbaar: de Avahi-daemon meldt: ")
                                 + m_avahi->failure + u'.';
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), expected, kTimeout);
        QCOMPARE(status->textFormat(), Qt::PlainText);
    }

private:
    QProcess m_bus;
    std::unique_ptr<QDBusConnection> m_connection;
    std::unique_ptr<ScriptedAvahi> m_avahi;
};

QTEST_MAIN(TestScriptedAvahi)
#include "tst_scriptedavahi.moc"

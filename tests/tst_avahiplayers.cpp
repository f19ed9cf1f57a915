// Looking for the other copies where Avahi cannot be reached: the reason comes as one
// Dutch clause, in time, and nothing waits for it.
#include "lan/avahiplayers.h"
#include "timeout.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {


} // namespace

class TestAvahiPlayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cleanupTestCase()
    {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(kTimeout);
        }
    }

    void withoutASystemBus()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_dir.filePath("none")));
        expectUnavailable(QStringLiteral("er is geen systeembus (D-Bus)"));
    }

    void withoutTheDaemon()
    {
        m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForStarted(kTimeout))
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.waitForReadyRead(kTimeout));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.readLine().trimmed());
        expectUnavailable(QStringLiteral("de Avahi-daemon draait niet"));
    }

    // A socket that takes the connection and never says a word.
    void aBusThatNeverAnswers()
    {
        QLocalServer silent;
        QVERIFY(silent.listen(m_dir.filePath("silent")));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(silent.fullServerName()));
        expectUnavailable(QStringLiteral("de systeembus antwoordt niet"));
    }

private:
    void expectUnavailable(const QString &reason)
    {
        AvahiPlayers players(QStringLiteral("1"));
        QSignalSpy unavailable(&players, &LanPlayers::browsingUnavailable);
        // Publishing asks nothing of the player, and waits as browsing does.
        players.publish(QString(), 1200);
        players.startBrowsing();
        QVERIFY(unavailable.isEmpty()); // the answer comes later, never from the call itself
        QVERIFY(unavailable.wait(kTimeout));
        QCOMPARE(unavailable.takeFirst().value(0).toString(), reason);

        // Looking again says so again.
        players.stopBrowsing();
        players.startBrowsing();
        QVERIFY(!unavailable.isEmpty() || unavailable.wait(kTimeout));
        QCOMPARE(unavailable.takeFirst().value(0).toString(), reason);
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
};

QTEST_GUILESS_MAIN(TestAvahiPlayers)
#include "tst_avahiplayers.moc"

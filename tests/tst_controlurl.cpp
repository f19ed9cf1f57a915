// Which control URL of an UPnP device the game follows: any device on the network can
// answer its search.
#include "router/controlurl.h"

#include <QTest>

class TestControlUrl : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheDevicesOwnHttpUrlIsFollowed_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<bool>("followed");
        const QByteArray description = "http://192.168.1.1:5000/rootDesc.xml";
        QTest::newRow("the router's own") << QByteArray("http://192.168.1.1:5000/ctl/IPConn") << description << true;
        QTest::newRow("port 80 by default") << QByteArray("http://192.168.1.1/ctl") << QByteArray("http://192.168.1.1/d.xml")
                                            << true;
        QTest::newRow("another host") << QByteArray("http://192.168.1.77:5000/ctl") << description << false;
        QTest::newRow("this program's port") << QByteArray("http://192.168.1.1:1200/ctl") << description << false;
        QTest::newRow("loopback") << QByteArray("http://127.0.0.1:5000/ctl")
                                  << QByteArray("http://127.0.0.1:5000/d.xml") << false;
        QTest::newRow("CR LF in the path") << QByteArray("http://192.168.1.1:5000/ctl\r\n!rgby") << description << false;
        QTest::newRow("a tab") << QByteArray("http://192.168.1.1:5000/c\ttl") << description << false;
        QTest::newRow("https") << QByteArray("https://192.168.1.1:5000/ctl") << description << false;
        QTest::newRow("another scheme") << QByteArray("file:///etc/passwd") << description << false;
        QTest::newRow("a name, not an address") << QByteArray("http://router.example:5000/ctl")
                                                << QByteArray("http://router.example:5000/d.xml") << false;
        QTest::newRow("user info") << QByteArray("http://x@192.168.1.1:5000/ctl") << description << false;
        QTest::newRow("empty") << QByteArray() << description << false;
    }
    void onlyTheDevicesOwnHttpUrlIsFollowed()
    {
        QFETCH(QByteArray, control);
        QFETCH(QByteArray, description);
        QFETCH(bool, followed);
        QCOMPARE(isAcceptableControlUrl(control, description, 1200), followed);
    }
};

QTEST_GUILESS_MAIN(TestControlUrl)
#include "tst_controlurl.moc"

// Which control URL of an UPnP device the game follows: any device on the network can
// answer its search.
#include "router/controlurl.h"

#include <QHostAddress>
#include <QTest>

// Refused rows resemble an accepted one and differ in the point their name gives, so a failing row
// shows which rule changed. The tests hand over plain bytes and an address, so no device has to
// answer.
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
        // Without a port both URLs mean HTTP's default, 80, so they still agree.
        QTest::newRow("port 80 by default") << QByteArray("http://192.168.1.1/ctl") << QByteArray("http://192.168.1.1/d.xml")
                                            << true;
        // The description came from the address ending in 1. Following this URL would send the
        // game's requests to a machine that did not supply the description.
        QTest::newRow("another host") << QByteArray("http://192.168.1.77:5000/ctl") << description << false;
        // 1200 is the port the test passes to isAcceptableControlUrl as the third argument. The
        // host is the router's own, so the port has to be the ground for refusing.
        QTest::newRow("this program's port") << QByteArray("http://192.168.1.1:1200/ctl") << description << false;
        // Control and description agree here, as in the accepted rows, so agreement is not enough:
        // a loopback address would point the game back at its own computer.
        QTest::newRow("loopback") << QByteArray("http://127.0.0.1:5000/ctl")
                                  << QByteArray("http://127.0.0.1:5000/d.xml") << false;
        // Written into an HTTP request, this line break would end the request line early and send
        // !rgby as a line of its own.
        QTest::newRow("CR LF in the path") << QByteArray("http://192.168.1.1:5000/ctl\r\n!rgby") << description << false;
        QTest::newRow("a tab") << QByteArray("http://192.168.1.1:5000/c\ttl") << description << false;
        QTest::newRow("https") << QByteArray("https://192.168.1.1:5000/ctl") << description << false;
        QTest::newRow("another scheme") << QByteArray("file:///etc/passwd") << description << false;
        // Both sides name the same host, yet it is refused: a name can resolve to a different
        // address at each lookup, so equal names do not prove an equal machine.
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

    // An answer to the search is followed only to a description on its sender.
    void aSearchAnswerLeadsOnlyToItsSender_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("followed"); // empty: not followed
        const QByteArray igd = "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n";
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray own = "http://192.168.1.1:5000/rootDesc.xml";
        QTest::newRow("its own address") << ok + igd + "LOCATION: " + own + "\r\n\r\n" << own;
        // HTTP header names ignore case. This answer also uses bare line feeds, device version 2
        // and two spaces before the URL, and the URL must come back without those spaces.
        QTest::newRow("names in any case, LF alone") << QByteArray("HTTP/1.1 200 OK\nst: urn:schemas-upnp-org:device:"
                                                                   "InternetGatewayDevice:2\nLocation:  ")
                + own + "\n\n"
                                                     << own;
        QTest::newRow("another host") << ok + igd + "LOCATION: http://192.168.1.77:5000/rootDesc.xml\r\n\r\n"
                                      << QByteArray();
        QTest::newRow("loopback") << ok + igd + "LOCATION: http://127.0.0.1:5000/rootDesc.xml\r\n\r\n" << QByteArray();
        QTest::newRow("a name") << ok + igd + "LOCATION: http://router.example:5000/rootDesc.xml\r\n\r\n"
                                << QByteArray();
        QTest::newRow("https") << ok + igd + "LOCATION: https://192.168.1.1:5000/rootDesc.xml\r\n\r\n" << QByteArray();
        QTest::newRow("user info") << ok + igd + "LOCATION: http://x@192.168.1.1:5000/rootDesc.xml\r\n\r\n"
                                   << QByteArray();
        QTest::newRow("a tab in it") << ok + igd + "LOCATION: http://192.168.1.1:5000/root\tDesc.xml\r\n\r\n"
                                     << QByteArray();
        // The location is the accepted one, so the ST line alone has to refuse this answer.
        QTest::newRow("another device type") << ok + "ST: urn:schemas-upnp-org:device:MediaServer:1\r\nLOCATION: " + own
                + "\r\n\r\n"
                                             << QByteArray();
        QTest::newRow("no location") << ok + igd + "\r\n" << QByteArray();
        QTest::newRow("not 200") << "HTTP/1.1 404 Not Found\r\n" + igd + "LOCATION: " + own + "\r\n\r\n" << QByteArray();
        // The headers are those of a good answer, but the first line is a request's, so the start
        // line must be judged too.
        QTest::newRow("a search, not an answer") << "M-SEARCH * HTTP/1.1\r\n" + igd + "LOCATION: " + own + "\r\n\r\n"
                                                 << QByteArray();
    }
    void aSearchAnswerLeadsOnlyToItsSender()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, followed);
        // The sender is the same in each row, which makes the host in LOCATION the part that
        // agrees or differs.
        const std::optional<QByteArray> url = gatewayDescriptionUrl(answer, QHostAddress(QStringLiteral("192.168.1.1")));
        // No URL becomes an empty array here, which is how the rows write that nothing is
        // followed.
        QCOMPARE(url.value_or(QByteArray()), followed);
    }
};

QTEST_GUILESS_MAIN(TestControlUrl)
#include "tst_controlurl.moc"

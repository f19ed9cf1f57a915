/*
 * Checks how a typed address is split into host, port and error, how a host and port are written
 * as text that parses back to the same pair, and how an address is taken from the bytes of a host
 * file. Qt Test runs the slot ending in _data first and then the test of the same name once per
 * row. QFETCH finds a column by its name and type, so both slots must change together. Error texts
 * are compared whole, so rewording a message means changing its rows.
 */
#include "net/hostaddress.h"
#include "net/hostfile.h"

#include <QTest>

class TestHostAddress : public QObject
{
    Q_OBJECT

private slots:
    void typedAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("error");
        QTest::newRow("IPv4") << "192.0.2.7" << "192.0.2.7" << 1200 << "";
        QTest::newRow("IPv4 with port") << "127.0.0.1:1201" << "127.0.0.1" << 1201 << "";
        QTest::newRow("name") << "localhost" << "localhost" << 1200 << "";
        QTest::newRow("name with port") << "localhost:4000" << "localhost" << 4000 << "";
        QTest::newRow("IPv6") << "::1" << "::1" << 1200 << "";
        // The last ":1" belongs to the address: without brackets, an IPv6 address can't carry a
        // port.
        QTest::newRow("full IPv6") << "2001:db8::17:1" << "2001:db8::17:1" << 1200 << "";
        QTest::newRow("IPv6 in brackets") << "[::1]" << "::1" << 1200 << "";
        QTest::newRow("IPv6 in brackets with port") << "[::1]:1201" << "::1" << 1201 << "";
        // A bad port still leaves the host filled in and the port at 1200, so callers must look at
        // error to tell this from a plain "host".
        QTest::newRow("port not a number") << "host:port" << "host" << 1200 << "Ongeldig poortnummer: port";
        QTest::newRow("port 0") << "host:0" << "host" << 1200 << "Ongeldig poortnummer: 0";
        // 65536 is one past the largest 16-bit value; cut to quint16 it would become 0.
        QTest::newRow("port too large") << "[::1]:65536" << "::1" << 1200 << "Ongeldig poortnummer: 65536";
        QTest::newRow("junk after brackets") << "[::1]x" << "::1" << 1200 << "Ongeldig adres: [::1]x";
    }
    void typedAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, error);
        const HostPort parsed = parseHostAddress(typed);
        QCOMPARE(parsed.host, host);
        QCOMPARE(int(parsed.port), port);
        QCOMPARE(parsed.error, error);
    }

    // What the game shows to give to the other player is what connecting takes.
    void shownAddressesAreTakenBack_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        QTest::newRow("IPv4") << "198.51.100.7" << 1200 << "198.51.100.7:1200";
        QTest::newRow("IPv6") << "2001:db8::5" << 40000 << "[2001:db8::5]:40000";
        QTest::newRow("IPv6 with scope") << "fe80::1%eth0" << 1201 << "[fe80::1%eth0]:1201";
    }
    void shownAddressesAreTakenBack()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, text);
        QCOMPARE(hostAddressText(host, quint16(port)), text);
        // With 1 as the second argument instead of the usual 1200, the first row's 1200 has to
        // come from the text.
        const HostPort parsed = parseHostAddress(text, 1);
        QCOMPARE(parsed.host, host);
        QCOMPARE(int(parsed.port), port);
        QVERIFY(parsed.error.isEmpty());
    }

    void hostFileGivesItsFirstLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("address");
        QTest::newRow("no line end") << QByteArray("127.0.0.1:1201") << "127.0.0.1:1201";
        // The CR must go along with the LF, or it would end up in the address.
        QTest::newRow("CR LF and more") << QByteArray("[::1]:1\r\nignored\r\n") << "[::1]:1";
        QTest::newRow("LF") << QByteArray("host\n") << "host";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void hostFileGivesItsFirstLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, address);
        QCOMPARE(hostFileAddress(bytes), address);
    }
};

QTEST_GUILESS_MAIN(TestHostAddress)
#include "tst_hostaddress.moc"

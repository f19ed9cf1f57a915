// HomeRouter against a scripted router on a network of the test's own: an SSDP answer, a
// description and SOAP commands over HTTP, NAT-PMP at the default gateway, each as a
// hostile or odd device on the LAN would give them.
#include "router/boundedhttp.h"
#include "router/homerouter.h"
#include "router/portmapping.h"
#include "system.h"
#include "timeout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QScopeGuard>
#include <QtEndian>

#include <memory>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Result = RouterAnswer::Result;

const QHostAddress kRouterAddress(QStringLiteral("10.98.0.1"));
// Another host on the LAN, which is also the default gateway where NAT-PMP is asked.
const QHostAddress kOtherHost(QStringLiteral("10.98.0.2"));
const QHostAddress kSsdpGroup(QStringLiteral("239.255.255.250"));
const QByteArray kIgd = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
const QByteArray kService = "urn:schemas-upnp-org:service:WANIPConnection:1";
constexpr quint16 kInternalPort = 41200;

// The search, every description and three commands, with room for a loaded machine.
constexpr qint64 kSearchBoundMs = 12000;

QByteArray description(const QByteArray &controlUrl)
{
    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
           "<specVersion><major>1</major><minor>0</minor></specVersion><device><deviceType>"
        + kIgd
        + "</deviceType><friendlyName>Scripted</friendlyName><deviceList><device>"
          "<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><deviceList><device>"
          "<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType><serviceList>"
          "<service><serviceType>"
        + kService + "</serviceType><serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId><controlURL>"
        + controlUrl
        + "</controlURL><eventSubURL>/evt</eventSubURL><SCPDURL>/scpd.xml</SCPDURL></service>"
          "</serviceList></device></deviceList></device></deviceList></device></root>\r\n";
}

QByteArray soap(const QByteArray &inner)
{
    return "<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body>"
        + inner + "</s:Body></s:Envelope>\r\n";
}

QByteArray httpAnswer(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Internal Server Error")
        + "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// The value of one argument in a SOAP request the router received.
QByteArray argument(const QByteArray &request, const QByteArray &name)
{
    const qsizetype from = request.indexOf('<' + name + '>');
    const qsizetype to = request.indexOf("</" + name + '>');
    if (from < 0 || to < from)
        return {};
    return request.mid(from + name.size() + 2, to - from - name.size() - 2);
}

// A router, scripted: answers the search with the description's place, serves the
// description as told, and takes commands at /ctl.
class ScriptedRouter : public QObject
{
public:
    // Silent: takes the connection and never answers; NoGateway: a device of another kind.
    enum class Description { Whole, Huge, Trickled, Silent, NoGateway };
    Description how = Description::Whole;
    QHostAddress address = kRouterAddress; // where it answers the search from and serves
    int answerDelayMs = 0;                 // before it answers the search
    QByteArray controlUrl; // empty: our own /ctl
    QByteArray location;   // where the search's answer places the description; empty: here
    bool onlyPermanentLeases = false;
    QList<QByteArray> commands; // the SOAP bodies received, in order
    qint64 hugeSent = 0;        // bytes of a huge description the computer took
    bool hugeDropped = false;   // the computer closed the huge description's connection

    bool start(QString *why)
    {
        const QNetworkInterface lan = QNetworkInterface::interfaceFromName(QStringLiteral("kdxa"));
        if (!m_ssdp.bind(QHostAddress::AnyIPv4, 1900, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
            || !m_ssdp.joinMulticastGroup(kSsdpGroup, lan)) {
            *why = m_ssdp.errorString();
            return false;
        }
        if (!m_http.listen(address) || !m_answers.bind(address)) {
            *why = m_http.errorString() + m_answers.errorString();
            return false;
        }
        connect(&m_ssdp, &QUdpSocket::readyRead, this, [this] { answerSearch(); });
        connect(&m_http, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_http.nextPendingConnection())
                serve(socket);
        });
        return true;
    }

    QByteArray url(const QByteArray &path) const
    {
        return "http://" + address.toString().toLatin1() + ':' + QByteArray::number(m_http.serverPort()) + path;
    }

private:
    void answerSearch()
    {
        while (m_ssdp.hasPendingDatagrams()) {
            const QNetworkDatagram search = m_ssdp.receiveDatagram();
            if (!search.data().startsWith("M-SEARCH"))
                continue;
            const QByteArray answer = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: " + kIgd
                + "\r\nUSN: uuid:0f0e0d0c-0000-0000-0000-000000000001::" + kIgd + "\r\nEXT:\r\nSERVER: Linux UPnP/1.1 "
                  "Scripted/1\r\nLOCATION: "
                + (location.isEmpty() ? url("/rootDesc.xml") : location) + "\r\n\r\n";
            const QHostAddress to = search.senderAddress();
            const auto port = quint16(search.senderPort());
            QTimer::singleShot(answerDelayMs, this, [this, answer, to, port] { m_answers.writeDatagram(answer, to, port); });
        }
    }

    void serve(QTcpSocket *socket)
    {
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            *received += socket->readAll();
            const qsizetype headEnd = received->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const qsizetype lengthAt = received->toLower().indexOf("content-length:");
            const qsizetype length = lengthAt < 0 ? 0
                : received->mid(lengthAt + 15, received->indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
            if (received->size() < headEnd + 4 + length)
                return;
            if (received->startsWith("GET /rootDesc.xml"))
                serveDescription(socket);
            else if (received->startsWith("POST /ctl"))
                socket->write(command(received->mid(headEnd + 4)));
            else
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            received->clear();
        });
    }

    void serveDescription(QTcpSocket *socket)
    {
        const QByteArray whole = description(controlUrl.isEmpty() ? url("/ctl") : controlUrl);
        switch (how) {
        case Description::Whole:
            socket->write(httpAnswer(200, whole));
            return;
        case Description::Silent:
            return;
        case Description::NoGateway:
            socket->write(httpAnswer(200, QByteArray(whole).replace(kIgd, "urn:schemas-upnp-org:device:MediaServer:1")
                                              .replace(kService, "urn:schemas-upnp-org:service:ContentDirectory:1")));
            return;
        case Description::Huge: {
            // 256 MB announced and sent as fast as the computer takes it.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 268435456\r\n\r\n");
            const QByteArray block(64 * 1024, ' ');
            const auto more = [this, socket, block] {
                while (socket->bytesToWrite() < 4 * block.size() && hugeSent < 268435456) {
                    socket->write(block);
                    hugeSent += block.size();
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            connect(socket, &QTcpSocket::disconnected, this, [this] { hugeDropped = true; });
            more();
            return;
        }
        case Description::Trickled: {
            // One byte every 200 ms, never ending.
            auto *timer = new QTimer(socket);
            auto at = std::make_shared<qsizetype>(0);
            const QByteArray answer = httpAnswer(200, whole);
            connect(timer, &QTimer::timeout, socket, [socket, answer, at] {
                socket->write(answer.mid((*at)++ % answer.size(), 1));
            });
            timer->start(200);
            return;
        }
        }
    }

    QByteArray command(const QByteArray &body)
    {
        commands << body;
        if (body.contains(":AddPortMapping ") && onlyPermanentLeases && argument(body, "NewLeaseDuration") != "0")
            return httpAnswer(500, soap("<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring>"
                                        "<detail><UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\">"
                                        "<errorCode>725</errorCode><errorDescription>OnlyPermanentLeasesSupported"
                                        "</errorDescription></UPnPError></detail></s:Fault>"));
        if (body.contains(":GetExternalIPAddress "))
            return httpAnswer(200, soap("<u:GetExternalIPAddressResponse xmlns:u=\"" + kService
                                        + "\"><NewExternalIPAddress>80.100.10.1</NewExternalIPAddress>"
                                          "</u:GetExternalIPAddressResponse>"));
        return httpAnswer(200, soap("<u:Response xmlns:u=\"" + kService + "\"></u:Response>"));
    }

    QUdpSocket m_ssdp;
    QUdpSocket m_answers; // from its own address
    QTcpServer m_http;
};

// A NAT-PMP gateway, scripted: answers each request after a delay, and may first send
// an answer that belongs to another request.
class ScriptedNatPmp : public QObject
{
public:
    int delayMs = 0;
    bool strayFirst = false; // a forwarding answer for another port before the real one
    quint16 grantedPort = 47123;
    quint32 grantedLease = 3600;
    int requests = 0;

    bool start(QString *why)
    {
        if (!m_socket.bind(kOtherHost, 5351)) {
            *why = m_socket.errorString();
            return false;
        }
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams())
                answerLater(m_socket.receiveDatagram());
        });
        return true;
    }

private:
    void answerLater(const QNetworkDatagram &request)
    {
        const QByteArray data = request.data();
        if (data.size() < 2 || data.at(0) != 0)
            return;
        ++requests;
        const auto opcode = quint8(data.at(1));
        QByteArray answer(opcode == 0 ? 12 : 16, '\0');
        answer[1] = char(0x80 | opcode);
        qToBigEndian<quint32>(quint32(requests), answer.data() + 4); // seconds since the start
        if (opcode == 0) {
            qToBigEndian<quint32>(0x0b16212c, answer.data() + 8); // 11.22.33.44
        } else {
            const quint16 internal = qFromBigEndian<quint16>(data.constData() + 4);
            qToBigEndian<quint16>(internal, answer.data() + 8);
            qToBigEndian<quint16>(grantedPort, answer.data() + 10);
            qToBigEndian<quint32>(grantedLease, answer.data() + 12);
            if (strayFirst) {
                QByteArray stray = answer;
                qToBigEndian<quint16>(quint16(internal + 1), stray.data() + 8);
                qToBigEndian<quint16>(11297, stray.data() + 10);
                m_socket.writeDatagram(stray, request.senderAddress(), quint16(request.senderPort()));
            }
        }
        const QHostAddress to = request.senderAddress();
        const auto port = quint16(request.senderPort());
        QTimer::singleShot(delayMs, this, [this, answer, to, port] { m_socket.writeDatagram(answer, to, port); });
    }

    QUdpSocket m_socket;
};

// Leaves the test's process exactly free descriptors for as long as it lives: the limit
// lowered to just above those open, and the holes below filled.
class FewDescriptors
{
public:
    explicit FewDescriptors(int free)
    {
        getrlimit(RLIMIT_NOFILE, &m_before);
        int highest = 0;
        for (const QString &entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
            highest = std::max(highest, entry.toInt());
        rlimit lower = m_before;
        lower.rlim_cur = rlim_t(highest + 1 + free);
        m_lowered = setrlimit(RLIMIT_NOFILE, &lower) == 0;
        for (int filler; (filler = ::dup(0)) >= 0;)
            m_fillers << filler;
        for (int i = 0; i < free && !m_fillers.isEmpty(); ++i)
            ::close(m_fillers.takeLast());
    }
    ~FewDescriptors()
    {
        for (const int filler : std::as_const(m_fillers))
            ::close(filler);
        setrlimit(RLIMIT_NOFILE, &m_before);
    }
    FewDescriptors(const FewDescriptors &) = delete;
    FewDescriptors &operator=(const FewDescriptors &) = delete;
    bool lowered() const { return m_lowered; }

private:
    rlimit m_before{};
    QList<int> m_fillers;
    bool m_lowered = false;
};

// HomeRouter::open on this thread, beside the scripted devices; how long it took to
// answer is given in elapsedMs.
RouterAnswer openAndServe(HomeRouter &router, qint64 *elapsedMs = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    std::optional<RouterAnswer> answer;
    router.open(kInternalPort, kInternalPort, std::chrono::seconds{3600},
                [&answer](const RouterAnswer &given) { answer = given; });
    // The wait is bounded by HomeRouter's own limits; the test's is only a safety net.
    const bool ended = QTest::qWaitFor([&] { return answer.has_value(); }, 3 * kTimeout);
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    return ended ? *answer : RouterAnswer{};
}

} // namespace

class TestScriptedRouter : public QObject
{
    Q_OBJECT

public:
    explicit TestScriptedRouter(int unshareError) : m_unshareError(unshareError) {}

private slots:
    void initTestCase()
    {
        QString why = whyNoNetworkOfItsOwn(m_unshareError, {"ip"});
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QList<QStringList> network{
            {"link", "set", "lo", "up"},
            {"link", "add", "kdxa", "type", "veth", "peer", "name", "kdxb"},
            {"addr", "add", kRouterAddress.toString() + "/24", "dev", "kdxa"},
            {"addr", "add", kOtherHost.toString() + "/24", "dev", "kdxb"},
            // The other devices on the LAN.
            {"addr", "add", "10.98.0.3/24", "dev", "kdxb"},
            {"addr", "add", "10.98.0.4/24", "dev", "kdxb"},
            {"addr", "add", "10.98.0.5/24", "dev", "kdxb"},
            {"addr", "add", "10.98.0.6/24", "dev", "kdxb"},
            {"addr", "add", "10.98.0.7/24", "dev", "kdxb"},
            {"addr", "add", "10.98.0.8/24", "dev", "kdxb"},
            {"addr", "add", "10.98.0.9/24", "dev", "kdxb"},
            {"addr", "add", "10.98.0.10/24", "dev", "kdxb"},
            {"link", "set", "kdxa", "up", "multicast", "on"},
            {"link", "set", "kdxb", "up"},
            {"route", "add", "239.0.0.0/8", "dev", "kdxa"},
            {"route", "add", "default", "via", kOtherHost.toString()},
        };
        for (const QStringList &step : network)
            if (!runTool("ip", step, &why))
                QSKIP(qPrintable(QStringLiteral("the test's network cannot be made: ") + why));
    }

    // A control URL is followed only on the router's own address, at a port that is not
    // the game's, without control characters; otherwise no router is found and nothing
    // reaches the place the URL named.
    void aControlUrlIsFollowedOnlyWhereItMayLead_data()
    {
        QTest::addColumn<QByteArray>("controlPath"); // %1: the trap's address and port
        QTest::addColumn<QHostAddress>("trapHost");
        QTest::addColumn<quint16>("trapPort"); // 0: any
        QTest::addColumn<bool>("followed");
        QTest::newRow("the router's own") << QByteArray() << kRouterAddress << quint16(0) << true;
        QTest::newRow("another host") << QByteArray("http://%1/ctl") << kOtherHost << quint16(0) << false;
        QTest::newRow("the game's own port") << QByteArray("http://%1/ctl") << kRouterAddress << kInternalPort
                                             << false;
        QTest::newRow("CR LF in its path") << QByteArray("http://%1/ctl\r\n!rgby\r\n") << kRouterAddress
                                           << quint16(0) << false;
    }

    void aControlUrlIsFollowedOnlyWhereItMayLead()
    {
        QFETCH(QByteArray, controlPath);
        QFETCH(QHostAddress, trapHost);
        QFETCH(quint16, trapPort);
        QFETCH(bool, followed);
        ScriptedRouter router;
        QString why;
        QVERIFY2(router.start(&why), qPrintable(why));

        // The trap: where a control URL may not lead.
        QTcpServer trap;
        QVERIFY(trap.listen(trapHost, trapPort));
        if (!controlPath.isEmpty())
            router.controlUrl = QString::fromLatin1(controlPath)
                                    .arg(trap.serverAddress().toString() + ':' + QString::number(trap.serverPort()))
                                    .toLatin1();

        HomeRouter home;
        const RouterAnswer answer = openAndServe(home);
        QCOMPARE(answer.result, followed ? Result::Opened : Result::NoRouter);
        QCOMPARE(router.commands.isEmpty(), !followed);
        // The exchange has ended: a connection to the trap would be waiting by now.
        QCoreApplication::processEvents();
        QVERIFY(!trap.hasPendingConnections());
        if (followed) {
            QCOMPARE(answer.externalPort, kInternalPort);
            QCOMPARE(answer.externalAddress, QStringLiteral("80.100.10.1"));
            QCOMPARE(argument(router.commands.first(), "NewInternalClient"), kRouterAddress.toString().toLatin1());
        }
    }

    // An answer to the search that places the description on another host than its own
    // is not followed there: no router, and nothing reaches that host.
    void aSearchAnswerIsFollowedOnlyToItsSender()
    {
        ScriptedRouter router;
        QString why;
        QVERIFY2(router.start(&why), qPrintable(why));
        QTcpServer trap;
        QVERIFY(trap.listen(kOtherHost));
        router.location = "http://" + kOtherHost.toString().toLatin1() + ':' + QByteArray::number(trap.serverPort())
            + "/rootDesc.xml";

        HomeRouter home;
        QCOMPARE(openAndServe(home).result, Result::NoRouter);
        QCoreApplication::processEvents();
        QVERIFY(!trap.hasPendingConnections());
        QVERIFY(router.commands.isEmpty());
    }

    // A description of hundreds of megabytes, or one trickled for ever, ends the search
    // within its bound: no router, and no more of it read than the limit.
    void anEndlessDescriptionEndsTheSearch_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("256 MB") << int(ScriptedRouter::Description::Huge);
        QTest::newRow("a byte every 200 ms") << int(ScriptedRouter::Description::Trickled);
    }

    void anEndlessDescriptionEndsTheSearch()
    {
        QFETCH(int, how);
        ScriptedRouter router;
        router.how = ScriptedRouter::Description(how);
        QString why;
        QVERIFY2(router.start(&why), qPrintable(why));
        HomeRouter home;
        qint64 elapsed = 0;
        const RouterAnswer answer = openAndServe(home, &elapsed);
        QCOMPARE(answer.result, Result::NoRouter);
        QVERIFY2(elapsed < kSearchBoundMs, qPrintable(QString::number(elapsed)));
        QVERIFY(router.commands.isEmpty());
        if (router.how == ScriptedRouter::Description::Huge) {
            QTRY_VERIFY_WITH_TIMEOUT(router.hugeDropped, kTimeout);
            // What the kernel's buffers took, and no more: far from the whole.
            QVERIFY2(router.hugeSent < 64 * 1024 * 1024, qPrintable(QString::number(router.hugeSent)));
        }
    }

    // A router that grants only permanent leases gets the forwarding asked again for good,
    // and the answer says so.
    void aPermanentLeaseRouterIsAskedForOne()
    {
        ScriptedRouter router;
        router.onlyPermanentLeases = true;
        QString why;
        QVERIFY2(router.start(&why), qPrintable(why));
        HomeRouter home;
        const RouterAnswer answer = openAndServe(home);
        QCOMPARE(answer.result, Result::Opened);
        QCOMPARE(answer.lease, std::chrono::seconds{0});
        QVERIFY(router.commands.size() >= 2);
        QCOMPARE(argument(router.commands.at(0), "NewLeaseDuration"), QByteArray("3600"));
        QCOMPARE(argument(router.commands.at(1), "NewLeaseDuration"), QByteArray("0"));
    }

    // Without an IGD, NAT-PMP: the forwarding taken is the one the router granted for our
    // port, whatever stale, duplicate or stray answers came before it.
    void natPmpTakesTheAnswerToItsOwnRequest_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("strayFirst");
        QTest::newRow("at once") << 0 << false;
        QTest::newRow("300 ms late, so every request is sent twice") << 300 << false;
        QTest::newRow("after an answer for another port") << 0 << true;
        QTest::newRow("both") << 300 << true;
    }

    void natPmpTakesTheAnswerToItsOwnRequest()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, strayFirst);
        ScriptedNatPmp gateway;
        gateway.delayMs = delayMs;
        gateway.strayFirst = strayFirst;
        QString why;
        QVERIFY2(gateway.start(&why), qPrintable(why));
        HomeRouter home;
        const RouterAnswer answer = openAndServe(home);
        QCOMPARE(answer.result, Result::Opened);
        QCOMPARE(answer.externalPort, gateway.grantedPort);
        QCOMPARE(answer.lease, std::chrono::seconds{gateway.grantedLease});
        QCOMPARE(answer.externalAddress, QStringLiteral("11.22.33.44"));
    }

    // A gateway that grants a lease of one second is asked again no sooner than the floor
    // after the last time, not as fast as it answers: its half-lease is no time at all.
    void aOneSecondLeaseIsRenewedAtThePace()
    {
        ScriptedNatPmp gateway;
        gateway.grantedLease = 1;
        QString why;
        QVERIFY2(gateway.start(&why), qPrintable(why));
        PortMapping::Timing timing;
        timing.renewalFloor = std::chrono::milliseconds{500};
        PortMapping mapping([] { return std::make_unique<HomeRouter>(); }, timing);
        mapping.listeningStarted(QString(), kInternalPort);
        mapping.setWanted(true);
        // Each time, the public address and the forwarding: two requests.
        QVERIFY(QTest::qWaitFor([&] { return gateway.requests >= 2; }, kSearchBoundMs));
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        QVERIFY(QTest::qWaitFor([&] { return gateway.requests >= 2 + 3 * 2; }, kTimeout));
        const qint64 elapsed = sinceOpen.elapsed();
        QVERIFY2(elapsed >= 3 * 500 - 200, qPrintable(QStringLiteral("three renewals in %1 ms").arg(elapsed)));
        QCOMPARE(mapping.status().state, PortMappingStatus::State::Open);
        QVERIFY(mapping.finish(std::chrono::milliseconds{3000}));
    }

    // Without a descriptor to spare, the router is not searched for: the answer names the
    // shortage, not a missing router.
    void noFreeDescriptorIsNamedAsSuch()
    {
        const FewDescriptors none(0);
        QVERIFY(none.lowered());
        HomeRouter home;
        QCOMPARE(openAndServe(home).result, Result::NoDescriptors);
    }

    // Devices that answer the search before the router, eight of them or one that trickles
    // its description, use no time of the router's: each is read within its own, and the
    // router of UPnP alone is found within the search's bound.
    void theRouterIsFoundAmongOtherDevices_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("how");
        QTest::newRow("eight that never describe themselves") << 8 << int(ScriptedRouter::Description::Silent);
        QTest::newRow("eight that are no gateway") << 8 << int(ScriptedRouter::Description::NoGateway);
        QTest::newRow("one that trickles its description") << 1 << int(ScriptedRouter::Description::Trickled);
    }

    void theRouterIsFoundAmongOtherDevices()
    {
        QFETCH(int, others);
        QFETCH(int, how);
        QString why;
        std::vector<std::unique_ptr<ScriptedRouter>> devices;
        for (int i = 0; i < others; ++i) {
            auto device = std::make_unique<ScriptedRouter>();
            device->address = QHostAddress(kOtherHost.toIPv4Address() + 1 + quint32(i));
            device->how = ScriptedRouter::Description(how);
            QVERIFY2(device->start(&why), qPrintable(why));
            devices.push_back(std::move(device));
        }
        ScriptedRouter router;
        router.answerDelayMs = 300;
        QVERIFY2(router.start(&why), qPrintable(why));

        HomeRouter home;
        qint64 elapsed = 0;
        const RouterAnswer answer = openAndServe(home, &elapsed);
        QCOMPARE(answer.result, Result::Opened);
        QCOMPARE(answer.externalAddress, QStringLiteral("80.100.10.1"));
        QVERIFY2(elapsed < kSearchBoundMs, qPrintable(QString::number(elapsed)));
        QVERIFY(!router.commands.isEmpty());
        for (const auto &device : devices)
            QVERIFY(device->commands.isEmpty());
    }

    // Two routers answer: the default gateway's is asked, though another answered first.
    void theDefaultGatewaysRouterIsAskedFirst()
    {
        QString why;
        ScriptedRouter other;
        QVERIFY2(other.start(&why), qPrintable(why));
        ScriptedRouter gateway;
        gateway.address = kOtherHost;
        gateway.answerDelayMs = 300;
        QVERIFY2(gateway.start(&why), qPrintable(why));

        HomeRouter home;
        QCOMPARE(openAndServe(home).result, Result::Opened);
        QVERIFY(!gateway.commands.isEmpty());
        QCOMPARE(argument(gateway.commands.first(), "NewInternalClient"), kOtherHost.toString().toLatin1());
        QVERIFY(other.commands.isEmpty());
    }

    // However few descriptors are free, asking the router ends in an answer and never ends
    // the program: Qt's HTTP thread, whose event loop needs a descriptor, starts only while
    // the window's reserve is free, and a request once it runs only with its own.
    void fewFreeDescriptorsNeverEndTheProgram_data()
    {
        QTest::addColumn<int>("free");
        for (int free : {0, 1, 2, 3, 4})
            QTest::addRow("%d free", free) << free;
    }

    void fewFreeDescriptorsNeverEndTheProgram()
    {
        QFETCH(int, free);
        ScriptedRouter router;
        QString why;
        QVERIFY2(router.start(&why), qPrintable(why));
        HomeRouter home;
        const QList<Result> answered{Result::Opened, Result::NoDescriptors};
        {
            const FewDescriptors few(free);
            QVERIFY(few.lowered());
            QVERIFY(answered.contains(openAndServe(home).result));
        }
        QCOMPARE(openAndServe(home).result, Result::Opened);
        {
            const FewDescriptors few(free);
            const RouterAnswer answer = openAndServe(home);
            QCOMPARE(answer.result, free >= 3 ? Result::Opened : Result::NoDescriptors);
        }
        QCOMPARE(openAndServe(home).result, Result::Opened);
    }

    // The HTTP exchange itself, at its edges: chunked and unannounced lengths, and an
    // answer past the limit.
    void anHttpAnswerIsReadWithinItsLimit_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("with its length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
                                         << int(HttpAnswer::Outcome::Complete) << QByteArray("hello");
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                               "3\r\nhel\r\n2;x=1\r\nlo\r\n0\r\n\r\n")
                                 << int(HttpAnswer::Outcome::Complete) << QByteArray("hello");
        QTest::newRow("to the close") << QByteArray("HTTP/1.0 200 OK\r\n\r\nhello")
                                      << int(HttpAnswer::Outcome::Complete) << QByteArray("hello");
        QTest::newRow("a chunk larger than the limit")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20000\r\n")
                   + QByteArray(0x20000, 'x')
            << int(HttpAnswer::Outcome::TooLarge) << QByteArray();
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << int(HttpAnswer::Outcome::Malformed)
                                  << QByteArray();
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello")
                                   << int(HttpAnswer::Outcome::Malformed) << QByteArray();
    }

    void anHttpAnswerIsReadWithinItsLimit()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, outcome);
        QFETCH(QByteArray, body);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, sent] {
                socket->readAll();
                socket->write(sent);
                socket->disconnectFromHost();
            });
        });
        HttpRequest request;
        request.url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/x";
        BoundedHttp http;
        std::optional<HttpAnswer> answer;
        http.exchange(request, std::chrono::steady_clock::now() + std::chrono::seconds{10},
                      [&answer](const HttpAnswer &given) { answer = given; });
        QVERIFY(QTest::qWaitFor([&] { return answer.has_value(); }, kTimeout));
        const HttpAnswer got = *answer;
        QCOMPARE(int(got.outcome), outcome);
        if (got.outcome == HttpAnswer::Outcome::Complete) {
            QCOMPARE(got.status, 200);
            QCOMPARE(got.body, body);
            QCOMPARE(got.localAddress, QByteArray("127.0.0.1"));
        }
    }

private:
    const int m_unshareError;
};

KODARIX_TEST_MAIN_WITH_OWN_NETWORK(TestScriptedRouter)

#include "tst_scriptedrouter.moc"

#include "router/homerouter.h"

#include "router/boundedhttp.h"
#include "router/controlurl.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>

#include <cerrno>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

using Clock = std::chrono::steady_clock;
using Result = RouterAnswer::Result;

constexpr int kDiscoveryMs = 2000;
// The descriptions of the devices that answered the search, all together, and each
// command to the router found.
constexpr std::chrono::seconds kDescriptionsLimit{3};
constexpr std::chrono::seconds kRequestLimit{3};
// Devices whose description is read, of those that answered.
constexpr int kDevicesAsked = 8;
// Sockets a request has open at once, at most: the search, a connection and NAT-PMP's.
constexpr int kDescriptorsPerRequest = 3;
constexpr std::chrono::seconds kNatPmpLimit{3};
constexpr const char *kDescription = "Kodarix";
// UPnP's own codes for the answers that ask for another try.
constexpr int kUpnpConflict = 718;
constexpr int kUpnpOnlyPermanentLeases = 725;
// An IGD that has no AddAnyPortMapping answers one of these.
constexpr int kUpnpInvalidAction = 401;
constexpr int kUpnpNotImplemented = 602;
// Free ports tried where the router cannot choose one itself.
constexpr int kRandomTries = 4;

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

QString upnpError(int code)
{
    const char *text = strupnperror(code);
    return QCoreApplication::translate("Router", "%1 (UPnP-fout %2)")
        .arg(text ? QString::fromLatin1(text) : QCoreApplication::translate("Router", "onbekende fout"))
        .arg(code);
}

QString natPmpError(int code)
{
    switch (code) {
    case NATPMP_ERR_UNSUPPORTEDVERSION:
        return QCoreApplication::translate("Router", "versie niet ondersteund (NAT-PMP-code 1)");
    case NATPMP_ERR_NOTAUTHORIZED:
        return QCoreApplication::translate("Router", "niet toegestaan (NAT-PMP-code 2)");
    case NATPMP_ERR_NETWORKFAILURE:
        return QCoreApplication::translate("Router", "geen verbinding met internet (NAT-PMP-code 3)");
    case NATPMP_ERR_OUTOFRESOURCES:
        return QCoreApplication::translate("Router", "geen plaats voor meer poorten (NAT-PMP-code 4)");
    case NATPMP_ERR_UNSUPPORTEDOPCODE:
        return QCoreApplication::translate("Router", "opdracht niet ondersteund (NAT-PMP-code 5)");
    default:
        return QCoreApplication::translate("Router", "NAT-PMP-fout %1").arg(code);
    }
}

// Whether a result of libnatpmp is the router's own answer: success or one of its result
// codes. Anything else (no answer, a port that is closed) means no NAT-PMP router.
bool isRouterAnswer(int result)
{
    switch (result) {
    case 0:
    case NATPMP_ERR_UNSUPPORTEDVERSION:
    case NATPMP_ERR_NOTAUTHORIZED:
    case NATPMP_ERR_NETWORKFAILURE:
    case NATPMP_ERR_OUTOFRESOURCES:
    case NATPMP_ERR_UNSUPPORTEDOPCODE:
    case NATPMP_ERR_UNDEFINEDERROR:
        return true;
    default:
        return false;
    }
}

// Waits for the answer to the request sent on natpmp, resending it as libnatpmp paces it,
// until the deadline: NATPMP_TRYAGAIN when nothing came in time.
int natPmpAnswer(natpmp_t &natpmp, natpmpresp_t &response, Clock::time_point deadline)
{
    for (;;) {
        const int result = readnatpmpresponseorretry(&natpmp, &response);
        if (result != NATPMP_TRYAGAIN)
            return result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return NATPMP_TRYAGAIN;
        timeval timeout{};
        getnatpmprequesttimeout(&natpmp, &timeout);
        const long pace = long(timeout.tv_sec) * 1000 + timeout.tv_usec / 1000;
        pollfd socket{natpmp.s, POLLIN, 0};
        poll(&socket, 1, int(std::clamp<long>(pace, 1, long(left.count()))));
    }
}

// The answer to the request just sent, of its type and, for a forwarding, for its port:
// an answer to an earlier request (a duplicate of one sent again, say) is passed over, and
// the request sent once more. NATPMP_TRYAGAIN when none came by the deadline.
int matchingAnswer(natpmp_t &natpmp, natpmpresp_t &response, Clock::time_point deadline, uint16_t type,
                   const std::function<int()> &send, uint16_t internalPort = 0)
{
    for (;;) {
        const int result = natPmpAnswer(natpmp, response, deadline);
        if (result != 0 || (response.type == type
                            && (type != NATPMP_RESPTYPE_TCPPORTMAPPING
                                || response.pnu.newportmapping.privateport == internalPort)))
            return result;
        if (Clock::now() >= deadline || send() < 0)
            return NATPMP_TRYAGAIN;
    }
}

// One NAT-PMP exchange: the socket to the default gateway, closed at the end.
class NatPmp
{
public:
    NatPmp() { m_ready = initnatpmp(&m_natpmp, 0, 0) == 0; }
    ~NatPmp()
    {
        if (m_ready)
            closenatpmp(&m_natpmp);
    }
    NatPmp(const NatPmp &) = delete;
    NatPmp &operator=(const NatPmp &) = delete;

    bool ready() const { return m_ready; }
    natpmp_t &handle() { return m_natpmp; }

private:
    natpmp_t m_natpmp{};
    bool m_ready = false;
};

// The SOAP envelope of an IGD action with its arguments, in the order the action lists them.
QByteArray soapEnvelope(const QByteArray &service, const QByteArray &action,
                        const QList<std::pair<QByteArray, QByteArray>> &arguments)
{
    QByteArray body = "<?xml version=\"1.0\"?>\r\n"
                      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:"
        + action + " xmlns:u=\"" + service + "\">";
    for (const auto &[name, value] : arguments)
        body += '<' + name + '>' + QString::fromLatin1(value).toHtmlEscaped().toLatin1() + "</" + name + '>';
    return body + "</u:" + action + "></s:Body></s:Envelope>\r\n";
}

// The values an answer names, among wanted, and the UPnP error code of a fault (0: none).
// False when the body is no XML.
bool readSoapAnswer(const QByteArray &body, const QList<QByteArray> &wanted, QHash<QByteArray, QByteArray> &values,
                    int &errorCode)
{
    QXmlStreamReader reader(body);
    errorCode = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QByteArray name = reader.name().toLatin1();
        if (name == "errorCode")
            errorCode = reader.readElementText().trimmed().toInt();
        else if (wanted.contains(name))
            values.insert(name, reader.readElementText().trimmed().toLatin1());
    }
    return !reader.hasError();
}

// Whether the few sockets a request takes at once can be made: otherwise no router would
// answer, for a reason of this program's own.
bool descriptorsToAskWith()
{
    std::array<int, kDescriptorsPerRequest> sockets{};
    bool made = true;
    for (int &socket : sockets) {
        socket = made ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0) : -1;
        made = made && (socket >= 0 || (errno != EMFILE && errno != ENFILE));
    }
    for (const int socket : sockets)
        if (socket >= 0)
            ::close(socket);
    return made;
}

} // namespace

// An Internet Gateway Device found through UPnP, and this computer's address towards it.
// miniupnpc parses the description; the search and every HTTP exchange are our own, bounded.
struct HomeRouter::Upnp
{
    UPNPUrls urls{};
    IGDdatas data{};
    QByteArray lanAddress;

    Upnp() = default;
    Upnp(const Upnp &) = delete;
    Upnp &operator=(const Upnp &) = delete;
    ~Upnp() { FreeUPNPUrls(&urls); }

    // The IGD on the network, or nothing; one whose control URL may not be followed is
    // none. The whole search ends by its deadline, whatever the devices send.
    static std::unique_ptr<Upnp> discover(quint16 listeningPort)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kDiscoveryMs) + kDescriptionsLimit;
        std::unique_ptr<Upnp> found;
        for (const QByteArray &url : searchGateways())
            if (Clock::now() >= deadline || (found = fromDescription(url.constData(), listeningPort, deadline)))
                break;
        return found;
    }

    // The description URLs of the gateways that answer the search within its time, at
    // most kDevicesAsked, each on the address it answered from.
    static QList<QByteArray> searchGateways()
    {
        QList<QByteArray> found;
        const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return found;
        const auto closing = qScopeGuard([socket] { ::close(socket); });
        // On the local network only: past at most one more router.
        const unsigned char hops = 2;
        ::setsockopt(socket, IPPROTO_IP, IP_MULTICAST_TTL, &hops, sizeof hops);
        sockaddr_in group{};
        group.sin_family = AF_INET;
        group.sin_port = htons(1900);
        group.sin_addr.s_addr = htonl(QHostAddress(QStringLiteral("239.255.255.250")).toIPv4Address());
        // One search, for the first version: a device answers for the versions below its
        // own, and each further type would cost the whole delay again.
        const QByteArray search = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\n"
                                  "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
                                  "MAN: \"ssdp:discover\"\r\nMX: 2\r\n\r\n";
        if (::sendto(socket, search.constData(), size_t(search.size()), 0, reinterpret_cast<sockaddr *>(&group),
                     sizeof group)
            < 0)
            return found;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kDiscoveryMs);
        while (found.size() < kDevicesAsked) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd waiting{socket, POLLIN, 0};
            if (left <= 0 || ::poll(&waiting, 1, int(left)) < 0) {
                if (left > 0 && errno == EINTR)
                    continue;
                break;
            }
            std::array<char, 2048> answer{};
            sockaddr_in sender{};
            socklen_t senderSize = sizeof sender;
            const ssize_t size = ::recvfrom(socket, answer.data(), answer.size(), 0,
                                            reinterpret_cast<sockaddr *>(&sender), &senderSize);
            if (size <= 0)
                continue;
            const std::optional<QByteArray> url =
                gatewayDescriptionUrl(QByteArray(answer.data(), size), QHostAddress(ntohl(sender.sin_addr.s_addr)));
            if (!url)
                qWarning("kodarix: an answer to the router search is not followed");
            else if (!found.contains(*url))
                found << *url;
        }
        return found;
    }

    static std::unique_ptr<Upnp> fromDescription(const char *descriptionUrl, quint16 listeningPort,
                                                 Clock::time_point deadline)
    {
        HttpRequest request;
        request.url = descriptionUrl;
        const HttpAnswer answer = exchangeHttp(request, deadline);
        if (answer.outcome != HttpAnswer::Outcome::Complete || answer.status != 200) {
            qWarning("kodarix: no usable description at %s", descriptionUrl);
            return nullptr;
        }
        auto found = std::make_unique<Upnp>();
        parserootdesc(answer.body.constData(), int(answer.body.size()), &found->data);
        if (found->data.first.servicetype[0] == '\0')
            return nullptr;
        // An IPv4 search: no scope.
        GetUPNPUrls(&found->urls, &found->data, descriptionUrl, 0);
        if (!found->urls.controlURL || !found->urls.rootdescURL)
            return nullptr;
        if (!isAcceptableControlUrl(found->urls.controlURL, found->urls.rootdescURL, listeningPort)) {
            qWarning("kodarix: the router's control URL is not followed: %s", found->urls.controlURL);
            return nullptr;
        }
        found->lanAddress = answer.localAddress;
        return found;
    }

    // Runs an action: UPNPCOMMAND_SUCCESS, the router's UPnP error code, or one of
    // miniupnpc's negative codes for no answer or a garbled one.
    int command(const QByteArray &action, const QList<std::pair<QByteArray, QByteArray>> &arguments,
                const QList<QByteArray> &wanted = {}, QHash<QByteArray, QByteArray> *values = nullptr)
    {
        const QByteArray service = data.first.servicetype;
        HttpRequest request;
        request.url = urls.controlURL;
        request.method = "POST";
        request.headers = "Content-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction: \"" + service + '#' + action
            + "\"\r\n";
        request.body = soapEnvelope(service, action, arguments);
        const HttpAnswer answer = exchangeHttp(request, Clock::now() + kRequestLimit);
        if (answer.outcome != HttpAnswer::Outcome::Complete)
            return UPNPCOMMAND_HTTP_ERROR;
        QHash<QByteArray, QByteArray> found;
        int errorCode = 0;
        if (!readSoapAnswer(answer.body, wanted, found, errorCode))
            return UPNPCOMMAND_INVALID_RESPONSE;
        if (errorCode != 0)
            return errorCode;
        if (answer.status != 200)
            return UPNPCOMMAND_HTTP_ERROR;
        if (values)
            *values = found;
        return UPNPCOMMAND_SUCCESS;
    }

    QList<std::pair<QByteArray, QByteArray>> mapping(quint16 internalPort, quint16 externalPort,
                                                     std::chrono::seconds lease) const
    {
        return {{"NewRemoteHost", {}},
                {"NewExternalPort", number(externalPort)},
                {"NewProtocol", "TCP"},
                {"NewInternalPort", number(internalPort)},
                {"NewInternalClient", lanAddress},
                {"NewEnabled", "1"},
                {"NewPortMappingDescription", kDescription},
                {"NewLeaseDuration", number(lease.count())}};
    }

    int add(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease)
    {
        return command("AddPortMapping", mapping(internalPort, externalPort, lease));
    }

    // A port the router chooses, from the internal one on; 0 where it answered none.
    int addAny(quint16 internalPort, std::chrono::seconds lease, quint16 &reserved)
    {
        QHash<QByteArray, QByteArray> values;
        const int code = command("AddAnyPortMapping", mapping(internalPort, internalPort, lease),
                                 {"NewReservedPort"}, &values);
        reserved = values.value("NewReservedPort").toUShort();
        return code;
    }

    void remove(quint16 externalPort)
    {
        command("DeletePortMapping",
                {{"NewRemoteHost", {}}, {"NewExternalPort", number(externalPort)}, {"NewProtocol", "TCP"}});
    }

    QString externalAddress()
    {
        QHash<QByteArray, QByteArray> values;
        if (command("GetExternalIPAddress", {}, {"NewExternalIPAddress"}, &values) != UPNPCOMMAND_SUCCESS)
            return {};
        const QHostAddress parsed(QString::fromLatin1(values.value("NewExternalIPAddress")));
        return parsed.isNull() ? QString() : parsed.toString();
    }
};

HomeRouter::HomeRouter() = default;
HomeRouter::~HomeRouter() = default;

RouterAnswer HomeRouter::open(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease)
{
    if (!descriptorsToAskWith()) {
        RouterAnswer answer;
        answer.result = Result::NoDescriptors;
        return answer;
    }
    if (m_natPmp)
        return openWithNatPmp(internalPort, externalPort, lease);
    if (!m_upnp)
        m_upnp = Upnp::discover(internalPort);
    if (!m_upnp) {
        RouterAnswer answer = openWithNatPmp(internalPort, externalPort, lease);
        m_natPmp = answer.result == Result::Opened;
        return answer;
    }

    RouterAnswer answer;
    int code = 0;
    quint16 port = externalPort;
    if (externalPort != 0) {
        code = m_upnp->add(internalPort, port, lease);
        if (code == kUpnpOnlyPermanentLeases) {
            lease = std::chrono::seconds{0};
            code = m_upnp->add(internalPort, port, lease);
        }
    } else {
        code = m_upnp->addAny(internalPort, lease, port);
        // An IGD of the first version cannot choose: a few free ports are tried.
        for (int i = 0; i < kRandomTries && (code == kUpnpInvalidAction || code == kUpnpNotImplemented
                                              || (code == kUpnpConflict && i > 0)); ++i) {
            port = quint16(QRandomGenerator::global()->bounded(49152, 65536));
            code = m_upnp->add(internalPort, port, lease);
        }
    }
    if (code == UPNPCOMMAND_SUCCESS) {
        answer.result = Result::Opened;
        answer.externalPort = port;
        answer.lease = lease;
        answer.externalAddress = m_upnp->externalAddress();
        return answer;
    }
    if (code == kUpnpConflict) {
        answer.result = Result::Taken;
        answer.error = upnpError(code);
        return answer;
    }
    answer.result = Result::Refused;
    answer.error = upnpError(code);
    // No answer at all: the router may have gone; the next request looks again.
    if (code < 0)
        m_upnp.reset();
    return answer;
}

void HomeRouter::close(quint16 internalPort, quint16 externalPort)
{
    if (m_natPmp)
        return closeWithNatPmp(internalPort, externalPort);
    if (m_upnp)
        m_upnp->remove(externalPort);
}

RouterAnswer HomeRouter::openWithNatPmp(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease)
{
    RouterAnswer answer;
    NatPmp natpmp;
    if (!natpmp.ready())
        return answer;
    const auto deadline = Clock::now() + kNatPmpLimit;
    natpmpresp_t response{};
    const auto askAddress = [&] { return sendpublicaddressrequest(&natpmp.handle()); };
    if (askAddress() < 0)
        return answer;
    int result = matchingAnswer(natpmp.handle(), response, deadline, NATPMP_RESPTYPE_PUBLICADDRESS, askAddress);
    if (!isRouterAnswer(result))
        return answer;
    if (result == 0)
        answer.externalAddress = QHostAddress(qFromBigEndian(response.pnu.publicaddress.addr.s_addr)).toString();

    const auto askMapping = [&] {
        return sendnewportmappingrequest(&natpmp.handle(), NATPMP_PROTOCOL_TCP, internalPort, externalPort,
                                         uint32_t(lease.count()));
    };
    if (askMapping() < 0)
        return answer;
    result = matchingAnswer(natpmp.handle(), response, deadline, NATPMP_RESPTYPE_TCPPORTMAPPING, askMapping,
                            internalPort);
    if (!isRouterAnswer(result))
        return answer;
    if (result != 0) {
        answer.result = Result::Refused;
        answer.error = natPmpError(result);
        return answer;
    }
    answer.result = Result::Opened;
    answer.externalPort = response.pnu.newportmapping.mappedpublicport;
    answer.lease = std::chrono::seconds{response.pnu.newportmapping.lifetime};
    return answer;
}

void HomeRouter::closeWithNatPmp(quint16 internalPort, quint16 externalPort)
{
    NatPmp natpmp;
    if (!natpmp.ready())
        return;
    // A lifetime of 0 takes the forwarding back.
    if (sendnewportmappingrequest(&natpmp.handle(), NATPMP_PROTOCOL_TCP, internalPort, externalPort, 0) < 0)
        return;
    natpmpresp_t response{};
    natPmpAnswer(natpmp.handle(), response, Clock::now() + kNatPmpLimit);
}

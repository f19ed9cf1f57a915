/*
 * Finds the router by one multicast question and the descriptions of the devices that answer it.
 * Answers fill m_devices, readDescriptions starts as many reads as places and descriptors allow,
 * and described stores each result and calls readDescriptions again for the place that came free.
 * Each such round ends in settle, which calls finish as soon as the outcome is certain. The
 * timer's end closes the socket and runs one more round. A set m_done marks a search under way;
 * finish empties it, so the outcome is told once.
 */
#include "router/gatewaysearch.h"

#include "router/boundedhttp.h"
#include "router/controlurl.h"

#include <QNetworkDatagram>

#include <algorithm>

namespace {

const QHostAddress kSsdpGroup(QStringLiteral("239.255.255.250"));
constexpr quint16 kSsdpPort = 1900;
// What is read of an answer to the search: an answer is a few header lines.
constexpr qint64 kAnswerLimit = 2048;

} // namespace

GatewaySearch::GatewaySearch(BoundedHttp &http, quint16 listeningPort, QHostAddress gateway, QObject *parent)
    : QObject(parent)
    , m_http(http)
    , m_listeningPort(listeningPort)
    , m_gateway(std::move(gateway))
{
    m_searchTime.setSingleShot(true);
    connect(&m_searchTime, &QTimer::timeout, this, &GatewaySearch::searchOver);
    connect(&m_socket, &QUdpSocket::readyRead, this, &GatewaySearch::readAnswers);
}

// The exchanges under way hold this object in their callbacks, so they must end with it. After
// finish they have been cancelled already, and m_http may by then carry exchanges of others, which
// are left alone.
GatewaySearch::~GatewaySearch()
{
    if (m_done)
        m_http.cancelAll();
}

void GatewaySearch::start(Done done)
{
    m_done = std::move(done);
    if (!m_socket.bind(QHostAddress::AnyIPv4, 0)) {
        const bool shortage = m_socket.error() == QAbstractSocket::SocketResourceError;
        // Told from the event loop, so that done does not run inside start, before the caller has
        // finished with it.
        QTimer::singleShot(0, this, [this, shortage] { finish(shortage ? Outcome::NoDescriptors : Outcome::None); });
        return;
    }
    // On the local network only: past at most one more router.
    m_socket.setSocketOption(QAbstractSocket::MulticastTtlOption, 2);
    // One search, for the first version: a device answers for the versions below its
    // own, and each further type would cost the whole delay again.
    const QByteArray search = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\n"
                              "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
                              "MAN: \"ssdp:discover\"\r\nMX: 2\r\n\r\n";
    if (m_socket.writeDatagram(search, kSsdpGroup, kSsdpPort) < 0) {
        QTimer::singleShot(0, this, [this] { finish(Outcome::None); });
        return;
    }
    m_searching = true;
    m_searchTime.start(kSearchMs);
}

void GatewaySearch::readAnswers()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram answer = m_socket.receiveDatagram(kAnswerLimit);
        if (!m_searching)
            continue;
        const QHostAddress sender(answer.senderAddress().toIPv4Address());
        const std::optional<QByteArray> url = gatewayDescriptionUrl(answer.data(), sender);
        if (!url) {
            qWarning("kodarix: an answer to the router search is not followed");
            continue;
        }
        // Each device once, whatever it sends again.
        const bool known = std::any_of(m_devices.cbegin(), m_devices.cend(),
                                       [&sender](const Device &device) { return device.address == sender; });
        if (known || m_devices.size() >= kDevicesAsked)
            continue;
        // The list only grows while reads are under way: each callback finds its device by its
        // index.
        m_devices << Device{sender, *url, Device::State::Waiting, std::nullopt};
    }
    readDescriptions();
}

void GatewaySearch::readDescriptions()
{
    if (!m_done)
        return;
    // The gateway's own read is left out of the count, so it takes none of the kDevicesAtOnce
    // places.
    const auto reading = [this] {
        return std::count_if(m_devices.cbegin(), m_devices.cend(), [this](const Device &device) {
            return device.state == Device::State::Reading && device.address != m_gateway;
        });
    };
    // The gateway's first, and beside the others.
    QList<qsizetype> order;
    // With devices 0, 1 and 2 waiting and 2 the gateway, the order becomes 2, 0, 1. As the gateway
    // comes first, a break further on cannot pass it over.
    for (qsizetype i = 0; i < m_devices.size(); ++i)
        if (m_devices.at(i).state == Device::State::Waiting)
            order.insert(m_devices.at(i).address == m_gateway ? 0 : order.size(), i);
    for (const qsizetype i : order) {
        const bool gateway = m_devices.at(i).address == m_gateway;
        if (!gateway && reading() >= kDevicesAtOnce)
            break;
        if (!m_http.mayStart()) {
            // Read one at a time, and none where not even one may be.
            m_noDescriptors = m_noDescriptors || m_http.underWay() == 0;
            break;
        }
        m_devices[i].state = Device::State::Reading;
        HttpRequest request;
        request.url = m_devices.at(i).descriptionUrl;
        // The exchange calls back later, not from within this call, so the loop is not entered
        // again halfway.
        m_http.exchange(request, std::chrono::steady_clock::now() + kDescriptionLimit,
                        [this, i](const HttpAnswer &answer) { described(i, answer); });
    }
    settle();
}

void GatewaySearch::described(qsizetype device, const HttpAnswer &answer)
{
    Device &described = m_devices[device];
    described.state = Device::State::Done;
    // Complete says only that a whole HTTP answer came, which a 404 page is too.
    if (answer.outcome != HttpAnswer::Outcome::Complete || answer.status != 200) {
        qWarning("kodarix: no usable description at %s", described.descriptionUrl.constData());
    } else if (const auto gateway = gatewayFromDescription(answer.body, described.descriptionUrl, m_listeningPort)) {
        described.found = FoundGateway{described.descriptionUrl, *gateway, answer.localAddress};
    }
    readDescriptions();
}

void GatewaySearch::searchOver()
{
    // Cleared before the next round, as settle takes no device but the gateway while it is set.
    m_searching = false;
    // Its descriptor is not kept while the descriptions are read.
    m_socket.close();
    readDescriptions();
}

void GatewaySearch::settle()
{
    if (!m_done)
        return;
    const auto gateway = std::find_if(m_devices.cbegin(), m_devices.cend(),
                                      [this](const Device &device) { return device.address == m_gateway; });
    // The gateway's description ends the search at once, even within the time for answers.
    if (gateway != m_devices.cend() && gateway->found)
        return finish(Outcome::Found, *gateway->found);
    // A gateway that has answered but is not read yet holds back the others, even those already
    // found.
    if (m_searching || (gateway != m_devices.cend() && gateway->state != Device::State::Done))
        return;
    // The first in order of answering that has a result is taken; slower devices are not waited
    // for.
    for (const Device &device : std::as_const(m_devices))
        if (device.found)
            return finish(Outcome::Found, *device.found);
    const bool pending = std::any_of(m_devices.cbegin(), m_devices.cend(),
                                     [](const Device &device) { return device.state != Device::State::Done; });
    // A device left waiting for want of a descriptor stays pending. With no exchange under way,
    // nothing would come to start another round, so the search ends here.
    if (!pending || (m_noDescriptors && m_http.underWay() == 0))
        finish(m_noDescriptors ? Outcome::NoDescriptors : Outcome::None);
}

void GatewaySearch::finish(Outcome outcome, const FoundGateway &found)
{
    const Done done = std::exchange(m_done, {});
    if (!done)
        return;
    m_searchTime.stop();
    m_socket.close();
    // The descriptions still being read are not waited for.
    m_http.cancelAll();
    // found may refer into m_devices, so done must not delete this object directly; deleteLater
    // leaves it whole until the call has returned.
    done(outcome, found);
}

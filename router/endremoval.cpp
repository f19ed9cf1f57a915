#include "router/endremoval.h"

#include "router/natpmpexchange.h"
#include "router/soap.h"

#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often the end looks for the NAT-PMP answer: libnatpmp's socket is looked at, not
// waited on, as this thread has no event loop to watch it.
constexpr std::chrono::milliseconds kNatPmpLook{10};

// What is left of the time, at least a millisecond: Qt's waits take -1 for ever.
int msLeft(Clock::time_point deadline)
{
    return int(std::max<qint64>(1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

bool removeByUpnp(const QUrl &url, const QByteArray &serviceType, quint16 externalPort, Clock::time_point deadline)
{
    const QHostAddress host(url.host());
    QTcpSocket socket;
    socket.connectToHost(host, quint16(url.port(80)));
    if (!socket.waitForConnected(msLeft(deadline)))
        return false;
    const QByteArray action = "DeletePortMapping";
    const QByteArray body = soapEnvelope(
        serviceType, action,
        {{"NewRemoteHost", {}}, {"NewExternalPort", QByteArray::number(externalPort)}, {"NewProtocol", "TCP"}});
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray hostName = host.protocol() == QAbstractSocket::IPv6Protocol
        ? '[' + url.host(QUrl::FullyEncoded).toLatin1() + ']'
        : url.host(QUrl::FullyEncoded).toLatin1();
    QByteArray message = "POST " + path + " HTTP/1.1\r\nHost: " + hostName + ':' + QByteArray::number(url.port(80))
        + "\r\nConnection: close\r\n";
    for (const auto &[name, value] : soapHeaders(serviceType, action))
        message += name + ": " + value + "\r\n";
    message += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (Clock::now() >= deadline || !socket.waitForBytesWritten(msLeft(deadline)))
            return false;
    // The router has it once it answers, whatever it answers; the program ends no sooner.
    socket.waitForReadyRead(msLeft(deadline));
    return true;
}

bool removeByNatPmp(quint16 internalPort, quint16 externalPort, Clock::time_point deadline)
{
    natpmp_t natpmp{};
    if (initnatpmp(&natpmp, 0, 0) != 0)
        return false;
    const auto closing = qScopeGuard([&natpmp] { closenatpmp(&natpmp); });
    // A lifetime of 0 takes the forwarding back.
    if (sendnewportmappingrequest(&natpmp, NATPMP_PROTOCOL_TCP, internalPort, externalPort, 0) < 0)
        return false;
    // Until the router answers, or the time is up: the program ends no sooner.
    natpmpresp_t response{};
    while (readnatpmpresponseorretry(&natpmp, &response) == NATPMP_TRYAGAIN) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            break;
        std::this_thread::sleep_for(std::min<Clock::duration>(kNatPmpLook, left));
    }
    return true;
}

} // namespace

RouterRemoval upnpRemoval(const QByteArray &controlUrl, const QByteArray &serviceType, quint16 externalPort)
{
    const QUrl url(QString::fromLatin1(controlUrl), QUrl::StrictMode);
    return [url, serviceType, externalPort](Clock::time_point deadline) {
        return removeByUpnp(url, serviceType, externalPort, deadline);
    };
}

RouterRemoval natPmpRemoval(quint16 internalPort, quint16 externalPort)
{
    return [internalPort, externalPort](Clock::time_point deadline) {
        return removeByNatPmp(internalPort, externalPort, deadline);
    };
}

/*
 * Decides which URLs received from devices on the network may be used. Both public functions pass
 * them through followableUrl and then add a check of their own: one compares the control URL with
 * the description URL and the listening port, the other compares a search answer's LOCATION with
 * its sender.
 */
#include "router/controlurl.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>

namespace {

// A URL a device gave, where it is one the game may follow: plain http, no control
// characters and no user, on an address that is not loopback; nothing otherwise.
std::optional<QUrl> followableUrl(const QByteArray &text)
{
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (std::any_of(text.cbegin(), text.cend(), control))
        return std::nullopt;
    const QUrl url(QString::fromLatin1(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty())
        return std::nullopt;
    const QHostAddress host(url.host());
    // A host name gives a null address, so just numeric hosts get past this point.
    if (host.isNull() || host.isLoopback())
        return std::nullopt;
    return url;
}

} // namespace

bool isAcceptableControlUrl(const QByteArray &controlUrl, const QByteArray &descriptionUrl, quint16 listeningPort)
{
    const std::optional<QUrl> control = followableUrl(controlUrl);
    const std::optional<QUrl> description = followableUrl(descriptionUrl);
    // The two ports may differ; just the hosts must match. A control URL without a port counts as
    // port 80, and is refused if the program listens there.
    return control && description && QHostAddress(control->host()) == QHostAddress(description->host())
        && control->port(80) != listeningPort;
}

std::optional<QByteArray> gatewayDescriptionUrl(const QByteArray &answer, const QHostAddress &sender)
{
    const QList<QByteArray> lines = answer.split('\n');
    // The first 8 characters are the version: "HTTP/1.1 200 OK" leaves " 200 OK", whose first
    // three characters after trimming are 200.
    if (lines.isEmpty() || !lines.first().startsWith("HTTP/1.") || lines.first().mid(8).trimmed().left(3) != "200")
        return std::nullopt;
    QByteArray type;
    QByteArray location;
    for (const QByteArray &line : lines) {
        // The first colon ends the name, so those inside a URL stay in the value.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "st")
            type = value;
        else if (name == "location")
            location = value;
    }
    if (!type.startsWith("urn:schemas-upnp-org:device:InternetGatewayDevice:"))
        return std::nullopt;
    const std::optional<QUrl> url = followableUrl(location);
    // The tolerant comparison lets an IPv4 address equal its IPv6-mapped form.
    if (!url || !QHostAddress(url->host()).isEqual(sender, QHostAddress::TolerantConversion))
        return std::nullopt;
    return location;
}

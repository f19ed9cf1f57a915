#include "router/controlurl.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>

namespace {

bool hasControlCharacter(const QByteArray &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

} // namespace

bool isAcceptableControlUrl(const QByteArray &controlUrl, const QByteArray &descriptionUrl, quint16 listeningPort)
{
    if (hasControlCharacter(controlUrl) || hasControlCharacter(descriptionUrl))
        return false;
    const QUrl url(QString::fromLatin1(controlUrl), QUrl::StrictMode);
    const QUrl description(QString::fromLatin1(descriptionUrl), QUrl::StrictMode);
    if (!url.isValid() || !description.isValid() || url.scheme() != QLatin1String("http")
        || description.scheme() != QLatin1String("http") || !url.userInfo().isEmpty())
        return false;
    const QHostAddress host(url.host());
    if (host.isNull() || host.isLoopback() || host != QHostAddress(description.host()))
        return false;
    return url.port(80) != listeningPort;
}

std::optional<QByteArray> gatewayDescriptionUrl(const QByteArray &answer, const QHostAddress &sender)
{
    const QList<QByteArray> lines = answer.split('\n');
    if (lines.isEmpty() || !lines.first().startsWith("HTTP/1.") || lines.first().mid(8).trimmed().left(3) != "200")
        return std::nullopt;
    QByteArray type;
    QByteArray location;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (colon < 0)
            continue;
        if (name == "st")
            type = value;
        else if (name == "location")
            location = value;
    }
    if (!type.startsWith("urn:schemas-upnp-org:device:InternetGatewayDevice:") || hasControlCharacter(location))
        return std::nullopt;
    const QUrl url(QString::fromLatin1(location), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty())
        return std::nullopt;
    const QHostAddress host(url.host());
    if (host.isNull() || host.isLoopback() || !host.isEqual(sender, QHostAddress::TolerantConversion))
        return std::nullopt;
    return location;
}

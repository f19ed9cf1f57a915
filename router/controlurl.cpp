#include "router/controlurl.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>

bool isAcceptableControlUrl(const QByteArray &controlUrl, const QByteArray &descriptionUrl, quint16 listeningPort)
{
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (std::any_of(controlUrl.cbegin(), controlUrl.cend(), control)
        || std::any_of(descriptionUrl.cbegin(), descriptionUrl.cend(), control))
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

/*
 * Turns a device's description into the control URL and service type that commands need: miniupnpc
 * parses it and builds the URLs, and the result is given out only once isAcceptableControlUrl has
 * passed it.
 */
#include "router/gatewaydescription.h"

#include "router/controlurl.h"

#include <miniupnpc/miniupnpc.h>

#include <QScopeGuard>

std::optional<GatewayDescription> gatewayFromDescription(const QByteArray &description,
                                                         const QByteArray &descriptionUrl, quint16 listeningPort)
{
    IGDdatas data{};
    parserootdesc(description.constData(), int(description.size()), &data);
    if (data.first.servicetype[0] == '\0')
        return std::nullopt;
    UPNPUrls urls{};
    const auto freeing = qScopeGuard([&urls] { FreeUPNPUrls(&urls); });
    // An IPv4 search: no scope.
    GetUPNPUrls(&urls, &data, descriptionUrl.constData(), 0);
    if (!urls.controlURL || !urls.rootdescURL)
        return std::nullopt;
    if (!isAcceptableControlUrl(urls.controlURL, urls.rootdescURL, listeningPort)) {
        qWarning("kodarix: the router's control URL is not followed: %s", urls.controlURL);
        return std::nullopt;
    }
    // Copied into QByteArrays here, before the guard frees the strings of urls.
    return GatewayDescription{urls.controlURL, data.first.servicetype};
}

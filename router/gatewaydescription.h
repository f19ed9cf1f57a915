#pragma once

#include <QByteArray>

#include <optional>

// What an Internet Gateway Device's description gives to command it.
struct GatewayDescription
{
    QByteArray controlUrl;
    QByteArray serviceType;
};

// The description read from descriptionUrl, parsed by miniupnpc: nothing for one of no
// IGD, or whose control URL may not be followed (isAcceptableControlUrl).
std::optional<GatewayDescription> gatewayFromDescription(const QByteArray &description,
                                                         const QByteArray &descriptionUrl, quint16 listeningPort);

#pragma once

#include "router/routerclient.h"

#include <memory>

// The home router, found and asked through UPnP IGD (miniupnpc) or, where no IGD answers,
// NAT-PMP (libnatpmp). The search and the descriptions take five seconds at most, a
// NAT-PMP exchange three and an UPnP command three; no answer is read past 64 KiB.
class HomeRouter : public RouterClient
{
public:
    HomeRouter();
    ~HomeRouter() override;

    RouterAnswer open(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease) override;
    void close(quint16 internalPort, quint16 externalPort) override;

private:
    struct Upnp;
    RouterAnswer openWithNatPmp(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease);
    void closeWithNatPmp(quint16 internalPort, quint16 externalPort);

    std::unique_ptr<Upnp> m_upnp; // the IGD found, if any
    bool m_natPmp = false;        // the forwarding was made through NAT-PMP
};

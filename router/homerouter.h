#pragma once

#include "router/boundedhttp.h"
#include "router/gatewaysearch.h"
#include "router/routerclient.h"
#include "router/soap.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <optional>

class NatPmpExchange;

// The home router, found and asked through UPnP IGD or, where no IGD answers, NAT-PMP
// (libnatpmp), on this object's thread and without blocking it: the search on a
// QUdpSocket, the descriptions and commands on QNetworkAccessManager (BoundedHttp), and
// libnatpmp's socket watched by the event loop. The search takes two seconds, each
// device's description three of its own, each UPnP command three and a NAT-PMP exchange
// three; no answer is read past 64 KiB. miniupnpc parses the descriptions.
class HomeRouter : public QObject, public RouterClient
{
public:
    explicit HomeRouter(QObject *parent = nullptr);
    ~HomeRouter() override;

    void open(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease,
              std::function<void(const RouterAnswer &)> answered) override;
    void close(quint16 internalPort, quint16 externalPort, std::function<void()> done) override;
    RouterRemoval removal(quint16 internalPort, quint16 externalPort) const override;

private:
    using Values = QHash<QByteArray, QByteArray>;
    using CommandDone = std::function<void(int code, const Values &values)>;

    // Runs an action of the IGD found: done gets UPNPCOMMAND_SUCCESS, the router's UPnP
    // error code, one of miniupnpc's negative codes for no answer or a garbled one, or
    // kNoDescriptors.
    void command(const QByteArray &action, const SoapArguments &arguments, const QList<QByteArray> &wanted,
                 CommandDone done);
    SoapArguments mapping(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease) const;
    void openWithUpnp(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease);
    void addRandom(quint16 internalPort, std::chrono::seconds lease, int triesLeft);
    void opened(int code, quint16 port, std::chrono::seconds lease);
    void openWithNatPmp(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease);
    // Gives the answer to the request under way, from the event loop.
    void answer(const RouterAnswer &answer);
    NatPmpExchange *newNatPmp();

    BoundedHttp m_http;
    std::unique_ptr<GatewaySearch> m_search;
    std::optional<FoundGateway> m_upnp; // the IGD found, if any
    bool m_natPmp = false;              // the forwarding was made through NAT-PMP
    std::function<void(const RouterAnswer &)> m_answered;
};

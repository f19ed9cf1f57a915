#pragma once

#include "router/gatewaydescription.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <optional>

class BoundedHttp;
struct HttpAnswer;

// An Internet Gateway Device found on the local network, and this computer's address
// towards it.
struct FoundGateway
{
    QByteArray descriptionUrl;
    GatewayDescription description;
    QByteArray lanAddress;
};

// The search for the Internet Gateway Device: one SSDP search on a QUdpSocket, and the
// description of every device that answers it within its time, each read within a time
// of its own and several at once, so that no slow or hostile device uses up another's.
// The default gateway's answer is read first, beside the others, and its gateway is taken
// before any other device's; another's is taken once the search's time is over and the
// gateway has none to give. A device is followed only to a description on the address
// that answered (gatewayDescriptionUrl), and to a control URL there (isAcceptableControlUrl).
class GatewaySearch : public QObject
{
public:
    enum class Outcome { Found, None, NoDescriptors };
    using Done = std::function<void(Outcome, const FoundGateway &)>;

    // How long devices may answer, how long each has for its description, how many
    // devices are followed at most and how many read at once, beside the gateway's.
    static constexpr int kSearchMs = 2000;
    static constexpr std::chrono::seconds kDescriptionLimit{3};
    static constexpr int kDevicesAsked = 16;
    static constexpr int kDevicesAtOnce = 8;

    GatewaySearch(BoundedHttp &http, quint16 listeningPort, QHostAddress gateway, QObject *parent = nullptr);
    ~GatewaySearch() override;

    // done is called once, from the event loop.
    void start(Done done);

private:
    struct Device
    {
        QHostAddress address;
        QByteArray descriptionUrl;
        enum class State { Waiting, Reading, Done } state = State::Waiting;
        std::optional<FoundGateway> found;
    };

    void readAnswers();
    void readDescriptions();
    void described(qsizetype device, const HttpAnswer &answer);
    void searchOver();
    // Ends the search where its outcome is known.
    void settle();
    void finish(Outcome outcome, const FoundGateway &found = {});

    BoundedHttp &m_http;
    const quint16 m_listeningPort;
    const QHostAddress m_gateway;
    QUdpSocket m_socket;
    QTimer m_searchTime;
    QList<Device> m_devices; // in the order they answered
    bool m_searching = false;
    bool m_noDescriptors = false;
    Done m_done;
};

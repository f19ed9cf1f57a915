#pragma once

#include "router/routerclient.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Where the player's consent to open the listening port on the router stands.
struct PortMappingStatus
{
    enum class State {
        Off,          // the player has not asked for it
        NotListening, // asked for, and waits until this copy listens
        Asking,       // a request to the router is under way
        Open,         // forwarded: answer holds the external address and port
        NoRouter,     // no router on the network opens ports
        Refused,      // the router said no: answer.error says why
        NoDescriptors // no free descriptors to ask with: asked again within seconds
    };
    State state = State::Off;
    RouterAnswer answer;
    bool operator==(const PortMappingStatus &other) const
    {
        return state == other.state && answer.externalAddress == other.answer.externalAddress
            && answer.externalPort == other.answer.externalPort && answer.error == other.answer.error;
    }
};

// Keeps the listening port forwarded by the home router while the player wants it and the
// copy listens: asks for it, renews its lease before it ends, and takes it back when
// listening stops, when the player switches it off and when the program ends.
//
// The router is talked to on a thread of its own, one request at a time, so the window
// never waits for it; each request has its own time limit in the RouterClient. The
// thread is started at the first request, and what it learns comes back as statusChanged.
class PortMapping : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        std::chrono::seconds lease{3600};      // asked for; renewed at half of what is granted
        std::chrono::milliseconds retry{60000}; // after no router or a refusal
        // The least time between two renewals, whatever short lease the router grants.
        std::chrono::milliseconds renewalFloor{60000};
        // After a shortage of descriptors, which ends as soon as other files close.
        std::chrono::milliseconds shortageRetry{3000};
    };
    using ClientFactory = std::function<std::unique_ptr<RouterClient>()>;

    // The client is made on the mapping's thread, when it is first needed.
    explicit PortMapping(ClientFactory makeClient, QObject *parent = nullptr);
    PortMapping(ClientFactory makeClient, Timing timing, QObject *parent = nullptr);
    // Finishes, waiting at most endWait().
    ~PortMapping() override;

    // The longest the program's end waits for the forwarding to be taken back; the
    // router's lease ends it otherwise. A forwarding the router made for good has no
    // lease to end it: its removal gets longer.
    static constexpr std::chrono::milliseconds kEndWait{1000};
    static constexpr std::chrono::milliseconds kPermanentEndWait{5000};
    // What the end waits for what is forwarded now.
    std::chrono::milliseconds endWait() const;

    void setWanted(bool on);
    bool isWanted() const { return m_wanted; }

    // Follows the peer link's listening side.
    void listeningStarted(const QString &address, quint16 port);
    void listeningStopped();
    quint16 listeningPort() const { return m_port; }

    PortMappingStatus status() const;

    // Takes the forwarding back and ends the thread, waiting at most limit for both;
    // true when they were done in time. Nothing is asked for afterwards.
    bool finish(std::chrono::milliseconds limit);

    // The same for a program that ends while the window's thread is busy: callable from
    // any thread, also after the mapping has gone, and waits at most what endWait() would
    // for what is forwarded.
    std::function<void()> finisherForAnyThread() const;

signals:
    void statusChanged();

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared, ClientFactory makeClient, Timing timing);
    // Tells the thread what to forward now.
    void update();
    void reported(const PortMappingStatus &status);

    ClientFactory m_makeClient;
    Timing m_timing;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    bool m_wanted = false;
    bool m_finished = false;
    quint16 m_port = 0;
    PortMappingStatus m_reported{PortMappingStatus::State::Asking, {}};
};

#pragma once

#include "router/routerclient.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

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
        NoDescriptors, // no free descriptors to ask with: asked again within seconds
        Lapsed        // the lease granted ran out before it was renewed: asked again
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
// The router is talked to on this object's thread, one request at a time, through a
// client that never blocks it; each request has its own time limit in the RouterClient,
// and what it learns comes as statusChanged. Only the program's end waits, a bounded
// time, for the router to take the forwarding back (finish), on the window's thread once
// its loop has ended, or on any thread while the window's is busy.
class PortMapping : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        std::chrono::seconds lease{3600};      // asked for; renewed at half of what is granted
        std::chrono::milliseconds retry{60000}; // after no router or a refusal
        // The least time between two renewals, whatever short lease the router grants: a
        // shorter lease lapses before it, and is told so.
        std::chrono::milliseconds renewalFloor{60000};
        // After a shortage of descriptors, which ends as soon as other files close.
        std::chrono::milliseconds shortageRetry{3000};
    };
    using ClientFactory = std::function<std::unique_ptr<RouterClient>()>;

    // The client is made on the mapping's thread, when it is first needed, and kept.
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

    // Takes the forwarding back, also one asked for and not answered yet, waiting at most
    // limit for the router; true when that was done in time. Nothing is asked for
    // afterwards.
    bool finish(std::chrono::milliseconds limit);

    // The same for a program that ends while the window's thread is busy: callable from
    // any thread, also after the mapping has gone, and waits at most what endWait() would
    // for what is forwarded.
    std::function<void()> finisherForAnyThread() const;

signals:
    void statusChanged();

private:
    struct Shared;
    RouterClient &client();
    // Follows what the window wants now.
    void update();
    // Takes the next step towards it, unless a request is under way.
    void step();
    void ask(quint16 internalPort, quint16 externalPort, bool renewing, bool again);
    void answered(const RouterAnswer &answer, quint16 internalPort, bool renewing, bool again);
    void lapsed();
    void report(const PortMappingStatus &status);
    // What the end takes back, as the client knows it; permanent: it has no lease.
    void setRemoval(RouterRemoval removal, bool permanent = false);

    ClientFactory m_makeClient;
    Timing m_timing;
    std::unique_ptr<RouterClient> m_client;
    std::shared_ptr<Shared> m_shared;
    bool m_wanted = false;
    bool m_finished = false;
    bool m_busy = false; // a request to the router is under way
    quint16 m_port = 0;
    quint16 m_wantedPort = 0; // the port to forward now; 0: none
    int m_generation = 0;     // counts the changes of m_wantedPort
    int m_seen = 0;           // the last of them a step acted on
    bool m_due = false;       // the renewal or the next try is due
    quint16 m_heldInternal = 0; // what is forwarded, or was until its lease lapsed
    quint16 m_heldExternal = 0;
    PortMappingStatus m_held;   // what is told of it
    QTimer m_nextTry; // the renewal, or the next try after a failure
    QTimer m_lapse;   // the end of the lease granted
    PortMappingStatus m_reported{PortMappingStatus::State::Asking, {}};
};

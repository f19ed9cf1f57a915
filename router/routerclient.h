#pragma once

#include <QString>

#include <chrono>
#include <functional>

// What a router answered to a request to forward a TCP port to this computer.
struct RouterAnswer
{
    enum class Result {
        Opened,   // forwarded: externalPort on externalAddress, for lease (0: until removed)
        NoRouter, // nothing on the network answered as a router that opens ports
        Taken,    // the external port asked for forwards to someone else already
        Refused,  // the router said no; error says why
        NoDescriptors // this program had no free descriptors to ask with
    };
    Result result = Result::NoRouter;
    QString externalAddress; // as the router reports it; may be empty
    quint16 externalPort = 0;
    std::chrono::seconds lease{0};
    QString error; // one Dutch clause, with the router's own code where it gave one
};

// Takes a forwarding back, blocking: it asks the router and waits for its answer until
// the deadline, so that the router has the request before the program ends; true when
// the request went out in time. It holds all it needs, so that it can run on any thread,
// also once the client that made it has gone: the program's end may come while the
// window's thread is busy.
using RouterRemoval = std::function<bool(std::chrono::steady_clock::time_point deadline)>;

// Talks to the home router about one forwarded TCP port, one request at a time, on the
// thread it was made on and without blocking it: each answer comes later, from the
// event loop, never from within the call that asked and never once the client has gone.
class RouterClient
{
public:
    virtual ~RouterClient() = default;

    // Forwards externalPort (0: one the router chooses) to internalPort on this computer.
    // Asking again for a port this client forwards renews its lease.
    virtual void open(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease,
                      std::function<void(const RouterAnswer &)> answered) = 0;
    // Takes a forwarding opened through this client back; done once the router answered
    // or could not be reached.
    virtual void close(quint16 internalPort, quint16 externalPort, std::function<void()> done) = 0;
    // How the program's end takes that forwarding back from the router this client has
    // found; empty while it has found none.
    virtual RouterRemoval removal(quint16 internalPort, quint16 externalPort) const = 0;
};

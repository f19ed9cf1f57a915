#pragma once

#include <QString>

#include <chrono>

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

// Talks to the home router about one forwarded TCP port. Every call blocks, for a few
// seconds at most, so it runs off the window's thread.
class RouterClient
{
public:
    virtual ~RouterClient() = default;

    // Forwards externalPort (0: one the router chooses) to internalPort on this computer.
    // Asking again for a port this client forwards renews its lease.
    virtual RouterAnswer open(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease) = 0;
    // Takes a forwarding opened through this client back.
    virtual void close(quint16 internalPort, quint16 externalPort) = 0;
};

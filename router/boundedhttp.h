#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class QNetworkReply;

// One HTTP exchange with a device on the local network (the router's description and
// its SOAP commands), bounded in time and in size whatever the device sends or withholds.
// The host must be a numeric address: nothing is looked up.
struct HttpRequest
{
    QByteArray url; // http://address[:port]/path
    QByteArray method = "GET";
    QList<std::pair<QByteArray, QByteArray>> headers; // further header fields
    QByteArray body;
};

struct HttpAnswer
{
    enum class Outcome {
        Complete,  // a whole answer came: status and body
        Refused,   // the URL is not one to follow, or no connection could be made
        TimedOut,  // the answer was not whole by the deadline
        TooLarge,  // the answer grew past the limit
        Malformed  // what came is not HTTP, or was cut short
    };
    Outcome outcome = Outcome::Refused;
    int status = 0;
    QByteArray body;
    QByteArray localAddress; // this computer's address towards the device
};

// A router's description and its answers are a few kilobytes.
constexpr qsizetype kHttpAnswerLimit = 64 * 1024;

// The exchanges with the devices of the local network, on a QNetworkAccessManager of
// their own, on this object's thread and without blocking it: straight to the device (no
// proxy), never redirected, no cookies, no cache and nothing compressed; each stopped at
// its deadline (Qt's transfer timeout ends a silent device sooner) and aborted once its
// answer passes the limit.
class BoundedHttp
{
public:
    // Whether another exchange may start now, beside those under way, with the
    // descriptors still free. Qt runs HTTP on a thread of its own, started at the first
    // exchange, and that thread's event loop takes a descriptor; one that cannot get it
    // ends the program. So the first exchange waits until the window's whole reserve is
    // free, as does every one beside others; one alone takes its socket and a moment's
    // probe.
    bool mayStart() const;
    int underWay() const;

    // done is called once, later, on this thread, unless this object has gone by then.
    void exchange(const HttpRequest &request, std::chrono::steady_clock::time_point deadline,
                  std::function<void(const HttpAnswer &)> done, qsizetype limit = kHttpAnswerLimit);
    // Ends every exchange under way; their done is not called.
    void cancelAll();

private:
    struct Exchange;
    QNetworkAccessManager m_manager;
    QList<std::shared_ptr<Exchange>> m_underWay;
    bool m_threadStarted = false;
};

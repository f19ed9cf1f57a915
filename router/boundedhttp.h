#pragma once

#include <QByteArray>

#include <chrono>

// One HTTP/1.1 exchange with a device on the local network (the router's description and
// its SOAP commands), bounded in time and in size whatever the device sends or withholds.
// The host must be a numeric address: nothing is looked up. Blocking; for a worker thread.
struct HttpRequest
{
    QByteArray url; // http://address[:port]/path
    QByteArray method = "GET";
    QByteArray headers; // further header lines, each ending in CR LF
    QByteArray body;
};

struct HttpAnswer
{
    enum class Outcome {
        Complete,  // a whole answer came: status and body
        Refused,   // the URL is not one to follow, or no connection could be made
        TimedOut,  // the answer was not whole by the deadline
        TooLarge,  // the answer grew past the limit
        Malformed  // what came is not HTTP
    };
    Outcome outcome = Outcome::Refused;
    int status = 0;
    QByteArray body;
    QByteArray localAddress; // this computer's address on the connection
};

// A router's description and its answers are a few kilobytes.
constexpr qsizetype kHttpAnswerLimit = 64 * 1024;

HttpAnswer exchangeHttp(const HttpRequest &request, std::chrono::steady_clock::time_point deadline,
                        qsizetype limit = kHttpAnswerLimit);

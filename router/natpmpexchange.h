#pragma once

#include <natpmp.h>

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QSocketNotifier;

// Whether a result of libnatpmp is the router's own answer: success or one of its result
// codes. Anything else (no answer, a port that is closed) means no NAT-PMP router.
bool isNatPmpRouterAnswer(int result);

// The default gateway as libnatpmp finds it; null where there is none.
QHostAddress defaultGateway();

// Exchanges with the default gateway through libnatpmp, without blocking: its socket is
// watched by a QSocketNotifier, and its requests sent again as libnatpmp paces them, by a
// QTimer, until the answer of the request's type (for a forwarding, of its port) or the
// deadline. One request at a time.
class NatPmpExchange : public QObject
{
public:
    explicit NatPmpExchange(QObject *parent = nullptr);
    ~NatPmpExchange() override;

    bool ready() const { return m_ready; }

    // Sends the request send makes; done is then called, from the event loop, with
    // libnatpmp's result (NATPMP_TRYAGAIN when nothing came in time) and the answer.
    // An answer to an earlier request (a duplicate of one sent again, say) is passed
    // over, and the request sent once more.
    void ask(std::function<int(natpmp_t &)> send, uint16_t type, uint16_t internalPort,
             std::chrono::steady_clock::time_point deadline, std::function<void(int, const natpmpresp_t &)> done);

private:
    void look();
    void pace();
    void finish(int result);

    natpmp_t m_natpmp{};
    bool m_ready = false;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_pace;
    std::function<int(natpmp_t &)> m_send;
    uint16_t m_type = 0;
    uint16_t m_internalPort = 0;
    std::chrono::steady_clock::time_point m_deadline;
    natpmpresp_t m_response{};
    std::function<void(int, const natpmpresp_t &)> m_done;
};

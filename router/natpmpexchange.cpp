/*
 * Passes one NAT-PMP request at a time to libnatpmp and carries its answer back to the caller. ask
 * sends and arms both the notifier and the timer; either one leads to look, which reads once and
 * then ends in finish or waits again through pace. Both share m_natpmp, where libnatpmp keeps the
 * pending request.
 */
#include "router/natpmpexchange.h"

#include <QSocketNotifier>
#include <QtEndian>

#include <algorithm>

using Clock = std::chrono::steady_clock;

bool isNatPmpRouterAnswer(int result)
{
    switch (result) {
    case 0:
    case NATPMP_ERR_UNSUPPORTEDVERSION:
    case NATPMP_ERR_NOTAUTHORIZED:
    case NATPMP_ERR_NETWORKFAILURE:
    case NATPMP_ERR_OUTOFRESOURCES:
    case NATPMP_ERR_UNSUPPORTEDOPCODE:
    case NATPMP_ERR_UNDEFINEDERROR:
        return true;
    default:
        return false;
    }
}

QHostAddress defaultGateway()
{
    natpmp_t natpmp{};
    if (initnatpmp(&natpmp, 0, 0) != 0)
        return {};
    // libnatpmp holds the gateway in network byte order, QHostAddress takes host order.
    const QHostAddress gateway(qFromBigEndian(quint32(natpmp.gateway)));
    closenatpmp(&natpmp);
    return gateway;
}

NatPmpExchange::NatPmpExchange(QObject *parent)
    : QObject(parent)
{
    m_ready = initnatpmp(&m_natpmp, 0, 0) == 0;
    m_pace.setSingleShot(true);
    connect(&m_pace, &QTimer::timeout, this, &NatPmpExchange::look);
    if (m_ready) {
        m_notifier = new QSocketNotifier(m_natpmp.s, QSocketNotifier::Read, this);
        m_notifier->setEnabled(false);
        connect(m_notifier, &QSocketNotifier::activated, this, &NatPmpExchange::look);
    }
}

NatPmpExchange::~NatPmpExchange()
{
    // The notifier goes before the socket it watches.
    delete m_notifier;
    if (m_ready)
        closenatpmp(&m_natpmp);
}

void NatPmpExchange::ask(std::function<int(natpmp_t &)> send, uint16_t type, uint16_t internalPort,
                         Clock::time_point deadline, std::function<void(int, const natpmpresp_t &)> done)
{
    m_send = std::move(send);
    m_type = type;
    m_internalPort = internalPort;
    m_deadline = deadline;
    m_done = std::move(done);
    if (!m_ready || m_send(m_natpmp) < 0) {
        // Put off to the event loop, so that done never runs inside ask.
        QTimer::singleShot(0, this, [this] { finish(NATPMP_ERR_SENDERR); });
        return;
    }
    m_notifier->setEnabled(true);
    pace();
}

void NatPmpExchange::look()
{
    if (!m_done)
        return;
    const int result = readnatpmpresponseorretry(&m_natpmp, &m_response);
    if (result == NATPMP_TRYAGAIN) {
        if (Clock::now() >= m_deadline)
            finish(NATPMP_TRYAGAIN);
        else
            pace();
        return;
    }
    // An error ends the exchange whatever its type. A success must match: when asking for port
    // 7000, a late answer for 6000 is passed over.
    if (result != 0
        || (m_response.type == m_type
            && (m_type != NATPMP_RESPTYPE_TCPPORTMAPPING || m_response.pnu.newportmapping.privateport == m_internalPort))) {
        finish(result);
        return;
    }
    // libnatpmp drops its pending request once an answer is read, so waiting on needs a new send.
    if (Clock::now() >= m_deadline || m_send(m_natpmp) < 0)
        finish(NATPMP_TRYAGAIN);
    else
        pace();
}

void NatPmpExchange::pace()
{
    timeval timeout{};
    getnatpmprequesttimeout(&m_natpmp, &timeout);
    const qint64 resend = qint64(timeout.tv_sec) * 1000 + timeout.tv_usec / 1000;
    const qint64 left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
    // With 250 ms to the resend and 100 left, it waits 100; past the deadline, 1, so look still
    // runs and finishes.
    m_pace.start(int(std::clamp<qint64>(std::min(resend, left), 1, left > 1 ? left : 1)));
}

void NatPmpExchange::finish(int result)
{
    m_pace.stop();
    if (m_notifier)
        m_notifier->setEnabled(false);
    // Emptied before the call, so done can itself start the next ask.
    if (const auto done = std::exchange(m_done, {}))
        done(result, m_response);
}

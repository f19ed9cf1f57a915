#include "router/portmapping.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
using State = PortMappingStatus::State;

// A timer's interval, which is an int of milliseconds: a lease of years is renewed
// within weeks.
std::chrono::milliseconds timerInterval(std::chrono::milliseconds wanted)
{
    return std::clamp<std::chrono::milliseconds>(wanted, std::chrono::milliseconds{0},
                                                 std::chrono::milliseconds{INT_MAX});
}

} // namespace

// What the program's end shares with the window's side: the way to take back what may be
// forwarded now.
struct PortMapping::Shared
{
    std::mutex mutex;
    RouterRemoval removal;
    bool permanent = false; // what is forwarded has no lease

    // The removal, taken once: by the first end, whichever thread it comes on.
    std::pair<RouterRemoval, bool> take()
    {
        const std::lock_guard lock(mutex);
        return {std::exchange(removal, {}), permanent};
    }
};

PortMapping::PortMapping(ClientFactory makeClient, QObject *parent)
    : PortMapping(std::move(makeClient), Timing{}, parent)
{
}

PortMapping::PortMapping(ClientFactory makeClient, Timing timing, QObject *parent)
    : QObject(parent)
    , m_makeClient(std::move(makeClient))
    , m_timing(timing)
    , m_shared(std::make_shared<Shared>())
{
    m_nextTry.setSingleShot(true);
    m_lapse.setSingleShot(true);
    connect(&m_nextTry, &QTimer::timeout, this, [this] {
        m_due = true;
        step();
    });
    connect(&m_lapse, &QTimer::timeout, this, &PortMapping::lapsed);
}

PortMapping::~PortMapping()
{
    finish(endWait());
}

void PortMapping::setWanted(bool on)
{
    if (m_wanted == on)
        return;
    m_wanted = on;
    update();
}

void PortMapping::listeningStarted(const QString &, quint16 port)
{
    m_port = port;
    update();
}

void PortMapping::listeningStopped()
{
    m_port = 0;
    update();
}

PortMappingStatus PortMapping::status() const
{
    if (!m_wanted)
        return {};
    if (m_port == 0)
        return {State::NotListening, {}};
    return m_reported;
}

RouterClient &PortMapping::client()
{
    if (!m_client)
        m_client = m_makeClient();
    return *m_client;
}

void PortMapping::update()
{
    if (m_finished)
        return;
    const quint16 wanted = m_wanted ? m_port : 0;
    const bool changed = wanted != m_wantedPort;
    if (changed) {
        m_wantedPort = wanted;
        ++m_generation;
        if (wanted != 0)
            m_reported = {State::Asking, {}};
        step();
    }
    emit statusChanged();
}

void PortMapping::step()
{
    if (m_finished || m_busy)
        return;
    const quint16 wanted = m_wantedPort;
    if (m_heldInternal != 0 && m_heldInternal != wanted) {
        const quint16 internal = std::exchange(m_heldInternal, 0);
        const quint16 external = std::exchange(m_heldExternal, 0);
        m_lapse.stop();
        m_busy = true;
        // What is being taken back stays the end's to take back until the router answered.
        client().close(internal, external, [this] {
            m_busy = false;
            setRemoval({});
            step();
        });
        return;
    }
    const bool changed = std::exchange(m_seen, m_generation) != m_generation;
    const bool due = std::exchange(m_due, false);
    if (wanted == 0) {
        m_nextTry.stop();
        return;
    }
    if (!due && m_heldInternal == wanted) {
        // Switched off and on again while a request was under way: still forwarded.
        if (changed)
            report(m_held);
        return;
    }
    if (!due && !changed)
        return;
    const bool renewing = m_heldInternal == wanted;
    if (!renewing)
        report({State::Asking, {}});
    ask(wanted, renewing ? m_heldExternal : wanted, renewing, false);
}

void PortMapping::ask(quint16 internalPort, quint16 externalPort, bool renewing, bool again)
{
    m_busy = true;
    // Should the end come before the answer, it takes back what may have been opened.
    // Where the router chooses the port, which one is known only from its answer: the
    // port asked for before was taken, by another computer, and stays as it is.
    if (!renewing)
        setRemoval(externalPort != 0 ? client().removal(internalPort, externalPort) : RouterRemoval{});
    client().open(internalPort, externalPort, m_timing.lease,
                  [this, internalPort, renewing, again](const RouterAnswer &answer) {
                      m_busy = false;
                      answered(answer, internalPort, renewing, again);
                  });
}

void PortMapping::answered(const RouterAnswer &given, quint16 internalPort, bool renewing, bool again)
{
    RouterAnswer answer = given;
    if (answer.result == RouterAnswer::Result::Taken && !renewing && !again) {
        ask(internalPort, 0, false, true);
        return;
    }
    if (answer.result == RouterAnswer::Result::Opened) {
        m_heldInternal = internalPort;
        m_heldExternal = answer.externalPort;
        m_held = {State::Open, answer};
        const bool permanent = answer.lease.count() == 0;
        setRemoval(client().removal(internalPort, answer.externalPort), permanent);
        if (permanent) {
            m_nextTry.stop();
            m_lapse.stop();
        } else {
            const std::chrono::milliseconds lease = answer.lease;
            m_nextTry.start(timerInterval(std::max(lease / 2, m_timing.renewalFloor)));
            m_lapse.start(timerInterval(lease));
        }
        report(m_held);
    } else {
        // A renewal refused: what was forwarded ends with its lease.
        m_heldInternal = m_heldExternal = 0;
        m_lapse.stop();
        setRemoval({});
        if (answer.result == RouterAnswer::Result::NoDescriptors) {
            m_nextTry.start(m_timing.shortageRetry);
            report({State::NoDescriptors, answer});
        } else {
            m_nextTry.start(m_timing.retry);
            if (answer.result == RouterAnswer::Result::Taken && answer.error.isEmpty())
                answer.error = QCoreApplication::translate("Router", "de poort is al in gebruik");
            report({answer.result == RouterAnswer::Result::NoRouter ? State::NoRouter : State::Refused, answer});
        }
    }
    // What the window changed meanwhile.
    step();
}

void PortMapping::lapsed()
{
    // The renewal comes later, or has not been answered: nobody outside reaches the port
    // until it is, so it is not offered.
    if (m_heldInternal == 0)
        return;
    m_held.state = State::Lapsed;
    if (m_heldInternal == m_wantedPort)
        report(m_held);
}

void PortMapping::report(const PortMappingStatus &status)
{
    if (status == m_reported)
        return;
    m_reported = status;
    emit statusChanged();
}

void PortMapping::setRemoval(RouterRemoval removal, bool permanent)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->removal = std::move(removal);
    m_shared->permanent = m_shared->removal && permanent;
}

std::chrono::milliseconds PortMapping::endWait() const
{
    const PortMappingStatus now = status();
    const bool permanent = now.state == State::Open && now.answer.lease.count() == 0;
    return permanent ? kPermanentEndWait : kEndWait;
}

bool PortMapping::finish(std::chrono::milliseconds limit)
{
    if (m_finished)
        return true;
    m_finished = true;
    m_nextTry.stop();
    m_lapse.stop();
    const RouterRemoval removal = m_shared->take().first;
    const bool done = !removal || removal(Clock::now() + limit);
    // The requests under way end with their client.
    m_client.reset();
    return done;
}

std::function<void()> PortMapping::finisherForAnyThread() const
{
    return [shared = m_shared] {
        const auto [removal, permanent] = shared->take();
        if (removal)
            removal(Clock::now() + (permanent ? kPermanentEndWait : kEndWait));
    };
}

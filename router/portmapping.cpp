/*
 * Two threads meet in one Shared block. The window's side writes the wanted port and raises
 * generation; the worker in run() compares that count with the last one it saw, then opens, renews
 * or closes the forwarding through its RouterClient. What it learns travels back as a queued call
 * to reported(). The block is held by shared_ptr, so the worker and a finisher can outlive the
 * PortMapping. Router calls are made with the mutex released, so setting another port does not
 * wait for the router.
 */
#include "router/portmapping.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <mutex>

struct PortMapping::Shared
{
    std::mutex mutex;
    std::condition_variable wake;    // the thread: something to do
    std::condition_variable settled; // finish: the thread has ended
    quint16 wantedPort = 0;          // the port to forward now; 0: none
    // A count and not a flag: several changes made during one router call come down to a single
    // pass that takes the latest port.
    int generation = 0;              // counts the window's changes
    bool ending = false;
    bool ended = false;
    bool started = false;   // the thread has been started
    bool permanent = false; // what is forwarded has no lease
    PortMapping *owner = nullptr; // null once the window's side has gone

    // Tells the thread to take the forwarding back and end, and waits at most limit for
    // it: true once it has ended.
    bool end(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        wantedPort = 0;
        ending = true;
        // The thread's wait tests only generation, so setting ending alone would not wake it.
        ++generation;
        wake.notify_one();
        return settled.wait_for(lock, limit, [this] { return ended; });
    }

    void report(const PortMappingStatus &status)
    {
        // The mutex is held across the test and the posting, so the destructor cannot clear owner
        // in between. Qt drops a queued call whose receiver is destroyed before delivery.
        const std::lock_guard lock(mutex);
        if (owner)
            QMetaObject::invokeMethod(owner, [target = owner, status] { target->reported(status); },
                                      Qt::QueuedConnection);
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
    m_shared->owner = this;
}

PortMapping::~PortMapping()
{
    // Waits before taking the mutex, which end() needs itself. A thread detached after the limit
    // may still report, and finds owner null.
    finish(endWait());
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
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
    // Tested before m_reported, which may still tell of an earlier port.
    if (m_port == 0)
        return {PortMappingStatus::State::NotListening, {}};
    return m_reported;
}

void PortMapping::update()
{
    if (m_finished)
        return;
    // Switched off and not listening both become port 0, so switching on before listening starts
    // leaves the thread alone.
    const quint16 wanted = m_wanted ? m_port : 0;
    bool changed = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        changed = wanted != m_shared->wantedPort;
        if (changed) {
            m_shared->wantedPort = wanted;
            ++m_shared->generation;
        }
    }
    if (changed && wanted != 0) {
        m_reported = {PortMappingStatus::State::Asking, {}};
        if (!m_thread.joinable()) {
            m_thread = std::thread(&PortMapping::run, m_shared, m_makeClient, m_timing);
            const std::lock_guard lock(m_shared->mutex);
            m_shared->started = true;
        }
    }
    if (changed)
        m_shared->wake.notify_one();
    // Emitted also when the port stays the same: switching on without a listening port still moves
    // status() from Off to NotListening.
    emit statusChanged();
}

void PortMapping::reported(const PortMappingStatus &status)
{
    // The comparison leaves the lease out, so a renewal with the same address and port emits
    // nothing.
    if (status == m_reported)
        return;
    m_reported = status;
    emit statusChanged();
}

std::chrono::milliseconds PortMapping::endWait() const
{
    const PortMappingStatus now = status();
    // A lease of 0 is also what an unfilled answer holds, so it counts as permanent only together
    // with Open.
    const bool permanent = now.state == PortMappingStatus::State::Open && now.answer.lease.count() == 0;
    return permanent ? kPermanentEndWait : kEndWait;
}

bool PortMapping::finish(std::chrono::milliseconds limit)
{
    if (m_finished)
        return true;
    // From here update() returns at once, so no new thread can start.
    m_finished = true;
    if (!m_thread.joinable())
        return true;
    const bool ended = m_shared->end(limit);
    // A router that does not answer keeps the thread past the limit; it ends on its own,
    // holding what it shares, and the lease ends the forwarding.
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
    return ended;
}

std::function<void()> PortMapping::finisherForAnyThread() const
{
    return [shared = m_shared] {
        bool started = false;
        bool permanent = false;
        {
            const std::lock_guard lock(shared->mutex);
            started = shared->started;
            permanent = shared->permanent;
        }
        // Without a thread nobody would set ended, and end() would wait out its limit. It locks
        // the mutex itself, hence the copies made above.
        if (started)
            shared->end(permanent ? kPermanentEndWait : kEndWait);
    };
}

// Each pass waits, gives back a forwarding that is no longer wanted, then ends, idles or asks the
// router. heldInternal is 0 while nothing is forwarded.
void PortMapping::run(std::shared_ptr<Shared> shared, ClientFactory makeClient, Timing timing)
{
    using Clock = std::chrono::steady_clock;
    using State = PortMappingStatus::State;
    std::unique_ptr<RouterClient> client;
    quint16 heldInternal = 0; // what this thread has forwarded
    quint16 heldExternal = 0;
    RouterAnswer heldAnswer;
    constexpr Clock::time_point kNever = Clock::time_point::max();
    Clock::time_point nextTry = kNever; // the renewal, or the next try after a failure
    // Differs from any generation counted up from 0, so the first pass does not wait.
    int seen = -1;
    for (;;) {
        quint16 wanted = 0;
        bool changed = false;
        bool ending = false;
        {
            std::unique_lock lock(shared->mutex);
            // Filters out spurious wake-ups: a pass goes on for a new generation or because
            // nextTry has come.
            const auto ready = [&] { return shared->generation != seen; };
            if (nextTry != kNever)
                shared->wake.wait_until(lock, nextTry, ready);
            else
                shared->wake.wait(lock, ready);
            wanted = shared->wantedPort;
            ending = shared->ending;
            changed = shared->generation != seen;
            // Read under the same lock as the port, so a change made during the router calls below
            // ends the next wait at once.
            seen = shared->generation;
        }
        if (!client)
            client = makeClient();
        // Comes before the test for ending: end() sets the wanted port to 0, so whatever is held
        // is given back before ended is set.
        if (heldInternal != 0 && heldInternal != wanted) {
            client->close(heldInternal, heldExternal);
            heldInternal = heldExternal = 0;
        }
        if (ending) {
            const std::lock_guard lock(shared->mutex);
            shared->ended = true;
            shared->settled.notify_all();
            return;
        }
        const bool due = nextTry != kNever && Clock::now() >= nextTry;
        if (wanted == 0) {
            nextTry = kNever;
            continue;
        }
        if (!due && heldInternal == wanted) {
            // Switched off and on again before this thread saw it: still forwarded.
            if (changed)
                shared->report({State::Open, heldAnswer});
            continue;
        }
        // A change asks at once, even while a retry is pending.
        if (!due && !changed)
            continue;
        // A renewal does not report Asking, so the window keeps showing Open.
        const bool renewing = heldInternal == wanted;
        if (!renewing)
            shared->report({State::Asking, {}});
        // A renewal names the external port already granted, which may differ from the internal
        // one. A first request tries the same number on both sides, and if that is taken, lets the
        // router choose with 0.
        RouterAnswer answer = client->open(wanted, renewing ? heldExternal : wanted, timing.lease);
        if (answer.result == RouterAnswer::Result::Taken && !renewing)
            answer = client->open(wanted, 0, timing.lease);
        if (answer.result == RouterAnswer::Result::Opened) {
            heldInternal = wanted;
            heldExternal = answer.externalPort;
            heldAnswer = answer;
            {
                // The finisher reads this on another thread to choose its limit.
                const std::lock_guard lock(shared->mutex);
                shared->permanent = answer.lease.count() == 0;
            }
            // A lease of 3600 s is renewed after 1800 s; one of 90 s after 60 s and not 45, by the
            // default floor. Without a lease there is nothing to renew.
            nextTry = answer.lease.count() > 0
                          ? Clock::now() + std::max<Clock::duration>(answer.lease / 2, timing.renewalFloor)
                          : kNever;
            shared->report({State::Open, answer});
            continue;
        }
        // A renewal refused: what was forwarded ends with its lease.
        heldInternal = heldExternal = 0;
        if (answer.result == RouterAnswer::Result::NoDescriptors) {
            nextTry = Clock::now() + timing.shortageRetry;
            shared->report({State::NoDescriptors, answer});
            continue;
        }
        nextTry = Clock::now() + timing.retry;
        if (answer.result == RouterAnswer::Result::Taken && answer.error.isEmpty())
            answer.error = QCoreApplication::translate("Router", "de poort is al in gebruik");
        // Opened and NoDescriptors have left the pass above, so Refused here covers both Taken and
        // Refused.
        shared->report({answer.result == RouterAnswer::Result::NoRouter ? State::NoRouter : State::Refused, answer});
    }
}

#pragma once

#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Work done on a plain thread of its own, made at the first request, whose result is
// handed back to the receiver's thread: only the latest request counts. One given while
// another is worked on replaces any that waits, and the result of one that a later
// request has overtaken is dropped.
//
// A plain thread, not a QThread: it has no event loop, so it takes no descriptor of its
// own, and it starts even while the program has none to spare (the tests that leave the
// program without free descriptors rely on it; a QThread's event loop that cannot get one
// ends the program).
class LatestRequest
{
public:
    // Done on the thread; what it returns is then called on the receiver's thread,
    // unless a later request was made meanwhile.
    using Work = std::function<std::function<void()>()>;

    explicit LatestRequest(QObject *receiver) : m_receiver(receiver) {}
    // Waits for the work under way; what waits is dropped.
    ~LatestRequest()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    LatestRequest(const LatestRequest &) = delete;
    LatestRequest &operator=(const LatestRequest &) = delete;

    // Called on the receiver's thread.
    void post(Work work)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_work = std::move(work);
            ++*m_posted;
        }
        if (!m_thread.joinable())
            m_thread = std::thread(&LatestRequest::run, this);
        m_wake.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            Work work;
            int serial = 0;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || m_work; });
                if (m_stopping)
                    return;
                work = std::exchange(m_work, nullptr);
                serial = *m_posted;
            }
            // The count is read where it is written, on the receiver's thread, and outlives
            // this object for a result still queued.
            QMetaObject::invokeMethod(
                m_receiver,
                [posted = m_posted, serial, done = work()] {
                    if (serial == *posted)
                        done();
                },
                Qt::QueuedConnection);
        }
    }

    QObject *const m_receiver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Work m_work;
    bool m_stopping = false;
    const std::shared_ptr<int> m_posted = std::make_shared<int>(0); // requests made
    std::thread m_thread;
};

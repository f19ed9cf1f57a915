/*
 * Counts a game's time as the finished stretches in m_counted plus the one since m_since, which
 * grows only while the clock is shown, not stopped and not paused.
 */
#include "play/gameclock.h"

#include <QElapsedTimer>

#include <memory>

TimeSource TimeSource::system()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return {[timer] { return timer->elapsed(); }, [] { return QDate::currentDate(); }};
}

void GameClock::start()
{
    m_shown = true;
    m_stopped = false;
    m_counted = 0;
    m_since = m_elapsedMs();
}

void GameClock::stop()
{
    if (counting())
        m_counted += m_elapsedMs() - m_since;
    m_stopped = true;
}

void GameClock::clear()
{
    m_shown = false;
    m_stopped = true;
    m_counted = 0;
}

void GameClock::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    // Done under the old m_paused: pausing at 4000 a stretch begun at 1000 adds 3000.
    if (counting())
        m_counted += m_elapsedMs() - m_since;
    m_paused = paused;
    if (counting())
        m_since = m_elapsedMs();
}

qint64 GameClock::elapsedMs() const
{
    return m_counted + (counting() ? m_elapsedMs() - m_since : 0);
}

#pragma once

#include <QDate>

#include <functional>

// Where the time of a game alone comes from: the time for its clock, in milliseconds that
// never go back, and the calendar date for the code of the day. The program takes the
// system's; the tests give their own.
struct TimeSource
{
    std::function<qint64()> elapsedMs;
    std::function<QDate()> today;

    static TimeSource system();
};

// The running time of a game against the computer: from the game's start to its end, not
// counting the moments it stands still (while the window is minimised or a box is up).
// The game never reads it; the window gives its time to the statistics at the game's end.
class GameClock
{
public:
    explicit GameClock(std::function<qint64()> elapsedMs) : m_elapsedMs(std::move(elapsedMs)) {}

    // A new game: from zero.
    void start();
    // The game's end: the time stays as it is.
    void stop();
    // No game against the computer: no time to show.
    void clear();
    void setPaused(bool paused);

    bool isShown() const { return m_shown; }
    bool isRunning() const { return m_shown && !m_stopped; }
    qint64 elapsedMs() const;
    int seconds() const { return int(elapsedMs() / 1000); }

private:
    bool counting() const { return isRunning() && !m_paused; }

    std::function<qint64()> m_elapsedMs;
    bool m_shown = false;
    bool m_stopped = true;
    bool m_paused = false;
    // The time counted before the present stretch, and when that began.
    qint64 m_counted = 0;
    qint64 m_since = 0;
};

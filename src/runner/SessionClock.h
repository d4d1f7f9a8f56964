#pragma once

#include "runner/SessionType.h"

#include <QString>

// The session clock of the question window. Study sessions and flash cards count up from the
// start value, the other modes count down to zero; an exam started with no time (0 minutes, or
// none set) counts up too, as an exam without a time limit. The value follows the platform clock's
// tick count, so a timer that fires late or a busy window never makes the clock drift.
class SessionClock {
public:
    // Starts running now from seconds.
    void start(SessionType type, qint32 seconds);
    // Holds the value (the half-exam break); resume() goes on from it.
    void stop();
    void resume();
    bool isRunning() const { return m_running; }
    bool countsUp() const { return m_countsUp; }
    // The value now; a count-down never goes below zero.
    qint32 seconds() const;
    QString text() const { return text(seconds()); }

    // Hours, minutes and seconds separated by ":", each at least two digits: "01:00:00".
    static QString text(qint32 seconds);
    // What the clock is, for a screen reader: "Time used" counting up; counting down "Time
    // left", which turns into a warning at five minutes and at one minute left.
    QString description() const { return description(m_countsUp, seconds()); }
    static QString description(bool countsUp, qint32 seconds);

private:
    qint32 m_base = 0;
    qint64 m_startTicks = 0;
    bool m_running = false;
    bool m_countsUp = true;
};

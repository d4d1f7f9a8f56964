/*
 * Keeps the session clock as a base value plus the platform tick count at the last start or
 * resume, and works out the current value on each read instead of counting timer events. stop
 * folds the elapsed time into the base, so stop and resume can alternate any number of times.
 */
#include "runner/SessionClock.h"

#include "platform/Services.h"

#include <algorithm>

namespace {

QString twoDigits(qint64 value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

void SessionClock::start(SessionType type, qint32 seconds) {
    // An exam without minutes has no time limit: its clock counts the time taken instead of
    // ending the exam at once.
    m_countsUp = type == SessionType::Study || type == SessionType::Flash || seconds <= 0;
    m_base = seconds;
    // Cleared so that resume takes a fresh tick reference even when the clock was already running.
    m_running = false;
    resume();
}

void SessionClock::stop() {
    if (!m_running)
        return;
    // Must be read while m_running is still true, or seconds() would return the old base.
    m_base = seconds();
    m_running = false;
}

void SessionClock::resume() {
    if (m_running)
        return;
    m_startTicks = platform::clock().tickCount();
    m_running = true;
}

qint32 SessionClock::seconds() const {
    if (!m_running)
        return m_base;
    // A tick count that went backwards counts as no time passed; the division by 1000 drops the
    // part-second.
    const qint64 elapsed = std::max<qint64>(0, platform::clock().tickCount() - m_startTicks) / 1000;
    if (m_countsUp)
        return qint32(std::min<qint64>(qint64(m_base) + elapsed, INT32_MAX));
    // Example: a 90-second count-down read 100 seconds after resume gives 0, not -10.
    return qint32(std::max<qint64>(qint64(m_base) - elapsed, 0));
}

QString SessionClock::description(bool countsUp, qint32 seconds) {
    if (countsUp)
        return QStringLiteral("Time used");
    if (seconds <= 60)
        return QStringLiteral("Time running out: one minute or less left");
    if (seconds <= 300)
        return QStringLiteral("Time running low: five minutes or less left");
    return QStringLiteral("Time left");
}

QString SessionClock::text(qint32 seconds) {
    const qint64 value = std::max<qint32>(seconds, 0);
    // Example: 3725 seconds gives "01:02:05"; 100 hours or more give three hour digits, since
    // rightJustified does not cut.
    return twoDigits(value / 3600) + QLatin1Char(':') + twoDigits(value % 3600 / 60) +
           QLatin1Char(':') + twoDigits(value % 60);
}

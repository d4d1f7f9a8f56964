/*
 * Implements the system clock. Tick counts come from one process-wide monotonic timer, measured
 * from when each SystemClock was built. pause waits in a local event loop, or spins on a deadline
 * when there is no application object.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace platform {

namespace {
// A static local, started on first use and shared by every SystemClock.
QElapsedTimer &monotonic() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
} // namespace

SystemClock::SystemClock()
    : m_start(monotonic().elapsed()) {}

QDateTime SystemClock::now() {
    return QDateTime::currentDateTime();
}

qint64 SystemClock::tickCount() {
    return monotonic().elapsed() - m_start;
}

void SystemClock::pause(int milliseconds) {
    if (milliseconds <= 0)
        return;
    // Without a QCoreApplication no event loop can run, so it busy-waits instead.
    if (!QCoreApplication::instance()) {
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) {
        }
        return;
    }
    // The local loop keeps handling events while it waits, so other code may run during the pause.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace platform

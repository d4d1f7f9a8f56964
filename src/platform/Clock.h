#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    QTime timeOfDay() { return now().time(); }
    QDate today() { return now().date(); }
    // Milliseconds since an arbitrary start, never going backwards.
    virtual qint64 tickCount() = 0;
    // Waits while the user interface stays responsive.
    virtual void pause(int milliseconds) = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    QDateTime now() override;
    qint64 tickCount() override;
    void pause(int milliseconds) override;

private:
    qint64 m_start;
};

} // namespace platform

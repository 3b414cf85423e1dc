#pragma once
// Builders and calendar pins shared by the data store tests.
#include "app/steps/StepDailyRecord.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimeZone>

#include <functional>

namespace vexlo::test {

/// Runs the event loop until `done` holds; false once `timeoutMs` pass first.
inline bool processEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

/// Pins the calendar to a time zone (and a locale) for the scope, then restores the test main's UTC calendar.
class PinnedZone
{
public:
    explicit PinnedZone(const char* zone, const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        Calendar::pinForTesting(CalendarSettings{QTimeZone(zone), locale, Qt::Sunday});
    }
    ~PinnedZone()
    {
        Calendar::pinForTesting(
            CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
    }
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;
};

/// Installs a fixed clock for the scope.
class PinnedClock
{
public:
    explicit PinnedClock(const QDateTime& now) : clock_(std::make_shared<FixedClock>(now)) { Clock::install(clock_); }
    ~PinnedClock() { Clock::install(nullptr); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
    FixedClock& clock() { return *clock_; }

private:
    std::shared_ptr<FixedClock> clock_;
};

/// A moment in the calendar in force.
inline QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Calendar::current().timeZone);
}

inline StepDailyRecord day(const QDateTime& date, qint64 steps)
{
    StepDailyRecord record = StepDailyRecord::make(date);
    record.stepCount = steps;
    return record;
}

} // namespace vexlo::test

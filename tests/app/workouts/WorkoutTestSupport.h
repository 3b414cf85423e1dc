#pragma once
// Builders, captured log lines and pinned clocks shared by the workout tests.
#include "app/workouts/model/WorkoutData.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "tests/support/LogCapture.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>

// Readable failure messages for the Qt types these tests compare.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QDateTime& date, std::ostream* out)
{
    *out << date.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QUuid& id, std::ostream* out)
{
    *out << id.toString(QUuid::WithoutBraces).toStdString();
}
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace vexlo::test {

class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime& now) : clock_(std::make_shared<FixedClock>(now)) { Clock::install(clock_); }
    ~ScopedClock() { Clock::install(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
    FixedClock& clock() { return *clock_; }

private:
    std::shared_ptr<FixedClock> clock_;
};

/// A UTC moment (the test main pins the calendar to UTC).
inline QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

/// A deterministic UUID for test number `n`.
inline QUuid uuidNumber(int n)
{
    return QUuid(QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(n, 8, 16, QLatin1Char('0')));
}

/// A 30-minute walk of 3 km, no optional values.
inline WorkoutData workout(int n, const QDateTime& start, const QString& type = QStringLiteral("Walking"))
{
    WorkoutData data;
    data.id = uuidNumber(n);
    data.workoutType = type;
    data.startDate = start;
    data.endDate = start.addSecs(1800);
    data.duration = 1800;
    data.distance = 3000;
    data.activeEngery = 150;
    data.totalEngery = 190;
    return data;
}

/// Every optional field set.
inline WorkoutData fullWorkout(int n, const QDateTime& start)
{
    WorkoutData data = workout(n, start, QStringLiteral("Running"));
    data.averageHeartRate = 151.5;
    data.maxHeartRate = 178;
    data.heartRateSamples = QList<HeartRateSample>{{start.addSecs(60), 120}, {start.addSecs(120), 140.5}};
    data.averagePace = 6.25;
    data.elevationGain = 42.5;
    data.isIndoor = false;
    data.temperature = 18.5;
    data.humidity = 65;
    return data;
}

} // namespace vexlo::test

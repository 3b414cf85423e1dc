#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace vexlo {

/// The source of "now". Production code asks `Clock::now()`; tests pin it with a `FixedClock`.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime currentTime() const = 0;

    /// The current time from the clock in force (the system clock unless a test installed one).
    static QDateTime now();
    /// Installs a clock for the whole process; nullptr restores the system clock.
    static void install(std::shared_ptr<const Clock> clock);
};

/// A clock that stands still until a test moves it. While it is installed, timers (platform/core Timer) run
/// on it: they fire only when `advance` moves the clock to their due time.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
    QDateTime currentTime() const override;
    /// Sets the time of day without moving timers, as a change of the system clock leaves running timers be.
    void set(const QDateTime& time);
    /// Moves the clock on by `seconds`, as `advance(std::chrono::seconds(seconds))` does.
    void advance(qint64 seconds);
    /// Moves the clock on by `duration`, firing each timer that falls due in that span in the order they fall
    /// due (those due together in the order they were started), each on its own thread or queue with the clock
    /// set to its due time; returns once every one of those runs has finished. A timer started by one of them
    /// fires in the same call if it falls due within the span. (A single shot started with no delay is not put
    /// off: it takes its thread's next turn, as in real time.) Call it from the GUI thread or a thread no
    /// timer's thread waits on. Going back in time moves no timer.
    void advance(std::chrono::milliseconds duration);

private:
    mutable std::mutex mutex_;
    QDateTime time_;
};

/// The device's calendar settings: time zone, locale and first day of the week.
struct CalendarSettings
{
    QTimeZone timeZone;
    QLocale locale;
    Qt::DayOfWeek firstDayOfWeek = Qt::Sunday;
};

/// The calendar in force, fetched anew at each use so a change of time zone is seen at once.
namespace Calendar {

CalendarSettings current();
/// Pins the calendar for tests; nullopt returns to the system's.
void pinForTesting(std::optional<CalendarSettings> settings);

/// The calendar day of `moment` in the current time zone.
QDate dayOf(const QDateTime& moment);
/// Midnight at the start of `day` in the current time zone.
QDateTime startOfDay(QDate day);

} // namespace Calendar
} // namespace vexlo

/*
 * Answers the current time and the calendar settings from process-wide replacements where they are
 * set, and from the system otherwise. Each replacement has its own mutex. Installing a clock also
 * tells the timers which fixed clock to follow.
 */
#include "platform/core/Clock.h"

#include "platform/core/TimerSchedule.h"

#include <mutex>

namespace vexlo {
namespace {

std::mutex clockMutex;
std::shared_ptr<const Clock> installedClock;

std::mutex calendarMutex;
std::optional<CalendarSettings> pinnedCalendar;

} // namespace

QDateTime Clock::now()
{
    // The pointer is copied under the lock and used after it, so the clock stays alive even if
    // another thread installs a different one meanwhile.
    std::shared_ptr<const Clock> clock;
    {
        std::lock_guard lock(clockMutex);
        clock = installedClock;
    }
    return clock ? clock->currentTime() : QDateTime::currentDateTime();
}

void Clock::install(std::shared_ptr<const Clock> clock)
{
    std::lock_guard lock(clockMutex);
    installedClock = std::move(clock);
    // The cast gives null for the system clock and for a clock that is not a FixedClock.
    detail::timersFollow(dynamic_cast<const FixedClock*>(installedClock.get()));
}

QDateTime FixedClock::currentTime() const
{
    std::lock_guard lock(mutex_);
    return time_;
}

void FixedClock::set(const QDateTime& time)
{
    std::lock_guard lock(mutex_);
    time_ = time;
}

void FixedClock::advance(qint64 seconds)
{
    advance(std::chrono::seconds(seconds));
}

void FixedClock::advance(std::chrono::milliseconds duration)
{
    // The lock is taken for each step inside the callback, not around the whole call: a timer that
    // reads the time while this runs would otherwise deadlock.
    detail::advanceTimers(this, duration.count(), [this](qint64 ms) {
        std::lock_guard lock(mutex_);
        time_ = time_.addMSecs(ms);
    });
}

namespace Calendar {

CalendarSettings current()
{
    {
        std::lock_guard lock(calendarMutex);
        if (pinnedCalendar)
            return *pinnedCalendar;
    }
    const QLocale locale;
    return {QTimeZone::systemTimeZone(), locale, locale.firstDayOfWeek()};
}

void pinForTesting(std::optional<CalendarSettings> settings)
{
    std::lock_guard lock(calendarMutex);
    pinnedCalendar = std::move(settings);
}

QDate dayOf(const QDateTime& moment)
{
    return moment.toTimeZone(current().timeZone).date();
}

QDateTime startOfDay(QDate day)
{
    return day.startOfDay(current().timeZone);
}

} // namespace Calendar
} // namespace vexlo

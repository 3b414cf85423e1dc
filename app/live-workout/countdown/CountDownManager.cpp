/*
 * Counts down against a fixed end time: starting stores the end, each tick measures what is left
 * to it, and the tick that finds nothing left stops the timer and reports the finish. The private
 * setters signal only real changes.
 */
#include "app/live-workout/countdown/CountDownManager.h"

#include "platform/core/Clock.h"

#include <cmath>

namespace vexlo {

using namespace std::chrono_literals;

CountDownManager::CountDownManager(QObject* parent) : QObject(parent), ticks_(this, [this] { tick(); }) {}

void CountDownManager::setDuration(double duration)
{
    if (duration == duration_)
        return;
    duration_ = duration;
    Q_EMIT durationChanged();
}

int CountDownManager::displayedCount(double timeRemaining)
{
    return static_cast<int>(std::ceil(timeRemaining));
}

QString CountDownManager::word(int count)
{
    switch (count) {
    case 3:
        return QStringLiteral("Ready");
    case 2:
        return QStringLiteral("Set");
    default:
        return QStringLiteral("Go");
    }
}

void CountDownManager::startCountdown()
{
    setTimeRemaining(duration_);
    // The end is a whole number of milliseconds away, rounded: 2.9996 s gives 3000, not 2999.
    setEndDate(Clock::now().addMSecs(std::llround(duration_ * 1000)));
    ticks_.startRepeating(100ms);
}

void CountDownManager::stopCountdown()
{
    ticks_.stop();
    setEndDate(std::nullopt);
}

void CountDownManager::tick()
{
    if (!endDate_)
        return;
    const double remaining = double(Clock::now().msecsTo(*endDate_)) / 1000.0;
    if (remaining > 0) {
        setTimeRemaining(remaining);
        return;
    }
    // Stopping comes first, so a timerFinished handler may start a new countdown without this tick
    // stopping it.
    stopCountdown();
    Q_EMIT timerFinished();
}

void CountDownManager::setTimeRemaining(double value)
{
    if (value == timeRemaining_)
        return;
    // Going from 2.95 to 2.85 signals the time alone; from 2.05 to 1.95 the count drops from 3 to
    // 2 and both are signalled.
    const int before = displayedCount();
    timeRemaining_ = value;
    Q_EMIT timeRemainingChanged();
    if (displayedCount() != before)
        Q_EMIT displayedCountChanged();
}

void CountDownManager::setEndDate(const std::optional<QDateTime>& date)
{
    if (date == endDate_)
        return;
    endDate_ = date;
    Q_EMIT endDateChanged();
}

} // namespace vexlo

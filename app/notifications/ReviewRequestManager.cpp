/*
 * Decides whether a moment of success may lead to a rating prompt, using the ask history and
 * counters kept in Settings. A request first passes the check, then stores the ask time and, for a
 * streak, its milestone, so the next check reads what this one wrote. The action runs later from a
 * single-shot timer. A goal celebration has to be recorded before its request if it is to count
 * towards it.
 */
#include "app/notifications/ReviewRequestManager.h"

#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

#include <QCoreApplication>

#include <array>

namespace vexlo::ReviewRequestManager {
namespace {

// Ascending order is required: milestone() walks from the back and returns the first entry not
// above the streak.
constexpr std::array<int, 7> milestones{7, 14, 30, 60, 100, 200, 365};
constexpr qint64 coolDownDays = 60;
constexpr qint64 onboardingDays = 2;
constexpr qint64 recentWorkoutSeconds = 7200;

/// Whole calendar days from `from` to now in the current calendar.
qint64 daysSince(const QDateTime& from)
{
    return Calendar::dayOf(from).daysTo(Calendar::dayOf(Clock::now()));
}

bool eligible()
{
    // With a stored time, day 2 still fails (2 > 2) and day 3 passes. Without one, the flag alone
    // decides.
    if (const auto completed = Settings::onboardingCompletedAt().read())
        return daysSince(*completed) > onboardingDays;
    return Settings::hasCompletedOnboarding().read();
}

} // namespace

std::optional<int> milestone(int streak)
{
    for (auto it = milestones.rbegin(); it != milestones.rend(); ++it)
        if (*it <= streak)
            return *it;
    return std::nullopt;
}

bool shouldRequestReview(const Trigger& trigger)
{
    // No earlier ask passes, and so does one exactly 60 days old.
    if (const auto last = Settings::lastReviewRequestedAt().read(); last && daysSince(*last) < coolDownDays)
        return false;
    switch (trigger.kind) {
    case Trigger::Kind::streakMilestone: {
        // A streak of 35 reaches 30; once 30 is recorded, the next ask waits for 60.
        const auto reached = milestone(trigger.streakDays);
        return reached && Settings::lastReviewedStreakMilestoneDays().read() < *reached;
    }
    case Trigger::Kind::workoutSummary:
        // The validity test matters because secsTo returns 0 for an invalid time, which would pass
        // as recent.
        return eligible() && trigger.workoutEndDate.isValid() &&
               trigger.workoutEndDate.secsTo(Clock::now()) < recentWorkoutSeconds;
    case Trigger::Kind::goalCompleted:
        return eligible() && Settings::goalCelebrationCount().read() > 1;
    }
    return false;
}

void requestReview(const Trigger& trigger, std::chrono::milliseconds delay, std::function<void()> action)
{
    if (!shouldRequestReview(trigger))
        return;
    // Recorded before the delay, so a second trigger meanwhile is already held back by the cool-down.
    Settings::lastReviewRequestedAt().write(Clock::now());
    // The optional holds a value here, since the check above fails for a streak without a
    // milestone.
    if (trigger.kind == Trigger::Kind::streakMilestone)
        Settings::lastReviewedStreakMilestoneDays().write(*milestone(trigger.streakDays));
    Timer::singleShot(delay, QCoreApplication::instance(), [action = std::move(action)] {
        if (action)
            action();
    });
}

void recordGoalCelebration()
{
    Settings::goalCelebrationCount().write(Settings::goalCelebrationCount().read() + 1);
}

} // namespace vexlo::ReviewRequestManager

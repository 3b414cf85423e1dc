#pragma once
// When to ask for a store rating: at moments of success, rarely, and never too soon after the last ask.

#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

namespace vexlo::ReviewRequestManager {

/// A moment of success that may lead to a rating prompt.
struct Trigger
{
    enum class Kind { streakMilestone, workoutSummary, goalCompleted };
    Kind kind = Kind::goalCompleted;
    /// The current streak in days (streak milestone).
    int streakDays = 0;
    /// When the workout ended (workout summary).
    QDateTime workoutEndDate;

    static Trigger streakMilestone(int days) { return {Kind::streakMilestone, days, {}}; }
    static Trigger workoutSummary(QDateTime endDate) { return {Kind::workoutSummary, 0, std::move(endDate)}; }
    static Trigger goalCompleted() { return {Kind::goalCompleted, 0, {}}; }
};

/// The delays the callers use before the prompt.
inline constexpr std::chrono::seconds workoutSummaryDelay{4};
inline constexpr std::chrono::seconds goalCompletedDelay{3};
inline constexpr std::chrono::seconds streakMilestoneDelay{2};

/// The largest of 7, 14, 30, 60, 100, 200 and 365 not above `streak`; none below 7.
std::optional<int> milestone(int streak);

bool shouldRequestReview(const Trigger& trigger);
/// When the trigger qualifies: records the ask at once, then calls `action` (the platform's rating prompt)
/// after `delay` on the GUI thread.
void requestReview(const Trigger& trigger, std::chrono::milliseconds delay, std::function<void()> action);
/// Counts one more daily-goal celebration seen.
void recordGoalCelebration();

} // namespace vexlo::ReviewRequestManager

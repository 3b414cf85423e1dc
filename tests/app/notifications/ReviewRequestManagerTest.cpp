/*
 * Checks when a review may be requested and what a request leaves behind. The manager's functions
 * are static and keep their history in Settings, so tests write keys to set up a past and read
 * them to see the effect. Each kind of trigger has its own condition; workouts and goals also
 * depend on onboarding, and a pause of sixty days holds back all three. A request records itself
 * first and asks after a delay on the fixed clock, which the test advances by hand.
 */
#include "app/notifications/ReviewRequestManager.h"
#include "tests/app/notifications/NotificationTestSupport.h"

using namespace std::chrono_literals;
using namespace vexlo;
using namespace vexlo::testing;
using Trigger = ReviewRequestManager::Trigger;

namespace {

class ReviewRequestManagerTest : public NotificationFixture
{
protected:
    void SetUp() override
    {
        // Has to run first: it resets the settings, which would erase the write below, and
        // installs the clock that the write reads. Ten days is well past the three that onboarding
        // needs.
        NotificationFixture::SetUp();
        Settings::onboardingCompletedAt().write(clock->currentTime().addDays(-10));
    }
};

} // namespace

TEST(ReviewMilestones, LargestMilestoneNotAboveTheStreak)
{
    // The values sit on both sides of the steps: 13 still gives 7, 14 gives 14, and 364 gives 200.
    // Below 7 there is no milestone, and past 365 it stays 365. The first pair sets the type, so
    // {7, 7} converts to an optional holding 7.
    for (const auto& [streak, expected] : {std::pair{6, std::optional<int>()},
                                           {7, 7},
                                           {13, 7},
                                           {14, 14},
                                           {45, 30},
                                           {60, 60},
                                           {199, 100},
                                           {364, 200},
                                           {365, 365},
                                           {1000, 365}})
        EXPECT_EQ(ReviewRequestManager::milestone(streak), expected) << streak;
}

TEST_F(ReviewRequestManagerTest, StreakMilestonesAskOncePerMilestone)
{
    EXPECT_FALSE(ReviewRequestManager::shouldRequestReview(Trigger::streakMilestone(6)));
    // The key stores the milestone and not the streak. A streak of 45 maps to 30, which has been
    // asked about already, so it is refused; 60 is a new milestone.
    Settings::lastReviewedStreakMilestoneDays().write(30);
    EXPECT_FALSE(ReviewRequestManager::shouldRequestReview(Trigger::streakMilestone(45)));
    EXPECT_TRUE(ReviewRequestManager::shouldRequestReview(Trigger::streakMilestone(60)));
    // Streaks need no finished onboarding.
    Settings::onboardingCompletedAt().write(std::nullopt);
    EXPECT_TRUE(ReviewRequestManager::shouldRequestReview(Trigger::streakMilestone(60)));
}

TEST_F(ReviewRequestManagerTest, WorkoutSummaryOnlyForARecentWorkout)
{
    const QDateTime now = clock->currentTime();
    // Recent means less than two hours ago: 7199 seconds passes and exactly 7200 does not.
    EXPECT_TRUE(ReviewRequestManager::shouldRequestReview(Trigger::workoutSummary(now.addSecs(-7199))));
    EXPECT_FALSE(ReviewRequestManager::shouldRequestReview(Trigger::workoutSummary(now.addSecs(-7200))));
    EXPECT_FALSE(ReviewRequestManager::shouldRequestReview(Trigger::workoutSummary(now.addSecs(-3 * 3600))));
}

TEST_F(ReviewRequestManagerTest, GoalCompletedNotOnTheFirstCelebration)
{
    // The celebration is recorded before the question is put, so a count of 1 means that this is
    // the first one and is refused; from 2 on it is allowed.
    ReviewRequestManager::recordGoalCelebration();
    EXPECT_FALSE(ReviewRequestManager::shouldRequestReview(Trigger::goalCompleted()));
    ReviewRequestManager::recordGoalCelebration();
    EXPECT_EQ(Settings::goalCelebrationCount().read(), 2);
    EXPECT_TRUE(ReviewRequestManager::shouldRequestReview(Trigger::goalCompleted()));
}

TEST_F(ReviewRequestManagerTest, OnboardingDecidesWorkoutAndGoalPrompts)
{
    // Five celebrations satisfy the goal rule and a workout one minute old satisfies the workout
    // rule, which leaves onboarding as the only thing that decides.
    Settings::goalCelebrationCount().write(5);
    const auto recent = Trigger::workoutSummary(clock->currentTime().addSecs(-60));
    struct Case
    {
        const char* name;
        std::optional<int> completedDaysAgo;
        bool hasCompleted;
        bool expected;
    };
    // When a date is stored, its age decides and the flag is not consulted: two days with true is
    // refused, and exactly three days with false is allowed. The flag counts only when there is no
    // date.
    for (const auto& c : {Case{"no date, not completed", std::nullopt, false, false},
                          Case{"no date, completed", std::nullopt, true, true}, Case{"two days ago", 2, true, false},
                          Case{"three days ago", 3, false, true}}) {
        Settings::onboardingCompletedAt().write(
            c.completedDaysAgo ? std::optional(clock->currentTime().addDays(-*c.completedDaysAgo)) : std::nullopt);
        Settings::hasCompletedOnboarding().write(c.hasCompleted);
        EXPECT_EQ(ReviewRequestManager::shouldRequestReview(recent), c.expected) << c.name;
        EXPECT_EQ(ReviewRequestManager::shouldRequestReview(Trigger::goalCompleted()), c.expected) << c.name;
    }
}

TEST_F(ReviewRequestManagerTest, SixtyDaysBetweenPromptsForEveryTrigger)
{
    // Each trigger below meets its own condition, so the refusal can only come from the last
    // request, 59 days back.
    Settings::goalCelebrationCount().write(5);
    Settings::lastReviewRequestedAt().write(clock->currentTime().addDays(-59));
    for (const auto& trigger :
         {Trigger::streakMilestone(100), Trigger::goalCompleted(), Trigger::workoutSummary(clock->currentTime())})
        EXPECT_FALSE(ReviewRequestManager::shouldRequestReview(trigger));
    // The limit is inclusive: exactly 60 days is enough.
    Settings::lastReviewRequestedAt().write(clock->currentTime().addDays(-60));
    EXPECT_TRUE(ReviewRequestManager::shouldRequestReview(Trigger::goalCompleted()));
}

TEST_F(ReviewRequestManagerTest, RequestRecordsAtOnceAndAsksAfterTheDelay)
{
    int asked = 0;
    ReviewRequestManager::requestReview(Trigger::streakMilestone(45), 200ms, [&] { ++asked; });
    // Written at once and not when the prompt appears; otherwise another trigger could pass the
    // sixty-day check during the delay.
    EXPECT_EQ(Settings::lastReviewRequestedAt().read(), clock->currentTime());
    EXPECT_EQ(Settings::lastReviewedStreakMilestoneDays().read(), 30);
    // A second trigger during the delay is held back by the cool-down.
    clock->advance(100ms);
    // A streak of 60 would be a new milestone after 30, so nothing but the cool-down refuses it.
    ReviewRequestManager::requestReview(Trigger::streakMilestone(60), 50ms, [&] { ++asked; });
    // Now 100 + 99 = 199 ms have passed: one short of the first request's 200 ms, but beyond the
    // 50 ms the second would have waited.
    clock->advance(99ms);
    EXPECT_EQ(asked, 0) << "the first waits for its delay; the second is never asked";
    clock->advance(1ms);
    EXPECT_EQ(asked, 1);
    // Long enough to show that the prompt does not come a second time.
    clock->advance(1s);
    EXPECT_EQ(asked, 1);
    // Still 30, not 60: a refused request records nothing.
    EXPECT_EQ(Settings::lastReviewedStreakMilestoneDays().read(), 30);
}

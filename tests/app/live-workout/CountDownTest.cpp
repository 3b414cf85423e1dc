// The countdown: its counts and words, one finished event about 3 s after the start, and Cancel, which stops it,
// shows the Activities tab, resets the workout and clears the configuration 0.1 s later.
#include "app/live-workout/countdown/CountDownController.h"
#include "app/live-workout/countdown/CountDownManager.h"
#include "platform/core/Clock.h"
#include "tests/app/live-workout/StandInWorkoutSource.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace vexlo {
namespace {

using namespace std::chrono_literals;

// Runs each test on a clock that stands still at 09:00 UTC until the test moves it, so seconds of
// countdown pass without real waiting. The clock is installed globally through Clock::install(),
// so TearDown has to take it out again before other tests run.
class CountDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc()));
        Clock::install(clock);
    }
    void TearDown() override { Clock::install(nullptr); }

    // The same object that is installed as the global clock; advancing it here is what drives the
    // countdown's ticks.
    std::shared_ptr<FixedClock> clock;
};

TEST(CountDownManagerRules, TheCountIsTheCeilingOfTheSecondsLeft)
{
    // Rounding up keeps each number on screen for its whole second: 2.95 still shows 3, 1.01 still
    // shows 2, and 0.05 shows 1. Rounding to nearest would turn 1.01 into 1 and 0.05 into 0.
    const std::pair<double, int> cases[] = {{3.0, 3}, {2.95, 3}, {2.0, 2}, {1.01, 2}, {0.05, 1}};
    for (const auto& [remaining, count] : cases)
        EXPECT_EQ(CountDownManager::displayedCount(remaining), count) << remaining;
}

TEST(CountDownManagerRules, EachCountHasItsWord)
{
    EXPECT_EQ(CountDownManager::word(3), "Ready");
    EXPECT_EQ(CountDownManager::word(2), "Set");
    EXPECT_EQ(CountDownManager::word(1), "Go");
    // Counts outside 1 to 3 do not fail; 0 and 4 both fall back to the last word.
    EXPECT_EQ(CountDownManager::word(0), "Go");
    EXPECT_EQ(CountDownManager::word(4), "Go");
}

TEST_F(CountDownTest, CountsThreeTwoOneAndFinishesOnceAfterThreeSeconds)
{
    CountDownManager manager;
    QSignalSpy finished(&manager, &CountDownManager::timerFinished);
    QList<std::pair<int, QString>> shown;
    // Records the count and word as a listener would read them during the signal, so the word must
    // already match the new count when it is emitted.
    QObject::connect(&manager, &CountDownManager::displayedCountChanged, [&] {
        shown.append({manager.displayedCount(), manager.word()});
    });

    manager.startCountdown();
    EXPECT_TRUE(manager.isRunning());
    EXPECT_EQ(manager.displayedCount(), 3);
    EXPECT_EQ(manager.word(), "Ready");

    // At 2.9 s there is 0.1 s left, which rounds up to 1 and must not finish yet; the next 100 ms
    // reach the end exactly.
    clock->advance(2900ms);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(manager.displayedCount(), 1);
    clock->advance(100ms);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(manager.isRunning());
    // The last positive time stays: the screen never shows 0.
    EXPECT_EQ(manager.displayedCount(), 1);
    // The list begins with 2: showing 3 at the start emits no change.
    EXPECT_EQ(shown, (QList<std::pair<int, QString>>{{2, "Set"}, {1, "Go"}}));

    // Time well past the end must not fire the event again.
    clock->advance(5s);
    EXPECT_EQ(finished.count(), 1);
}

// The end is judged by the clock and not by counting ticks: after 1.5 s about half the ticks are
// still due, yet one tick after the jump is enough to finish.
TEST_F(CountDownTest, ALateTickEndsTheCountdownOnThatTickOnly)
{
    CountDownManager manager;
    QSignalSpy finished(&manager, &CountDownManager::timerFinished);
    manager.startCountdown();
    clock->advance(1500ms);
    // The clock jumps past the end without moving the ticks; the next tick finds it over.
    clock->set(clock->currentTime().addSecs(10));
    clock->advance(100ms);
    EXPECT_EQ(finished.count(), 1);
    clock->advance(1s);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(CountDownTest, StoppingKeepsTheSecondsLeftAndFiresNothing)
{
    CountDownManager manager;
    QSignalSpy finished(&manager, &CountDownManager::timerFinished);
    manager.startCountdown();
    clock->advance(1200ms);
    // Stopping clears the end date but leaves the last computed time in place, so an exact
    // comparison of the two doubles holds even after 5 more seconds.
    const double left = manager.timeRemaining();
    manager.stopCountdown();
    EXPECT_FALSE(manager.endDate().has_value());
    clock->advance(5s);
    EXPECT_EQ(manager.timeRemaining(), left);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(CountDownTest, TheControllerTicksEachSecondAndStartsTheWorkoutWhenItRunsOut)
{
    test::StandInWorkoutSource source;
    source.setState(health::WorkoutSessionState::prepared);
    CountDownController controller;
    controller.setWorkoutManager(&source);
    QList<CountDownController::Feedback> feedback;
    QObject::connect(&controller, &CountDownController::feedbackPlayed,
                     [&](CountDownController::Feedback kind) { feedback.append(kind); });

    controller.start();
    EXPECT_EQ(controller.countText(), "3");
    EXPECT_EQ(controller.accessibleCount(), "3, Ready");
    // With 1.5 s gone, 1.5 s are left, which rounds up to 2.
    clock->advance(1500ms);
    EXPECT_EQ(controller.countText(), "2");
    EXPECT_TRUE(source.calls.isEmpty());
    clock->advance(1500ms);
    EXPECT_EQ(source.calls, QStringList{"startWorkout"});
    using Feedback = CountDownController::Feedback;
    // One selection for each change of number, 3 to 2 and 2 to 1, then success when the workout
    // starts. The start of the countdown plays nothing.
    EXPECT_EQ(feedback, (QList<Feedback>{Feedback::selection, Feedback::selection, Feedback::success}));
}

TEST_F(CountDownTest, CancelStopsTheCountdownShowsActivitiesResetsAndClearsTheConfigurationLater)
{
    test::StandInWorkoutSource source;
    source.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::walking,
                                                         health::WorkoutSessionLocationType::outdoor});
    // The callback writes into the same list as the source's own calls, so the comparison below
    // also proves that the tab is shown before the workout is reset.
    source.onShowActivitiesTab = [&] { source.calls.append(QStringLiteral("selectActivitiesTab")); };
    CountDownController controller;
    controller.setWorkoutManager(&source);
    QList<CountDownController::Feedback> feedback;
    QObject::connect(&controller, &CountDownController::feedbackPlayed,
                     [&](CountDownController::Feedback kind) { feedback.append(kind); });

    controller.start();
    clock->advance(500ms);
    controller.cancel();
    EXPECT_FALSE(controller.manager()->isRunning());
    EXPECT_EQ(source.calls, (QStringList{"selectActivitiesTab", "resetWorkout"}));
    // The two steps pin the delay from both sides: nothing has been cleared after 99 ms, and the
    // configuration is cleared at 100 ms.
    clock->advance(99ms);
    EXPECT_EQ(source.calls.size(), 2);
    clock->advance(1ms);
    EXPECT_EQ(source.calls, (QStringList{"selectActivitiesTab", "resetWorkout", "clearWorkoutConfiguration"}));
    // The countdown that was cancelled never starts the workout.
    clock->advance(5s);
    EXPECT_FALSE(source.calls.contains("startWorkout"));
    // Cancelling after 0.5 s comes before the first change of number, so the single success
    // belongs to the cancel itself.
    EXPECT_EQ(feedback, QList<CountDownController::Feedback>{CountDownController::Feedback::success});
}

// No workout manager is set, so both start() and cancel() have to work without one.
TEST_F(CountDownTest, CancelWithoutAWorkoutOnlyStopsTheCountdown)
{
    CountDownController controller;
    controller.start();
    controller.cancel();
    EXPECT_FALSE(controller.manager()->isRunning());
    clock->advance(5s);
    EXPECT_FALSE(controller.manager()->isRunning());
}

} // namespace
} // namespace vexlo

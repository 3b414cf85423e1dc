/*
 * Drives the live-activity view model against a real activity center under a fixed clock, from
 * start through delayed updates to end and dismissal. A start requests an activity and fills both
 * the current activity and a view-state copy of it. An update waits two seconds of clock time
 * before it is sent, and an end drops what is still waiting. Dismissal reaches the model through
 * the event loop, so those tests wait, while timed steps happen inside clock->advance(). The
 * fixture collects the model's active reports in a list, whose exact order the tests compare.
 */
#include "app/live-workout/widget/WorkoutWidgetViewModel.h"

#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using activities::ActivityCenter;
using activities::ActivityState;
using activities::LiveActivity;
using ContentState = WorkoutWidgetAttributes::ContentState;

namespace {

const QDateTime start(QDate(2026, 5, 2), QTime(7, 30), QTimeZone::utc());

class WorkoutWidgetViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock goes in before the center and the model are built, so that both run on fixed
        // time from the start.
        Clock::install(clock);
        // The counter lives as long as the process, so each test gets a defaults suite of its own
        // name (workout-widget-1, then -2) and does not share stored values with an earlier test.
        static int suites = 0;
        center = std::make_unique<ActivityCenter>(
            ActivityCenter::Options{*DefaultsSuite::named(QStringLiteral("workout-widget-%1").arg(++suites)), false});
        model = std::make_unique<WorkoutWidgetViewModel>(*center);
        QObject::connect(model.get(), &WorkoutWidgetViewModel::liveActivityActiveReported,
                         [this](bool active) { reported.append(active); });
    }
    void TearDown() override
    {
        // The model was built on a reference to the center, so it must go first. The clock is
        // removed last, when neither of them is left to use it.
        model.reset();
        center.reset();
        Clock::install(nullptr);
    }

    void startRun() { model->startLiveActivity(QStringLiteral("figure.run"), 37, QStringLiteral("Outdoor Run")); }

    // Derives the readings from the elapsed time, so that metrics of different moments compare
    // unequal: at 12 s the distance is 36 m and the heart rate 121.2.
    static MetricsModel metricsAt(double elapsed, bool withHeart = true)
    {
        MetricsModel metrics = MetricsModel::fresh(::start);
        metrics.elapsedTime = elapsed;
        metrics.distance = elapsed * 3;
        if (withHeart)
            metrics.heartRate = 120 + elapsed / 10;
        return metrics;
    }

    // Unreadable content becomes a default ContentState, so a test fails on its comparison instead
    // of dereferencing an empty optional.
    static ContentState contentOf(const LiveActivity& activity)
    {
        return ContentState::fromJson(activity.content().state).value_or(ContentState{});
    }

    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(::start);
    std::unique_ptr<ActivityCenter> center;
    std::unique_ptr<WorkoutWidgetViewModel> model;
    QList<bool> reported;
};

} // namespace

TEST_F(WorkoutWidgetViewModelTest, StartRequestsTheActivityWithZeroMetrics)
{
    // The spy is attached before the start, because the change it counts is signalled during
    // startRun().
    QSignalSpy current(model.get(), &WorkoutWidgetViewModel::currentActivityChanged);
    startRun();
    ASSERT_TRUE(model->currentActivity());
    EXPECT_EQ(current.size(), 1);
    EXPECT_EQ(reported, QList<bool>{true});
    const auto& activity = *model->currentActivity();
    EXPECT_EQ(activity.attributesType(), WorkoutWidgetAttributes::typeName());
    EXPECT_EQ(WorkoutWidgetAttributes::fromJson(activity.attributes()),
              (WorkoutWidgetAttributes{QStringLiteral("figure.run"), 37, QStringLiteral("Outdoor Run")}));
    EXPECT_EQ(contentOf(activity), (ContentState{MetricsModel::fresh(::start), false}));
    EXPECT_FALSE(activity.content().staleDate.has_value());
    EXPECT_EQ(activity.content().relevanceScore, 0);

    ASSERT_TRUE(model->activityViewState());
    const auto& state = *model->activityViewState();
    EXPECT_EQ(state.activityState, ActivityState::active);
    EXPECT_EQ(state.contentState, (ContentState{MetricsModel::fresh(::start), false}));
    EXPECT_FALSE(state.updateControlDisabled);
    ASSERT_TRUE(state.pushToken.has_value());
    EXPECT_EQ(*state.pushToken, QString::fromLatin1(activity.pushToken()->toHex()));
    // The view state holds the token as hex text, two characters a byte, so 64 characters stand
    // for 32 bytes.
    EXPECT_EQ(state.pushToken->size(), 64);
    EXPECT_EQ(*state.pushToken, state.pushToken->toLower());

    // The service shows it in the workout's words.
    EXPECT_EQ(center->bannerTitle(), QStringLiteral("Outdoor Run"));
    // Fresh metrics have no distance or heart rate to show, which leaves the time as the sole
    // line.
    EXPECT_EQ(center->bannerLines(), QStringList{QStringLiteral("00:00")});
}

TEST_F(WorkoutWidgetViewModelTest, SwitchedOffDoesNothingAndLeavesTheControllerAlone)
{
    center->setActivitiesEnabled(false);
    startRun();
    EXPECT_FALSE(model->currentActivity());
    EXPECT_FALSE(model->activityViewState());
    // With activities switched off the model reports nothing at all. This differs from a refused
    // request, which reports false.
    EXPECT_TRUE(reported.isEmpty());
    model->updateLiveActivity(metricsAt(5));
    model->endLiveActivity(metricsAt(6), 60);
    clock->advance(5);
    EXPECT_TRUE(center->activities().empty());
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(WorkoutWidgetViewModelTest, ARefusedRequestTellsTheControllerItIsNotActive)
{
    // Fills the center up to its limit with unrelated activities, so that the model's own request
    // is the one turned down.
    for (int i = 0; i < ActivityCenter::maximumOngoingActivities; ++i)
        center->request({QStringLiteral("Other"), {}, {}, activities::PushType::none});
    startRun();
    EXPECT_FALSE(model->currentActivity());
    EXPECT_FALSE(model->activityViewState());
    EXPECT_EQ(reported, QList<bool>{false});
}

TEST_F(WorkoutWidgetViewModelTest, AnUpdateIsSentTwoSecondsAfterItsCall)
{
    startRun();
    // Holds its own reference to the activity, so the test looks at what was really sent and not
    // just at the model's copy.
    const auto activity = model->currentActivity();
    clock->advance(10);
    model->updateLiveActivity(metricsAt(10));
    EXPECT_TRUE(model->activityViewState()->updateControlDisabled);
    // One millisecond short of the delay the old content must still be there; the next step of 1
    // ms completes the two seconds.
    clock->advance(std::chrono::milliseconds(1999));
    EXPECT_EQ(contentOf(*activity), (ContentState{MetricsModel::fresh(::start), false}));

    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(contentOf(*activity), (ContentState{metricsAt(10), false}));
    // The stale date counts from the sending, not from the call: called at 10 s, sent at 12 s,
    // stale at 27 s.
    EXPECT_EQ(activity->content().staleDate, ::start.addSecs(12 + 15));
    EXPECT_EQ(activity->content().relevanceScore, 100);
    EXPECT_FALSE(model->activityViewState()->updateControlDisabled);
    EXPECT_EQ(model->activityViewState()->contentState, (ContentState{metricsAt(10), false}));

    // Overlapping updates each show their own metrics, in order; the flag follows the newest.
    model->updateLiveActivity(metricsAt(11));
    clock->advance(1);
    // The clock stands at 13 s here. The update for 11 was called at 12 s and goes out at 14 s;
    // this one goes out at 15 s, so neither replaces the other.
    model->updateLiveActivity(metricsAt(12));
    clock->advance(1);
    EXPECT_EQ(contentOf(*activity).metrics, metricsAt(11));
    // At 14 s the first of the two has been sent and the control is enabled again, although the
    // second goes out a second later.
    EXPECT_FALSE(model->activityViewState()->updateControlDisabled);
    clock->advance(1);
    EXPECT_EQ(contentOf(*activity).metrics, metricsAt(12));
    EXPECT_EQ(center->bannerLines(),
              (QStringList{QStringLiteral("00:12"), QStringLiteral("0.04 km"), QStringLiteral("121 BPM")}));
}

TEST_F(WorkoutWidgetViewModelTest, EndDropsWaitingUpdatesSoTheFinalContentStays)
{
    startRun();
    const auto activity = model->currentActivity();
    model->updateLiveActivity(metricsAt(30));
    clock->advance(1);
    model->updateLiveActivity(metricsAt(31));
    // Now 1.5 s after the start, with updates due at 2 s and 3 s. The end comes before both.
    clock->advance(std::chrono::milliseconds(500));
    model->endLiveActivity(metricsAt(31.5), 60);
    EXPECT_EQ(reported, (QList<bool>{true, false}));
    // The dropped updates can no longer enable the control again, so the end itself has to do it.
    EXPECT_FALSE(model->activityViewState()->updateControlDisabled);
    EXPECT_EQ(activity->activityState(), ActivityState::ended);
    EXPECT_EQ(model->activityViewState()->activityState, ActivityState::ended);

    // Moves to 6.5 s, past both due times but well before the dismissal at 61.5 s. A surviving
    // update would have overwritten the final metrics by now.
    clock->advance(5);
    EXPECT_EQ(contentOf(*activity), (ContentState{metricsAt(31.5), true}));
    EXPECT_FALSE(activity->content().staleDate.has_value());
    EXPECT_EQ(activity->content().relevanceScore, 0);
    // The desktop keeps showing it, finished; the app's own banner has gone.
    EXPECT_EQ(center->presentation(*activity).lines.value(center->presentation(*activity).lines.size() - 1),
              QStringLiteral("Finished"));
    EXPECT_FALSE(center->bannerVisible());
    // Ending does not let go of the activity: the platform's dismissal does.
    EXPECT_EQ(model->currentActivity(), activity);
}

TEST_F(WorkoutWidgetViewModelTest, EndAsksForTheDismissalItWasGiven)
{
    // dismissAfter is what the caller passes and seconds the delay expected from it. An absent
    // value and zero mean different things: the longest delay against none.
    struct Case
    {
        const char* name;
        std::optional<double> dismissAfter;
        qint64 seconds;
    };
    const Case cases[] = {
        {"none: the platform's default", std::nullopt, ActivityCenter::longestDismissalDelaySeconds},
        {"a minute", 60, 60},
        {"zero: at once", 0, 0},
        {"negative: at once", -5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round may have moved the clock far ahead, so each round returns to the same
        // start for its expected date.
        clock->set(::start);
        startRun();
        const auto activity = model->currentActivity();
        ASSERT_TRUE(activity);
        model->endLiveActivity(metricsAt(40), c.dismissAfter);
        EXPECT_EQ(activity->dismissalDate(), ::start.addSecs(c.seconds));
        // A delay above zero needs the clock to reach the dismissal date. For zero or less the
        // date is already here, and the event loop alone completes it.
        if (c.seconds > 0)
            clock->advance(c.seconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return activity->activityState() == ActivityState::dismissed; }));
        EXPECT_FALSE(model->currentActivity());
    }
}

TEST_F(WorkoutWidgetViewModelTest, DismissedClearsBothAndLaterCallsDoNothing)
{
    startRun();
    // The spies are attached after the start, so they count just the changes caused by ending and
    // dismissal.
    QSignalSpy viewState(model.get(), &WorkoutWidgetViewModel::activityViewStateChanged);
    QSignalSpy current(model.get(), &WorkoutWidgetViewModel::currentActivityChanged);
    model->endLiveActivity(metricsAt(50), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->currentActivity(); }));
    EXPECT_FALSE(model->activityViewState());
    EXPECT_EQ(current.size(), 1);
    // A lower bound, because both the end and the dismissal may change the view state, while the
    // current activity is cleared exactly once.
    EXPECT_GE(viewState.size(), 1);

    reported.clear();
    model->updateLiveActivity(metricsAt(51));
    model->endLiveActivity(metricsAt(52), 0);
    clock->advance(5);
    EXPECT_FALSE(model->currentActivity());
    EXPECT_FALSE(model->activityViewState());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(center->activities().empty());
    EXPECT_FALSE(center->bannerVisible());
}

TEST_F(WorkoutWidgetViewModelTest, ASecondStartEndsTheActivityItReplaces)
{
    startRun();
    const auto first = model->currentActivity();
    model->updateLiveActivity(metricsAt(5)); // waiting when the next workout starts
    model->startLiveActivity(QStringLiteral("figure.walk"), 52, QStringLiteral("Outdoor Walk"));
    const auto second = model->currentActivity();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->activityState(), ActivityState::ended);
    // No false comes between the two reports: to the controller, the replacement continues an
    // active state.
    EXPECT_EQ(reported, (QList<bool>{true, true}));

    // The first goes away at once; its dismissal does not clear the one now driven.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->activityState() == ActivityState::dismissed; }));
    EXPECT_EQ(model->currentActivity(), second);
    ASSERT_TRUE(model->activityViewState());
    EXPECT_EQ(model->activityViewState()->activityState, ActivityState::active);
    EXPECT_EQ(center->activities().size(), 1u);

    // The update meant for the old workout never reaches the new activity.
    clock->advance(3);
    // The old update was due at 2 s and the clock is now at 3 s. The second activity still has its
    // starting metrics, so the waiting update went with the first one.
    EXPECT_EQ(contentOf(*second), (ContentState{MetricsModel::fresh(::start), false}));
    EXPECT_EQ(center->bannerTitle(), QStringLiteral("Outdoor Walk"));
}

TEST_F(WorkoutWidgetViewModelTest, ViewStateFollowsThePlatformsReports)
{
    startRun();
    const auto activity = model->currentActivity();
    model->updateLiveActivity(metricsAt(20));
    // The update is sent at 2 s and becomes stale at 17 s. The 16 s that follow lead to 18 s, just
    // past it.
    clock->advance(2);
    // No update for longer than the stale date: the platform marks it stale, and the copy follows.
    clock->advance(16);
    EXPECT_EQ(activity->activityState(), ActivityState::stale);
    EXPECT_EQ(model->activityViewState()->activityState, ActivityState::stale);
    model->updateLiveActivity(metricsAt(38));
    clock->advance(2);
    // Sending new content at 20 s makes the stale activity active again, and the view state takes
    // over both the state and the metrics.
    EXPECT_EQ(model->activityViewState()->activityState, ActivityState::active);
    EXPECT_EQ(model->activityViewState()->contentState.metrics, metricsAt(38));
}

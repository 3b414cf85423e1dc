/*
 * Drives ActivityCenter through requests, updates and endings, and checks the states, signals and
 * banner that follow. Time comes from a FixedClock installed before the center is built, so stale
 * dates and delayed dismissals are reached by advancing it by whole seconds instead of waiting.
 * Those changes are expected as soon as advance() returns, while a dismissal with no delay arrives
 * later and needs the Qt event loop to run. Tests act on the LiveActivity handles they get from a
 * request and compare what they see there with what the center lists and shows in its banner.
 */
#include "platform/activities/ActivityCenter.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::activities;

namespace {

// Inside the fixture and its tests the member function start() hides this name, so they have to
// write ::start to reach the date.
const QDateTime start(QDate(2026, 3, 14), QTime(9, 0), QTimeZone::utc());

class ActivityCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock goes in before the center is built, so the center never runs on another time
        // source during a test.
        Clock::install(clock);
        // The counter outlives the fixture, which is built anew for each test, so tests in one
        // process get activities-test-1, activities-test-2 and so on and do not share stored
        // settings.
        static int suites = 0;
        settings = DefaultsSuite::named(QStringLiteral("activities-test-%1").arg(++suites));
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown(), which
        // copes because resetting an empty center does nothing.
        ASSERT_NE(settings, nullptr);
        center = std::make_unique<ActivityCenter>(ActivityCenter::Options{*settings, false});
        // Symbol and title come from the fixed attributes and the single line from the changing
        // content, so an update can alter only the line. Requests of another kind do not reach
        // this formatter, which the banner test uses to see the fallback.
        center->registerFormatter(
            QStringLiteral("Walk"), [](const QJsonObject& attributes, const ActivityContent& content) {
                return ActivityPresentation{attributes.value(QStringLiteral("symbol")).toString(),
                                            attributes.value(QStringLiteral("name")).toString(),
                                            {content.state.value(QStringLiteral("line")).toString()}};
            });
    }
    void TearDown() override
    {
        // The center goes first, while the clock it ran on is still installed.
        center.reset();
        Clock::install(nullptr);
    }

    static ActivityContent content(const QString& line, std::optional<QDateTime> staleDate = std::nullopt,
                                   double relevance = 0)
    {
        return {QJsonObject{{QStringLiteral("line"), line}}, staleDate, relevance};
    }

    // Requests a Walk activity that is expected to succeed. Tests of a refusal call
    // center->request() themselves, because an error here counts as a test failure.
    std::shared_ptr<LiveActivity> start(const QString& name, const ActivityContent& first,
                                        PushType push = PushType::none)
    {
        auto result = center->request(
            {QStringLiteral("Walk"),
             QJsonObject{{QStringLiteral("symbol"), QStringLiteral("figure.walk")}, {QStringLiteral("name"), name}},
             first, push});
        // An ASSERT macro cannot be used in a function that returns a value, so the check does not
        // stop the test and callers assert on the returned pointer before using it.
        EXPECT_FALSE(result.error.has_value());
        return result.activity;
    }

    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(::start);
    DefaultsSuite* settings = nullptr;
    std::unique_ptr<ActivityCenter> center;
};

// Turns the recorded signals into the list of states in the order they were sent, so a test can
// compare the whole history and notice a repeated or extra change.
QList<ActivityState> states(const QSignalSpy& spy)
{
    QList<ActivityState> result;
    for (const auto& arguments : spy)
        result << arguments.first().value<ActivityState>();
    return result;
}

} // namespace

TEST_F(ActivityCenterTest, RequestGivesAnActiveActivityWithItsAttributesContentAndToken)
{
    auto withToken = start(QStringLiteral("Outdoor Walk"), content(QStringLiteral("00:00")), PushType::token);
    auto withoutToken = start(QStringLiteral("Indoor Walk"), content(QStringLiteral("00:00")));
    ASSERT_TRUE(withToken && withoutToken);
    EXPECT_EQ(withToken->activityState(), ActivityState::active);
    EXPECT_EQ(withToken->attributesType(), QStringLiteral("Walk"));
    EXPECT_EQ(withToken->attributes().value(QStringLiteral("name")).toString(), QStringLiteral("Outdoor Walk"));
    EXPECT_EQ(withToken->content(), content(QStringLiteral("00:00")));
    ASSERT_TRUE(withToken->pushToken().has_value());
    EXPECT_EQ(withToken->pushToken()->size(), 32);
    EXPECT_FALSE(withoutToken->pushToken().has_value());
    EXPECT_NE(withToken->id(), withoutToken->id());
    EXPECT_FALSE(withToken->id().isEmpty());
    EXPECT_EQ(center->activities().size(), 2u);
}

TEST_F(ActivityCenterTest, SwitchedOffRefusesRequestsAndSaysSo)
{
    EXPECT_TRUE(center->areActivitiesEnabled());
    QSignalSpy enabled(center.get(), &ActivityCenter::activitiesEnabledChanged);
    center->setActivitiesEnabled(false);
    // Fatal on a mismatch, since reading first() from an empty spy is not allowed.
    ASSERT_EQ(enabled.size(), 1);
    EXPECT_FALSE(enabled.first().first().toBool());
    EXPECT_FALSE(center->areActivitiesEnabled());

    const auto result = center->request({QStringLiteral("Walk"), {}, content(QStringLiteral("x")), PushType::token});
    EXPECT_EQ(result.activity, nullptr);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->code, ActivityRequestError::Code::disabled);
    EXPECT_TRUE(center->activities().empty());
    EXPECT_FALSE(center->bannerVisible());

    // A request without a kind of attributes is refused even when switched on.
    center->setActivitiesEnabled(true);
    // The switch is on again by now, so the code must name the empty kind as the reason and not
    // the disabled state.
    const auto nameless = center->request({QString(), {}, content(QStringLiteral("x")), PushType::none});
    ASSERT_TRUE(nameless.error.has_value());
    EXPECT_EQ(nameless.error->code, ActivityRequestError::Code::invalidAttributes);
}

TEST_F(ActivityCenterTest, EndedActivitiesAreDismissedWhenTheirPolicySays)
{
    // Serves both as the delay of the standard policy and as the upper limit for a chosen date:
    // five hours is 18000 seconds and is cut back to this value. At the other end, a date 10
    // seconds in the past becomes the moment of ending, a delay of 0.
    constexpr qint64 hours4 = ActivityCenter::longestDismissalDelaySeconds;
    struct Case
    {
        const char* name;
        DismissalPolicy policy;
        qint64 dismissedAfterSeconds;
    };
    const Case cases[] = {
        {"default", DismissalPolicy::standard(), hours4},
        {"immediate", DismissalPolicy::immediately(), 0},
        {"after a minute", DismissalPolicy::at(::start.addSecs(60)), 60},
        {"after a past date", DismissalPolicy::at(::start.addSecs(-10)), 0},
        {"after more than four hours", DismissalPolicy::at(::start.addSecs(5 * 3600)), hours4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have moved the clock, and the expected dismissal dates count from
        // ::start, so time is put back before the activity starts and ends.
        clock->set(::start);
        auto activity = start(QStringLiteral("Walk"), content(QStringLiteral("1")));
        ASSERT_TRUE(activity);
        QSignalSpy stateSpy(activity.get(), &LiveActivity::activityStateUpdated);
        activity->end(content(QStringLiteral("final")), c.policy);
        EXPECT_EQ(activity->activityState(), ActivityState::ended);
        EXPECT_EQ(activity->content(), content(QStringLiteral("final")));
        ASSERT_TRUE(activity->dismissalDate().has_value());
        EXPECT_EQ(*activity->dismissalDate(), ::start.addSecs(c.dismissedAfterSeconds));
        if (c.dismissedAfterSeconds > 0) {
            // Stops one second short of the dismissal, at 59 seconds for the one minute case. The
            // activity must still be listed there, and the last second alone must dismiss it.
            clock->advance(c.dismissedAfterSeconds - 1);
            // Lets pending events run, so a dismissal wrongly queued too early would show in the
            // next checks.
            QCoreApplication::processEvents();
            EXPECT_EQ(activity->activityState(), ActivityState::ended);
            EXPECT_EQ(center->activities().size(), 1u);
            clock->advance(1);
        } else {
            // Even at once, the caller hears of the dismissal only after its call returned.
            EXPECT_EQ(states(stateSpy), QList<ActivityState>{ActivityState::ended});
            // Runs the event loop until the dismissal has been delivered, and gives false if it
            // does not come before the timeout.
            ASSERT_TRUE(QTest::qWaitFor([&] { return activity->activityState() == ActivityState::dismissed; }));
        }
        EXPECT_EQ(activity->activityState(), ActivityState::dismissed);
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma in the braces. The handle still answers here although the center no longer lists
        // the activity.
        EXPECT_EQ(states(stateSpy), (QList<ActivityState>{ActivityState::ended, ActivityState::dismissed}));
        EXPECT_TRUE(center->activities().empty());
        EXPECT_FALSE(center->bannerVisible());
    }
}

TEST_F(ActivityCenterTest, GoesStaleWhenItsStaleDatePassesWithoutAnUpdate)
{
    auto activity = start(QStringLiteral("Walk"), content(QStringLiteral("1"), ::start.addSecs(15)));
    ASSERT_TRUE(activity);
    QSignalSpy stateSpy(activity.get(), &LiveActivity::activityStateUpdated);
    clock->advance(14);
    EXPECT_EQ(activity->activityState(), ActivityState::active);

    // An update before the stale date moves it on.
    activity->update(content(QStringLiteral("2"), ::start.addSecs(30)));
    // Now 16 seconds after the start, past the first stale date of 15 but before the new one of
    // 30.
    clock->advance(2);
    EXPECT_EQ(activity->activityState(), ActivityState::active);
    // Reaches second 30 exactly, which shows that the stale date itself already counts as stale.
    clock->advance(14);
    EXPECT_EQ(activity->activityState(), ActivityState::stale);

    // A stale activity is active again with the next update; one without a stale date never goes stale.
    activity->update(content(QStringLiteral("3")));
    EXPECT_EQ(activity->activityState(), ActivityState::active);
    clock->advance(3600);
    EXPECT_EQ(activity->activityState(), ActivityState::active);
    // Only two entries: the update made while the activity was active changed no state and so sent
    // no state signal.
    EXPECT_EQ(states(stateSpy), (QList<ActivityState>{ActivityState::stale, ActivityState::active}));

    // An ended activity does not go stale, whatever its last content says.
    activity->end(content(QStringLiteral("4"), clock->currentTime().addSecs(5)), DismissalPolicy::standard());
    // Passes the stale date 5 seconds ahead but stays far short of the standard dismissal, so
    // ended is the only right state.
    clock->advance(60);
    EXPECT_EQ(activity->activityState(), ActivityState::ended);
}

TEST_F(ActivityCenterTest, ContentUpdatesAreReportedAndStopAtTheEnd)
{
    auto activity = start(QStringLiteral("Walk"), content(QStringLiteral("1")));
    ASSERT_TRUE(activity);
    QSignalSpy contentSpy(activity.get(), &LiveActivity::contentUpdated);
    activity->update(content(QStringLiteral("2"), std::nullopt, 100));
    activity->end(content(QStringLiteral("3")), DismissalPolicy::standard());
    activity->update(content(QStringLiteral("late")));
    // Three calls give two signals: the final content passed to end() is reported like an update,
    // while the late update is dropped.
    ASSERT_EQ(contentSpy.size(), 2);
    EXPECT_EQ(contentSpy.at(0).first().value<ActivityContent>(), content(QStringLiteral("2"), std::nullopt, 100));
    EXPECT_EQ(contentSpy.at(1).first().value<ActivityContent>(), content(QStringLiteral("3")));
    EXPECT_EQ(activity->content(), content(QStringLiteral("3")));
    EXPECT_FALSE(center->bannerVisible()) << "an ended activity leaves the app's banner";

    // Ending again sets a new last content and a new dismissal.
    activity->end(content(QStringLiteral("4")), DismissalPolicy::immediately());
    // The new content is in place as soon as end() returns, but the dismissal still has to come
    // through the event loop.
    EXPECT_EQ(activity->content(), content(QStringLiteral("4")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity->activityState() == ActivityState::dismissed; }));

    // A handle kept after the dismissal stays safe and does nothing.
    activity->update(content(QStringLiteral("after")));
    activity->end(content(QStringLiteral("after")), DismissalPolicy::immediately());
    EXPECT_EQ(activity->content(), content(QStringLiteral("4")));
    EXPECT_EQ(activity->activityState(), ActivityState::dismissed);
}

TEST_F(ActivityCenterTest, BannerShowsTheMostRelevantActivityThroughItsFormatter)
{
    QSignalSpy bannerSpy(center.get(), &ActivityCenter::bannerChanged);
    EXPECT_FALSE(center->bannerVisible());
    auto first = start(QStringLiteral("Outdoor Walk"), content(QStringLiteral("12:01"), std::nullopt, 50));
    ASSERT_TRUE(first);
    EXPECT_TRUE(center->bannerVisible());
    EXPECT_EQ(center->bannerSymbol(), QStringLiteral("figure.walk"));
    EXPECT_EQ(center->bannerTitle(), QStringLiteral("Outdoor Walk"));
    EXPECT_EQ(center->bannerLines(), QStringList{QStringLiteral("12:01")});
    EXPECT_EQ(center->bannerAccessibleText(), QStringLiteral("Outdoor Walk, 12:01"));
    // Symbol, title and line all changed with the first activity, yet the banner reports them in
    // one signal.
    EXPECT_EQ(bannerSpy.size(), 1);

    // A less relevant newcomer stays behind; among equals the newest shows.
    auto second = start(QStringLiteral("Indoor Walk"), content(QStringLiteral("00:05"), std::nullopt, 10));
    EXPECT_EQ(center->bannerTitle(), QStringLiteral("Outdoor Walk"));
    // Both activities now have relevance 50, so the tie goes to the one started last.
    second->update(content(QStringLiteral("00:06"), std::nullopt, 50));
    EXPECT_EQ(center->bannerTitle(), QStringLiteral("Indoor Walk"));
    EXPECT_EQ(center->bannerLines(), QStringList{QStringLiteral("00:06")});

    // Text that did not change signals nothing.
    const auto before = bannerSpy.size();
    // Updating the older activity does not bring it forward, so newest means last started, not
    // last updated. Its new line is kept out of sight and shows once the other activity has ended.
    first->update(content(QStringLiteral("12:02"), std::nullopt, 50));
    EXPECT_EQ(bannerSpy.size(), before);

    second->end(std::nullopt, DismissalPolicy::immediately());
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->bannerTitle() == QStringLiteral("Outdoor Walk"); }));
    EXPECT_EQ(center->bannerLines(), QStringList{QStringLiteral("12:02")});

    // An ended activity leaves the banner at once, though the desktop shows it until its dismissal.
    first->end(content(QStringLiteral("12:03")), DismissalPolicy::standard());
    EXPECT_FALSE(center->bannerVisible());
    EXPECT_EQ(first->activityState(), ActivityState::ended);

    // A kind with no formatter shows the app's name.
    center->request({QStringLiteral("Other"), {}, content(QStringLiteral("x"), std::nullopt, 90), PushType::none});
    // The returned handle was not kept, yet the activity still holds the banner, so it does not
    // depend on the caller for its lifetime.
    EXPECT_EQ(center->bannerTitle(), QStringLiteral("Vexlo"));
    EXPECT_TRUE(center->bannerLines().isEmpty());
}

TEST_F(ActivityCenterTest, RefusesMoreOngoingActivitiesThanThePlatformAllows)
{
    // Keeps the handles so that one of the running activities can be ended later to make room.
    std::vector<std::shared_ptr<LiveActivity>> running;
    for (int i = 0; i < ActivityCenter::maximumOngoingActivities; ++i)
        running.push_back(start(QStringLiteral("Walk %1").arg(i), content(QStringLiteral("x"))));
    const auto refused = center->request({QStringLiteral("Walk"), {}, content(QStringLiteral("x")), PushType::none});
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->code, ActivityRequestError::Code::tooMany);

    // An ended activity no longer counts, though it is still on screen.
    running.front()->end(std::nullopt, DismissalPolicy::standard());
    EXPECT_TRUE(start(QStringLiteral("Walk again"), content(QStringLiteral("y"))));
    // One activity ended and one was added, so the number of ongoing ones is back at the maximum.
    // The ended one is still listed until its dismissal, which makes one more, and the refused
    // request left no entry.
    EXPECT_EQ(center->activities().size(), size_t(ActivityCenter::maximumOngoingActivities + 1));
}

/*
 * Drives the onboarding's models without a screen: the flow, the attribution answer, the health
 * and notification primers, the activity snapshot and the community line. The recorded services
 * take the platform's place: they count requests, collect events and hold the callbacks, which a
 * test calls itself to play the system's answer. Models get their services, and settings where
 * they use them, before anything else is called. Answers end up in the static Settings keys, which
 * outlive a test, so tests that depend on them reset them first.
 */
#include "app/onboarding/OnboardingFlow.h"
#include "app/onboarding/OnboardingPermissions.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "tests/app/onboarding/RecordedOnboardingServices.h"
#include "tests/app/steps/DataTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

using namespace vexlo;
using test::at;

namespace {

class OnboardingFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The keys are shared by the whole process; without the reset an earlier test's answers
        // would show through.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        flow_.setServices(&services_);
        flow_.setSettings(&settings_);
    }

    // Fixes "now" at 9:00 on 10 March 2027, from which the completion date and the goal log's
    // entry for today are taken.
    test::PinnedClock clock_{at(2027, 3, 10, 9)};
    SettingsManager settings_;
    test::RecordedOnboardingServices services_;
    // Declared after the services and settings it points to, so it is destroyed before them.
    OnboardingFlow flow_;
};

} // namespace

TEST_F(OnboardingFlowTest, AdvanceWalksTheTwelveStepsAndStopsAtTheLast)
{
    QSignalSpy changes(&flow_, &OnboardingFlow::currentStepChanged);
    EXPECT_EQ(flow_.step(), onboarding::Step::Welcome);
    EXPECT_EQ(flow_.stepName(), QStringLiteral("welcome"));
    for (int i = 0; i < 5; ++i)
        flow_.advance();
    EXPECT_EQ(flow_.step(), onboarding::Step::SocialProof);
    EXPECT_EQ(flow_.stepName(), QStringLiteral("socialProof"));
    // Six more moves, from index 5 to 11.
    for (int i = 5; i < 11; ++i)
        flow_.advance();
    EXPECT_EQ(flow_.step(), onboarding::Step::NotificationPrimer);
    EXPECT_EQ(flow_.stepName(), QStringLiteral("notificationPrimer"));
    EXPECT_DOUBLE_EQ(flow_.progress(), 1.0);
    // One move too many: the step stays at 11 and no signal is sent, which leaves eleven changes
    // for twelve steps.
    flow_.advance();
    EXPECT_EQ(flow_.currentStep(), 11);
    EXPECT_EQ(changes.count(), 11);
    // Only the last screen's own action ends the flow.
    EXPECT_FALSE(Settings::hasCompletedOnboarding().read());
}

TEST_F(OnboardingFlowTest, CompletingStoresTheDateReportsOnceAndRaisesTheFlag)
{
    QSignalSpy flag(&settings_, &SettingsManager::hasCompletedOnboardingChanged);
    // Called twice on purpose: the second call must neither report nor signal again.
    flow_.completeOnboarding();
    flow_.completeOnboarding();
    EXPECT_TRUE(Settings::hasCompletedOnboarding().read());
    // The key and the manager are both read, as the manager has to notice a change that was
    // started in the flow.
    EXPECT_TRUE(settings_.hasCompletedOnboarding());
    EXPECT_EQ(Settings::onboardingCompletedAt().read(), at(2027, 3, 10, 9));
    EXPECT_EQ(services_.eventNames(), QStringList{"onboarding_completed"});
    EXPECT_TRUE(services_.events.constFirst().properties.isEmpty());
    EXPECT_EQ(flag.count(), 1);
}

TEST_F(OnboardingFlowTest, TheActivityLevelReachesTheGoalSuggestion)
{
    // The level that holds after a reset, before anything is chosen.
    EXPECT_EQ(flow_.selectedActivityLevel(), QStringLiteral("moderate"));
    EXPECT_EQ(flow_.suggestedGoal(), 8000);
    flow_.chooseActivityLevel(QStringLiteral("intense"));
    EXPECT_EQ(flow_.suggestedGoal(), 15000);
    // The capital makes this an unknown level: the earlier choice stays and no second event is
    // sent.
    flow_.chooseActivityLevel(QStringLiteral("Intense"));
    EXPECT_EQ(flow_.selectedActivityLevel(), QStringLiteral("intense"));
    ASSERT_EQ(services_.events.size(), 1);
    // Unlike the other event names in these tests, this one has no "onboarding_" prefix.
    EXPECT_EQ(services_.events.constFirst().name, QStringLiteral("activity_level_selected"));
    EXPECT_EQ(services_.events.constFirst().properties, (QVariantMap{{"level", "intense"}}));
}

TEST_F(OnboardingFlowTest, TheChosenGoalIsTheDailyGoalForTodayAndEveryDayBefore)
{
    struct Case
    {
        const char* name;
        QList<GoalChangeEntry> before;
        qint64 goal;
        QList<GoalChangeEntry> after;
    };
    // An early date that sorts before any real day, so its entry covers the time before the first
    // recorded change.
    const QString baseline = QStringLiteral("0001-01-01");
    const QString today = QStringLiteral("2027-03-10");
    // Choosing a goal writes the baseline and today and leaves entries between them alone: with
    // 7000 on 2026-05-02, a choice of 12000 gives 12000, 7000, 12000. Entries already there for
    // those two dates are replaced, so the third case ends with two entries, not four.
    const QList<Case> cases{
        {"empty history", {}, 9500, {{baseline, 9500}, {today, 9500}}},
        {"an earlier day", {{"2026-05-02", 7000}}, 12000, {{baseline, 12000}, {"2026-05-02", 7000}, {today, 12000}}},
        {"chosen before", {{baseline, 8000}, {today, 8000}}, 5000, {{baseline, 5000}, {today, 5000}}},
    };
    for (const Case& c : cases) {
        // Only the log and the events start afresh for each case. The step goal carries over, but
        // every case picks a different one, so a value left from the case before cannot pass.
        Settings::goalChangeLog().write(c.before);
        services_.events.clear();
        flow_.chooseGoal(c.goal);
        EXPECT_EQ(Settings::goalChangeLog().read(), c.after) << c.name;
        EXPECT_EQ(Settings::stepGoal().read(), c.goal) << c.name;
        EXPECT_EQ(settings_.stepGoal(), c.goal) << c.name;
        ASSERT_EQ(services_.events.size(), 1);
        EXPECT_EQ(services_.events.constFirst().name, QStringLiteral("onboarding_goal_set"));
        // A number, not its text.
        const QVariant goal = services_.events.constFirst().properties.value("goal");
        // toLongLong() would also convert a text such as "9500", so the type has to be checked by
        // itself.
        EXPECT_EQ(goal.typeId(), QMetaType::LongLong) << c.name;
        EXPECT_EQ(goal.toLongLong(), c.goal);
    }
    // A goal the wheel never offers changes nothing.
    flow_.chooseGoal(20500);
    // Still the goal of the last case; 20500 is past the wheel's end at 20000.
    EXPECT_EQ(Settings::stepGoal().read(), 5000);
}

TEST_F(OnboardingFlowTest, AnswersAreStoredThroughTheSettingsAndReported)
{
    // The result tells whether the code was accepted; a refused one is neither stored nor
    // reported.
    EXPECT_FALSE(flow_.choosePrimaryGoal(QStringLiteral("Compete")));
    EXPECT_EQ(Settings::onboardingPrimaryGoal().read(), QString());
    EXPECT_TRUE(flow_.choosePrimaryGoal(QStringLiteral("compete")));
    EXPECT_EQ(settings_.onboardingPrimaryGoal(), QStringLiteral("compete"));

    flow_.choosePainPoints({"stuckOnPhone", "forgetToMove"});
    EXPECT_EQ(Settings::onboardingPainPoints().read(), (QStringList{"forgetToMove", "stuckOnPhone"}));
    QStringList shown;
    // The solutions are built from the stored answers, so they follow the stored order and not the
    // order of picking.
    for (const QVariant& row : flow_.solutions())
        shown << row.toMap().value("code").toString();
    EXPECT_EQ(shown, (QStringList{"forgetToMove", "stuckOnPhone"}));

    // Picking nothing is an answer too: it clears the stored list and is still reported, with a
    // count of 0.
    flow_.choosePainPoints({});
    EXPECT_EQ(Settings::onboardingPainPoints().read(), QStringList{});

    // One for the accepted goal and one for each pain point call.
    ASSERT_EQ(services_.events.size(), 3);
    EXPECT_EQ(services_.events.at(0).properties, (QVariantMap{{"goal", "compete"}}));
    EXPECT_EQ(services_.events.at(1).name, QStringLiteral("onboarding_pain_points_selected"));
    EXPECT_EQ(services_.events.at(1).properties.value("pain_points").toStringList(),
              (QStringList{"forgetToMove", "stuckOnPhone"}));
    EXPECT_EQ(services_.events.at(1).properties.value("count").toInt(), 2);
    EXPECT_EQ(services_.events.at(2).properties.value("count").toInt(), 0);
}

TEST_F(OnboardingFlowTest, TheAttributionAnswerReportsOnlyItsSourceAndStoresTheTrimmedOtherText)
{
    OnboardingAttribution attribution;
    attribution.setServices(&services_);
    attribution.submit(QStringLiteral("other"), QStringLiteral("  my dentist \n"));
    attribution.submit(QStringLiteral("google"), QStringLiteral("typed under other"));
    attribution.submit(QStringLiteral("myspace"), {});
    // Three submits give two attributions and two events, since a source that is not in the
    // catalogue sends neither.
    ASSERT_EQ(services_.attributions.size(), 2);
    EXPECT_EQ(services_.attributions.at(0).first, QStringLiteral("other"));
    EXPECT_EQ(services_.attributions.at(0).second, QStringLiteral("my dentist"));
    // Text left over from "other" is dropped once another source is submitted.
    EXPECT_EQ(services_.attributions.at(1).second, std::nullopt);
    ASSERT_EQ(services_.events.size(), 2);
    EXPECT_EQ(services_.events.at(0).name, QStringLiteral("onboarding_attribution_submitted"));
    // The whole map is compared, so the typed text must not slip into the event; it goes out only
    // with the attribution.
    EXPECT_EQ(services_.events.at(0).properties, (QVariantMap{{"source", "other"}}));
}

namespace {

class HealthPrimerTest : public ::testing::Test
{
protected:
    void SetUp() override { model_.setServices(&services_); }

    test::RecordedOnboardingServices services_;
    HealthPrimerModel model_;
    // Members are built in the order they are declared, so the spy has to come after the model it
    // watches.
    QSignalSpy advances_{&model_, &HealthPrimerModel::advance};
};

} // namespace

TEST_F(HealthPrimerTest, WithoutHealthDataTheStepGoesByWithoutAGrantToReport)
{
    // Set before appeared(), which decides there whether the step has anything to ask. Moving on
    // this way reports the view alone, neither a grant nor a refusal.
    services_.healthAvailable = false;
    model_.appeared();
    EXPECT_EQ(advances_.count(), 1);
    EXPECT_EQ(services_.eventNames(), QStringList{"onboarding_healthkit_primer_viewed"});
    EXPECT_EQ(services_.healthRequests, 0);
}

TEST_F(HealthPrimerTest, AGrantMovesOnOnceWhateverThreadItComesOn)
{
    model_.appeared();
    EXPECT_EQ(advances_.count(), 0);
    model_.primaryTapped();
    EXPECT_EQ(model_.authState(), HealthPrimerModel::Requesting);
    // Taps while the question is open ask nothing more.
    model_.primaryTapped();
    model_.recheck();
    EXPECT_EQ(services_.healthRequests, 1);
    // The callback runs on a second thread that has ended before the wait begins. The wait
    // processes events, so an answer passed on to the model's own thread can arrive there.
    std::thread([answer = services_.healthAnswer] { answer(true); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return advances_.count() == 1; }, 2000));
    EXPECT_EQ(services_.eventNames(),
              (QStringList{"onboarding_healthkit_primer_viewed", "onboarding_healthkit_granted"}));
}

TEST_F(HealthPrimerTest, ARefusalOffersTheSettingsAndAskingAgain)
{
    model_.primaryTapped();
    services_.healthAnswer(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model_.authState() == HealthPrimerModel::Denied; }, 2000));
    // After a refusal the same button opens the settings instead of asking: the state stays Denied
    // and the request count stays at 1.
    model_.primaryTapped();
    EXPECT_EQ(services_.settingsOpened, 1);
    EXPECT_EQ(model_.authState(), HealthPrimerModel::Denied);
    EXPECT_EQ(services_.healthRequests, 1);

    // Asking again is left to recheck(), and each refusal is reported anew.
    model_.recheck();
    EXPECT_EQ(model_.authState(), HealthPrimerModel::Requesting);
    services_.healthAnswer(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model_.authState() == HealthPrimerModel::Denied; }, 2000));
    EXPECT_EQ(services_.eventNames(), (QStringList{"onboarding_healthkit_denied", "onboarding_healthkit_denied"}));
    model_.recheck();
    services_.healthAnswer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return advances_.count() == 1; }, 2000));
    // The first tap and the two rechecks.
    EXPECT_EQ(services_.healthRequests, 3);
}

namespace {

class NotificationPrimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset has to come before the four writes below, which it would otherwise undo. With
        // all switches off at the start, a grant that turns them on can be seen.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        // As the permission manager leaves them after an earlier "not determined".
        Settings::enableGoalNotifications().write(false);
        Settings::enableWorkoutNotifications().write(false);
        Settings::enableAppUnlockNotifications().write(false);
        Settings::enableDailyReminders().write(false);
        model_.setServices(&services_);
        model_.setSettings(&settings_);
    }

    bool allOn() const
    {
        return Settings::enableGoalNotifications().read() && Settings::enableWorkoutNotifications().read() &&
               Settings::enableAppUnlockNotifications().read() && Settings::enableDailyReminders().read();
    }
    // Not the opposite of allOn(): with one switch on both checks differ from "all off", so a
    // refusal is tested against this one.
    bool anyOn() const
    {
        return Settings::enableGoalNotifications().read() || Settings::enableWorkoutNotifications().read() ||
               Settings::enableAppUnlockNotifications().read() || Settings::enableDailyReminders().read();
    }

    SettingsManager settings_;
    test::RecordedOnboardingServices services_;
    NotificationPrimerModel model_;
    QSignalSpy advances_{&model_, &NotificationPrimerModel::advance};
};

} // namespace

TEST_F(NotificationPrimerTest, AGrantSwitchesEveryKindBackOnAndWaitsForTheReminders)
{
    // Only the first call asks. The second tap and the skip fall into the open question and are
    // ignored.
    model_.turnOn();
    model_.turnOn();
    model_.skip();
    EXPECT_EQ(services_.notificationRequests, 1);
    EXPECT_TRUE(model_.isRequesting());
    // Answered on the test's own thread and checked straight away, so the model has to act within
    // the call.
    services_.notificationAnswer(true);
    EXPECT_TRUE(allOn());
    EXPECT_EQ(services_.remoteRegistrations, 1);
    EXPECT_EQ(services_.reminderSchedules, 1);
    // Until the reminders exist the buttons stay off and nothing has moved on.
    EXPECT_TRUE(model_.isRequesting());
    model_.turnOn();
    EXPECT_EQ(services_.notificationRequests, 1);
    EXPECT_EQ(advances_.count(), 0);
    // This callback, not the grant, ends the step: the buttons are released and the advance is
    // sent here.
    services_.remindersScheduled();
    EXPECT_FALSE(model_.isRequesting());
    EXPECT_EQ(advances_.count(), 1);
    ASSERT_EQ(services_.events.size(), 1);
    EXPECT_EQ(services_.events.constFirst().name, QStringLiteral("onboarding_notification_granted"));
    EXPECT_TRUE(services_.events.constFirst().properties.isEmpty());
    // Once the step has moved on both buttons are dead, so the flow cannot be advanced twice.
    model_.turnOn();
    model_.skip();
    EXPECT_EQ(advances_.count(), 1);
}

TEST_F(NotificationPrimerTest, ARefusalOrMaybeLaterMovesOnWithoutTouchingTheSwitches)
{
    struct Case
    {
        const char* name;
        bool skip;
    };
    for (const Case& c : {Case{"refused", false}, Case{"maybe later", true}}) {
        // Each case needs a model of its own, because one that has moved on ignores further taps.
        // The fixture's settings are shared, as neither case may write to them.
        test::RecordedOnboardingServices services;
        NotificationPrimerModel model;
        model.setServices(&services);
        model.setSettings(&settings_);
        QSignalSpy advances(&model, &NotificationPrimerModel::advance);
        if (c.skip) {
            model.skip();
        } else {
            model.turnOn();
            services.notificationAnswer(false);
        }
        EXPECT_EQ(advances.count(), 1) << c.name;
        EXPECT_FALSE(anyOn()) << c.name;
        EXPECT_EQ(services.reminderSchedules, 0) << c.name;
        EXPECT_EQ(services.notificationRequests, c.skip ? 0 : 1) << c.name;
        ASSERT_EQ(services.events.size(), 1);
        EXPECT_EQ(services.events.constFirst().name, QStringLiteral("onboarding_notification_denied"));
        // Both ways out send the same event; only "skipped" tells a refusal (false) from "maybe
        // later" (true).
        EXPECT_EQ(services.events.constFirst().properties, (QVariantMap{{"skipped", c.skip}})) << c.name;
    }
}

TEST(ActivitySnapshot, TheWindowIsTodayAndTheSixDaysBeforeAndEmptyTotalsShowTheEmptyState)
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    // A time in the afternoon, so that a window starting at midnight differs from one that counts
    // back full 24-hour days.
    test::PinnedClock clock{at(2027, 3, 10, 15, 30)};
    SettingsManager settings;
    test::RecordedOnboardingServices services;
    ActivitySnapshotModel model;
    model.setServices(&services);
    model.setSettings(&settings);
    model.appeared();
    EXPECT_TRUE(model.isLoading());
    // Seven calendar days with today among them: 10 - 6 = 4 March at midnight, up to the present
    // moment.
    EXPECT_EQ(services.totalsWindow.first, at(2027, 3, 4, 0));
    EXPECT_EQ(services.totalsWindow.second, at(2027, 3, 10, 15, 30));
    EXPECT_EQ(services.eventNames(), QStringList{"onboarding_activity_snapshot_viewed"});

    struct Case
    {
        const char* name;
        ActivityTotals totals;
        bool hasData;
        const char* steps;
    };
    // Steps count in whole numbers and are cut, not rounded: 0.9 is no data and 12345.7 shows as
    // 12,345. Two workouts are data even without a step.
    for (const Case& c :
         {Case{"nothing", {}, false, "0"}, Case{"a fraction of a step", {0.9, {}, {}, 0}, false, "0"},
          Case{"only workouts", {{}, {}, {}, 2}, true, "0"}, Case{"steps", {12345.7, 310.2, 0, 0}, true, "12,345"}}) {
        model.apply(c.totals);
        EXPECT_FALSE(model.isLoading());
        EXPECT_EQ(model.hasData(), c.hasData) << c.name;
        EXPECT_EQ(model.stepsText(), QString::fromLatin1(c.steps)) << c.name;
    }

    // The distance is in metres: 12345.6 gives 12.3 km, or 7.7 miles at 1609.344 metres each.
    model.apply({{}, {}, 12345.6, 0});
    EXPECT_EQ(model.distanceText(), QStringLiteral("12.3"));
    EXPECT_EQ(model.distanceUnit(), QStringLiteral("km"));
    QSignalSpy redrawn(&model, &ActivitySnapshotModel::totalsChanged);
    // No new totals are applied: the unit change alone must announce that the texts are to be read
    // again.
    settings.setUnitSystem(QStringLiteral("imperial"));
    EXPECT_GE(redrawn.count(), 1);
    EXPECT_EQ(model.distanceText(), QStringLiteral("7.7"));
    EXPECT_EQ(model.distanceUnit(), QStringLiteral("mi"));
}

TEST(CommunityStats, TheLineShortensLargeTotalsAndLeavesOutWhatIsMissing)
{
    test::RecordedOnboardingServices services;
    CommunityStatsModel model;
    model.setServices(&services);
    model.appeared();
    ASSERT_TRUE(services.communityLoaded);
    // The line stays empty until totals arrive.
    EXPECT_EQ(model.text(), QString());
    struct Case
    {
        CommunityStats stats;
        const char* text;
    };
    // 12400 shortens to 12K, while 850 is below a thousand and stays as it is. The dot stands only
    // between two parts, and a total of 0 is left out just like a missing one.
    for (const Case& c :
         {Case{{12400, 3200000000}, "12K walkers \u00B7 3.2B steps together"}, Case{{850, std::nullopt}, "850 walkers"},
          Case{{std::nullopt, 2500000}, "2.5M steps together"}, Case{{0, 0}, ""}, Case{{}, ""}}) {
        model.apply(c.stats);
        // Read as UTF-8 because the middle dot takes two bytes there; as Latin-1 it would become
        // two characters.
        EXPECT_EQ(model.text(), QString::fromUtf8(c.text));
    }
}

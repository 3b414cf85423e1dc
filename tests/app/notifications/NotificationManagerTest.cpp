/*
 * Drives the notification manager through a fixture with a fake notification center, a clock the
 * tests set, and stored settings, then looks at what reached the center and what was recorded.
 * open() gives a manager, and wait() runs one call until it finishes and returns its error, if
 * there was one. EXPECT_FALSE around wait() therefore means "no error", not "nothing posted": a
 * notification held back by a limit or a toggle also ends without an error. Whether something was
 * posted is read from center.added or postedIdentifiers(), and scheduled reminders from
 * center.pending.
 */
#include "tests/app/notifications/NotificationTestSupport.h"

#include "app/notifications/compose/NotificationsCompose.h"
#include "app/steps/DataStore.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/NoStoreServices.h"

#include <QSignalSpy>
#include <QUuid>

using namespace vexlo;
using namespace vexlo::testing;
using notifications::AuthorizationStatus;
using notifications::NotificationError;

namespace {

// The uuid must be in a form QUuid can parse, here with braces. Text it cannot parse gives a null
// id, and workouts built that way would share one identifier.
WorkoutData workout(const char* uuid, const char* type = "Running")
{
    WorkoutData w;
    w.id = QUuid::fromString(QString::fromLatin1(uuid));
    w.workoutType = QString::fromLatin1(type);
    w.duration = 1800;
    w.distance = 5000;
    w.activeEngery = 320;
    return w;
}

// Returns whether a notification was really posted, which the other send calls do not report. The
// error is ignored, so false can mean a repeat, a switched-off toggle or a refusal by the center.
bool postWorkout(NotificationManager& m, const WorkoutData& w)
{
    std::optional<bool> posted;
    m.sendWorkoutCompletionNotification(w, [&](bool p, std::optional<NotificationError>) { posted = p; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return posted.has_value(); }));
    return posted.value_or(false);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class NotificationManagerTest : public NotificationFixture
{
};

} // namespace

TEST_F(NotificationManagerTest, RegistersTheThreeCategoriesWithOneActionEach)
{
    open();
    // The size is asserted because the loop below indexes both lists up to 2. Comparing by index
    // makes the order of registration part of the check.
    ASSERT_EQ(center.categories.size(), 3);
    const QStringList expected{QStringLiteral("GOAL_ACHIEVEMENT:VIEW_STEPS_ACTION:View Steps"),
                               QStringLiteral("WORKOUT_COMPLETION:VIEW_WORKOUT_ACTION:View Workout"),
                               QStringLiteral("DAILY_REMINDER:VIEW_STEPS_ACTION:View Steps")};
    for (qsizetype i = 0; i < 3; ++i) {
        const auto& c = center.categories[i];
        ASSERT_EQ(c.actions.size(), 1);
        EXPECT_EQ(c.identifier + u':' + c.actions[0].identifier + u':' + c.actions[0].title, expected[i]);
        EXPECT_EQ(c.actions[0].options, notifications::NotificationAction::Foreground);
        EXPECT_TRUE(c.intentIdentifiers.isEmpty());
    }
}

TEST_F(NotificationManagerTest, GoalNotificationOncePerDayOnlyWhenReached)
{
    auto& m = open();
    // The spy is attached after open() and before the first send, so its count of 1 further down
    // belongs to the one notification posted.
    QSignalSpy lastDate(&m, &NotificationManager::lastNotificationDateChanged);
    // One step short of the goal. Nothing may be recorded either, or the send that follows on the
    // same day would be held back.
    EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(9999, 10000, false, done); }));
    EXPECT_TRUE(center.added.isEmpty());
    EXPECT_TRUE(m.sentGoalNotificationIdentifiers().isEmpty());
    EXPECT_FALSE(Settings::goalNotificationLastSentDate().read());

    EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(10000, 10000, false, done); }));
    ASSERT_EQ(postedIdentifiers(), QStringList{QStringLiteral("goal-achievement-2024-06-10")});
    const auto& content = center.added.first().content;
    EXPECT_EQ(content.categoryIdentifier, QStringLiteral("GOAL_ACHIEVEMENT"));
    EXPECT_EQ(content.sound, QStringLiteral("default"));
    EXPECT_FALSE(content.title.isEmpty());
    EXPECT_FALSE(content.body.isEmpty());
    EXPECT_EQ(m.sentGoalNotificationIdentifiers(), QSet<QString>{QStringLiteral("goal-achievement-2024-06-10")});
    // Comparing for equality works because the clock stands still while the notification is sent.
    EXPECT_EQ(Settings::goalNotificationLastSentDate().read(), clock->currentTime());
    EXPECT_EQ(m.lastNotificationDate(), clock->currentTime());
    EXPECT_EQ(lastDate.count(), 1);

    // An hour later it is still 10 June, so the identifier comes out the same although the step
    // count has changed.
    clock->advance(3600);
    EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(12000, 10000, false, done); }));
    EXPECT_EQ(center.added.size(), 1) << "the day's identifier holds the second one back";
}

TEST_F(NotificationManagerTest, TogglesPermissionAndSkipHoldNotificationsBack)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        bool skip;
    };
    const std::vector<Case> cases{
        {"skip", [] {}, true},
        {"goal toggle off (milestones too)", [] { Settings::enableGoalNotifications().write(false); }, false},
        {"provisional is not enough", [this] { center.status = AuthorizationStatus::Provisional; }, false},
        {"denied", [this] { center.status = AuthorizationStatus::Denied; }, false},
    };
    // The order inside the loop matters. Settings and permission go back to a state in which both
    // notifications would be posted, then arrange() spoils one thing, and only then is the manager
    // opened. Resetting after arrange() would undo the toggle, and the case would test nothing.
    for (const auto& c : cases) {
        for (const auto* key : Settings::allKeys())
            key->reset();
        center.status = AuthorizationStatus::Authorized;
        center.added.clear();
        c.arrange();
        auto& m = open();
        // Being held back is not an error, so done receives none in these cases.
        EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(12000, 10000, c.skip, done); }));
        EXPECT_FALSE(wait([&](auto done) { m.sendMilestoneNotification(6000, c.skip, done); }));
        EXPECT_TRUE(center.added.isEmpty()) << c.name;
        EXPECT_TRUE(m.sentGoalNotificationIdentifiers().isEmpty()) << c.name;
        EXPECT_FALSE(Settings::milestoneNotificationLastSentDate().read()) << c.name;
    }
}

TEST_F(NotificationManagerTest, ARefusedRequestRecordsNothingSoALaterCallTriesAgain)
{
    auto& m = open();
    // Stays in force until it is reset below, so the goal call and the milestone call are both
    // refused.
    center.failAdds = NotificationError{NotificationError::Code::NotificationsNotAllowed, QStringLiteral("no")};
    const auto error = wait([&](auto done) { m.sendGoalAchievementNotification(10000, 10000, false, done); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, QStringLiteral("no"));
    EXPECT_TRUE(m.sentGoalNotificationIdentifiers().isEmpty());
    EXPECT_FALSE(m.lastNotificationDate().isValid());
    EXPECT_TRUE(wait([&](auto done) { m.sendMilestoneNotification(6000, false, done); }));
    EXPECT_FALSE(Settings::milestoneNotificationLastSentDate().read());

    center.failAdds.reset();
    // The same call on the same day succeeds now. Had the refused attempt stored its identifier or
    // date, this one would be held back as a repeat.
    EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(10000, 10000, false, done); }));
    EXPECT_EQ(postedIdentifiers().size(), 1);
}

TEST_F(NotificationManagerTest, WorkoutNotificationOncePerWorkout)
{
    auto& m = open();
    // Given in lower case with braces, yet the identifier and the workoutId expected below are in
    // upper case without them. Code that looks a workout up by this text has to allow for that.
    const auto run = workout("{0a1b2c3d-0000-4000-8000-00000000abcd}");
    EXPECT_TRUE(postWorkout(m, run));
    EXPECT_FALSE(postWorkout(m, run)) << "already notified";
    EXPECT_TRUE(postWorkout(m, workout("{11111111-2222-4333-8444-555555555555}", "Yoga")));
    ASSERT_EQ(postedIdentifiers(),
              (QStringList{QStringLiteral("workout-completion-0A1B2C3D-0000-4000-8000-00000000ABCD"),
                           QStringLiteral("workout-completion-11111111-2222-4333-8444-555555555555")}));
    const auto& content = center.added.first().content;
    EXPECT_EQ(content.categoryIdentifier, QStringLiteral("WORKOUT_COMPLETION"));
    EXPECT_EQ(content.userInfo.value(QStringLiteral("workoutId")).toString(),
              QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(m.lastNotificationDate(), clock->currentTime());

    Settings::enableWorkoutNotifications().write(false);
    // A workout not seen before, so only the toggle can be what holds it back.
    EXPECT_FALSE(postWorkout(m, workout("{99999999-2222-4333-8444-555555555555}")));
}

TEST_F(NotificationManagerTest, MilestoneAndAppUnlockOncePerCalendarDay)
{
    auto& m = open();
    EXPECT_FALSE(wait([&](auto done) { m.sendMilestoneNotification(5000, false, done); }));
    // The count has changed but the day has not. The same goes for the second unlock, so four
    // calls leave two notifications.
    EXPECT_FALSE(wait([&](auto done) { m.sendMilestoneNotification(6000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendAppUnlockNotification(10500, 10000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendAppUnlockNotification(11000, 10000, false, done); }));
    ASSERT_EQ(postedIdentifiers().size(), 2);
    EXPECT_EQ(postedIdentifiers()[0], NotificationManager::milestoneIdentifier(clock->currentTime()));
    // 1718010000 is 2024-06-10 09:00 UTC, the time on the fixture's clock. The prefix stops after
    // the point and leaves the fraction open; the exact form of the number has its own test
    // further down.
    EXPECT_TRUE(postedIdentifiers()[0].startsWith(QStringLiteral("milestone--1718010000.")));
    EXPECT_EQ(postedIdentifiers()[1], QStringLiteral("app-unlock-2024-06-10"));
    EXPECT_TRUE(center.added[0].content.categoryIdentifier.isEmpty());
    EXPECT_TRUE(center.added[1].content.categoryIdentifier.isEmpty());
    EXPECT_FALSE(m.lastNotificationDate().isValid()) << "only goal and workout notifications set it";

    // A restart keeps the limits; midnight lifts them.
    open();
    // The calls go through manager from here on, since m was taken from the open() before the
    // restart.
    EXPECT_FALSE(wait([&](auto done) { manager->sendMilestoneNotification(7000, false, done); }));
    EXPECT_EQ(postedIdentifiers().size(), 2);
    // Only about 15 hours after the first sends at 09:00. The limit follows the calendar day and
    // not a span of 24 hours, so both may be posted again.
    clock->set(utcTime(2024, 6, 11, 0, 0, 1));
    EXPECT_FALSE(wait([&](auto done) { manager->sendMilestoneNotification(5100, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { manager->sendAppUnlockNotification(10000, 10000, false, done); }));
    EXPECT_EQ(postedIdentifiers().size(), 4);
    EXPECT_EQ(postedIdentifiers()[3], QStringLiteral("app-unlock-2024-06-11"));
}

TEST_F(NotificationManagerTest, LimitsHoldWhenTheTimeZoneChanges)
{
    // Sent at 23:00 in Berlin; the person then lands in London, where it is still the same day.
    pinZone("Europe/Berlin");
    // Berlin is two hours ahead of UTC in June, so this is 23:00 on 10 June.
    clock->set(utcTime(2024, 6, 10, 21, 0));
    auto& m = open();
    EXPECT_FALSE(wait([&](auto done) { m.sendMilestoneNotification(5000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendAppUnlockNotification(10000, 10000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(10000, 10000, false, done); }));
    ASSERT_EQ(postedIdentifiers().size(), 3);

    pinZone("Europe/London");
    clock->set(utcTime(2024, 6, 10, 21, 30)); // 22:30 in London, the same calendar day as the sending
    // The reset runs after the zone change and must not drop the marks made in Berlin. Read in
    // London time, 21:00 UTC is 22:00 on 10 June, which is still today.
    m.performDailyReset();
    EXPECT_FALSE(wait([&](auto done) { m.sendMilestoneNotification(6000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendAppUnlockNotification(10500, 10000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(10500, 10000, false, done); }));
    EXPECT_EQ(postedIdentifiers().size(), 3) << postedIdentifiers().join(u' ').toStdString();

    // Midnight in London starts a new day.
    clock->set(utcTime(2024, 6, 10, 23, 0, 1));
    m.performDailyReset();
    EXPECT_FALSE(wait([&](auto done) { m.sendMilestoneNotification(6000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendAppUnlockNotification(10500, 10000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.sendGoalAchievementNotification(10500, 10000, false, done); }));
    // Three from Berlin and three from the new day. The reminders that a reset schedules are not
    // part of this list.
    EXPECT_EQ(postedIdentifiers().size(), 6);
    EXPECT_TRUE(postedIdentifiers().contains(QStringLiteral("goal-achievement-2024-06-11")));
}

TEST_F(NotificationManagerTest, DailyRemindersAtNine)
{
    auto& m = open();
    bool done = false;
    m.scheduleDailyReminders([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    ASSERT_EQ(center.pendingIdentifiers(), NotificationManager::dailyReminderIdentifiers());

    // At 09:00 the 08:00 slot has already passed, so the morning reminder gets a full date for the
    // next day, 11 June, and fires once.
    const auto morning = center.pendingRequest(QStringLiteral("daily-reminder-morning"))->trigger;
    ASSERT_TRUE(morning);
    EXPECT_FALSE(morning->repeats);
    EXPECT_EQ(morning->dateComponents,
              (notifications::DateComponents{.year = 2024, .month = 6, .day = 11, .hour = 8, .minute = 0}));
    // Both slots still lie ahead today, so their triggers carry an hour and a random minute but no
    // date.
    for (const auto& [identifier, hour] : {std::pair{"daily-reminder-afternoon", 12}, {"daily-reminder-evening", 20}}) {
        const auto trigger = center.pendingRequest(QString::fromLatin1(identifier))->trigger;
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->dateComponents.hour, hour);
        // The minute is optional and is dereferenced on the next lines, so the test has to stop
        // here if it is absent.
        ASSERT_TRUE(trigger->dateComponents.minute);
        EXPECT_GE(*trigger->dateComponents.minute, 0);
        EXPECT_LE(*trigger->dateComponents.minute, 15);
        EXPECT_FALSE(trigger->dateComponents.day) << "hour and minute only";
    }
    const auto evening = center.pendingRequest(QStringLiteral("daily-reminder-evening"));
    ASSERT_TRUE(evening);
    EXPECT_EQ(evening->content.categoryIdentifier, QStringLiteral("DAILY_REMINDER"));
}

TEST_F(NotificationManagerTest, RandomMinutesCoverZeroToFifteen)
{
    auto& m = open();
    QSet<int> minutes;
    // Every call draws new minutes and replaces the pending reminder. If the 16 values are equally
    // likely, 200 draws miss at least one of them in about 4 of 100,000 runs, so a failure here
    // almost certainly means that the range has changed.
    for (int i = 0; i < 200; ++i) {
        bool done = false;
        m.scheduleDailyReminders([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
        minutes.insert(
            *center.pendingRequest(QStringLiteral("daily-reminder-evening"))->trigger->dateComponents.minute);
    }
    // 0 to 15 with both ends included makes 16 values. The count alone would also accept a shifted
    // range such as 1 to 16, hence the two checks on the ends.
    EXPECT_EQ(minutes.size(), 16);
    EXPECT_TRUE(minutes.contains(0));
    EXPECT_TRUE(minutes.contains(15));
}

TEST_F(NotificationManagerTest, NoReminderStaysPendingWhenItIsNotWanted)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        QStringList expected;
    };
    // Each arrange() runs after three reminders are already pending, so expected lists what the
    // second scheduling leaves behind. A reminder that is no longer wanted must be taken away, not
    // just left out of the new ones.
    const std::vector<Case> cases{
        {"goal reached", [this] { todaySteps = 10000; }, {}},
        {"rest day", [] { Settings::restDays().write({QStringLiteral("2024-06-10")}); }, {}},
        {"reminders off", [] { Settings::enableDailyReminders().write(false); }, {}},
        {"evening off",
         [] { Settings::enableEveningReminder().write(false); },
         {QStringLiteral("daily-reminder-morning"), QStringLiteral("daily-reminder-afternoon")}},
    };
    for (const auto& c : cases) {
        for (const auto* key : Settings::allKeys())
            key->reset();
        // Put back each round because the first case raises it to the goal, which would keep the
        // later rounds from scheduling anything.
        todaySteps = 2000;
        auto& m = open();
        bool done = false;
        m.scheduleDailyReminders([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
        // Proves that there is something to remove. Without it, the cases expecting an empty list
        // would pass even if scheduling never worked.
        ASSERT_EQ(center.pending.size(), 3);
        c.arrange();
        done = false;
        m.scheduleDailyReminders([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
        EXPECT_EQ(center.pendingIdentifiers(), c.expected) << c.name;
    }

    // Without permission the pending reminders are left as they are (provisional does not switch the
    // reminders off, as denied would).
    center.status = AuthorizationStatus::Provisional;
    center.pending.clear();
    // A stand-alone entry without a trigger serves as a marker: clearing or rescheduling would
    // remove or change the list, so finding just this one shows that the call left it alone.
    center.pending.append({QStringLiteral("daily-reminder-morning"), {}, std::nullopt});
    auto& m = open();
    bool done = false;
    m.scheduleDailyReminders([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(center.pendingIdentifiers(), QStringList{QStringLiteral("daily-reminder-morning")});
}

TEST_F(NotificationManagerTest, CancelRemindersOnlyOnceTheGoalIsReached)
{
    auto& m = open();
    bool done = false;
    m.scheduleDailyReminders([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    // Checked right after the call with no wait, so the cancelling has to happen inside it. 9999
    // leaves all three reminders and 10000 removes them.
    m.cancelDailyRemindersIfGoalReached(9999);
    EXPECT_EQ(center.pending.size(), 3);
    m.cancelDailyRemindersIfGoalReached(10000);
    EXPECT_TRUE(center.pending.isEmpty());
}

TEST_F(NotificationManagerTest, TheStoresAnnouncementsReachTheManagerOnceComposed)
{
    auto& m = open();
    // Declared before the store that refers to it, so it is destroyed after the store.
    test::FakeHealthStore health;
    DataStore store(health, test::noStepStoreServices());
    // Makes the connections; from here on the test emits the store's signals itself and calls the
    // manager only to schedule reminders.
    composeGoalNotifications(store, m);
    bool done = false;
    m.scheduleDailyReminders([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    // Loaded steps reach the cancelling of reminders at once, so these two checks need no wait,
    // unlike the posts below.
    Q_EMIT store.todayStepsLoaded(9999);
    EXPECT_EQ(center.pending.size(), 3);
    Q_EMIT store.todayStepsLoaded(10000);
    EXPECT_TRUE(center.pending.isEmpty());

    Q_EMIT store.halfwayReached(5000, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return postedIdentifiers().size() == 1; }));
    // The last argument tells whether the app is active. There is no event to wait for when
    // nothing should happen, so the main thread's queue is drained first; a post that was merely
    // late would otherwise go unnoticed.
    Q_EMIT store.goalReached(10000, 10000, true);
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_EQ(postedIdentifiers().size(), 1) << "nothing while the app was active";
    Q_EMIT store.goalReached(10000, 10000, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return postedIdentifiers().size() == 2; }));

    // Replaces the list written by the goal notification just posted, adding an entry for the day
    // before so that the reset has something to drop.
    Settings::goalNotificationIdentifiers().write(
        {QStringLiteral("goal-achievement-2024-06-09"), QStringLiteral("goal-achievement-2024-06-10")});
    Q_EMIT store.goalNotificationsReset();
    EXPECT_EQ(Settings::goalNotificationIdentifiers().read(),
              QStringList{QStringLiteral("goal-achievement-2024-06-10")});
}

TEST_F(NotificationManagerTest, DailyResetDropsEarlierDaysAndReschedules)
{
    auto& m = open();
    // Written after open(), so the reset has to work from the stored list and not from one read at
    // the start. Only the second entry has both the right prefix and today's date. The third has
    // the date but another prefix, and the last names month 13 and day 40, which is no date.
    Settings::goalNotificationIdentifiers().write(
        {QStringLiteral("goal-achievement-2024-06-09"), QStringLiteral("goal-achievement-2024-06-10"),
         QStringLiteral("goal-2024-06-10"), QStringLiteral("garbage"), QStringLiteral("goal-achievement-2024-13-40")});
    // Dates are judged by calendar day: 9 June at 20:00 and at 23:59:59 are cleared, the latter
    // one second before midnight, while 10 June at 08:00 is today and stays.
    Settings::goalNotificationLastSentDate().write(utcTime(2024, 6, 9, 20));
    Settings::milestoneNotificationLastSentDate().write(utcTime(2024, 6, 10, 8));
    Settings::appLockUnlockNotificationSentDate().write(utcTime(2024, 6, 9, 23, 59, 59));
    m.performDailyReset();
    EXPECT_EQ(Settings::goalNotificationIdentifiers().read(),
              QStringList{QStringLiteral("goal-achievement-2024-06-10")});
    EXPECT_FALSE(Settings::goalNotificationLastSentDate().read());
    EXPECT_EQ(Settings::milestoneNotificationLastSentDate().read(), utcTime(2024, 6, 10, 8));
    EXPECT_FALSE(Settings::appLockUnlockNotificationSentDate().read());
    EXPECT_TRUE(center.pending.isEmpty()) << "the reminders are scheduled afterwards, not inside the call";
    // The reminders appear only once the event loop runs, which happens inside this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.pending.size() == 3; }));
}

TEST(NotificationIdentifiers, MilestoneSecondsAreTheShortestDecimalWithAFraction)
{
    // The time is written in seconds. A whole number keeps one decimal, so 1718010000000 ms ends
    // in .0, and 250 ms more gives .25 with no zeros added behind it.
    EXPECT_EQ(NotificationManager::milestoneIdentifier(QDateTime::fromMSecsSinceEpoch(1718010000000, QTimeZone::utc())),
              QStringLiteral("milestone--1718010000.0"));
    EXPECT_EQ(NotificationManager::milestoneIdentifier(QDateTime::fromMSecsSinceEpoch(1718010000250, QTimeZone::utc())),
              QStringLiteral("milestone--1718010000.25"));
}

TEST_F(NotificationManagerTest, TheDataStoresEntryPointsLeaveTheDailyMarksToTheStore)
{
    auto& m = open();
    // The store marks the milestone as handled before it calls; the call must still post.
    Settings::milestoneNotificationLastSentDate().write(clock->currentTime());
    // sendMilestoneNotification() would hold this back, since the mark already carries today's
    // date. This entry point does not look at the mark, so the store alone limits it to once a
    // day.
    EXPECT_FALSE(wait([&](auto done) { m.scheduleMilestoneNotification(5000, false, done); }));
    EXPECT_FALSE(wait([&](auto done) { m.scheduleMilestoneNotification(5000, true, done); })) << "app active";
    EXPECT_EQ(postedIdentifiers().size(), 1);
    // Tried first with the app active: had this call recorded the day's identifier, the next one
    // would not be posted.
    EXPECT_FALSE(wait([&](auto done) { m.scheduleGoalAchievedNotification(10000, 10000, true, done); }));
    EXPECT_EQ(postedIdentifiers().size(), 1) << "nothing while the app is active";
    EXPECT_FALSE(wait([&](auto done) { m.scheduleGoalAchievedNotification(10000, 10000, false, done); }));
    EXPECT_EQ(postedIdentifiers().size(), 2);

    Settings::goalNotificationIdentifiers().write(
        {QStringLiteral("goal-achievement-2024-06-09"), QStringLiteral("goal-achievement-2024-06-10")});
    // Yesterday's identifier goes and today's stays, so a reset during the day does not allow a
    // second goal notification.
    m.resetGoalNotifications();
    EXPECT_EQ(Settings::goalNotificationIdentifiers().read(),
              QStringList{QStringLiteral("goal-achievement-2024-06-10")});
    EXPECT_EQ(Settings::milestoneNotificationLastSentDate().read(), clock->currentTime()) << "only the identifiers";
}

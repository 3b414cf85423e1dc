// The home tab's rest-day and count-mode changes: which day they concern, what the confirmation promises, and
// what each change sets off, in order, with recording fakes and with the app's own managers.
#include "app/home/dashboard/HomeQuickSettings.h"
#include "app/home/dashboard/HomeTilePresenter.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/widgets/WidgetCenter.h"
#include "tests/app/home/ScriptedHomeServices.h"
#include "tests/app/notifications/FakeNotificationCenter.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using test::at;

namespace {

// Runs the quick settings against a real data store on a fake health source, with temporary
// settings and a clock pinned to 16 December 2026, 15:00. The scripted services write each side
// effect as a line into one shared log, so a single list comparison checks which effects ran and
// in what order. Tests that change records or the streak settle the store before they read it. The
// members are declared so that the settings, the clock and the health source exist before the
// store that needs them.
class HomeQuickSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        // The store's first work is finished before the controls are attached, so it cannot mix
        // with what a test sets off.
        settle();
        quick_.setDataStore(store_.get());
        quick_.setSettingsObject(&settings_);
        quick_.setSelectedDate(at(2026, 12, 16, 15));
        recordInto(watch_);
        // The watch push notes the count mode it would send.
        watch_.onSyncSettingsToWatch = [this] {
            // Reads the setting at the moment of the push. The log line therefore also proves that
            // a new mode was written before the watch was told.
            log_ << QStringLiteral("watch ") +
                        (Settings::stepCountMode().read() == StepCountMode::average ? "average" : "total");
        };
        quick_.setServices(&watch_);
    }

    void TearDown() override
    {
        // The controls let go of the store before it is destroyed. The last drain then runs the
        // remaining work with the store gone but the other fixture members still alive.
        quick_.setDataStore(nullptr);
        store_.reset();
        health_.release();
        settle();
    }

    void settle() { ASSERT_TRUE(test::drainStoreWork(health_)); }

    /// The reminders, widgets and toasts write one line each into `log_`.
    void recordInto(test::ScriptedHomeServices& services)
    {
        // Each callback adds one line, so a repeated call shows up as a repeated line. The toast
        // line joins title and symbol, as in "toast Rest day set (moon.zzz)".
        services.onScheduleDailyReminders = [this] { log_ << QStringLiteral("schedule reminders"); };
        services.onCancelDailyReminders = [this] { log_ << QStringLiteral("cancel reminders"); };
        services.onReloadWidgetTimelines = [this] { log_ << QStringLiteral("reload widgets"); };
        services.onShowToast = [this](const QString& title, const QString& symbol) {
            log_ << QStringLiteral("toast %1 (%2)").arg(title, symbol);
        };
    }

    /// Days met (true) or missed (false), the last one today.
    void storeDays(const QList<bool>& met)
    {
        QList<StepDailyRecord> records;
        for (int i = 0; i < met.size(); ++i) {
            // The last entry falls on the 16th and the others on the days before. With three
            // entries, index 0 is moved by 0 - 3 + 1 = -2 days to the 14th, and index 2 by 0 days.
            // An empty list stores no records.
            const QDateTime date = at(2026, 12, 16, 9).addDays(i - met.size() + 1);
            // The two step counts lie far apart, so a day is clearly met or missed as long as the
            // goal is above 3,000 and no higher than 12,000.
            records.append(test::day(date, met[i] ? 12000 : 3000));
        }
        store_->setStepDailyRecords(records);
        // New records alone do not stand for a new streak here: the recount is asked for and then
        // drained, so tests can read the count at once.
        store_->refreshStreak(Clock::now());
        settle();
    }

    // Declared first and so destroyed last: the settings used by the other members stay in the
    // temporary store for their whole life.
    test::TemporarySettings suite_;
    SettingsManager settings_;
    test::PinnedClock clock_{at(2026, 12, 16, 15)};
    test::FakeHealthStore health_;
    std::unique_ptr<DataStore> store_;
    test::ScriptedHomeServices watch_;
    HomeQuickSettings quick_;
    QStringList log_;
};

// In the daily mode the controls concern the selected day, and in the weekly and monthly modes
// they concern today. A rest day can be toggled only when that day is today.
TEST_F(HomeQuickSettingsTest, TheReferenceDayIsTheSelectedOneOnlyInTheDailyMode)
{
    struct Case
    {
        const char* name;
        CalendarViewMode mode;
        QDateTime selected;
        QStringList restDays;
        QDate reference;
        bool isRestDay;
        bool canToggle;
        bool countModeButton;
    };
    const QDate today(2026, 12, 16);
    // The hours 8:00 and 23:59 show that only the date counts, not the time. In the "old month"
    // case the selected 5 October is marked, yet the controls report no rest day, because they
    // look at today. The count mode button goes with the weekly and monthly modes.
    const Case cases[] = {
        {"today, daily", CalendarViewMode::daily, at(2026, 12, 16, 8), {}, today, false, true, false},
        {"today marked, daily",
         CalendarViewMode::daily,
         at(2026, 12, 16, 23, 59),
         {"2026-12-16"},
         today,
         true,
         true,
         false},
        {"a past rest day, daily",
         CalendarViewMode::daily,
         at(2026, 12, 14),
         {"2026-12-14"},
         QDate(2026, 12, 14),
         true,
         false,
         false},
        {"a past day, daily",
         CalendarViewMode::daily,
         at(2026, 12, 15),
         {"2026-12-16"},
         QDate(2026, 12, 15),
         false,
         false,
         false},
        {"a future day, daily",
         CalendarViewMode::daily,
         at(2026, 12, 17),
         {},
         QDate(2026, 12, 17),
         false,
         false,
         false},
        {"an old week", CalendarViewMode::weekly, at(2026, 11, 2), {"2026-12-16"}, today, true, true, true},
        {"an old month", CalendarViewMode::monthly, at(2026, 10, 5), {"2026-10-05"}, today, false, true, true},
    };
    for (const Case& c : cases) {
        Settings::calendarViewMode().write(c.mode);
        Settings::restDays().write(QSet<QString>(c.restDays.begin(), c.restDays.end()));
        quick_.setSelectedDate(c.selected);
        // Compares calendar days, since the reference date may carry a time of day.
        EXPECT_EQ(DayCalendar::current().dayOf(quick_.referenceDate()), c.reference) << c.name;
        EXPECT_EQ(quick_.isRestDay(), c.isRestDay) << c.name;
        EXPECT_EQ(quick_.canToggleRestDay(), c.canToggle) << c.name;
        EXPECT_EQ(quick_.showsCountModeButton(), c.countModeButton) << c.name;
        // Opening the confirmation is refused, with false and no open state, for a day that cannot
        // be toggled.
        EXPECT_EQ(quick_.beginRestDayConfirmation(), c.canToggle) << c.name;
        EXPECT_EQ(quick_.isConfirming(), c.canToggle) << c.name;
        // Closes the confirmation before the next case, so an open one cannot carry over into its
        // checks.
        quick_.cancelRestDayConfirmation();
    }
    EXPECT_TRUE(log_.isEmpty()) << "opening and dismissing changes nothing";
}

// Each relevant write must give exactly one signal. The counts add up through the test, so an
// extra signal would also upset the later checks.
TEST_F(HomeQuickSettingsTest, SettingsChangesAreSignalled)
{
    QSignalSpy state(&quick_, &HomeQuickSettings::stateChanged);
    Settings::restDays().write({QStringLiteral("2026-12-16")});
    EXPECT_EQ(state.count(), 1);
    EXPECT_TRUE(quick_.isRestDay());
    Settings::stepCountMode().write(StepCountMode::average);
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(quick_.countModeSymbol(), QStringLiteral("character"));
    Settings::stepGoal().write(8000); // not one the controls show
    EXPECT_EQ(state.count(), 2);

    // The controls follow the settings they were handed, not the suite.
    quick_.setSettingsObject(nullptr);
    // Counted after the object was taken away, so a signal from the detaching itself does not
    // matter.
    const int handedOut = state.count();
    Settings::stepCountMode().write(StepCountMode::total);
    EXPECT_EQ(state.count(), handedOut);
    quick_.setSettingsObject(&settings_);
    // The mode changed while the controls were detached. The one signal on attaching makes them
    // read it again, and the symbol below shows the missed value.
    EXPECT_EQ(state.count(), handedOut + 1);
    EXPECT_EQ(quick_.countModeSymbol(), QStringLiteral("sum"));
}

// Marks today and unmarks it again. The log must show the same four steps in the same order both
// times, with only the reminder call and the toast differing.
TEST_F(HomeQuickSettingsTest, MarkingAndUnmarkingRunEveryStepInOrderAndLeaveTheSetAsItWas)
{
    storeDays({true, true, false}); // today is short of the goal: the streak is the two days before
    ASSERT_EQ(store_->currentStreakCount(), 2);
    // A rest day from another date is already stored. It has to survive both changes, which shows
    // that the set is edited and not replaced.
    Settings::restDays().write({QStringLiteral("2026-11-01")});

    ASSERT_TRUE(quick_.beginRestDayConfirmation());
    EXPECT_EQ(quick_.confirmationTitle(), QStringLiteral("Rest Day"));
    EXPECT_EQ(quick_.confirmationAction(), QStringLiteral("Mark as Rest Day"));
    // Today has not met the goal and so is not part of the streak of 2. Resting today takes
    // nothing away, and the plain promise is true.
    EXPECT_EQ(quick_.confirmationMessage(), QStringLiteral("Take a break today? Your streak won't be affected."));
    quick_.confirmRestDay();
    EXPECT_FALSE(quick_.isConfirming());
    EXPECT_EQ(Settings::restDays().read(), (QSet<QString>{"2026-11-01", "2026-12-16"}));
    EXPECT_TRUE(quick_.isRestDay());
    EXPECT_EQ(log_,
              (QStringList{"cancel reminders", "reload widgets", "watch total", "toast Rest day set (moon.zzz)"}));

    log_.clear();
    ASSERT_TRUE(quick_.beginRestDayConfirmation());
    EXPECT_EQ(quick_.confirmationAction(), QStringLiteral("Remove Rest Day"));
    EXPECT_EQ(quick_.confirmationMessage(), QStringLiteral("Remove today's rest day? Your streak won't be affected."));
    quick_.confirmRestDay();
    EXPECT_EQ(Settings::restDays().read(), QSet<QString>{"2026-11-01"});
    // Unmarking schedules the reminders where marking cancelled them. The watch line says "total"
    // both times, because the count mode was not touched.
    EXPECT_EQ(log_, (QStringList{"schedule reminders", "reload widgets", "watch total",
                                 "toast Rest day removed (figure.walk)"}));

    log_.clear();
    // The confirmation was used up by the call before, so a second confirm, such as from a double
    // tap, must not toggle the day back.
    quick_.confirmRestDay(); // no confirmation is open
    EXPECT_TRUE(log_.isEmpty());
}

// Here today's goal is met, so marking today does change the streak: a rest day adds nothing to
// the count but does not break the run either.
TEST_F(HomeQuickSettingsTest, TheStoreRecountsTheStreakAfterAToggle)
{
    storeDays({true, true, true}); // today's goal is met: today counts
    ASSERT_EQ(store_->currentStreakCount(), 3);
    ASSERT_TRUE(quick_.beginRestDayConfirmation());
    quick_.confirmRestDay();
    // The recount is work for the store, so it is drained before the count is read.
    settle();
    // Today drops out while the two days before it still join up: 3 becomes 2. Unmarking brings
    // today back.
    EXPECT_EQ(store_->currentStreakCount(), 2);
    ASSERT_TRUE(quick_.beginRestDayConfirmation());
    quick_.confirmRestDay();
    settle();
    EXPECT_EQ(store_->currentStreakCount(), 3);
}

TEST_F(HomeQuickSettingsTest, TheConfirmationOnlyPromisesAnUnchangedStreakWhenItStaysTheSame)
{
    struct Case
    {
        const char* name;
        QList<bool> met; // the last day is today
        bool todayIsRestDay;
        QString message;
    };
    const QString unchanged = QStringLiteral("Take a break today? Your streak won't be affected.");
    // The message compares the streak as it is with the streak after the toggle. Three met days
    // give 3 with today and 2 without it. With yesterday missed, unmarking goes from 0 to 1. The
    // word follows the new number: "day" for 1, "days" for 0 and 2.
    const Case cases[] = {
        {"today short of the goal", {true, true, false}, false, unchanged},
        {"today short of the goal, unmarking",
         {true, true, false},
         true,
         QStringLiteral("Remove today's rest day? Your streak won't be affected.")},
        {"today met",
         {true, true, true},
         false,
         QStringLiteral("Take a break today? Your streak will go from 3 to 2 days.")},
        {"yesterday and today met",
         {false, true, true},
         false,
         QStringLiteral("Take a break today? Your streak will go from 2 to 1 day.")},
        {"only today met",
         {false, false, true},
         false,
         QStringLiteral("Take a break today? Your streak will go from 1 to 0 days.")},
        {"today met, unmarking",
         {true, true, true},
         true,
         QStringLiteral("Remove today's rest day? Your streak will go from 2 to 3 days.")},
        {"only today met, unmarking",
         {false, true},
         true,
         QStringLiteral("Remove today's rest day? Your streak will go from 0 to 1 day.")},
        {"no days at all", {}, false, unchanged},
    };
    for (const Case& c : cases) {
        // Written before the records are stored, because the recount in `storeDays` has to see
        // whether today is a rest day.
        Settings::restDays().write(c.todayIsRestDay ? QSet<QString>{"2026-12-16"} : QSet<QString>{});
        storeDays(c.met);
        ASSERT_TRUE(quick_.beginRestDayConfirmation()) << c.name;
        EXPECT_EQ(quick_.confirmationMessage(), c.message) << c.name;
        // Nothing is confirmed in this test. The numbers are a forecast, and the dismissed
        // confirmation leaves the rest days as they were.
        quick_.cancelRestDayConfirmation();
    }
    // Without a store nothing can be counted: the plain promise.
    storeDays({true, true, true});
    quick_.setDataStore(nullptr);
    ASSERT_TRUE(quick_.beginRestDayConfirmation());
    EXPECT_EQ(quick_.confirmationMessage(), unchanged);
}

// The day is fixed when the confirmation opens. Taking the current day at confirm time would mark
// a day that the user was never asked about.
TEST_F(HomeQuickSettingsTest, AConfirmationOpenAtMidnightTogglesTheDayItShowed)
{
    for (const bool wasRestDay : {false, true}) {
        // Each round starts with an empty log and sets the clock back to the 16th, since the round
        // before ended on the 17th.
        log_.clear();
        Settings::restDays().write(wasRestDay ? QSet<QString>{"2026-12-16"} : QSet<QString>{});
        clock_.clock().set(at(2026, 12, 16, 23, 59));
        ASSERT_TRUE(quick_.beginRestDayConfirmation());
        const QString action = quick_.confirmationAction();
        clock_.clock().set(at(2026, 12, 17, 0, 1));
        quick_.confirmRestDay();
        // The 16th is toggled, and the 17th, which is today by now, does not enter the set.
        EXPECT_EQ(Settings::restDays().read(), wasRestDay ? QSet<QString>{} : QSet<QString>{"2026-12-16"});
        // Yesterday's change touches no reminder of today; the rest follows as always.
        EXPECT_EQ(log_,
                  (QStringList{"reload widgets", "watch total",
                               wasRestDay ? "toast Rest day removed (figure.walk)" : "toast Rest day set (moon.zzz)"}))
            << action.toStdString();
    }
}

// Each switch writes the setting, shows a toast and then pushes to the watch. Both directions are
// run in both modes that have a count mode.
TEST_F(HomeQuickSettingsTest, TheCountModeSwitchesWithOneToastAndOneWatchPushEach)
{
    struct Case
    {
        CalendarViewMode mode;
        StepCountMode from;
        StepCountMode to;
        QString toast;
        QString symbolAfter;
    };
    // The toast for the average reads the same in both modes. The one for the total names the
    // period, weekly or monthly, so it depends on the calendar mode as well.
    const Case cases[] = {
        {CalendarViewMode::weekly, StepCountMode::total, StepCountMode::average,
         "toast Viewing daily average (character)", "character"},
        {CalendarViewMode::monthly, StepCountMode::total, StepCountMode::average,
         "toast Viewing daily average (character)", "character"},
        {CalendarViewMode::weekly, StepCountMode::average, StepCountMode::total, "toast Viewing weekly total (sum)",
         "sum"},
        {CalendarViewMode::monthly, StepCountMode::average, StepCountMode::total, "toast Viewing monthly total (sum)",
         "sum"},
    };
    for (const Case& c : cases) {
        log_.clear();
        Settings::calendarViewMode().write(c.mode);
        Settings::stepCountMode().write(c.from);
        quick_.toggleCountMode();
        EXPECT_EQ(Settings::stepCountMode().read(), c.to) << c.toast.toStdString();
        EXPECT_EQ(quick_.countModeSymbol(), c.symbolAfter);
        // The toast comes before the watch push here, the other way round from a rest-day change.
        EXPECT_EQ(log_, (QStringList{c.toast, c.to == StepCountMode::average ? "watch average" : "watch total"}));
    }

    // Two taps come back to the first mode; the watch hears both, the last with the first mode.
    log_.clear();
    // The last case left the count mode at total, so the first of the two taps goes to average.
    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    quick_.toggleCountMode();
    quick_.toggleCountMode();
    EXPECT_EQ(Settings::stepCountMode().read(), StepCountMode::total);
    // Only the watch lines are compared. Neither push may be dropped or merged, or the watch could
    // be left on the average.
    EXPECT_EQ(log_.filter(QStringLiteral("watch")), (QStringList{"watch average", "watch total"}));

    // The daily mode has no count mode to switch.
    log_.clear();
    Settings::calendarViewMode().write(CalendarViewMode::daily);
    quick_.toggleCountMode();
    EXPECT_EQ(Settings::stepCountMode().read(), StepCountMode::total);
    EXPECT_TRUE(log_.isEmpty());
}

// Uses the app's own notification manager and widget center in place of the log, so the calls are
// checked by what they bring about.
TEST_F(HomeQuickSettingsTest, TheAppsManagersCarryOutTheChanges)
{
    vexlo::testing::FakeNotificationCenter center;
    NotificationPermissionManager permission(center);
    // The permission manager reads the notification settings in the background. Waiting for that
    // read, and then letting its answer reach the main thread, gives the scheduling below a known
    // permission state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.settingsReads > 0; }));
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    NoStepData noSteps;
    NotificationManager notifications(permission, center, noSteps);
    widgets::WidgetCenter widgetCenter;
    int watchPushes = 0;
    // The services as the composition root builds them over the managers.
    test::ScriptedHomeServices services;
    services.onSyncSettingsToWatch = [&] { ++watchPushes; };
    services.onScheduleDailyReminders = [&] { notifications.scheduleDailyReminders(); };
    services.onCancelDailyReminders = [&] { notifications.cancelDailyReminders(); };
    services.onReloadWidgetTimelines = [&] { widgetCenter.reloadAllTimelines(); };
    quick_.setServices(&services);

    bool scheduled = false;
    // Fills the pending list first. Without it, the later check for an empty list would pass even
    // if marking cancelled nothing.
    notifications.scheduleDailyReminders([&] { scheduled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheduled; }));
    ASSERT_EQ(center.pendingIdentifiers(), NotificationManager::dailyReminderIdentifiers());

    const int reloads = widgetCenter.reloadRequestCount();
    ASSERT_TRUE(quick_.beginRestDayConfirmation());
    quick_.confirmRestDay();
    // Checked without waiting, since cancelling has to take effect before `confirmRestDay`
    // returns.
    EXPECT_TRUE(center.pendingIdentifiers().isEmpty()) << "marking cancels the three reminders at once";
    EXPECT_EQ(widgetCenter.reloadRequestCount(), reloads + 1);
    EXPECT_EQ(watchPushes, 1);

    ASSERT_TRUE(quick_.beginRestDayConfirmation());
    quick_.confirmRestDay();
    EXPECT_EQ(watchPushes, 2);
    EXPECT_EQ(widgetCenter.reloadRequestCount(), reloads + 2);
    // Scheduling finishes later, unlike cancelling, so the test polls until the full set of
    // reminders is pending again.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return center.pendingIdentifiers() == NotificationManager::dailyReminderIdentifiers();
    })) << "unmarking schedules them again";

    // Needed because the toggle does nothing in the daily mode.
    Settings::calendarViewMode().write(CalendarViewMode::monthly);
    quick_.toggleCountMode();
    EXPECT_EQ(watchPushes, 3);
}

// The label is built from the title, the value and the unit, and parts that are absent leave no
// stray comma or space.
TEST(HomeTilePresenter, MetricTileAccessibilityLabels)
{
    struct Case
    {
        QString title;
        std::optional<QString> value;
        QString unit;
        bool available;
        QString label;
    };
    // An absent value leaves the title alone, even with a unit given or the metric unavailable.
    // With a value present, an unavailable metric is read as such and its "0" is not spoken. An
    // empty unit adds nothing after the number.
    const Case cases[] = {
        {"Distance", "3.45", "km", true, "Distance, 3.45 km"},
        {"Steps", "8,412", "", true, "Steps, 8,412"},
        {"Steps", "8,412", "/day", true, "Steps, 8,412 /day"},
        {"Flights", "0", "", false, "Flights, not available for this timeframe"},
        {"Flights", std::nullopt, "", false, "Flights"},
        {"Calories", std::nullopt, "kcal", true, "Calories"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(home::metricAccessibleName(c.title, c.value, c.unit, c.available), c.label) << c.label.toStdString();
    // QML hands an absent value as null or undefined.
    EXPECT_EQ(home::HomeTilePresenter::metricAccessibleName("Steps", QVariant(), "", true), QStringLiteral("Steps"));
    // A variant holding a null pointer is itself valid, unlike the empty variant above, so each
    // needs its own check. Both must count as no value and not as an empty text after the comma.
    EXPECT_EQ(home::HomeTilePresenter::metricAccessibleName("Steps", QVariant::fromValue(nullptr), "", true),
              QStringLiteral("Steps"));
}

TEST(HomeTilePresenter, StreakTexts)
{
    // The singular is used for 1 alone, and 0 takes the plural. The 1234 case shows that the
    // number is written without a thousands separator.
    const std::tuple<qint64, const char*, const char*> cases[] = {
        {0, "days streak", "Current streak 0 days. Tap for details."},
        {1, "day streak", "Current streak 1 day. Tap for details."},
        {2, "days streak", "Current streak 2 days. Tap for details."},
        {1234, "days streak", "Current streak 1234 days. Tap for details."},
    };
    for (const auto& [days, subtitle, label] : cases) {
        EXPECT_EQ(home::streakSubtitle(days), QString::fromUtf8(subtitle)) << days;
        EXPECT_EQ(home::streakAccessibleName(days), QString::fromUtf8(label)) << days;
        EXPECT_EQ(home::streakCountText(days), QString::number(days));
    }
}

} // namespace

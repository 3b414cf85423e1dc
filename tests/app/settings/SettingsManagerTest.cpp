/*
 * Exercises the manager that shows the settings as properties with change signals, against a real
 * suite and its SQLite file. Values go in through the manager's setters, the typed keys, the raw
 * suite and a separate process, and the tests then compare what the properties show with the
 * signals that fired. Two tests make the file refuse inserts with a trigger, to see a switch fall
 * back to its stored value. The last test walks a table with one row for each property, so a new
 * property needs a row there. Reports that arrive through the event loop need the suite
 * synchronized first and the main thread drained after it.
 */
#include "SettingsTestSupport.h"
#include "tests/support/TestPrinting.h"

#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "tests/support/Drain.h"

#include <QFileInfo>
#include <QMetaProperty>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <vector>

using namespace vexlo;

namespace {

/// The defaults tool writes from a process of its own, as the shield and the widgets do.
QString defaultsTool()
{
    // With the variable unset the path begins at the root directory, where no such tool is
    // expected, and the test that needs it skips itself.
    return qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + QStringLiteral("/platform/defaults/tool/vexlo-defaults");
}

/// One property of the manager and the key it shows: the key's storage name (the property's own name), what the
/// property shows for the default, a stored form other than the default's, and what the property shows for it.
/// A writable property stores exactly that form when a view writes what it shows.
struct PropertyRow
{
    // Held by reference, so the key has to outlive the row. The accessors in Settings hand out
    // references, which the rows bind to directly.
    const SettingsKeyBase& key;
    const char* name;
    // An invalid QVariant here means that the property shows no value at all, as for an optional
    // key that was not set.
    QVariant defaultView;
    // Must read as something other than the default, or the writes in the table test would change
    // nothing and no signal would be seen.
    QVariant stored;
    // Can differ from the stored form: the humor level is stored as the text "4" and shown as the
    // number 4, and the preset is stored as "twilight" inside JSON quotes and shown without them.
    QVariant view;
};

// Gives a QVariantList, the form in which the suite holds lists, and not a QStringList, the form
// the properties show. QVariant treats the two as different types, so a mix-up in a row would make
// its comparison fail.
QVariantList texts(std::initializer_list<const char*> list)
{
    QVariantList result;
    for (const char* text : list)
        result.append(QString::fromUtf8(text));
    return result;
}

// The order of the rows does not matter, as each one is reset before the next. A name has to match
// both the key's storage name and the property's name, and one row per property is required by the
// table test.
std::vector<PropertyRow> propertyRows()
{
    using namespace Settings;
    // The JSON rows below hold this same instant as 763041600, the seconds from 1 January 2001 UTC
    // to noon on 7 March 2025. Changing one means changing the other.
    const QDateTime moment({2025, 3, 7}, {12, 0}, QTimeZone::utc());
    const QVariant none;
    // The shown form of an empty list; stored lists are built with texts instead.
    const QVariant noTexts = QStringList();
    const auto text = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
    const auto integer = [](qint64 n) { return QVariant(n); };
    return {
        {hasCompletedOnboarding(), "hasCompletedOnboarding", false, true, true},
        {onboardingCompletedAt(), "onboardingCompletedAt", none, moment, moment},
        {onboardingPrimaryGoal(), "onboardingPrimaryGoal", text(""), text("stayActive"), text("stayActive")},
        {onboardingPainPoints(), "onboardingPainPoints", noTexts, texts({"time", "motivation"}),
         QStringList{"time", "motivation"}},
        {attributionPromptHandled(), "attributionPromptHandled", false, true, true},
        {lastWhatsNewVersionShown(), "lastWhatsNewVersionShown", none, text("2.3"), text("2.3")},
        {hasShownInsightsIntroSheet(), "hasShownInsightsIntroSheet", false, true, true},
        {appearanceMode(), "appearanceMode", integer(0), integer(2), integer(2)},
        {deviceRemoteNotificationToken(), "deviceRemoteNotificationToken", none, text("a1b2c3"), text("a1b2c3")},
        {stepGoal(), "stepGoal", integer(10000), integer(12000), integer(12000)},
        {yearlyStepGoal(), "yearlyStepGoal", integer(3650000), integer(1000000), integer(1000000)},
        {goalChangeLog(), "goalChangeLog", QVariant::fromValue(QList<GoalChangeEntry>()),
         texts({R"({"date":"2025-03-07","goal":8000})"}),
         QVariant::fromValue(QList<GoalChangeEntry>{{QStringLiteral("2025-03-07"), 8000}})},
        {restDays(), "restDays", noTexts, texts({"2025-03-07", "2025-03-08"}), QStringList{"2025-03-07", "2025-03-08"}},
        {weekStartsOn(), "weekStartsOn", text("Sunday"), text("Monday"), text("Monday")},
        {stepCountMode(), "stepCountMode", text("total"), text("average"), text("average")},
        {calendarViewMode(), "calendarViewMode", text("daily"), text("weekly"), text("weekly")},
        {homeChartRange(), "homeChartRange", text("daily"), text("monthly"), text("monthly")},
        {homeInsightMode(), "homeInsightMode", text("motivationalMessage"), text("yearlyGoal"), text("yearlyGoal")},
        {averageBaselineWindow(), "averageBaselineWindow", text("oneYear"), text("thirtyDays"), text("thirtyDays")},
        {historyViewMode(), "historyViewMode", text("calendar"), text("list"), text("list")},
        {showWeather(), "showWeather", false, true, true},
        {unitSystem(), "unitSystem", text("metric"), text("imperial"), text("imperial")},
        {temperatureUnit(), "temperatureUnit", text("auto"), text("fahrenheit"), text("fahrenheit")},
        {currentWeatherData(), "currentWeatherData", none,
         text(R"({"temperature":18.5,"condition":"clear","conditionDescription":"Clear","location":"52.52, 13.405",)"
              R"("timestamp":763041600,"humidity":40})"),
         QVariantMap{{"temperature", 18.5},
                     {"condition", "clear"},
                     {"conditionDescription", "Clear"},
                     {"location", "52.52, 13.405"},
                     {"timestamp", moment},
                     {"humidity", 40.0}}},
        {pendingWorkoutStartLocation(), "pendingWorkoutStartLocation", none,
         text(R"({"capturedAt":763041600,"latitude":52.52,"longitude":13.405})"),
         QVariantMap{{"latitude", 52.52}, {"longitude", 13.405}, {"capturedAt", moment}}},
        {mapStyle(), "mapStyle", text("standard"), text("satellite"), text("satellite")},
        {followRouteHeading(), "followRouteHeading", true, false, false},
        {routeColorHex(), "routeColorHex", none, text("FF3B30"), text("FF3B30")},
        {hasCompletedWorkoutDBMigration(), "hasCompletedWorkoutDBMigration", false, true, true},
        {enableGoalNotifications(), "enableGoalNotifications", true, false, false},
        {enableWorkoutNotifications(), "enableWorkoutNotifications", true, false, false},
        {enableAppUnlockNotifications(), "enableAppUnlockNotifications", true, false, false},
        {enableDailyReminders(), "enableDailyReminders", true, false, false},
        {enableMorningReminder(), "enableMorningReminder", true, false, false},
        {enableAfternoonReminder(), "enableAfternoonReminder", true, false, false},
        {enableEveningReminder(), "enableEveningReminder", true, false, false},
        {notificationHumorLevel(), "notificationHumorLevel", 1, text("4"), 4},
        {goalNotificationIdentifiers(), "goalNotificationIdentifiers", noTexts, texts({"goal-1", "goal-2"}),
         QStringList{"goal-1", "goal-2"}},
        {workoutNotificationIdentifiers(), "workoutNotificationIdentifiers", noTexts, texts({"workout-1"}),
         QStringList{"workout-1"}},
        {goalNotificationLastSentDate(), "goalNotificationLastSentDate", none, moment, moment},
        {goalNotificationLastCheckDate(), "goalNotificationLastCheckDate", none, moment, moment},
        {milestoneNotificationLastSentDate(), "milestoneNotificationLastSentDate", none, moment, moment},
        {milestoneNotificationLastCheckDate(), "milestoneNotificationLastCheckDate", none, moment, moment},
        {lastWorkoutNotificationID(), "lastWorkoutNotificationID", none, text("A1B2"), text("A1B2")},
        {appLockEnabled(), "appLockEnabled", false, true, true},
        {appLockUnlockedToday(), "appLockUnlockedToday", false, true, true},
        {appLockLastResetDate(), "appLockLastResetDate", none, moment, moment},
        {appLockUnlockNotificationSentDate(), "appLockUnlockNotificationSentDate", none, moment, moment},
        {colorThemePreset(), "colorThemePreset", text("classic"), text("\"twilight\""), text("twilight")},
        {customInProgressColorHex(), "customInProgressColorHex", text("ED772F"), text("112233"), text("112233")},
        {customCompletedColorHex(), "customCompletedColorHex", text("34C759"), text("445566"), text("445566")},
        {customRestDayColorHex(), "customRestDayColorHex", text("5AC8FA"), text("778899"), text("778899")},
        {isSignedIn(), "isSignedIn", false, true, true},
        {cachedAvatarURL(), "cachedAvatarURL", none, text("https://example.org/a.png"),
         text("https://example.org/a.png")},
        {cachedDisplayName(), "cachedDisplayName", none, text("Ana"), text("Ana")},
        {cachedCountryCode(), "cachedCountryCode", none, text("PT"), text("PT")},
        {trodboardOptedIn(), "trodboardOptedIn", false, true, true},
        {trodboardOptedInAt(), "trodboardOptedInAt", none, moment, moment},
        {trodboardLastSyncedDate(), "trodboardLastSyncedDate", none, moment, moment},
        {trodboardEarliestGroupJoinedAt(), "trodboardEarliestGroupJoinedAt", none, moment, moment},
        {trodboardRankMode(), "trodboardRankMode", text("steps"), text("distance"), text("distance")},
        {trodboardPeriod(), "trodboardPeriod", text("day"), text("monthToDate"), text("monthToDate")},
        {worldStatsCountryMetric(), "worldStatsCountryMetric", text("steps"), text("distance"), text("distance")},
        {featureRequestsSortOption(), "featureRequestsSortOption", text("newest"), text("mostVoted"),
         text("mostVoted")},
        {lastReviewRequestedAt(), "lastReviewRequestedAt", none, moment, moment},
        {goalCelebrationCount(), "goalCelebrationCount", integer(0), integer(3), integer(3)},
        {lastReviewedStreakMilestoneDays(), "lastReviewedStreakMilestoneDays", integer(0), integer(30), integer(30)},
    };
}

/// Counts the change signals of every property at once, so a step can check that only its own one fired.
class ChangeCounter
{
public:
    // Attaches a spy to the notify signal of each property the manager adds. The properties need a
    // notify signal for that, which the table test also asserts row by row.
    explicit ChangeCounter(SettingsManager& manager)
    {
        const QMetaObject* meta = manager.metaObject();
        // Starting at the offset leaves out what QObject itself declares, such as objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // A QSignalSpy cannot be moved, so it sits behind a pointer while the vector grows.
            // The name points into the static meta-object data and needs no copy.
            spies_.emplace_back(property.name(), std::make_unique<QSignalSpy>(&manager, property.notifySignal()));
        }
    }
    void clear()
    {
        for (auto& [name, spy] : spies_)
            spy->clear();
    }
    /// "name xN" for every property that signalled since the last clear.
    QStringList fired() const
    {
        // One goal change gives the single entry "stepGoal x1". A second property signalling in
        // the same step would add an entry, so comparing the whole list also catches stray
        // signals.
        QStringList names;
        for (const auto& [name, spy] : spies_) {
            if (spy->count() > 0)
                names.append(QStringLiteral("%1 x%2").arg(QLatin1String(name)).arg(spy->count()));
        }
        return names;
    }

private:
    std::vector<std::pair<const char*, std::unique_ptr<QSignalSpy>>> spies_;
};

} // namespace

TEST_F(SettingsFixture, ManagerShowsTheDefaultsAsViewsSeeThem)
{
    SettingsManager settings;
    EXPECT_EQ(settings.stepGoal(), 10000);
    EXPECT_TRUE(settings.enableDailyReminders());
    EXPECT_EQ(settings.unitSystem(), "metric");
    EXPECT_EQ(settings.temperatureUnit(), "auto");
    EXPECT_EQ(settings.colorThemePreset(), "classic");
    EXPECT_EQ(settings.notificationHumorLevel(), 1);
    EXPECT_EQ(settings.historyViewMode(), "calendar");
    // Optional keys without a value come through as an invalid QVariant, which QML sees as
    // undefined.
    EXPECT_FALSE(settings.onboardingCompletedAt().isValid());
    EXPECT_FALSE(settings.routeColorHex().isValid());
    EXPECT_FALSE(settings.currentWeatherData().isValid());
    EXPECT_TRUE(settings.restDays().isEmpty());
    EXPECT_TRUE(settings.goalChangeLog().isEmpty());
    // Every property is there for QML under the key's own name.
    const QMetaObject* meta = settings.metaObject();
    for (const char* name : {"stepGoal", "unitSystem", "weekStartsOn", "appLockEnabled", "customRestDayColorHex",
                             "lastReviewedStreakMilestoneDays", "goalChangeLog"}) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_TRUE(meta->property(index).hasNotifySignal()) << name;
    }
}

// The manager signals when the value it shows changes, not when the stored data does. The counts
// below follow one running total, so each step depends on the ones before it.
TEST_F(SettingsFixture, ChangeSignalsFireOnlyOnRealChange)
{
    SettingsManager settings;
    QSignalSpy goal(&settings, &SettingsManager::stepGoalChanged);
    QSignalSpy units(&settings, &SettingsManager::unitSystemChanged);

    settings.setStepGoal(12000);
    EXPECT_EQ(goal.count(), 1);
    EXPECT_EQ(Settings::stepGoal().read(), 12000);
    settings.setStepGoal(12000);
    EXPECT_EQ(goal.count(), 1);

    // Through the typed key, and through the raw suite, as any other code of this process writes.
    Settings::stepGoal().write(15000);
    EXPECT_EQ(goal.count(), 2);
    EXPECT_EQ(settings.stepGoal(), 15000);
    // Text is no readable goal, so the property drops from 15000 to the default 10000: a change in
    // what is shown, hence the third signal.
    suite().setValue(QStringLiteral("stepGoal"), QStringLiteral("garbage"));
    EXPECT_EQ(goal.count(), 3);
    EXPECT_EQ(settings.stepGoal(), 10000);
    // Another unreadable value reads as the same default: no change to report.
    suite().setValue(QStringLiteral("stepGoal"), QStringLiteral("more garbage"));
    EXPECT_EQ(goal.count(), 3);
    // A refused goal stores nothing and reports nothing.
    settings.setStepGoal(0);
    EXPECT_EQ(goal.count(), 3);
    EXPECT_EQ(settings.stepGoal(), 10000);

    EXPECT_EQ(units.count(), 0);
    settings.setUnitSystem(QStringLiteral("imperial"));
    EXPECT_EQ(units.count(), 1);
    EXPECT_EQ(Settings::unitSystem().read(), UnitSystem::imperial);
    settings.setUnitSystem(QStringLiteral("Imperial")); // names no case
    // Between the two calls the value stayed imperial, because the text with a capital was
    // refused; writing imperial again is then no change and the count stays at 1.
    settings.setUnitSystem(QStringLiteral("imperial"));
    EXPECT_EQ(units.count(), 1);
    EXPECT_EQ(settings.unitSystem(), "imperial");
}

TEST_F(SettingsFixture, ASwitchTheSuiteCannotStoreShowsItsStoredValueAgainAndIsToldOnce)
{
    SettingsManager settings;
    ASSERT_FALSE(settings.showWeather());
    // Brings the suite's file up to date before it is opened from outside: OPEN_READWRITE does not
    // create a file, and the trigger needs its table to exist.
    ASSERT_TRUE(suite().synchronize());
    const std::string path = DefaultsSuite::filePath(suite().name()).toStdString();
    // The suite's file takes nothing more, as a full disk would have it.
    const auto refuse = [&](bool on) {
        // A second connection to the same file, with up to 5000 ms of waiting if the suite holds a
        // lock. It closes when the lambda returns, so it does not block the writes that follow.
        SQLite::Database db(path, SQLite::OPEN_READWRITE, 5000);
        // The abort fails the insert it fires on, while reads still work. That is what lets the
        // stored value be shown again.
        db.exec(on ? "CREATE TRIGGER refuse BEFORE INSERT ON defaults BEGIN SELECT RAISE(ABORT, 'full'); END"
                   : "DROP TRIGGER refuse");
    };
    refuse(true);
    QSignalSpy told(&settings, &SettingsManager::settingNotSaved);
    QSignalSpy shown(&settings, &SettingsManager::showWeatherChanged);
    // Order matters: synchronizing first lets the pending write be tried and refused, and draining
    // then delivers the reports queued for the main thread. Checks made before both would see the
    // switch still on.
    const auto settled = [&] {
        suite().synchronize();
        ASSERT_TRUE(vexlo::testing::drainMainThread());
    };
    settings.setShowWeather(true);
    settled();
    // On for a moment, then off again as stored: the switch never stays on a value that was not stored.
    EXPECT_FALSE(settings.showWeather());
    EXPECT_FALSE(Settings::showWeather().read());
    // One signal for going on and one for going back off.
    EXPECT_EQ(shown.count(), 2);
    ASSERT_EQ(told.count(), 1);
    // The signal carries the message as its first argument.
    EXPECT_EQ(told.at(0).at(0).toString(), SettingsManager::settingNotSavedMessage());
    // More refusals, of other keys or of the person trying again, say nothing more; the switch stays off.
    Settings::temperatureUnit().write(TemperatureUnit::fahrenheit);
    settings.setShowWeather(true);
    settled();
    EXPECT_EQ(told.count(), 1);
    EXPECT_FALSE(settings.showWeather());
    // Room again: the next try is stored.
    refuse(false);
    settings.setShowWeather(true);
    settled();
    EXPECT_TRUE(settings.showWeather());
    EXPECT_EQ(told.count(), 1);
    ASSERT_TRUE(suite().synchronize());
    // Reads the persistent value after synchronizing, so this is about what was stored and not
    // about what the property shows.
    EXPECT_EQ(suite().persistentValue(QStringLiteral("showWeather")), QVariant(true));
    // A refusal after writes were stored again is told again.
    refuse(true);
    // This time the stored value is true, so the refusal puts the switch back to on. It is told a
    // second time because the write before it was stored.
    settings.setShowWeather(false);
    settled();
    EXPECT_EQ(told.count(), 2);
    EXPECT_TRUE(settings.showWeather());
    refuse(false);
}

TEST_F(SettingsFixture, ASwitchTheSuiteRefusesBeforeTheManagerReadsStillShowsItsStoredValueAgain)
{
    ASSERT_TRUE(suite().synchronize());
    // Told of the change ahead of the manager, this listener waits for the write, so the refusal and the stored
    // value put back are in place before the manager reads, as a busy machine may have it.
    const QMetaObject::Connection first =
        QObject::connect(&suite(), &DefaultsSuite::valueChanged, [](const QString&) { suite().synchronize(); });
    // The connection has no receiver object that would end it, so the guard does, also when a
    // fatal check leaves the test early.
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(first); });
    // Built after the listener is connected: Qt runs the slots of a signal in the order of their
    // connection, so the manager hears of the change second.
    SettingsManager settings;
    const std::string path = DefaultsSuite::filePath(suite().name()).toStdString();
    {
        // The block closes this connection before the switch is thrown.
        SQLite::Database db(path, SQLite::OPEN_READWRITE, 5000);
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON defaults BEGIN SELECT RAISE(ABORT, 'full'); END");
    }
    QSignalSpy told(&settings, &SettingsManager::settingNotSaved);
    std::vector<bool> seen;
    // Reads the property while the signal is being sent, as a view would. The recorded values thus
    // show what was visible at each signal, which a bare count cannot.
    QObject::connect(&settings, &SettingsManager::showWeatherChanged, [&] { seen.push_back(settings.showWeather()); });
    settings.setShowWeather(true);
    suite().synchronize();
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "on for a moment, then off again as stored";
    EXPECT_FALSE(settings.showWeather());
    EXPECT_EQ(told.count(), 1);
    SQLite::Database db(path, SQLite::OPEN_READWRITE, 5000);
    db.exec("DROP TRIGGER refuse");
}

// Goes through the kinds of value whose shown and stored forms differ or whose write can be
// refused: optional text, a date, a set of days, a level, a preset and a log.
TEST_F(SettingsFixture, ManagerWritesEveryKindOfValue)
{
    SettingsManager settings;
    QSignalSpy route(&settings, &SettingsManager::routeColorHexChanged);
    settings.setRouteColorHex(QStringLiteral("FF3B30"));
    EXPECT_EQ(Settings::routeColorHex().read(), "FF3B30");
    // An invalid QVariant stands for no value and unsets the key, which is the second change
    // counted below.
    settings.setRouteColorHex(QVariant());
    EXPECT_EQ(Settings::routeColorHex().read(), std::nullopt);
    EXPECT_EQ(route.count(), 2);

    const QDateTime moment({2025, 3, 7}, {12, 0}, QTimeZone::utc());
    settings.setOnboardingCompletedAt(moment);
    EXPECT_EQ(Settings::onboardingCompletedAt().read(), moment);
    EXPECT_EQ(settings.onboardingCompletedAt().toDateTime(), moment);

    QSignalSpy rest(&settings, &SettingsManager::restDaysChanged);
    // Rest days form a set: the double 8 March collapses and the days come back sorted. The next
    // call names the same two days in another order, so no second signal follows.
    settings.setRestDays({QStringLiteral("2025-03-08"), QStringLiteral("2025-03-07"), QStringLiteral("2025-03-08")});
    EXPECT_EQ(settings.restDays(), (QStringList{"2025-03-07", "2025-03-08"}));
    settings.setRestDays({QStringLiteral("2025-03-07"), QStringLiteral("2025-03-08")});
    EXPECT_EQ(rest.count(), 1);

    QSignalSpy humor(&settings, &SettingsManager::notificationHumorLevelChanged);
    // 7 names no level, so nothing is written and nothing is signalled; 4 is the level called
    // extra.
    settings.setNotificationHumorLevel(7);
    EXPECT_EQ(humor.count(), 0);
    settings.setNotificationHumorLevel(4);
    EXPECT_EQ(Settings::notificationHumorLevel().read(), NotificationHumorLevel::extra);
    EXPECT_EQ(humor.count(), 1);

    settings.setColorThemePreset(QStringLiteral("twilight"));
    // The preset is stored as a JSON string, so the quotation marks are part of the stored text.
    EXPECT_EQ(suite().persistentValue(QStringLiteral("colorThemePreset")), QVariant(QStringLiteral("\"twilight\"")));

    QSignalSpy log(&settings, &SettingsManager::goalChangeLogChanged);
    // Written through the typed key, which shows that the property follows writes made past the
    // manager.
    Settings::goalChangeLog().write({GoalChangeEntry{QStringLiteral("2025-03-07"), 8000}});
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(settings.goalChangeLog(), (QList<GoalChangeEntry>{{QStringLiteral("2025-03-07"), 8000}}));
}

TEST_F(SettingsFixture, ManagerSeesWritesFromAnotherProcess)
{
    const QString tool = defaultsTool();
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "no defaults tool at " << tool.toStdString();
    // The suite looks for other processes' commits on a timer, here on a fixed clock: a look reads the file on
    // the suite's queue and reports the changed keys on the GUI thread.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc()));
    // Installed before the first look, so that the suite's timer runs on steps of this clock and
    // not on real time. The guard below takes it out again for the tests that follow.
    Clock::install(clock);
    const auto restoreClock = qScopeGuard([] { Clock::install(nullptr); });
    // Advancing the clock makes the look due, synchronizing waits for the suite's queue, and
    // draining delivers the changed keys. Without the drain the counts would be read too early.
    const auto look = [&] {
        clock->advance(std::chrono::seconds(1));
        EXPECT_TRUE(suite().synchronize());
        EXPECT_TRUE(vexlo::testing::drainMainThread());
    };
    SettingsManager settings;
    QSignalSpy goal(&settings, &SettingsManager::stepGoalChanged);
    QSignalSpy appLock(&settings, &SettingsManager::appLockEnabledChanged);
    // Runs the tool to its end, so the commit is in the file before the next look. A fatal check
    // here leaves the lambda alone, and the counts afterwards would then show the failed write.
    const auto write = [&](const QString& key, const QString& type, const QString& value) {
        QProcess process;
        process.start(tool, {QStringLiteral("write"), suite().name(), key, type, value});
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    write(QStringLiteral("stepGoal"), QStringLiteral("-int"), QStringLiteral("7000"));
    write(QStringLiteral("appLockEnabled"), QStringLiteral("-bool"), QStringLiteral("true"));
    // One look picks up both commits and still reports them as separate changes, one per key.
    look();
    EXPECT_EQ(goal.count(), 1);
    EXPECT_EQ(appLock.count(), 1);
    EXPECT_EQ(settings.stepGoal(), 7000);
    EXPECT_TRUE(settings.appLockEnabled());
    // Storing the value it already holds is no change.
    write(QStringLiteral("stepGoal"), QStringLiteral("-int"), QStringLiteral("7000"));
    look();
    EXPECT_EQ(goal.count(), 1);
}

// For each row: the default is shown, a write through the property reaches the suite, a reset
// returns to the default, and a write to the suite reaches the property. Each step must fire the
// row's own signal once and no other.
TEST_F(SettingsFixture, EveryPropertyShowsItsKey)
{
    SettingsManager manager;
    const QMetaObject* meta = manager.metaObject();
    const std::vector<PropertyRow> rows = propertyRows();
    QSet<QString> covered;
    // Created after the manager it spies on, and therefore destroyed before it.
    ChangeCounter changes(manager);
    for (const PropertyRow& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(row.name);
        covered.insert(name);
        EXPECT_EQ(row.key.name(), name) << "the storage name";
        const int index = meta->indexOfProperty(row.name);
        ASSERT_GE(index, 0);
        const QMetaProperty property = meta->property(index);
        ASSERT_TRUE(property.hasNotifySignal());
        // Used as the full expected list, so it fails on a double signal as well as on a signal of
        // another property.
        const QStringList ownChange{name + QStringLiteral(" x1")};

        // Holds for later rows because each one ends by resetting its key.
        EXPECT_FALSE(row.key.isStored());
        EXPECT_EQ(property.read(&manager), row.defaultView) << "the default";

        // Read-only properties skip this part and are tested through the suite further down.
        if (property.isWritable()) {
            changes.clear();
            ASSERT_TRUE(property.write(&manager, row.view));
            EXPECT_EQ(changes.fired(), ownChange);
            EXPECT_EQ(suite().persistentValue(name), row.stored) << "a write reaches the suite under the name";
            EXPECT_EQ(property.read(&manager), row.view);
            // The counter is deliberately not cleared before this second write, so the expected
            // count stays at 1 and a repeated signal would show as 2.
            ASSERT_TRUE(property.write(&manager, row.view));
            EXPECT_EQ(changes.fired(), ownChange) << "writing the same value again is no change";

            changes.clear();
            // Removing the stored value is itself a change, since the property goes back to a
            // default that differs from the row's value.
            row.key.reset();
            EXPECT_EQ(changes.fired(), ownChange);
            EXPECT_EQ(property.read(&manager), row.defaultView);
        }

        changes.clear();
        // Writes the stored form directly, past the typed key and the manager, which is how other
        // code of the process reaches a property.
        ASSERT_TRUE(suite().setValue(name, row.stored));
        EXPECT_EQ(changes.fired(), ownChange) << "a write to the suite reaches the property";
        EXPECT_EQ(property.read(&manager), row.view);
        row.key.reset();
    }
    // Every property of the manager has its row.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        EXPECT_TRUE(covered.contains(QString::fromLatin1(meta->property(i).name()))) << meta->property(i).name();
    // The loop proves that no property lacks a row; the equal sizes prove that no row names
    // something else, such as a property inherited from QObject.
    EXPECT_EQ(covered.size(), meta->propertyCount() - meta->propertyOffset());
}

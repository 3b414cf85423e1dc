/*
 * Tests the typed settings keys against the suite they store into: names, defaults, stored forms,
 * unreadable values, refused writes, the move of the old distance unit, and keys on the standard
 * suite. Most tests are tables of a key, a raw value and a small function that reads or writes
 * through the typed key. They compare two layers of the suite: value, which falls back to a
 * registered default, and persistentValue, which shows just what was stored. Writing through the
 * key and looking at the raw value, or the reverse, pins the storage format from both sides.
 */
#include "SettingsTestSupport.h"
#include "tests/support/TestPrinting.h"

#include <QSet>

#include <cmath>
#include <functional>

using namespace vexlo;

namespace {

// Shared by the tests below, where the JSON texts hold this instant as 763041600, counted in
// seconds from 1 January 2001 UTC.
const QDateTime march7Noon({2025, 3, 7}, {12, 0}, QTimeZone::utc());

} // namespace

TEST_F(SettingsFixture, KeysLiveInTheAppGroupSuite)
{
    EXPECT_EQ(suite().name(), "group.com.korvanel.Vexlo");
    // Compares addresses: the key has to use the very same suite object, not another one with an
    // equal name.
    EXPECT_EQ(&Settings::stepGoal().suite(), &suite());
    const auto keys = Settings::allKeys();
    // The count is fixed on purpose, so a key added to or dropped from the list has to be
    // reflected here.
    EXPECT_EQ(keys.size(), 71);
    QSet<QString> names;
    for (const SettingsKeyBase* key : keys) {
        names.insert(key->name());
        // Keys that live in the standard suite do not belong in this list.
        EXPECT_EQ(key->suiteKind(), SettingsSuiteKind::settings) << key->name().toStdString();
    }
    // Two keys sharing a name would overwrite each other's value; the set would then be smaller
    // than the list.
    EXPECT_EQ(names.size(), keys.size()) << "storage names are unique";
}

// Reads through the typed keys with nothing stored. An optional key gives an empty optional, while
// a key with a default gives that default. A changed default would alter what people who did not
// touch the setting see, so each value is spelled out.
TEST_F(SettingsFixture, FreshInstallReadsEveryDefault)
{
    using namespace Settings;
    EXPECT_FALSE(hasCompletedOnboarding().read());
    EXPECT_EQ(onboardingCompletedAt().read(), std::nullopt);
    EXPECT_EQ(onboardingPrimaryGoal().read(), QString());
    EXPECT_EQ(onboardingPainPoints().read(), QStringList());
    EXPECT_FALSE(attributionPromptHandled().read());
    EXPECT_EQ(lastWhatsNewVersionShown().read(), std::nullopt);
    EXPECT_FALSE(hasShownInsightsIntroSheet().read());
    EXPECT_EQ(appearanceMode().read(), 0);
    EXPECT_EQ(deviceRemoteNotificationToken().read(), std::nullopt);
    EXPECT_EQ(stepGoal().read(), 10000);
    EXPECT_EQ(yearlyStepGoal().read(), 3650000);
    EXPECT_TRUE(goalChangeLog().read().isEmpty());
    EXPECT_TRUE(restDays().read().isEmpty());
    EXPECT_EQ(weekStartsOn().read(), "Sunday");
    EXPECT_EQ(stepCountMode().read(), StepCountMode::total);
    EXPECT_TRUE(stepRecords().read().isEmpty());
    EXPECT_EQ(calendarViewMode().read(), CalendarViewMode::daily);
    EXPECT_EQ(homeChartRange().read(), CalendarViewMode::daily);
    EXPECT_EQ(homeInsightMode().read(), HomeInsightMode::motivationalMessage);
    EXPECT_EQ(averageBaselineWindow().read(), AverageBaselineWindow::oneYear);
    EXPECT_EQ(historyViewMode().read(), HistoryViewMode::calendar);
    EXPECT_FALSE(showWeather().read());
    EXPECT_EQ(unitSystem().read(), UnitSystem::metric);
    EXPECT_EQ(temperatureUnit().read(), TemperatureUnit::automatic);
    EXPECT_EQ(currentWeatherData().read(), std::nullopt);
    EXPECT_EQ(pendingWorkoutStartLocation().read(), std::nullopt);
    EXPECT_EQ(mapStyle().read(), MapStyleOption::standard);
    EXPECT_TRUE(followRouteHeading().read());
    EXPECT_EQ(routeColorHex().read(), std::nullopt);
    EXPECT_TRUE(workouts().read().isEmpty());
    EXPECT_TRUE(manualWeatherData().read().isEmpty());
    EXPECT_FALSE(hasCompletedWorkoutDBMigration().read());
    // Loops over pointers, so the keys are not copied and a failure can still print the name of
    // its key.
    for (const auto* key :
         {&enableGoalNotifications(), &enableWorkoutNotifications(), &enableAppUnlockNotifications(),
          &enableDailyReminders(), &enableMorningReminder(), &enableAfternoonReminder(), &enableEveningReminder()})
        EXPECT_TRUE(key->read()) << key->name().toStdString();
    EXPECT_EQ(notificationHumorLevel().read(), NotificationHumorLevel::gentle);
    EXPECT_TRUE(goalNotificationIdentifiers().read().isEmpty());
    EXPECT_TRUE(workoutNotificationIdentifiers().read().isEmpty());
    for (const auto* key : {&goalNotificationLastSentDate(), &goalNotificationLastCheckDate(),
                            &milestoneNotificationLastSentDate(), &milestoneNotificationLastCheckDate(),
                            &appLockLastResetDate(), &appLockUnlockNotificationSentDate(), &trodboardOptedInAt(),
                            &trodboardLastSyncedDate(), &trodboardEarliestGroupJoinedAt(), &lastReviewRequestedAt()})
        EXPECT_EQ(key->read(), std::nullopt) << key->name().toStdString();
    EXPECT_EQ(lastWorkoutNotificationID().read(), std::nullopt);
    EXPECT_FALSE(appLockEnabled().read());
    EXPECT_FALSE(appLockUnlockedToday().read());
    EXPECT_EQ(colorThemePreset().read(), ColorThemePreset::classic);
    EXPECT_EQ(customInProgressColorHex().read(), "ED772F");
    EXPECT_EQ(customCompletedColorHex().read(), "34C759");
    EXPECT_EQ(customRestDayColorHex().read(), "5AC8FA");
    EXPECT_FALSE(isSignedIn().read());
    EXPECT_EQ(cachedAvatarURL().read(), std::nullopt);
    EXPECT_EQ(cachedDisplayName().read(), std::nullopt);
    EXPECT_EQ(cachedCountryCode().read(), std::nullopt);
    EXPECT_FALSE(trodboardOptedIn().read());
    EXPECT_EQ(trodboardRankMode().read(), TrodboardRankMode::steps);
    EXPECT_EQ(trodboardPeriod().read(), TrodboardPeriod::day);
    EXPECT_EQ(worldStatsCountryMetric().read(), TrodboardRankMode::steps);
    EXPECT_EQ(featureRequestsSortOption().read(), SortOption::newest);
    EXPECT_EQ(goalCelebrationCount().read(), 0);
    EXPECT_EQ(lastReviewedStreakMilestoneDays().read(), 0);
}

// Code that reads the suite without the typed keys must find the same defaults. They are in their
// stored forms here: the preset includes its JSON quotes and the humor level is the text "1", not
// a number.
TEST_F(SettingsFixture, RawReadersOfTheSuiteSeeTheRegisteredDefaults)
{
    // What the widgets and the shield see when they read the suite directly.
    const std::pair<const char*, QVariant> expected[] = {
        {"stepGoal", QVariant(qint64(10000))},
        {"yearlyStepGoal", QVariant(qint64(3650000))},
        {"enableDailyReminders", QVariant(true)},
        {"followRouteHeading", QVariant(true)},
        {"appLockEnabled", QVariant(false)},
        {"weekStartsOn", QVariant(QStringLiteral("Sunday"))},
        {"unitSystem", QVariant(QStringLiteral("metric"))},
        {"temperatureUnit", QVariant(QStringLiteral("auto"))},
        {"homeInsightMode", QVariant(QStringLiteral("motivationalMessage"))},
        {"colorThemePreset", QVariant(QStringLiteral("\"classic\""))},
        {"notificationHumorLevel", QVariant(QStringLiteral("1"))},
        {"customCompletedColorHex", QVariant(QStringLiteral("34C759"))},
        {"restDays", QVariant(QVariantList())},
        {"goalChangeLog", QVariant(QVariantList())},
        {"manualWeatherData", QVariant(QVariantMap())},
    };
    for (const auto& [key, value] : expected) {
        const QVariant raw = suite().value(QString::fromLatin1(key));
        EXPECT_EQ(raw, value) << key;
        // Needed besides the comparison above: QVariant compares numbers across types, so an int
        // 10000 would equal a 64-bit 10000 and the wrong type would go unnoticed.
        EXPECT_EQ(raw.typeId(), value.typeId()) << key;
        // A registered default is a fallback and not a stored value, so the persistent layer has
        // to stay empty.
        EXPECT_FALSE(suite().persistentValue(QString::fromLatin1(key)).isValid()) << key;
    }
    EXPECT_EQ(suite().boolValue(QStringLiteral("enableDailyReminders")), true);
    EXPECT_EQ(suite().integerValue(QStringLiteral("stepGoal")), 10000);
    // Keys whose default is none register nothing.
    for (const char* key : {"onboardingCompletedAt", "currentWeatherData", "routeColorHex", "lastWhatsNewVersionShown"})
        EXPECT_FALSE(suite().value(QString::fromLatin1(key)).isValid()) << key;
    // Also covers the keys without a default: both sides are then an invalid QVariant and compare
    // equal.
    for (const SettingsKeyBase* key : Settings::allKeys())
        EXPECT_EQ(suite().value(key->name()), key->storedDefault()) << key->name().toStdString();
}

// The stored form is a contract with whatever else reads the suite, and with values already on
// disk. Each case writes through the key, compares the raw value and its type, then reads it back
// through the key.
TEST_F(SettingsFixture, ValuesAreStoredInTheirStoredForms)
{
    using namespace Settings;
    struct Case
    {
        const char* key;
        // Run inside the loop and not while the table is built, so each write happens just before
        // its own checks. Some capture the locals below by reference, which works because those
        // outlive the loop.
        std::function<void()> write;
        // What the persistent layer must hold, in value as well as in type.
        QVariant stored;
        std::function<bool()> readsBack;
    };
    const GoalChangeEntry entry{QStringLiteral("2025-03-07"), 12000};
    const WorkoutStartLocation start{52.52, 13.405, march7Noon};
    // The empty middle field leaves no trace in the JSON, not even a null, and 18.0 is written as
    // 18.
    const ManualWeatherData manual{18.0, std::nullopt, march7Noon};
    // Given with stepCount first, but stored with distance first, because a QJsonObject keeps its
    // keys sorted. The expected text has to follow that order.
    const QJsonObject record{{QStringLiteral("stepCount"), 4200}, {QStringLiteral("distance"), 3.1}};
    const Case cases[] = {
        {"stepGoal", [] { stepGoal().write(12000); }, QVariant(qint64(12000)),
         [] { return stepGoal().read() == 12000; }},
        {"hasCompletedOnboarding", [] { hasCompletedOnboarding().write(true); }, QVariant(true),
         [] { return hasCompletedOnboarding().read(); }},
        {"onboardingPrimaryGoal", [] { onboardingPrimaryGoal().write(QStringLiteral("lose weight")); },
         QVariant(QStringLiteral("lose weight")), [] { return onboardingPrimaryGoal().read() == "lose weight"; }},
        {"unitSystem", [] { unitSystem().write(UnitSystem::imperial); }, QVariant(QStringLiteral("imperial")),
         [] { return unitSystem().read() == UnitSystem::imperial; }},
        {"temperatureUnit", [] { temperatureUnit().write(TemperatureUnit::fahrenheit); },
         QVariant(QStringLiteral("fahrenheit")),
         [] { return temperatureUnit().read() == TemperatureUnit::fahrenheit; }},
        {"averageBaselineWindow", [] { averageBaselineWindow().write(AverageBaselineWindow::thirtyDays); },
         QVariant(QStringLiteral("thirtyDays")),
         [] { return averageBaselineWindow().read() == AverageBaselineWindow::thirtyDays; }},
        {"colorThemePreset", [] { colorThemePreset().write(ColorThemePreset::ruby); },
         QVariant(QStringLiteral("\"ruby\"")), [] { return colorThemePreset().read() == ColorThemePreset::ruby; }},
        {"notificationHumorLevel", [] { notificationHumorLevel().write(NotificationHumorLevel::snarky); },
         QVariant(QStringLiteral("3")),
         [] { return notificationHumorLevel().read() == NotificationHumorLevel::snarky; }},
        {"restDays",
         [] {
             // Rest days are a set without an order of its own, so they are stored sorted: the
             // January day comes first although it was written second.
             restDays().write({QStringLiteral("2025-03-07"), QStringLiteral("2025-01-02")});
         },
         QVariant(QVariantList{QStringLiteral("2025-01-02"), QStringLiteral("2025-03-07")}),
         [] {
             return restDays().read() == QSet<QString>{"2025-01-02", "2025-03-07"};
         }},
        {"onboardingPainPoints",
         [] {
             // Unlike the rest days, this is a list whose order is kept, so b stays ahead of a.
             onboardingPainPoints().write({QStringLiteral("b"), QStringLiteral("a")});
         },
         QVariant(QVariantList{QStringLiteral("b"), QStringLiteral("a")}),
         [] {
             return onboardingPainPoints().read() == QStringList{"b", "a"};
         }},
        {"goalChangeLog", [&] { goalChangeLog().write({entry}); },
         QVariant(QVariantList{QStringLiteral(R"({"date":"2025-03-07","goal":12000})")}),
         [&] { return goalChangeLog().read() == QList{entry}; }},
        {"onboardingCompletedAt",
         [] { onboardingCompletedAt().write(march7Noon.toTimeZone(QTimeZone("Europe/Berlin"))); }, QVariant(march7Noon),
         [] { return onboardingCompletedAt().read() == march7Noon; }},
        {"pendingWorkoutStartLocation", [&] { pendingWorkoutStartLocation().write(start); },
         QVariant(QStringLiteral(R"({"capturedAt":763041600,"latitude":52.52,"longitude":13.405})")),
         [&] { return pendingWorkoutStartLocation().read() == start; }},
        {"manualWeatherData",
         [&] {
             manualWeatherData().write({{QStringLiteral("A1B2"), manual}});
         },
         QVariant(QVariantMap{{QStringLiteral("A1B2"), QStringLiteral(R"({"temperature":18,"timestamp":763041600})")}}),
         [&] { return manualWeatherData().read().value(QStringLiteral("A1B2")) == manual; }},
        {"stepRecords", [&] { stepRecords().write({record}); },
         QVariant(QVariantList{QStringLiteral(R"({"distance":3.1,"stepCount":4200})")}),
         [&] { return stepRecords().read() == QList{record}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.write();
        // Bypasses registered defaults, so a write that stored nothing gives an invalid value here
        // and cannot pass by luck.
        const QVariant stored = suite().persistentValue(QString::fromLatin1(c.key));
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(stored.typeId(), c.stored.typeId());
        EXPECT_TRUE(c.readsBack());
    }
    // Dates compare as instants, so the Berlin time written above would equal noon UTC either way.
    // The time spec has to be checked separately to show that UTC is what was stored.
    EXPECT_EQ(suite().persistentValue(QStringLiteral("onboardingCompletedAt")).toDateTime().timeSpec(), Qt::UTC);
}

// A value of the wrong type, form or range must not reach the callers of a key. The step goal
// takes whole numbers from 1000 to 20000 and the yearly goal from 500000 to 10000000, both ends
// included; 999 and 20001 read as 10000. A double passes when it is whole, so 12000.0 is read and
// 12000.5 is not, and neither text nor true counts as a number.
TEST_F(SettingsFixture, UnreadableStoredValuesReadAsTheDefault)
{
    using namespace Settings;
    struct Case
    {
        const char* key;
        // Put into the suite as it stands, past the checks a write through the typed key would
        // make.
        QVariant stored;
        // Returns whether the key reads as expected. Where the default is true, as for the daily
        // reminders, a stored 0 or "no" must still read as true, because neither is a bool.
        std::function<bool()> reads;
    };
    // A complete log entry, used alone, beside an entry without a goal, and bare outside a list;
    // in the last form it is not accepted.
    const QString validEntry = QStringLiteral(R"({"date":"2025-03-07","goal":12000})");
    // Formats differ by key. The unit system wants its bare raw text and turns down the quoted
    // one, the preset reads both, and the humor level wants a number held as text: "2" is read,
    // the number 2 is not. Lists differ too: one bad element empties the rest days, while the goal
    // log just drops the bad entry. Weather data needs its location but can do without humidity.
    const Case cases[] = {
        {"stepGoal", QStringLiteral("12000"), [] { return stepGoal().read() == 10000; }},
        {"stepGoal", 12000.5, [] { return stepGoal().read() == 10000; }},
        {"stepGoal", std::nan(""), [] { return stepGoal().read() == 10000; }},
        {"stepGoal", true, [] { return stepGoal().read() == 10000; }},
        {"stepGoal", QVariantList{12000}, [] { return stepGoal().read() == 10000; }},
        // A goal below 1 cannot be divided by: it reads as the default goal.
        {"stepGoal", qint64(0), [] { return stepGoal().read() == 10000; }},
        {"stepGoal", qint64(-5000), [] { return stepGoal().read() == 10000; }},
        {"yearlyStepGoal", qint64(0), [] { return yearlyStepGoal().read() == 3650000; }},
        // Outside the goal pickers' ranges: the default, not a goal no screen could have set.
        {"stepGoal", qint64(1000000000000), [] { return stepGoal().read() == 10000; }},
        {"stepGoal", qint64(999), [] { return stepGoal().read() == 10000; }},
        {"stepGoal", qint64(20001), [] { return stepGoal().read() == 10000; }},
        {"stepGoal", qint64(1000), [] { return stepGoal().read() == 1000; }},
        {"stepGoal", qint64(20000), [] { return stepGoal().read() == 20000; }},
        {"yearlyStepGoal", qint64(499999), [] { return yearlyStepGoal().read() == 3650000; }},
        {"yearlyStepGoal", qint64(10000001), [] { return yearlyStepGoal().read() == 3650000; }},
        {"yearlyStepGoal", qint64(500000), [] { return yearlyStepGoal().read() == 500000; }},
        {"yearlyStepGoal", qint64(10000000), [] { return yearlyStepGoal().read() == 10000000; }},
        {"goalCelebrationCount", qint64(-3), [] { return goalCelebrationCount().read() == 0; }},
        {"lastReviewedStreakMilestoneDays", qint64(-1), [] { return lastReviewedStreakMilestoneDays().read() == 0; }},
        // A whole double is a whole number.
        {"stepGoal", 12000.0, [] { return stepGoal().read() == 12000; }},
        {"appearanceMode", qint64(3), [] { return appearanceMode().read() == 0; }},
        {"appearanceMode", qint64(-1), [] { return appearanceMode().read() == 0; }},
        {"appearanceMode", qint64(2), [] { return appearanceMode().read() == 2; }},
        {"enableDailyReminders", QStringLiteral("no"), [] { return enableDailyReminders().read(); }},
        {"enableDailyReminders", qint64(0), [] { return enableDailyReminders().read(); }},
        {"weekStartsOn", qint64(2), [] { return weekStartsOn().read() == "Sunday"; }},
        {"calendarViewMode", QStringLiteral("Monthly"),
         [] { return calendarViewMode().read() == CalendarViewMode::daily; }},
        {"calendarViewMode", QStringLiteral("monthly"),
         [] { return calendarViewMode().read() == CalendarViewMode::monthly; }},
        {"unitSystem", QStringLiteral("\"imperial\""), [] { return unitSystem().read() == UnitSystem::metric; }},
        {"notificationHumorLevel", QStringLiteral("7"),
         [] { return notificationHumorLevel().read() == NotificationHumorLevel::gentle; }},
        {"notificationHumorLevel", QStringLiteral("2.5"),
         [] { return notificationHumorLevel().read() == NotificationHumorLevel::gentle; }},
        {"notificationHumorLevel", QStringLiteral("\"witty\""),
         [] { return notificationHumorLevel().read() == NotificationHumorLevel::gentle; }},
        {"notificationHumorLevel", qint64(2),
         [] { return notificationHumorLevel().read() == NotificationHumorLevel::gentle; }},
        {"notificationHumorLevel", QStringLiteral("2"),
         [] { return notificationHumorLevel().read() == NotificationHumorLevel::witty; }},
        {"colorThemePreset", QStringLiteral("\"Ruby\""),
         [] { return colorThemePreset().read() == ColorThemePreset::classic; }},
        {"colorThemePreset", QStringLiteral("[\"ruby\"]"),
         [] { return colorThemePreset().read() == ColorThemePreset::classic; }},
        // The bare raw text, as the theme's own description stores it, reads too.
        {"colorThemePreset", QStringLiteral("ruby"),
         [] { return colorThemePreset().read() == ColorThemePreset::ruby; }},
        {"colorThemePreset", QStringLiteral("\"custom\""),
         [] { return colorThemePreset().read() == ColorThemePreset::custom; }},
        {"restDays", QVariantList{QStringLiteral("2025-03-07"), qint64(5)}, [] { return restDays().read().isEmpty(); }},
        {"restDays", QStringLiteral("2025-03-07"), [] { return restDays().read().isEmpty(); }},
        {"onboardingPainPoints", QVariantMap{}, [] { return onboardingPainPoints().read().isEmpty(); }},
        // The goal log reads entry by entry: an unreadable entry is skipped and the readable ones stay.
        {"goalChangeLog", QVariantList{validEntry, QStringLiteral(R"({"date":"2025-03-08"})")},
         [] { return goalChangeLog().read().size() == 1; }},
        {"goalChangeLog", QVariantList{validEntry}, [] { return goalChangeLog().read().size() == 1; }},
        {"goalChangeLog", validEntry, [] { return goalChangeLog().read().isEmpty(); }},
        {"currentWeatherData", QStringLiteral("{}"), [] { return !currentWeatherData().read(); }},
        {"currentWeatherData",
         QStringLiteral(R"({"temperature":20,"condition":"clear","conditionDescription":"Clear","timestamp":0})"),
         [] { return !currentWeatherData().read(); }},
        {"currentWeatherData",
         QStringLiteral(R"({"temperature":20,"condition":"clear","conditionDescription":"Clear","location":"1, 2",)"
                        R"("timestamp":0})"),
         [] { return currentWeatherData().read() && !currentWeatherData().read()->humidity; }},
        {"currentWeatherData", qint64(5), [] { return !currentWeatherData().read(); }},
        {"onboardingCompletedAt", QStringLiteral("2025-03-07T12:00:00Z"),
         [] { return !onboardingCompletedAt().read(); }},
        {"routeColorHex", qint64(0xFF0000), [] { return !routeColorHex().read(); }},
        {"manualWeatherData", QVariantMap{{QStringLiteral("A"), QStringLiteral("bad")}},
         [] { return manualWeatherData().read().isEmpty(); }},
        {"stepRecords", QVariantList{QStringLiteral("[1,2]")}, [] { return stepRecords().read().isEmpty(); }},
    };
    for (const auto& c : cases) {
        // Several cases share a key, so the trace adds the raw value to tell them apart. Values
        // that have no text form, such as lists, show the key alone.
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        ASSERT_TRUE(suite().setValue(QString::fromLatin1(c.key), c.stored));
        EXPECT_TRUE(c.reads());
        // Takes the value away again, so the next case starts from the registered default.
        suite().remove(QString::fromLatin1(c.key));
    }
}

// For an optional key, writing an empty optional deletes the entry instead of storing some marker,
// so the raw reader finds nothing either.
TEST_F(SettingsFixture, WritingNoneRemovesAnOptionalKey)
{
    ASSERT_TRUE(Settings::routeColorHex().write(QStringLiteral("FF3B30")));
    EXPECT_EQ(Settings::routeColorHex().read(), "FF3B30");
    ASSERT_TRUE(Settings::routeColorHex().write(std::nullopt));
    EXPECT_EQ(Settings::routeColorHex().read(), std::nullopt);
    EXPECT_FALSE(Settings::routeColorHex().isStored());

    ASSERT_TRUE(
        Settings::currentWeatherData().write(WeatherData{20, "clear", "Clear", "1, 2", march7Noon, std::nullopt}));
    EXPECT_TRUE(Settings::currentWeatherData().isStored());
    ASSERT_TRUE(Settings::currentWeatherData().write(std::nullopt));
    // Read with value and not persistentValue: this key registers no default, so even the fallback
    // is empty.
    EXPECT_FALSE(suite().value(QStringLiteral("currentWeatherData")).isValid());
}

// A refused write returns false and leaves the suite as it was, whether a value was there before
// or not.
TEST_F(SettingsFixture, RefusedWritesStoreNothing)
{
    // Stores a good goal first, so the check after the two refusals can tell "kept the old value"
    // from "removed it".
    ASSERT_TRUE(Settings::stepGoal().write(8000));
    EXPECT_FALSE(Settings::stepGoal().write(0));
    EXPECT_FALSE(Settings::stepGoal().write(-1));
    EXPECT_EQ(suite().persistentValue(QStringLiteral("stepGoal")), QVariant(qint64(8000)));
    // The mode goes from 0 to 2, so 5 is out of range.
    EXPECT_FALSE(Settings::appearanceMode().write(5));
    EXPECT_FALSE(Settings::appearanceMode().isStored());
    // An invalid date is refused; removing the date is done with an empty optional instead.
    EXPECT_FALSE(Settings::onboardingCompletedAt().write(QDateTime()));
    EXPECT_FALSE(Settings::onboardingCompletedAt().isStored());
    // JSON has no way to write NaN, so the value as a whole is refused and no partial text is
    // stored.
    EXPECT_FALSE(Settings::currentWeatherData().write(
        WeatherData{std::nan(""), "clear", "Clear", "1, 2", march7Noon, std::nullopt}));
    EXPECT_FALSE(Settings::currentWeatherData().isStored());
    // The same holds inside a list: one record that cannot be written refuses the entire list.
    EXPECT_FALSE(Settings::stepRecords().write({QJsonObject{{QStringLiteral("distance"), std::nan("")}}}));
    EXPECT_FALSE(Settings::stepRecords().isStored());
}

// The old value is trimmed and compared without regard to case: "  MILES \n" becomes imperial and
// "\tKm" metric. A bool counts as well, with true for metric and false for imperial. Anything
// else, such as "furlongs" or "m i" with its inner space, sets no unit, yet the old key is still
// removed. If a unit system is already stored, both values stay as they are.
TEST_F(SettingsFixture, LegacyDistanceUnitMovesIntoTheUnitSystem)
{
    struct Case
    {
        // An invalid value means that the old key is not there at all.
        QVariant legacy;
        std::optional<QString> storedUnitSystem; // written before the migration
        // Empty when the migration must leave the unit system unset, so that it keeps reading as
        // the default.
        std::optional<QString> expectedStored;   // "unitSystem" after it
        // False where an existing unit system makes the migration step back without touching the
        // old key.
        bool legacyRemoved;
    };
    const Case cases[] = {
        {QStringLiteral("  MILES \n"), std::nullopt, QStringLiteral("imperial"), true},
        {QStringLiteral("mi"), std::nullopt, QStringLiteral("imperial"), true},
        {QStringLiteral("Imperial"), std::nullopt, QStringLiteral("imperial"), true},
        {QStringLiteral("mile"), std::nullopt, QStringLiteral("imperial"), true},
        {QStringLiteral("\tKm"), std::nullopt, QStringLiteral("metric"), true},
        {QStringLiteral("kilometers"), std::nullopt, QStringLiteral("metric"), true},
        {QStringLiteral("kilometer"), std::nullopt, QStringLiteral("metric"), true},
        {QStringLiteral("metric"), std::nullopt, QStringLiteral("metric"), true},
        {true, std::nullopt, QStringLiteral("metric"), true},
        {false, std::nullopt, QStringLiteral("imperial"), true},
        {QStringLiteral("furlongs"), std::nullopt, std::nullopt, true},
        {QStringLiteral("m i"), std::nullopt, std::nullopt, true},
        {qint64(1), std::nullopt, std::nullopt, true},
        {QVariantList{QStringLiteral("km")}, std::nullopt, std::nullopt, true},
        {QVariant(), std::nullopt, std::nullopt, true},
        // An existing unit system wins, and the legacy value stays untouched.
        {QStringLiteral("km"), QStringLiteral("imperial"), QStringLiteral("imperial"), false},
        {QStringLiteral("miles"), QStringLiteral("metric"), QStringLiteral("metric"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legacy.toString().toStdString());
        // Starts each case from an empty suite. A unit system left by the case before would win
        // over the old value and hide what this case tests.
        clear();
        if (c.legacy.isValid()) {
            ASSERT_TRUE(suite().setValue(QStringLiteral("distanceUnit"), c.legacy));
        }
        if (c.storedUnitSystem) {
            ASSERT_TRUE(suite().setValue(QStringLiteral("unitSystem"), *c.storedUnitSystem));
        }
        migrateLegacyDistanceUnit();
        // Taken from the persistent layer, because value would give the registered "metric" and
        // make an unset unit system look migrated.
        const QVariant stored = suite().persistentValue(QStringLiteral("unitSystem"));
        EXPECT_EQ(stored.isValid(), c.expectedStored.has_value());
        if (c.expectedStored) {
            EXPECT_EQ(stored.toString(), *c.expectedStored);
        }
        // The old key may remain in one situation only: it was there and the row says it is kept.
        EXPECT_EQ(suite().persistentValue(QStringLiteral("distanceUnit")).isValid(),
                  c.legacy.isValid() && !c.legacyRemoved);
        // An empty optional compares unequal to the text, so rows that store nothing expect
        // metric, the default.
        EXPECT_EQ(Settings::unitSystem().read(),
                  c.expectedStored == QStringLiteral("imperial") ? UnitSystem::imperial : UnitSystem::metric);
    }
}

// Swaps the suite behind the keys for the standard one, then checks defaults, reading and writing
// there.
TEST_F(SettingsFixture, WithoutTheAppGroupEveryKeyWorksOnTheStandardSuite)
{
    DefaultsSuite& standard = DefaultsSuite::standard();
    ASSERT_NE(&standard, &suite());
    // This suite is a store of its own, so a goal left in it would hide the registered default
    // that is checked below.
    standard.remove(QStringLiteral("stepGoal"));
    setSettingsSuiteForTesting(&standard);
    EXPECT_EQ(&settingsSuite(), &standard);
    // The defaults have to be present in the new suite as well, in their stored forms, right after
    // the switch.
    EXPECT_EQ(standard.value(QStringLiteral("stepGoal")), QVariant(qint64(10000)));
    EXPECT_EQ(standard.value(QStringLiteral("colorThemePreset")), QVariant(QStringLiteral("\"classic\"")));
    EXPECT_EQ(Settings::stepGoal().read(), 10000);
    EXPECT_EQ(Settings::historyViewMode().read(), HistoryViewMode::calendar);
    ASSERT_TRUE(Settings::stepGoal().write(9000));
    EXPECT_EQ(standard.persistentValue(QStringLiteral("stepGoal")), QVariant(qint64(9000)));
    // Cleans up the standard suite, which other tests may read too.
    standard.remove(QStringLiteral("stepGoal"));
    // A null pointer ends the override, and the keys use the app group suite again. The 9000
    // written meanwhile must not have reached it, so the goal reads as 10000.
    setSettingsSuiteForTesting(nullptr);
    EXPECT_FALSE(suite().persistentValue(QStringLiteral("stepGoal")).isValid());
    EXPECT_EQ(Settings::stepGoal().read(), 10000);
}

// A key can be declared outside the central list and name the standard suite as its home. It then
// reads, writes and resets there, while the settings suite stays untouched.
TEST_F(SettingsFixture, KeysDeclaredByTheirOwnersCanLiveInTheStandardSuite)
{
    static const SettingsKey<QList<QJsonObject>> locations(QStringLiteral("settingsTestLocations"), {}, nullptr,
                                                           SettingsSuiteKind::standard);
    // This key is not among those in allKeys, so its default is registered by hand; the raw read
    // on the next line depends on it.
    locations.registerDefault();
    EXPECT_EQ(DefaultsSuite::standard().value(locations.name()), QVariant(QVariantList()));
    ASSERT_TRUE(locations.write({QJsonObject{{QStringLiteral("latitude"), 1.5}}}));
    EXPECT_TRUE(DefaultsSuite::standard().persistentValue(locations.name()).isValid());
    EXPECT_FALSE(suite().persistentValue(locations.name()).isValid());
    EXPECT_EQ(locations.read().size(), 1);
    // Removes the stored list, so the read below falls back to the empty default and nothing stays
    // behind in the standard suite.
    locations.reset();
    EXPECT_TRUE(locations.read().isEmpty());
}

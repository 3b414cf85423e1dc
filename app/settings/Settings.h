#pragma once

// Every settings key: its storage name (the accessor's name), type and default. Keys are made on
// first use and live in settingsSuite(). Read and write them at the moment of use:
//     Settings::stepGoal().read();  Settings::unitSystem().write(UnitSystem::imperial);
// Views observe them through SettingsManager.

#include "app/foundation/Units.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/GoalChangeEntry.h"
#include "app/settings/NotificationHumorLevel.h"
#include "app/settings/SettingsEnums.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/WeatherRecords.h"
#include "app/settings/YearlyGoalHistory.h"

namespace vexlo {

/// `NotificationHumorLevel` is stored as the JSON text of its integer raw value ("1").
struct HumorLevelCodec
{
    static std::optional<QVariant> encode(NotificationHumorLevel level);
    static std::optional<NotificationHumorLevel> decode(const QVariant& stored);
};

namespace Settings {

// General and onboarding
const SettingsKey<bool>& hasCompletedOnboarding();
const SettingsKey<std::optional<QDateTime>>& onboardingCompletedAt();
const SettingsKey<QString>& onboardingPrimaryGoal();
const SettingsKey<QStringList>& onboardingPainPoints();
const SettingsKey<bool>& attributionPromptHandled();
const SettingsKey<std::optional<QString>>& lastWhatsNewVersionShown();
const SettingsKey<bool>& hasShownInsightsIntroSheet();
/// 0 follows the system, 1 light, 2 dark; any other stored value reads as 0.
const SettingsKey<qint64>& appearanceMode();
const SettingsKey<std::optional<QString>>& deviceRemoteNotificationToken();

// Step goals and calendar
/// The goals the goal pickers offer; a stored goal outside them reads as the default and is never stored.
inline constexpr qint64 minimumStepGoal = 1000;
inline constexpr qint64 maximumStepGoal = 20000;
inline constexpr qint64 minimumYearlyStepGoal = 500000;
inline constexpr qint64 maximumYearlyStepGoal = 10000000;
bool isStepGoal(const qint64& value);
bool isYearlyStepGoal(const qint64& value);
/// The current daily goal; a stored goal outside `minimumStepGoal`...`maximumStepGoal` reads as the default.
const SettingsKey<qint64>& stepGoal();
/// A stored goal outside `minimumYearlyStepGoal`...`maximumYearlyStepGoal` reads as the default.
const SettingsKey<qint64>& yearlyStepGoal();
/// The goals kept for finished years (YearlyGoalHistory), oldest first.
const SettingsKey<QList<YearlyGoalEntry>>& yearlyStepGoalHistory();
/// Whether a goal log entry can be trusted: its date is a real day in key form ("2025-03-07"; the baseline's year 1
/// included) and its goal one the pickers offer.
bool isGoalChangeEntry(const GoalChangeEntry& entry);
/// The goal log is read and written entry by entry: an entry that does not read back or cannot be trusted is
/// skipped, so the others (the baseline first among them) still count, and it is never written back.
struct GoalChangeLogCodec
{
    static std::optional<QVariant> encode(const QList<GoalChangeEntry>& value);
    static std::optional<QList<GoalChangeEntry>> decode(const QVariant& stored);
};
const SettingsKey<QList<GoalChangeEntry>, GoalChangeLogCodec>& goalChangeLog();
const SettingsKey<QSet<QString>>& restDays();
/// "Sunday", or any other text for Monday.
const SettingsKey<QString>& weekStartsOn();
const SettingsKey<StepCountMode>& stepCountMode();
/// Step day records, as JSON objects for the data store to read.
const SettingsKey<QList<QJsonObject>>& stepRecords();

// Home, history and insights display
const SettingsKey<CalendarViewMode>& calendarViewMode();
const SettingsKey<CalendarViewMode>& homeChartRange();
const SettingsKey<HomeInsightMode>& homeInsightMode();
const SettingsKey<AverageBaselineWindow>& averageBaselineWindow();
const SettingsKey<HistoryViewMode>& historyViewMode();
const SettingsKey<bool>& showWeather();

// Units
const SettingsKey<UnitSystem>& unitSystem();
const SettingsKey<TemperatureUnit>& temperatureUnit();

// Workouts, weather and maps
const SettingsKey<std::optional<WeatherData>>& currentWeatherData();
const SettingsKey<std::optional<WorkoutStartLocation>>& pendingWorkoutStartLocation();
const SettingsKey<MapStyleOption>& mapStyle();
const SettingsKey<bool>& followRouteHeading();
const SettingsKey<std::optional<QString>>& routeColorHex();
/// Workouts kept before the local database, as JSON objects.
const SettingsKey<QList<QJsonObject>>& workouts();
/// Weather entered by hand, by workout identifier, kept before the local database.
const SettingsKey<QMap<QString, ManualWeatherData>>& manualWeatherData();
const SettingsKey<bool>& hasCompletedWorkoutDBMigration();

// Notifications
const SettingsKey<bool>& enableGoalNotifications();
const SettingsKey<bool>& enableWorkoutNotifications();
const SettingsKey<bool>& enableAppUnlockNotifications();
const SettingsKey<bool>& enableDailyReminders();
const SettingsKey<bool>& enableMorningReminder();
const SettingsKey<bool>& enableAfternoonReminder();
const SettingsKey<bool>& enableEveningReminder();
const SettingsKey<NotificationHumorLevel, HumorLevelCodec>& notificationHumorLevel();
const SettingsKey<QStringList>& goalNotificationIdentifiers();
const SettingsKey<QStringList>& workoutNotificationIdentifiers();
const SettingsKey<std::optional<QDateTime>>& goalNotificationLastSentDate();
const SettingsKey<std::optional<QDateTime>>& goalNotificationLastCheckDate();
const SettingsKey<std::optional<QDateTime>>& milestoneNotificationLastSentDate();
const SettingsKey<std::optional<QDateTime>>& milestoneNotificationLastCheckDate();
const SettingsKey<std::optional<QString>>& lastWorkoutNotificationID();

// App lock
const SettingsKey<bool>& appLockEnabled();
const SettingsKey<bool>& appLockUnlockedToday();
const SettingsKey<std::optional<QDateTime>>& appLockLastResetDate();
const SettingsKey<std::optional<QDateTime>>& appLockUnlockNotificationSentDate();

// Colour theme
const SettingsKey<ColorThemePreset, JsonRawValueCodec<ColorThemePreset>>& colorThemePreset();
const SettingsKey<QString>& customInProgressColorHex();
const SettingsKey<QString>& customCompletedColorHex();
const SettingsKey<QString>& customRestDayColorHex();

// Profile and leaderboard
const SettingsKey<bool>& isSignedIn();
const SettingsKey<std::optional<QString>>& cachedAvatarURL();
const SettingsKey<std::optional<QString>>& cachedDisplayName();
const SettingsKey<std::optional<QString>>& cachedCountryCode();
const SettingsKey<bool>& trodboardOptedIn();
const SettingsKey<std::optional<QDateTime>>& trodboardOptedInAt();
const SettingsKey<std::optional<QDateTime>>& trodboardLastSyncedDate();
const SettingsKey<std::optional<QDateTime>>& trodboardEarliestGroupJoinedAt();
const SettingsKey<TrodboardRankMode>& trodboardRankMode();
const SettingsKey<TrodboardPeriod>& trodboardPeriod();
const SettingsKey<TrodboardRankMode>& worldStatsCountryMetric();
const SettingsKey<SortOption>& featureRequestsSortOption();

// Review prompts
const SettingsKey<std::optional<QDateTime>>& lastReviewRequestedAt();
const SettingsKey<qint64>& goalCelebrationCount();
const SettingsKey<qint64>& lastReviewedStreakMilestoneDays();

/// Every key above, in table order.
QList<const SettingsKeyBase*> allKeys();

} // namespace Settings

/// Moves the unit setting of older versions ("distanceUnit": a Boolean, or a text such as "km" or
/// "Miles") into `unitSystem`, unless `unitSystem` is already stored; the old key is removed
/// whenever it held anything. Runs at every launch, before the first screen reads `unitSystem`.
void migrateLegacyDistanceUnit();

} // namespace vexlo

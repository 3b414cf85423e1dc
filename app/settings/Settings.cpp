/*
 * Defines the app's stored settings, one accessor each, with its stored name, its default and, for
 * a few, a check or a codec of its own. An accessor keeps its key in a function-local static: the
 * first call builds it, safely across threads, and later calls return the same object, so the
 * pointers from `allKeys` stay good. The two codecs here translate between values and stored
 * variants and refuse what does not fit. `migrateLegacyDistanceUnit` carries an old unit choice
 * over to `unitSystem`, and only as long as that key has no stored value.
 */
#include "app/settings/Settings.h"

#include "app/foundation/DayKey.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <iterator>

namespace vexlo {
namespace {

// Zero passes, as the default of the counting keys needs; negative numbers do not.
bool isCount(const qint64& value)
{
    return value >= 0;
}

// Accepts 0, 1 and 2. A further mode needs the upper end raised here, or its number fails the
// check.
bool isAppearanceMode(const qint64& value)
{
    return value >= 0 && value <= 2;
}

} // namespace

// Both ends are valid. The check serves the `stepGoal` key and also each entry of the goal log, so
// narrowing the range makes older log entries disappear when the log is next read.
bool Settings::isStepGoal(const qint64& value)
{
    return value >= minimumStepGoal && value <= maximumStepGoal;
}

// Both ends are valid. It is handed to the `yearlyStepGoal` key only; the key of the yearly
// history is built without it.
bool Settings::isYearlyStepGoal(const qint64& value)
{
    return value >= minimumYearlyStepGoal && value <= maximumYearlyStepGoal;
}

// Stores the level's number as JSON text: `snarky` has raw value 3 and is stored as the text 3.
// Renumbering the enum would change what already stored texts mean.
std::optional<QVariant> HumorLevelCodec::encode(NotificationHumorLevel level)
{
    return QVariant(SettingsCoding::jsonScalarText(QJsonValue(rawValue(level))));
}

// Undoes `encode` in three steps, each of which can end in none: the variant to a JSON scalar, the
// scalar to a whole number, the number to a level. A stored 7 passes the first two and fails the
// last, because levels end at 4.
std::optional<NotificationHumorLevel> HumorLevelCodec::decode(const QVariant& stored)
{
    const auto scalar = SettingsCoding::jsonScalarFromText(stored);
    if (!scalar)
        return std::nullopt;
    const auto raw = Json::readInteger(*scalar);
    if (!raw)
        return std::nullopt;
    return humorLevelFromRawValue(*raw);
}

namespace Settings {

// The quoted name ties the key to what is already stored. Changing that text would make the
// setting read as its default again, while renaming the function leaves stored data alone.
const SettingsKey<bool>& hasCompletedOnboarding()
{
    static const SettingsKey<bool> key(QStringLiteral("hasCompletedOnboarding"), false);
    return key;
}

// None until a time is written, so "not recorded" cannot be mistaken for a real date.
const SettingsKey<std::optional<QDateTime>>& onboardingCompletedAt()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("onboardingCompletedAt"), std::nullopt);
    return key;
}

// The default is empty text, not none, so a goal that was never set and one stored as empty read
// alike.
const SettingsKey<QString>& onboardingPrimaryGoal()
{
    static const SettingsKey<QString> key(QStringLiteral("onboardingPrimaryGoal"), QString());
    return key;
}

// A list, so order and repeated entries are kept, unlike in `restDays`.
const SettingsKey<QStringList>& onboardingPainPoints()
{
    static const SettingsKey<QStringList> key(QStringLiteral("onboardingPainPoints"), QStringList());
    return key;
}

const SettingsKey<bool>& attributionPromptHandled()
{
    static const SettingsKey<bool> key(QStringLiteral("attributionPromptHandled"), false);
    return key;
}

// None is unequal to every version text, so a comparison with the running version differs until
// one has been written.
const SettingsKey<std::optional<QString>>& lastWhatsNewVersionShown()
{
    static const SettingsKey<std::optional<QString>> key(QStringLiteral("lastWhatsNewVersionShown"), std::nullopt);
    return key;
}

const SettingsKey<bool>& hasShownInsightsIntroSheet()
{
    static const SettingsKey<bool> key(QStringLiteral("hasShownInsightsIntroSheet"), false);
    return key;
}

// The default 0 lies within the 0 to 2 that `isAppearanceMode` accepts; the two have to change
// together.
const SettingsKey<qint64>& appearanceMode()
{
    static const SettingsKey<qint64> key(QStringLiteral("appearanceMode"), 0, isAppearanceMode);
    return key;
}

const SettingsKey<std::optional<QString>>& deviceRemoteNotificationToken()
{
    static const SettingsKey<std::optional<QString>> key(QStringLiteral("deviceRemoteNotificationToken"), std::nullopt);
    return key;
}

// The default has to lie within the range that `isStepGoal` accepts, here and for `yearlyStepGoal`
// with its own check.
const SettingsKey<qint64>& stepGoal()
{
    static const SettingsKey<qint64> key(QStringLiteral("stepGoal"), 10000, isStepGoal);
    return key;
}

// The default is the daily default over a year of 365 days: 365 times 10000 is 3650000. Nothing
// computes it, so a new daily default needs this number changed by hand.
const SettingsKey<qint64>& yearlyStepGoal()
{
    static const SettingsKey<qint64> key(QStringLiteral("yearlyStepGoal"), 3650000, isYearlyStepGoal);
    return key;
}

// Kept apart from `yearlyStepGoal`: writing one key does not touch the other, so code that changes
// the goal has to see to both.
const SettingsKey<QList<YearlyGoalEntry>>& yearlyStepGoalHistory()
{
    static const SettingsKey<QList<YearlyGoalEntry>> key(QStringLiteral("yearlyStepGoalHistory"),
                                                         QList<YearlyGoalEntry>());
    return key;
}

// Decides which entries may enter or leave the goal log. The goal must be in range, and the date
// must survive a round trip: it is parsed to a day, written again as a day key, and has to come
// out the same. A text that parses but is spelled differently is refused.
bool isGoalChangeEntry(const GoalChangeEntry& entry)
{
    if (!isStepGoal(entry.goal))
        return false;
    // Keys compare as text, so only the canonical form of a real day orders right among the others.
    const auto day = dayFromDayKey(entry.date);
    // `day` is tested first, since it is dereferenced right after; a text that names no day ends
    // the test there.
    return day && dayKey(*day) == entry.date;
}

// Filters before it stores, so an entry that `decode` would drop is not written in the first
// place. Refused entries vanish without an error, and a list made up of nothing else is stored as
// an empty list.
std::optional<QVariant> GoalChangeLogCodec::encode(const QList<GoalChangeEntry>& value)
{
    QList<GoalChangeEntry> trusted;
    trusted.reserve(value.size());
    std::copy_if(value.begin(), value.end(), std::back_inserter(trusted), isGoalChangeEntry);
    return SettingsCodec<QList<GoalChangeEntry>>::encode(trusted);
}

// Reads element by element instead of handing over the whole list, so one damaged entry costs only
// itself: of three entries with a bad second one, the first and third come back, in stored order.
// None means that the value is no list at all, while an empty result means a list without a usable
// entry.
std::optional<QList<GoalChangeEntry>> GoalChangeLogCodec::decode(const QVariant& stored)
{
    // The type is tested first because `toList` gives an empty list for a value it cannot convert,
    // which would pass for a log without entries.
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<GoalChangeEntry> result;
    for (const QVariant& element : stored.toList()) {
        auto entry = SettingsCodec<GoalChangeEntry>::decode(element);
        if (entry && isGoalChangeEntry(*entry))
            result.append(std::move(*entry));
    }
    return result;
}

// The codec is part of the key's type, so whoever goes through this accessor gets the filtering in
// both directions.
const SettingsKey<QList<GoalChangeEntry>, GoalChangeLogCodec>& goalChangeLog()
{
    static const SettingsKey<QList<GoalChangeEntry>, GoalChangeLogCodec> key(QStringLiteral("goalChangeLog"),
                                                                             QList<GoalChangeEntry>());
    return key;
}

// A set: adding the same text twice keeps one, and the order of iteration means nothing, so sort
// before showing it.
const SettingsKey<QSet<QString>>& restDays()
{
    static const SettingsKey<QSet<QString>> key(QStringLiteral("restDays"), QSet<QString>());
    return key;
}

// Plain text without a check, so a reader has to expect other values than the weekday names. The
// default is stored data, not a label, and must not be translated.
const SettingsKey<QString>& weekStartsOn()
{
    static const SettingsKey<QString> key(QStringLiteral("weekStartsOn"), QStringLiteral("Sunday"));
    return key;
}

const SettingsKey<StepCountMode>& stepCountMode()
{
    static const SettingsKey<StepCountMode> key(QStringLiteral("stepCountMode"), StepCountMode::total);
    return key;
}

// The elements are bare JSON objects: the type promises nothing about their fields, so code that
// reads a record must cope with missing ones.
const SettingsKey<QList<QJsonObject>>& stepRecords()
{
    static const SettingsKey<QList<QJsonObject>> key(QStringLiteral("stepRecords"), QList<QJsonObject>());
    return key;
}

const SettingsKey<CalendarViewMode>& calendarViewMode()
{
    static const SettingsKey<CalendarViewMode> key(QStringLiteral("calendarViewMode"), CalendarViewMode::daily);
    return key;
}

// Shares its value type with `calendarViewMode` but has its own stored name, so switching the one
// view leaves the other as it was.
const SettingsKey<CalendarViewMode>& homeChartRange()
{
    static const SettingsKey<CalendarViewMode> key(QStringLiteral("homeChartRange"), CalendarViewMode::daily);
    return key;
}

const SettingsKey<HomeInsightMode>& homeInsightMode()
{
    static const SettingsKey<HomeInsightMode> key(QStringLiteral("homeInsightMode"),
                                                  HomeInsightMode::motivationalMessage);
    return key;
}

const SettingsKey<AverageBaselineWindow>& averageBaselineWindow()
{
    static const SettingsKey<AverageBaselineWindow> key(QStringLiteral("averageBaselineWindow"),
                                                        AverageBaselineWindow::oneYear);
    return key;
}

const SettingsKey<HistoryViewMode>& historyViewMode()
{
    static const SettingsKey<HistoryViewMode> key(QStringLiteral("historyViewMode"), HistoryViewMode::calendar);
    return key;
}

const SettingsKey<bool>& showWeather()
{
    static const SettingsKey<bool> key(QStringLiteral("showWeather"), false);
    return key;
}

// `migrateLegacyDistanceUnit` looks for a stored value under this key's name. Reading the key
// cannot replace that test, as an unset key also answers `metric`.
const SettingsKey<UnitSystem>& unitSystem()
{
    static const SettingsKey<UnitSystem> key(QStringLiteral("unitSystem"), UnitSystem::metric);
    return key;
}

const SettingsKey<TemperatureUnit>& temperatureUnit()
{
    static const SettingsKey<TemperatureUnit> key(QStringLiteral("temperatureUnit"), TemperatureUnit::automatic);
    return key;
}

// None stands for no weather at hand; a default reading would look like a measured one.
const SettingsKey<std::optional<WeatherData>>& currentWeatherData()
{
    static const SettingsKey<std::optional<WeatherData>> key(QStringLiteral("currentWeatherData"), std::nullopt);
    return key;
}

// None stands for no start location waiting, so a reader must test for it before using the
// coordinates.
const SettingsKey<std::optional<WorkoutStartLocation>>& pendingWorkoutStartLocation()
{
    static const SettingsKey<std::optional<WorkoutStartLocation>> key(QStringLiteral("pendingWorkoutStartLocation"),
                                                                      std::nullopt);
    return key;
}

const SettingsKey<MapStyleOption>& mapStyle()
{
    static const SettingsKey<MapStyleOption> key(QStringLiteral("mapStyle"), MapStyleOption::standard);
    return key;
}

const SettingsKey<bool>& followRouteHeading()
{
    static const SettingsKey<bool> key(QStringLiteral("followRouteHeading"), true);
    return key;
}

// None means that no route colour was chosen, and the reader supplies one. The custom theme
// colours differ here: they default to a real colour.
const SettingsKey<std::optional<QString>>& routeColorHex()
{
    static const SettingsKey<std::optional<QString>> key(QStringLiteral("routeColorHex"), std::nullopt);
    return key;
}

// As with `stepRecords`, these are bare JSON objects whose fields the type does not vouch for.
const SettingsKey<QList<QJsonObject>>& workouts()
{
    static const SettingsKey<QList<QJsonObject>> key(QStringLiteral("workouts"), QList<QJsonObject>());
    return key;
}

// One entry for each text key: writing to a key that exists replaces its entry. Iteration runs in
// the order of the keys, not of insertion.
const SettingsKey<QMap<QString, ManualWeatherData>>& manualWeatherData()
{
    static const SettingsKey<QMap<QString, ManualWeatherData>> key(QStringLiteral("manualWeatherData"),
                                                                   QMap<QString, ManualWeatherData>());
    return key;
}

// False both before the migration and on a new installation, so the migration has to cope with
// finding nothing to move.
const SettingsKey<bool>& hasCompletedWorkoutDBMigration()
{
    static const SettingsKey<bool> key(QStringLiteral("hasCompletedWorkoutDBMigration"), false);
    return key;
}

const SettingsKey<bool>& enableGoalNotifications()
{
    static const SettingsKey<bool> key(QStringLiteral("enableGoalNotifications"), true);
    return key;
}

const SettingsKey<bool>& enableWorkoutNotifications()
{
    static const SettingsKey<bool> key(QStringLiteral("enableWorkoutNotifications"), true);
    return key;
}

const SettingsKey<bool>& enableAppUnlockNotifications()
{
    static const SettingsKey<bool> key(QStringLiteral("enableAppUnlockNotifications"), true);
    return key;
}

// This switch and the morning, afternoon and evening ones below are four separate values, each on
// by default. Writing this one changes none of the other three, so code that sends a reminder has
// to look at those it depends on.
const SettingsKey<bool>& enableDailyReminders()
{
    static const SettingsKey<bool> key(QStringLiteral("enableDailyReminders"), true);
    return key;
}

const SettingsKey<bool>& enableMorningReminder()
{
    static const SettingsKey<bool> key(QStringLiteral("enableMorningReminder"), true);
    return key;
}

const SettingsKey<bool>& enableAfternoonReminder()
{
    static const SettingsKey<bool> key(QStringLiteral("enableAfternoonReminder"), true);
    return key;
}

const SettingsKey<bool>& enableEveningReminder()
{
    static const SettingsKey<bool> key(QStringLiteral("enableEveningReminder"), true);
    return key;
}

// Needs its own codec because the level is stored as JSON text of a number. The default matches
// the texts that `textsOf` falls back to.
const SettingsKey<NotificationHumorLevel, HumorLevelCodec>& notificationHumorLevel()
{
    static const SettingsKey<NotificationHumorLevel, HumorLevelCodec> key(QStringLiteral("notificationHumorLevel"),
                                                                          NotificationHumorLevel::gentle);
    return key;
}

// The identifiers of goal and of workout notifications are stored in separate lists, so clearing
// one leaves the other complete.
const SettingsKey<QStringList>& goalNotificationIdentifiers()
{
    static const SettingsKey<QStringList> key(QStringLiteral("goalNotificationIdentifiers"), QStringList());
    return key;
}

const SettingsKey<QStringList>& workoutNotificationIdentifiers()
{
    static const SettingsKey<QStringList> key(QStringLiteral("workoutNotificationIdentifiers"), QStringList());
    return key;
}

const SettingsKey<std::optional<QDateTime>>& goalNotificationLastSentDate()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("goalNotificationLastSentDate"),
                                                           std::nullopt);
    return key;
}

// Separate from the date last sent, so a check that sends nothing can be recorded without looking
// like a notification. The milestone pair below is split in the same way.
const SettingsKey<std::optional<QDateTime>>& goalNotificationLastCheckDate()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("goalNotificationLastCheckDate"),
                                                           std::nullopt);
    return key;
}

const SettingsKey<std::optional<QDateTime>>& milestoneNotificationLastSentDate()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("milestoneNotificationLastSentDate"),
                                                           std::nullopt);
    return key;
}

const SettingsKey<std::optional<QDateTime>>& milestoneNotificationLastCheckDate()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("milestoneNotificationLastCheckDate"),
                                                           std::nullopt);
    return key;
}

const SettingsKey<std::optional<QString>>& lastWorkoutNotificationID()
{
    static const SettingsKey<std::optional<QString>> key(QStringLiteral("lastWorkoutNotificationID"), std::nullopt);
    return key;
}

const SettingsKey<bool>& appLockEnabled()
{
    static const SettingsKey<bool> key(QStringLiteral("appLockEnabled"), false);
    return key;
}

// The flag carries no day of its own: once true it stays true until someone writes it again, so
// the change of day has to be handled by its users.
const SettingsKey<bool>& appLockUnlockedToday()
{
    static const SettingsKey<bool> key(QStringLiteral("appLockUnlockedToday"), false);
    return key;
}

const SettingsKey<std::optional<QDateTime>>& appLockLastResetDate()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("appLockLastResetDate"), std::nullopt);
    return key;
}

const SettingsKey<std::optional<QDateTime>>& appLockUnlockNotificationSentDate()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("appLockUnlockNotificationSentDate"),
                                                           std::nullopt);
    return key;
}

// Names its codec, unlike the other enum keys built on the plain form. Dropping it would change
// how the preset is encoded, and with it whether presets stored so far can be read.
const SettingsKey<ColorThemePreset, JsonRawValueCodec<ColorThemePreset>>& colorThemePreset()
{
    static const SettingsKey<ColorThemePreset, JsonRawValueCodec<ColorThemePreset>> key(
        QStringLiteral("colorThemePreset"), ColorThemePreset::classic);
    return key;
}

// The three custom colours start as those of `classic` (ED772F, 34C759, 5AC8FA), so switching to
// `custom` before picking a colour looks the same. The values are copies of that table row and
// have to be changed along with it.
const SettingsKey<QString>& customInProgressColorHex()
{
    static const SettingsKey<QString> key(QStringLiteral("customInProgressColorHex"), QStringLiteral("ED772F"));
    return key;
}

const SettingsKey<QString>& customCompletedColorHex()
{
    static const SettingsKey<QString> key(QStringLiteral("customCompletedColorHex"), QStringLiteral("34C759"));
    return key;
}

const SettingsKey<QString>& customRestDayColorHex()
{
    static const SettingsKey<QString> key(QStringLiteral("customRestDayColorHex"), QStringLiteral("5AC8FA"));
    return key;
}

// Stored apart from the cached avatar, name and country below: writing false here does not clear
// them, so signing out has to deal with each.
const SettingsKey<bool>& isSignedIn()
{
    static const SettingsKey<bool> key(QStringLiteral("isSignedIn"), false);
    return key;
}

const SettingsKey<std::optional<QString>>& cachedAvatarURL()
{
    static const SettingsKey<std::optional<QString>> key(QStringLiteral("cachedAvatarURL"), std::nullopt);
    return key;
}

const SettingsKey<std::optional<QString>>& cachedDisplayName()
{
    static const SettingsKey<std::optional<QString>> key(QStringLiteral("cachedDisplayName"), std::nullopt);
    return key;
}

const SettingsKey<std::optional<QString>>& cachedCountryCode()
{
    static const SettingsKey<std::optional<QString>> key(QStringLiteral("cachedCountryCode"), std::nullopt);
    return key;
}

// Whether and when the user opted in are two keys, and nothing here keeps them in step; code that
// writes one has to think of the other.
const SettingsKey<bool>& trodboardOptedIn()
{
    static const SettingsKey<bool> key(QStringLiteral("trodboardOptedIn"), false);
    return key;
}

const SettingsKey<std::optional<QDateTime>>& trodboardOptedInAt()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("trodboardOptedInAt"), std::nullopt);
    return key;
}

const SettingsKey<std::optional<QDateTime>>& trodboardLastSyncedDate()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("trodboardLastSyncedDate"), std::nullopt);
    return key;
}

// None when no joining time is stored, so a reader needs a case for it before comparing dates.
const SettingsKey<std::optional<QDateTime>>& trodboardEarliestGroupJoinedAt()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("trodboardEarliestGroupJoinedAt"),
                                                           std::nullopt);
    return key;
}

const SettingsKey<TrodboardRankMode>& trodboardRankMode()
{
    static const SettingsKey<TrodboardRankMode> key(QStringLiteral("trodboardRankMode"), TrodboardRankMode::steps);
    return key;
}

const SettingsKey<TrodboardPeriod>& trodboardPeriod()
{
    static const SettingsKey<TrodboardPeriod> key(QStringLiteral("trodboardPeriod"), TrodboardPeriod::day);
    return key;
}

// Has the same type and default as `trodboardRankMode` but its own stored name, so the two choices
// do not follow each other.
const SettingsKey<TrodboardRankMode>& worldStatsCountryMetric()
{
    static const SettingsKey<TrodboardRankMode> key(QStringLiteral("worldStatsCountryMetric"),
                                                    TrodboardRankMode::steps);
    return key;
}

const SettingsKey<SortOption>& featureRequestsSortOption()
{
    static const SettingsKey<SortOption> key(QStringLiteral("featureRequestsSortOption"), SortOption::newest);
    return key;
}

const SettingsKey<std::optional<QDateTime>>& lastReviewRequestedAt()
{
    static const SettingsKey<std::optional<QDateTime>> key(QStringLiteral("lastReviewRequestedAt"), std::nullopt);
    return key;
}

// Starts at 0, and `isCount` refuses anything below.
const SettingsKey<qint64>& goalCelebrationCount()
{
    static const SettingsKey<qint64> key(QStringLiteral("goalCelebrationCount"), 0, isCount);
    return key;
}

// A value of 0 can mean a stored zero or nothing stored yet; the key's value alone does not tell
// them apart.
const SettingsKey<qint64>& lastReviewedStreakMilestoneDays()
{
    static const SettingsKey<qint64> key(QStringLiteral("lastReviewedStreakMilestoneDays"), 0, isCount);
    return key;
}

// Collects the addresses of the accessors' static keys, building those not used so far. The caller
// owns none of them and must not delete them. The list is kept by hand: a new accessor that is not
// added here still works by itself, but code that walks the list will not see it. The old
// `distanceUnit` name is left out, since it has no key.
QList<const SettingsKeyBase*> allKeys()
{
    return {
        &hasCompletedOnboarding(),
        &onboardingCompletedAt(),
        &onboardingPrimaryGoal(),
        &onboardingPainPoints(),
        &attributionPromptHandled(),
        &lastWhatsNewVersionShown(),
        &hasShownInsightsIntroSheet(),
        &appearanceMode(),
        &deviceRemoteNotificationToken(),
        &stepGoal(),
        &yearlyStepGoal(),
        &yearlyStepGoalHistory(),
        &goalChangeLog(),
        &restDays(),
        &weekStartsOn(),
        &stepCountMode(),
        &stepRecords(),
        &calendarViewMode(),
        &homeChartRange(),
        &homeInsightMode(),
        &averageBaselineWindow(),
        &historyViewMode(),
        &showWeather(),
        &unitSystem(),
        &temperatureUnit(),
        &currentWeatherData(),
        &pendingWorkoutStartLocation(),
        &mapStyle(),
        &followRouteHeading(),
        &routeColorHex(),
        &workouts(),
        &manualWeatherData(),
        &hasCompletedWorkoutDBMigration(),
        &enableGoalNotifications(),
        &enableWorkoutNotifications(),
        &enableAppUnlockNotifications(),
        &enableDailyReminders(),
        &enableMorningReminder(),
        &enableAfternoonReminder(),
        &enableEveningReminder(),
        &notificationHumorLevel(),
        &goalNotificationIdentifiers(),
        &workoutNotificationIdentifiers(),
        &goalNotificationLastSentDate(),
        &goalNotificationLastCheckDate(),
        &milestoneNotificationLastSentDate(),
        &milestoneNotificationLastCheckDate(),
        &lastWorkoutNotificationID(),
        &appLockEnabled(),
        &appLockUnlockedToday(),
        &appLockLastResetDate(),
        &appLockUnlockNotificationSentDate(),
        &colorThemePreset(),
        &customInProgressColorHex(),
        &customCompletedColorHex(),
        &customRestDayColorHex(),
        &isSignedIn(),
        &cachedAvatarURL(),
        &cachedDisplayName(),
        &cachedCountryCode(),
        &trodboardOptedIn(),
        &trodboardOptedInAt(),
        &trodboardLastSyncedDate(),
        &trodboardEarliestGroupJoinedAt(),
        &trodboardRankMode(),
        &trodboardPeriod(),
        &worldStatsCountryMetric(),
        &featureRequestsSortOption(),
        &lastReviewRequestedAt(),
        &goalCelebrationCount(),
        &lastReviewedStreakMilestoneDays(),
    };
}

} // namespace Settings

// Moves the old distance setting into `unitSystem` and removes it. It can run at every start:
// after a successful move `unitSystem` has a stored value and the first test returns. That test
// also protects a choice made since, which the old value must not overwrite; the old key then
// stays where it is.
void migrateLegacyDistanceUnit()
{
    DefaultsSuite& suite = settingsSuite();
    const QString legacyKey = QStringLiteral("distanceUnit");
    // Only a stored value counts: the registered default is there from the start.
    if (suite.persistentValue(Settings::unitSystem().name()).isValid())
        return;
    const QVariant legacy = suite.persistentValue(legacyKey);
    if (!legacy.isValid())
        return;
    // Stays empty when the old value is of another type or an unknown word; then nothing is
    // written and `unitSystem` keeps its default.
    std::optional<UnitSystem> migrated;
    // The type decides how the value is read. Calling `toBool` on just any value would go wrong,
    // because Qt turns a text such as "mi" into true, which stands for metric here.
    if (legacy.typeId() == QMetaType::Bool) {
        migrated = legacy.toBool() ? UnitSystem::metric : UnitSystem::imperial;
    } else if (legacy.typeId() == QMetaType::QString) {
        // Trimmed and lowered so that spelling does not matter: " KM " becomes "km" and is found
        // among the metric names.
        const QString text = legacy.toString().trimmed().toLower();
        static const QStringList metricNames{QStringLiteral("metric"), QStringLiteral("km"),
                                             QStringLiteral("kilometer"), QStringLiteral("kilometers")};
        static const QStringList imperialNames{QStringLiteral("imperial"), QStringLiteral("mi"), QStringLiteral("mile"),
                                               QStringLiteral("miles")};
        if (metricNames.contains(text))
            migrated = UnitSystem::metric;
        else if (imperialNames.contains(text))
            migrated = UnitSystem::imperial;
    }
    // The new value is written before the old one is removed, so the choice is held under at least
    // one name throughout.
    if (migrated)
        Settings::unitSystem().write(suite, *migrated);
    // Also reached for a value that was not understood, which is thus dropped and not examined
    // again at the next start.
    suite.remove(legacyKey);
}

} // namespace vexlo

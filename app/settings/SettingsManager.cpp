/*
 * Gives views a cached, signalling front over the typed keys. The constructor binds its keys to a
 * change signal and a first reading, and the property getters answer from that cache without
 * touching the suite. A setter converts its argument, writes through the key and then shows what
 * the key reads back, while a write reported by the suite comes in through refresh. Both paths
 * meet in show, which updates the cache and emits only on a real difference, so a change heard
 * twice signals once. Yearly goals are the exception: YearlyGoalHistory writes them and answers
 * for a given year.
 */
#include "app/settings/SettingsManager.h"

#include "app/settings/Settings.h"
#include "app/settings/YearlyGoalHistory.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace vexlo {
namespace {

// What a view sees of each stored type.
QVariant viewValue(bool value)
{
    return value;
}
QVariant viewValue(qint64 value)
{
    return value;
}
QVariant viewValue(const QString& value)
{
    return value;
}
QVariant viewValue(const QStringList& value)
{
    return value;
}
// A set has no fixed iteration order, so two equal sets could give differently ordered lists.
// Sorting makes them compare equal in show, which would otherwise emit for a change that did not
// happen.
QVariant viewValue(const QSet<QString>& value)
{
    QStringList sorted(value.begin(), value.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
template <RawTextEnum E> QVariant viewValue(E value)
{
    return rawValue(value);
}
// This level's raw value is a number, so it has its own overload beside the text enumerations; the
// getter reads it back with toInt.
QVariant viewValue(NotificationHumorLevel value)
{
    return rawValue(value);
}
// None becomes an invalid QVariant, which QML sees as undefined, so a view can tell it from an
// empty text.
QVariant viewValue(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}
QVariant viewValue(const std::optional<QDateTime>& value)
{
    return value ? QVariant(*value) : QVariant();
}
// The list is boxed under its own type, and goalChangeLog has to unwrap it with exactly that type.
QVariant viewValue(const QList<GoalChangeEntry>& value)
{
    return QVariant::fromValue(value);
}
QVariant viewValue(const QList<YearlyGoalEntry>& value)
{
    return QVariant::fromValue(value);
}
QVariant viewValue(const std::optional<WeatherData>& value)
{
    if (!value)
        return {};
    QVariantMap map{
        {QStringLiteral("temperature"), value->temperature},
        {QStringLiteral("condition"), value->condition},
        {QStringLiteral("conditionDescription"), value->conditionDescription},
        {QStringLiteral("location"), value->location},
        {QStringLiteral("timestamp"), value->timestamp},
    };
    // The key is left out when there is no humidity, so a view finds undefined there and not a
    // made-up 0.
    if (value->humidity)
        map.insert(QStringLiteral("humidity"), *value->humidity);
    return map;
}
QVariant viewValue(const std::optional<WorkoutStartLocation>& value)
{
    if (!value)
        return {};
    return QVariantMap{
        {QStringLiteral("latitude"), value->latitude},
        {QStringLiteral("longitude"), value->longitude},
        {QStringLiteral("capturedAt"), value->capturedAt},
    };
}

// Undefined, null or an empty text from a view means none.
std::optional<QString> optionalText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// Whatever QVariant can convert to a valid QDateTime is accepted, including ISO 8601 text. Text
// that does not parse is treated just like null: it becomes none, not an error.
std::optional<QDateTime> optionalDate(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

SettingsManager::SettingsManager(QObject* parent) : QObject(parent)
{
    // Each call pairs a key with the signal of its property. A setting left out here would have
    // nothing in the cache, so its getter would give false, 0 or an empty value, and refresh and
    // show would ignore its key.
    bind(Settings::hasCompletedOnboarding(), &SettingsManager::hasCompletedOnboardingChanged);
    bind(Settings::onboardingCompletedAt(), &SettingsManager::onboardingCompletedAtChanged);
    bind(Settings::onboardingPrimaryGoal(), &SettingsManager::onboardingPrimaryGoalChanged);
    bind(Settings::onboardingPainPoints(), &SettingsManager::onboardingPainPointsChanged);
    bind(Settings::attributionPromptHandled(), &SettingsManager::attributionPromptHandledChanged);
    bind(Settings::lastWhatsNewVersionShown(), &SettingsManager::lastWhatsNewVersionShownChanged);
    bind(Settings::hasShownInsightsIntroSheet(), &SettingsManager::hasShownInsightsIntroSheetChanged);
    bind(Settings::appearanceMode(), &SettingsManager::appearanceModeChanged);
    bind(Settings::deviceRemoteNotificationToken(), &SettingsManager::deviceRemoteNotificationTokenChanged);
    bind(Settings::stepGoal(), &SettingsManager::stepGoalChanged);
    bind(Settings::yearlyStepGoal(), &SettingsManager::yearlyStepGoalChanged);
    bind(Settings::yearlyStepGoalHistory(), &SettingsManager::yearlyStepGoalHistoryChanged);
    bind(Settings::goalChangeLog(), &SettingsManager::goalChangeLogChanged);
    bind(Settings::restDays(), &SettingsManager::restDaysChanged);
    bind(Settings::weekStartsOn(), &SettingsManager::weekStartsOnChanged);
    bind(Settings::stepCountMode(), &SettingsManager::stepCountModeChanged);
    bind(Settings::calendarViewMode(), &SettingsManager::calendarViewModeChanged);
    bind(Settings::homeChartRange(), &SettingsManager::homeChartRangeChanged);
    bind(Settings::homeInsightMode(), &SettingsManager::homeInsightModeChanged);
    bind(Settings::averageBaselineWindow(), &SettingsManager::averageBaselineWindowChanged);
    bind(Settings::historyViewMode(), &SettingsManager::historyViewModeChanged);
    bind(Settings::showWeather(), &SettingsManager::showWeatherChanged);
    bind(Settings::unitSystem(), &SettingsManager::unitSystemChanged);
    bind(Settings::temperatureUnit(), &SettingsManager::temperatureUnitChanged);
    bind(Settings::currentWeatherData(), &SettingsManager::currentWeatherDataChanged);
    bind(Settings::pendingWorkoutStartLocation(), &SettingsManager::pendingWorkoutStartLocationChanged);
    bind(Settings::mapStyle(), &SettingsManager::mapStyleChanged);
    bind(Settings::followRouteHeading(), &SettingsManager::followRouteHeadingChanged);
    bind(Settings::routeColorHex(), &SettingsManager::routeColorHexChanged);
    bind(Settings::hasCompletedWorkoutDBMigration(), &SettingsManager::hasCompletedWorkoutDBMigrationChanged);
    bind(Settings::enableGoalNotifications(), &SettingsManager::enableGoalNotificationsChanged);
    bind(Settings::enableWorkoutNotifications(), &SettingsManager::enableWorkoutNotificationsChanged);
    bind(Settings::enableAppUnlockNotifications(), &SettingsManager::enableAppUnlockNotificationsChanged);
    bind(Settings::enableDailyReminders(), &SettingsManager::enableDailyRemindersChanged);
    bind(Settings::enableMorningReminder(), &SettingsManager::enableMorningReminderChanged);
    bind(Settings::enableAfternoonReminder(), &SettingsManager::enableAfternoonReminderChanged);
    bind(Settings::enableEveningReminder(), &SettingsManager::enableEveningReminderChanged);
    bind(Settings::notificationHumorLevel(), &SettingsManager::notificationHumorLevelChanged);
    bind(Settings::goalNotificationIdentifiers(), &SettingsManager::goalNotificationIdentifiersChanged);
    bind(Settings::workoutNotificationIdentifiers(), &SettingsManager::workoutNotificationIdentifiersChanged);
    bind(Settings::goalNotificationLastSentDate(), &SettingsManager::goalNotificationLastSentDateChanged);
    bind(Settings::goalNotificationLastCheckDate(), &SettingsManager::goalNotificationLastCheckDateChanged);
    bind(Settings::milestoneNotificationLastSentDate(), &SettingsManager::milestoneNotificationLastSentDateChanged);
    bind(Settings::milestoneNotificationLastCheckDate(), &SettingsManager::milestoneNotificationLastCheckDateChanged);
    bind(Settings::lastWorkoutNotificationID(), &SettingsManager::lastWorkoutNotificationIDChanged);
    bind(Settings::appLockEnabled(), &SettingsManager::appLockEnabledChanged);
    bind(Settings::appLockUnlockedToday(), &SettingsManager::appLockUnlockedTodayChanged);
    bind(Settings::appLockLastResetDate(), &SettingsManager::appLockLastResetDateChanged);
    bind(Settings::appLockUnlockNotificationSentDate(), &SettingsManager::appLockUnlockNotificationSentDateChanged);
    bind(Settings::colorThemePreset(), &SettingsManager::colorThemePresetChanged);
    bind(Settings::customInProgressColorHex(), &SettingsManager::customInProgressColorHexChanged);
    bind(Settings::customCompletedColorHex(), &SettingsManager::customCompletedColorHexChanged);
    bind(Settings::customRestDayColorHex(), &SettingsManager::customRestDayColorHexChanged);
    bind(Settings::isSignedIn(), &SettingsManager::isSignedInChanged);
    bind(Settings::cachedAvatarURL(), &SettingsManager::cachedAvatarURLChanged);
    bind(Settings::cachedDisplayName(), &SettingsManager::cachedDisplayNameChanged);
    bind(Settings::cachedCountryCode(), &SettingsManager::cachedCountryCodeChanged);
    bind(Settings::trodboardOptedIn(), &SettingsManager::trodboardOptedInChanged);
    bind(Settings::trodboardOptedInAt(), &SettingsManager::trodboardOptedInAtChanged);
    bind(Settings::trodboardLastSyncedDate(), &SettingsManager::trodboardLastSyncedDateChanged);
    bind(Settings::trodboardEarliestGroupJoinedAt(), &SettingsManager::trodboardEarliestGroupJoinedAtChanged);
    bind(Settings::trodboardRankMode(), &SettingsManager::trodboardRankModeChanged);
    bind(Settings::trodboardPeriod(), &SettingsManager::trodboardPeriodChanged);
    bind(Settings::worldStatsCountryMetric(), &SettingsManager::worldStatsCountryMetricChanged);
    bind(Settings::featureRequestsSortOption(), &SettingsManager::featureRequestsSortOptionChanged);
    bind(Settings::lastReviewRequestedAt(), &SettingsManager::lastReviewRequestedAtChanged);
    bind(Settings::goalCelebrationCount(), &SettingsManager::goalCelebrationCountChanged);
    bind(Settings::lastReviewedStreakMilestoneDays(), &SettingsManager::lastReviewedStreakMilestoneDaysChanged);
    // The suite reports writes from this process and from the others (widgets, shield, tools).
    connect(&settingsSuite(), &DefaultsSuite::valueChanged, this, &SettingsManager::refresh);
    // These connections listen to settingsSuite() alone, so a bound key must live in that suite
    // for a write made elsewhere to reach the cache.
    connect(&settingsSuite(), &DefaultsSuite::writeRefused, this, &SettingsManager::writeRefused);
    // Arms the message again, so that a later run of refusals is reported as well.
    connect(&settingsSuite(), &DefaultsSuite::writesStoredAgain, this, [this] { toldRefused_ = false; });
}

// Reports a run of refusals once. If three bound keys are refused in a row, the first sets the
// flag and emits, and the other two return early until the suite says that writes are stored
// again. A key that is not bound neither emits nor sets the flag.
void SettingsManager::writeRefused(const QString& key)
{
    // The suite has put the stored value back already; a view follows it through `refresh`.
    if (!bindings_.contains(key) || toldRefused_)
        return;
    toldRefused_ = true;
    Q_EMIT settingNotSaved(settingNotSavedMessage());
}

QString SettingsManager::settingNotSavedMessage()
{
    //: Toast when a changed setting could not be stored (the device is full): the setting shows its earlier
    //: value again, and the person can change it again once there is room
    return tr("The setting could not be saved. Free up space and try again.");
}

// Fills the cache without emitting. The type that the key reads as needs a viewValue overload
// declared above this template, and binding a second key of the same name replaces the first.
template <typename Key> void SettingsManager::bind(const Key& key, Signal changed)
{
    // The lambda holds the key by reference, so the key must outlive this manager; a temporary
    // passed here would dangle after the call.
    Binding binding{[&key] { return viewValue(key.read()); }, changed, {}};
    binding.value = binding.read();
    bindings_.insert(key.name(), std::move(binding));
}

// Reads the key again from its suite and passes the result to show. The suite also reports names
// that have no binding, and those are ignored.
void SettingsManager::refresh(const QString& key)
{
    const auto it = bindings_.find(key);
    if (it != bindings_.end())
        show(key, it->read());
}

// The single place where a cached value changes after construction. It does nothing for an unbound
// key or an unchanged value.
void SettingsManager::show(const QString& key, QVariant value)
{
    // QVariant can find values of different numeric types equal, such as 1 and 1.0, so the types
    // are compared too.
    const auto it = bindings_.find(key);
    if (it == bindings_.end() || (value == it->value && value.typeId() == it->value.typeId()))
        return;
    // The cache is updated before the signal, because a slot usually calls the getter at once and
    // would otherwise get the old value. It also ends recursion: a slot that sets the same value
    // again finds no difference.
    it->value = std::move(value);
    (this->*(it->changed))();
}

// Costs a lookup by name and never reads the suite, so a write from another process shows only
// after refresh has run. An unbound key gives an invalid QVariant, which the getters turn into
// false, 0 or empty.
QVariant SettingsManager::cached(const SettingsKeyBase& key) const
{
    return bindings_.value(key.name()).value;
}

// The value shown is the one the key reads back, not the argument. For none, the codec gives an
// invalid variant, the key is removed from the suite, and readBack gives the key's default, which
// is what the view then sees.
template <typename Key, typename Value> void SettingsManager::store(const Key& key, const Value& value)
{
    // Converts to the key's own value type, so the argument may be of any type from which that one
    // can be constructed.
    const typename Key::Value written(value);
    if (!key.write(written)) {
        Log::line(u"Settings", QStringLiteral("Refused a value for %1").arg(key.name()));
        // The suite signals only real changes; a refused value must still put a view back in step.
        refresh(key.name());
        return;
    }
    // A view shows what it wrote even when the file refused it before this read: the suite has put the stored
    // value back already, and its report of that comes after this and brings the view back.
    show(key.name(), viewValue(key.readBack(written)));
}

// Works for keys whose value is an enumeration with text raw values. Text that matches no
// enumerator is logged and dropped before it reaches the key, so the stored value stays as it was.
template <typename Key> void SettingsManager::storeRawValue(const Key& key, const QString& raw)
{
    using Enum = typename Key::Value;
    const auto value = fromRawValue<Enum>(raw);
    if (!value) {
        // The two-argument form of arg replaces both markers in one pass. With chained calls, a
        // raw text that itself contains %2 would be filled in with the key's name.
        Log::line(u"Settings", QStringLiteral("Ignored unknown value \"%1\" for %2").arg(raw, key.name()));
        refresh(key.name());
        return;
    }
    store(key, *value);
}

// The getters below follow this form. The conversion at the end has to match what viewValue
// produces for the key's type, since a QVariant that cannot convert gives a default such as false
// without an error.
bool SettingsManager::hasCompletedOnboarding() const
{
    return cached(Settings::hasCompletedOnboarding()).toBool();
}

// The setters return nothing. A caller learns of the outcome from the change signal, from
// settingNotSaved, or by calling the getter afterwards.
void SettingsManager::setHasCompletedOnboarding(bool value)
{
    store(Settings::hasCompletedOnboarding(), value);
}

// Returned as a QVariant and not as a QDateTime so that none stays visible to a view as undefined.
QVariant SettingsManager::onboardingCompletedAt() const
{
    return cached(Settings::onboardingCompletedAt());
}

// Null from a view becomes none in optionalDate, and store then removes the key. A valid date is
// turned into UTC by the codec before it is stored.
void SettingsManager::setOnboardingCompletedAt(const QVariant& value)
{
    store(Settings::onboardingCompletedAt(), optionalDate(value));
}

QString SettingsManager::onboardingPrimaryGoal() const
{
    return cached(Settings::onboardingPrimaryGoal()).toString();
}

void SettingsManager::setOnboardingPrimaryGoal(const QString& value)
{
    store(Settings::onboardingPrimaryGoal(), value);
}

QStringList SettingsManager::onboardingPainPoints() const
{
    return cached(Settings::onboardingPainPoints()).toStringList();
}

// The list goes to the key in the given order and with its duplicates, unlike in setRestDays.
void SettingsManager::setOnboardingPainPoints(const QStringList& value)
{
    store(Settings::onboardingPainPoints(), value);
}

bool SettingsManager::attributionPromptHandled() const
{
    return cached(Settings::attributionPromptHandled()).toBool();
}

void SettingsManager::setAttributionPromptHandled(bool value)
{
    store(Settings::attributionPromptHandled(), value);
}

QVariant SettingsManager::lastWhatsNewVersionShown() const
{
    return cached(Settings::lastWhatsNewVersionShown());
}

// Passing null or undefined takes the stored text away; it does not store an empty one.
void SettingsManager::setLastWhatsNewVersionShown(const QVariant& value)
{
    store(Settings::lastWhatsNewVersionShown(), optionalText(value));
}

bool SettingsManager::hasShownInsightsIntroSheet() const
{
    return cached(Settings::hasShownInsightsIntroSheet()).toBool();
}

void SettingsManager::setHasShownInsightsIntroSheet(bool value)
{
    store(Settings::hasShownInsightsIntroSheet(), value);
}

qint64 SettingsManager::appearanceMode() const
{
    return cached(Settings::appearanceMode()).toLongLong();
}

// The number is not checked here. Whether it is in range is up to the key's validator, if it has
// one, and a value turned down there is logged and not stored.
void SettingsManager::setAppearanceMode(qint64 value)
{
    store(Settings::appearanceMode(), value);
}

QVariant SettingsManager::deviceRemoteNotificationToken() const
{
    return cached(Settings::deviceRemoteNotificationToken());
}

void SettingsManager::setDeviceRemoteNotificationToken(const QVariant& value)
{
    store(Settings::deviceRemoteNotificationToken(), optionalText(value));
}

qint64 SettingsManager::stepGoal() const
{
    return cached(Settings::stepGoal()).toLongLong();
}

void SettingsManager::setStepGoal(qint64 value)
{
    store(Settings::stepGoal(), value);
}

qint64 SettingsManager::yearlyStepGoal() const
{
    return cached(Settings::yearlyStepGoal()).toLongLong();
}

// Goes through the history, not straight to the yearlyStepGoal key, so that the goal is recorded
// under the current year. The year is taken at the moment of the call.
void SettingsManager::setYearlyStepGoal(qint64 value)
{
    setYearlyStepGoalOf(YearlyGoalHistory::currentYear(), value);
}

// Asks YearlyGoalHistory on each call and bypasses the cache, so the result for a year has no
// change signal of its own.
qint64 SettingsManager::yearlyStepGoalOf(int year) const
{
    return YearlyGoalHistory::goalOf(year);
}

// YearlyGoalHistory does the writing, so store is not involved and the two cached values have to
// be read again here. When setGoal returns false, neither is refreshed.
void SettingsManager::setYearlyStepGoalOf(int year, qint64 goal)
{
    if (!YearlyGoalHistory::setGoal(year, goal))
        return;
    // The history comes first, so a slot on yearlyStepGoalChanged already finds the new history in
    // the cache. A slot on the history signal may still get the earlier yearlyStepGoal.
    refresh(Settings::yearlyStepGoalHistory().name());
    refresh(Settings::yearlyStepGoal().name());
}

// An empty list comes back when the cache holds no list of this type.
QList<GoalChangeEntry> SettingsManager::goalChangeLog() const
{
    return cached(Settings::goalChangeLog()).value<QList<GoalChangeEntry>>();
}

// The order is that of the texts, not of the days in a week, because viewValue sorts the set.
QStringList SettingsManager::restDays() const
{
    return cached(Settings::restDays()).toStringList();
}

// Going through a set drops duplicates and the caller's order: "b", "a", "b" becomes the set of
// "a" and "b", and the getter then gives "a", "b".
void SettingsManager::setRestDays(const QStringList& value)
{
    store(Settings::restDays(), QSet<QString>(value.begin(), value.end()));
}

QString SettingsManager::weekStartsOn() const
{
    return cached(Settings::weekStartsOn()).toString();
}

// This key takes plain text with no enumerator lookup, unlike stepCountMode, so only a validator
// on the key could turn an unknown text down before the write.
void SettingsManager::setWeekStartsOn(const QString& value)
{
    store(Settings::weekStartsOn(), value);
}

// Gives the raw text of the enumerator, as do the other mode and range getters that follow. Views
// therefore compare against these texts, and changing a raw text affects both the views and the
// values already stored.
QString SettingsManager::stepCountMode() const
{
    return cached(Settings::stepCountMode()).toString();
}

void SettingsManager::setStepCountMode(const QString& value)
{
    storeRawValue(Settings::stepCountMode(), value);
}

QString SettingsManager::calendarViewMode() const
{
    return cached(Settings::calendarViewMode()).toString();
}

void SettingsManager::setCalendarViewMode(const QString& value)
{
    storeRawValue(Settings::calendarViewMode(), value);
}

QString SettingsManager::homeChartRange() const
{
    return cached(Settings::homeChartRange()).toString();
}

// An unknown text is not replaced by the default: the range chosen earlier stays stored.
void SettingsManager::setHomeChartRange(const QString& value)
{
    storeRawValue(Settings::homeChartRange(), value);
}

QString SettingsManager::homeInsightMode() const
{
    return cached(Settings::homeInsightMode()).toString();
}

void SettingsManager::setHomeInsightMode(const QString& value)
{
    storeRawValue(Settings::homeInsightMode(), value);
}

QString SettingsManager::averageBaselineWindow() const
{
    return cached(Settings::averageBaselineWindow()).toString();
}

void SettingsManager::setAverageBaselineWindow(const QString& value)
{
    storeRawValue(Settings::averageBaselineWindow(), value);
}

QString SettingsManager::historyViewMode() const
{
    return cached(Settings::historyViewMode()).toString();
}

void SettingsManager::setHistoryViewMode(const QString& value)
{
    storeRawValue(Settings::historyViewMode(), value);
}

bool SettingsManager::showWeather() const
{
    return cached(Settings::showWeather()).toBool();
}

// Stores the choice and nothing else; the weather data already held under its own key is left
// alone.
void SettingsManager::setShowWeather(bool value)
{
    store(Settings::showWeather(), value);
}

QString SettingsManager::unitSystem() const
{
    return cached(Settings::unitSystem()).toString();
}

// The unit system and the temperature unit are separate keys, so changing one does not move the
// other.
void SettingsManager::setUnitSystem(const QString& value)
{
    storeRawValue(Settings::unitSystem(), value);
}

QString SettingsManager::temperatureUnit() const
{
    return cached(Settings::temperatureUnit()).toString();
}

void SettingsManager::setTemperatureUnit(const QString& value)
{
    storeRawValue(Settings::temperatureUnit(), value);
}

// Gives a map, or undefined when there is no data. The map is replaced as a whole, so a change to
// any field fires the one signal for all of them.
QVariant SettingsManager::currentWeatherData() const
{
    return cached(Settings::currentWeatherData());
}

// Also a map or undefined; a view has to check for undefined before it reads latitude or
// longitude.
QVariant SettingsManager::pendingWorkoutStartLocation() const
{
    return cached(Settings::pendingWorkoutStartLocation());
}

QString SettingsManager::mapStyle() const
{
    return cached(Settings::mapStyle()).toString();
}

void SettingsManager::setMapStyle(const QString& value)
{
    storeRawValue(Settings::mapStyle(), value);
}

bool SettingsManager::followRouteHeading() const
{
    return cached(Settings::followRouteHeading()).toBool();
}

void SettingsManager::setFollowRouteHeading(bool value)
{
    store(Settings::followRouteHeading(), value);
}

// Can be none, so it is handed over as a QVariant; the custom theme colours further down are plain
// texts.
QVariant SettingsManager::routeColorHex() const
{
    return cached(Settings::routeColorHex());
}

void SettingsManager::setRouteColorHex(const QVariant& value)
{
    store(Settings::routeColorHex(), optionalText(value));
}

bool SettingsManager::hasCompletedWorkoutDBMigration() const
{
    return cached(Settings::hasCompletedWorkoutDBMigration()).toBool();
}

// Records the flag only and does no migration work itself.
void SettingsManager::setHasCompletedWorkoutDBMigration(bool value)
{
    store(Settings::hasCompletedWorkoutDBMigration(), value);
}

bool SettingsManager::enableGoalNotifications() const
{
    return cached(Settings::enableGoalNotifications()).toBool();
}

// Only the flag is stored. Nothing is scheduled or cancelled here, so code that acts on the choice
// has to follow the change signal.
void SettingsManager::setEnableGoalNotifications(bool value)
{
    store(Settings::enableGoalNotifications(), value);
}

bool SettingsManager::enableWorkoutNotifications() const
{
    return cached(Settings::enableWorkoutNotifications()).toBool();
}

void SettingsManager::setEnableWorkoutNotifications(bool value)
{
    store(Settings::enableWorkoutNotifications(), value);
}

bool SettingsManager::enableAppUnlockNotifications() const
{
    return cached(Settings::enableAppUnlockNotifications()).toBool();
}

void SettingsManager::setEnableAppUnlockNotifications(bool value)
{
    store(Settings::enableAppUnlockNotifications(), value);
}

bool SettingsManager::enableDailyReminders() const
{
    return cached(Settings::enableDailyReminders()).toBool();
}

// This flag and the morning, afternoon and evening ones are stored independently. Turning it off
// leaves the other three as they are, so they still read true if they were on.
void SettingsManager::setEnableDailyReminders(bool value)
{
    store(Settings::enableDailyReminders(), value);
}

bool SettingsManager::enableMorningReminder() const
{
    return cached(Settings::enableMorningReminder()).toBool();
}

void SettingsManager::setEnableMorningReminder(bool value)
{
    store(Settings::enableMorningReminder(), value);
}

bool SettingsManager::enableAfternoonReminder() const
{
    return cached(Settings::enableAfternoonReminder()).toBool();
}

void SettingsManager::setEnableAfternoonReminder(bool value)
{
    store(Settings::enableAfternoonReminder(), value);
}

bool SettingsManager::enableEveningReminder() const
{
    return cached(Settings::enableEveningReminder()).toBool();
}

void SettingsManager::setEnableEveningReminder(bool value)
{
    store(Settings::enableEveningReminder(), value);
}

int SettingsManager::notificationHumorLevel() const
{
    return cached(Settings::notificationHumorLevel()).toInt();
}

// Repeats the steps of storeRawValue because that one looks up text, while this enumeration has
// numbers as raw values. A number without a level is logged and not stored.
void SettingsManager::setNotificationHumorLevel(int value)
{
    const auto level = humorLevelFromRawValue(value);
    if (!level) {
        Log::line(u"Settings", QStringLiteral("Ignored unknown value %1 for %2")
                                   .arg(QString::number(value), Settings::notificationHumorLevel().name()));
        refresh(Settings::notificationHumorLevel().name());
        return;
    }
    store(Settings::notificationHumorLevel(), *level);
}

QStringList SettingsManager::goalNotificationIdentifiers() const
{
    return cached(Settings::goalNotificationIdentifiers()).toStringList();
}

// Replaces the whole list. To add one identifier, a caller passes the present list with the new
// one appended.
void SettingsManager::setGoalNotificationIdentifiers(const QStringList& value)
{
    store(Settings::goalNotificationIdentifiers(), value);
}

QStringList SettingsManager::workoutNotificationIdentifiers() const
{
    return cached(Settings::workoutNotificationIdentifiers()).toStringList();
}

// Kept apart from the goal identifiers, so clearing this list with an empty one does not affect
// them.
void SettingsManager::setWorkoutNotificationIdentifiers(const QStringList& value)
{
    store(Settings::workoutNotificationIdentifiers(), value);
}

QVariant SettingsManager::goalNotificationLastSentDate() const
{
    return cached(Settings::goalNotificationLastSentDate());
}

// The sent date and the check date are two keys with two signals; writing one does not move the
// other.
void SettingsManager::setGoalNotificationLastSentDate(const QVariant& value)
{
    store(Settings::goalNotificationLastSentDate(), optionalDate(value));
}

QVariant SettingsManager::goalNotificationLastCheckDate() const
{
    return cached(Settings::goalNotificationLastCheckDate());
}

void SettingsManager::setGoalNotificationLastCheckDate(const QVariant& value)
{
    store(Settings::goalNotificationLastCheckDate(), optionalDate(value));
}

QVariant SettingsManager::milestoneNotificationLastSentDate() const
{
    return cached(Settings::milestoneNotificationLastSentDate());
}

// Separate from the goal dates above, so a milestone date never overwrites a goal date.
void SettingsManager::setMilestoneNotificationLastSentDate(const QVariant& value)
{
    store(Settings::milestoneNotificationLastSentDate(), optionalDate(value));
}

QVariant SettingsManager::milestoneNotificationLastCheckDate() const
{
    return cached(Settings::milestoneNotificationLastCheckDate());
}

void SettingsManager::setMilestoneNotificationLastCheckDate(const QVariant& value)
{
    store(Settings::milestoneNotificationLastCheckDate(), optionalDate(value));
}

QVariant SettingsManager::lastWorkoutNotificationID() const
{
    return cached(Settings::lastWorkoutNotificationID());
}

// Holds a single identifier, so each write that is stored replaces the one before it.
void SettingsManager::setLastWorkoutNotificationID(const QVariant& value)
{
    store(Settings::lastWorkoutNotificationID(), optionalText(value));
}

bool SettingsManager::appLockEnabled() const
{
    return cached(Settings::appLockEnabled()).toBool();
}

void SettingsManager::setAppLockEnabled(bool value)
{
    store(Settings::appLockEnabled(), value);
}

bool SettingsManager::appLockUnlockedToday() const
{
    return cached(Settings::appLockUnlockedToday()).toBool();
}

// The flag carries no day with it, and setting it does not touch appLockLastResetDate. The two are
// written by separate calls, so a slot may see one changed before the other.
void SettingsManager::setAppLockUnlockedToday(bool value)
{
    store(Settings::appLockUnlockedToday(), value);
}

QVariant SettingsManager::appLockLastResetDate() const
{
    return cached(Settings::appLockLastResetDate());
}

void SettingsManager::setAppLockLastResetDate(const QVariant& value)
{
    store(Settings::appLockLastResetDate(), optionalDate(value));
}

QVariant SettingsManager::appLockUnlockNotificationSentDate() const
{
    return cached(Settings::appLockUnlockNotificationSentDate());
}

// Null clears the date through the same removal path as the other optional dates.
void SettingsManager::setAppLockUnlockNotificationSentDate(const QVariant& value)
{
    store(Settings::appLockUnlockNotificationSentDate(), optionalDate(value));
}

QString SettingsManager::colorThemePreset() const
{
    return cached(Settings::colorThemePreset()).toString();
}

// Selects a preset by its raw text; the three custom colours keep their values whichever preset is
// chosen.
void SettingsManager::setColorThemePreset(const QString& value)
{
    storeRawValue(Settings::colorThemePreset(), value);
}

QString SettingsManager::customInProgressColorHex() const
{
    return cached(Settings::customInProgressColorHex()).toString();
}

// Does not switch colorThemePreset, so a caller that wants the custom colours in use has to select
// the preset as well. The text is not checked for being a colour here.
void SettingsManager::setCustomInProgressColorHex(const QString& value)
{
    store(Settings::customInProgressColorHex(), value);
}

QString SettingsManager::customCompletedColorHex() const
{
    return cached(Settings::customCompletedColorHex()).toString();
}

void SettingsManager::setCustomCompletedColorHex(const QString& value)
{
    store(Settings::customCompletedColorHex(), value);
}

QString SettingsManager::customRestDayColorHex() const
{
    return cached(Settings::customRestDayColorHex()).toString();
}

void SettingsManager::setCustomRestDayColorHex(const QString& value)
{
    store(Settings::customRestDayColorHex(), value);
}

bool SettingsManager::isSignedIn() const
{
    return cached(Settings::isSignedIn()).toBool();
}

// Changes the flag alone. The cached avatar, display name and country code stay until their own
// setters are given null.
void SettingsManager::setIsSignedIn(bool value)
{
    store(Settings::isSignedIn(), value);
}

QVariant SettingsManager::cachedAvatarURL() const
{
    return cached(Settings::cachedAvatarURL());
}

// The address is kept as text and is neither parsed nor fetched here.
void SettingsManager::setCachedAvatarURL(const QVariant& value)
{
    store(Settings::cachedAvatarURL(), optionalText(value));
}

QVariant SettingsManager::cachedDisplayName() const
{
    return cached(Settings::cachedDisplayName());
}

void SettingsManager::setCachedDisplayName(const QVariant& value)
{
    store(Settings::cachedDisplayName(), optionalText(value));
}

QVariant SettingsManager::cachedCountryCode() const
{
    return cached(Settings::cachedCountryCode());
}

void SettingsManager::setCachedCountryCode(const QVariant& value)
{
    store(Settings::cachedCountryCode(), optionalText(value));
}

bool SettingsManager::trodboardOptedIn() const
{
    return cached(Settings::trodboardOptedIn()).toBool();
}

// Does not stamp trodboardOptedInAt; a caller that wants the time recorded sets it separately.
void SettingsManager::setTrodboardOptedIn(bool value)
{
    store(Settings::trodboardOptedIn(), value);
}

QVariant SettingsManager::trodboardOptedInAt() const
{
    return cached(Settings::trodboardOptedInAt());
}

void SettingsManager::setTrodboardOptedInAt(const QVariant& value)
{
    store(Settings::trodboardOptedInAt(), optionalDate(value));
}

QVariant SettingsManager::trodboardLastSyncedDate() const
{
    return cached(Settings::trodboardLastSyncedDate());
}

void SettingsManager::setTrodboardLastSyncedDate(const QVariant& value)
{
    store(Settings::trodboardLastSyncedDate(), optionalDate(value));
}

QVariant SettingsManager::trodboardEarliestGroupJoinedAt() const
{
    return cached(Settings::trodboardEarliestGroupJoinedAt());
}

// Stores the given date without comparing it with the present one, so choosing the earliest is
// left to the caller.
void SettingsManager::setTrodboardEarliestGroupJoinedAt(const QVariant& value)
{
    store(Settings::trodboardEarliestGroupJoinedAt(), optionalDate(value));
}

QString SettingsManager::trodboardRankMode() const
{
    return cached(Settings::trodboardRankMode()).toString();
}

// Rank mode and period are looked up in their own enumerations, so a raw text valid for one may be
// unknown to the other.
void SettingsManager::setTrodboardRankMode(const QString& value)
{
    storeRawValue(Settings::trodboardRankMode(), value);
}

QString SettingsManager::trodboardPeriod() const
{
    return cached(Settings::trodboardPeriod()).toString();
}

void SettingsManager::setTrodboardPeriod(const QString& value)
{
    storeRawValue(Settings::trodboardPeriod(), value);
}

QString SettingsManager::worldStatsCountryMetric() const
{
    return cached(Settings::worldStatsCountryMetric()).toString();
}

void SettingsManager::setWorldStatsCountryMetric(const QString& value)
{
    storeRawValue(Settings::worldStatsCountryMetric(), value);
}

QString SettingsManager::featureRequestsSortOption() const
{
    return cached(Settings::featureRequestsSortOption()).toString();
}

// The match is made on the raw text, so a translated label shown to the user is not a valid
// argument unless it equals that text.
void SettingsManager::setFeatureRequestsSortOption(const QString& value)
{
    storeRawValue(Settings::featureRequestsSortOption(), value);
}

QVariant SettingsManager::lastReviewRequestedAt() const
{
    return cached(Settings::lastReviewRequestedAt());
}

// Only records the date; it does not ask for a review.
void SettingsManager::setLastReviewRequestedAt(const QVariant& value)
{
    store(Settings::lastReviewRequestedAt(), optionalDate(value));
}

qint64 SettingsManager::goalCelebrationCount() const
{
    return cached(Settings::goalCelebrationCount()).toLongLong();
}

// Takes the new total and not an increment: to go from 4 to 5, a caller reads 4 and passes 5.
void SettingsManager::setGoalCelebrationCount(qint64 value)
{
    store(Settings::goalCelebrationCount(), value);
}

qint64 SettingsManager::lastReviewedStreakMilestoneDays() const
{
    return cached(Settings::lastReviewedStreakMilestoneDays()).toLongLong();
}

// A lower number is not held back here, so a caller that wants the highest milestone kept has to
// compare first.
void SettingsManager::setLastReviewedStreakMilestoneDays(qint64 value)
{
    store(Settings::lastReviewedStreakMilestoneDays(), value);
}

} // namespace vexlo

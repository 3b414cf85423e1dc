#pragma once

#include "app/settings/GoalChangeEntry.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace vexlo {

class SettingsKeyBase;

/// The settings as views observe them: one property per key, named after the key, whose change
/// signal fires only when the value read under the key really changes, whichever process wrote it.
/// Enumerations show as their raw texts ("imperial"), `notificationHumorLevel` as its integer,
/// optional texts and dates as undefined when none. Writing a property stores the value at once;
/// a text that names no case, or a value the key turns down (a goal below 1), stores nothing.
/// C++ code reads and writes the typed keys of Settings.h instead. Lives on the main thread.
class SettingsManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY
                   hasCompletedOnboardingChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant onboardingCompletedAt READ onboardingCompletedAt WRITE setOnboardingCompletedAt NOTIFY
                   onboardingCompletedAtChanged)
    Q_PROPERTY(QString onboardingPrimaryGoal READ onboardingPrimaryGoal WRITE setOnboardingPrimaryGoal NOTIFY
                   onboardingPrimaryGoalChanged)
    Q_PROPERTY(QStringList onboardingPainPoints READ onboardingPainPoints WRITE setOnboardingPainPoints NOTIFY
                   onboardingPainPointsChanged)
    Q_PROPERTY(bool attributionPromptHandled READ attributionPromptHandled WRITE setAttributionPromptHandled NOTIFY
                   attributionPromptHandledChanged)
    // A text or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant lastWhatsNewVersionShown READ lastWhatsNewVersionShown WRITE setLastWhatsNewVersionShown NOTIFY
                   lastWhatsNewVersionShownChanged)
    Q_PROPERTY(bool hasShownInsightsIntroSheet READ hasShownInsightsIntroSheet WRITE setHasShownInsightsIntroSheet
                   NOTIFY hasShownInsightsIntroSheetChanged)
    Q_PROPERTY(qint64 appearanceMode READ appearanceMode WRITE setAppearanceMode NOTIFY appearanceModeChanged)
    // A text or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant deviceRemoteNotificationToken READ deviceRemoteNotificationToken WRITE
                   setDeviceRemoteNotificationToken NOTIFY deviceRemoteNotificationTokenChanged)
    Q_PROPERTY(qint64 stepGoal READ stepGoal WRITE setStepGoal NOTIFY stepGoalChanged)
    Q_PROPERTY(qint64 yearlyStepGoal READ yearlyStepGoal WRITE setYearlyStepGoal NOTIFY yearlyStepGoalChanged)
    Q_PROPERTY(QList<vexlo::GoalChangeEntry> goalChangeLog READ goalChangeLog NOTIFY goalChangeLogChanged)
    Q_PROPERTY(QStringList restDays READ restDays WRITE setRestDays NOTIFY restDaysChanged)
    Q_PROPERTY(QString weekStartsOn READ weekStartsOn WRITE setWeekStartsOn NOTIFY weekStartsOnChanged)
    Q_PROPERTY(QString stepCountMode READ stepCountMode WRITE setStepCountMode NOTIFY stepCountModeChanged)
    Q_PROPERTY(QString calendarViewMode READ calendarViewMode WRITE setCalendarViewMode NOTIFY calendarViewModeChanged)
    Q_PROPERTY(QString homeChartRange READ homeChartRange WRITE setHomeChartRange NOTIFY homeChartRangeChanged)
    Q_PROPERTY(QString homeInsightMode READ homeInsightMode WRITE setHomeInsightMode NOTIFY homeInsightModeChanged)
    Q_PROPERTY(QString averageBaselineWindow READ averageBaselineWindow WRITE setAverageBaselineWindow NOTIFY
                   averageBaselineWindowChanged)
    Q_PROPERTY(QString historyViewMode READ historyViewMode WRITE setHistoryViewMode NOTIFY historyViewModeChanged)
    Q_PROPERTY(bool showWeather READ showWeather WRITE setShowWeather NOTIFY showWeatherChanged)
    Q_PROPERTY(QString unitSystem READ unitSystem WRITE setUnitSystem NOTIFY unitSystemChanged)
    Q_PROPERTY(QString temperatureUnit READ temperatureUnit WRITE setTemperatureUnit NOTIFY temperatureUnitChanged)
    // A map or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant currentWeatherData READ currentWeatherData NOTIFY currentWeatherDataChanged)
    // A map or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(
        QVariant pendingWorkoutStartLocation READ pendingWorkoutStartLocation NOTIFY pendingWorkoutStartLocationChanged)
    Q_PROPERTY(QString mapStyle READ mapStyle WRITE setMapStyle NOTIFY mapStyleChanged)
    Q_PROPERTY(
        bool followRouteHeading READ followRouteHeading WRITE setFollowRouteHeading NOTIFY followRouteHeadingChanged)
    // A text or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant routeColorHex READ routeColorHex WRITE setRouteColorHex NOTIFY routeColorHexChanged)
    Q_PROPERTY(bool hasCompletedWorkoutDBMigration READ hasCompletedWorkoutDBMigration WRITE
                   setHasCompletedWorkoutDBMigration NOTIFY hasCompletedWorkoutDBMigrationChanged)
    Q_PROPERTY(bool enableGoalNotifications READ enableGoalNotifications WRITE setEnableGoalNotifications NOTIFY
                   enableGoalNotificationsChanged)
    Q_PROPERTY(bool enableWorkoutNotifications READ enableWorkoutNotifications WRITE setEnableWorkoutNotifications
                   NOTIFY enableWorkoutNotificationsChanged)
    Q_PROPERTY(bool enableAppUnlockNotifications READ enableAppUnlockNotifications WRITE setEnableAppUnlockNotifications
                   NOTIFY enableAppUnlockNotificationsChanged)
    Q_PROPERTY(bool enableDailyReminders READ enableDailyReminders WRITE setEnableDailyReminders NOTIFY
                   enableDailyRemindersChanged)
    Q_PROPERTY(bool enableMorningReminder READ enableMorningReminder WRITE setEnableMorningReminder NOTIFY
                   enableMorningReminderChanged)
    Q_PROPERTY(bool enableAfternoonReminder READ enableAfternoonReminder WRITE setEnableAfternoonReminder NOTIFY
                   enableAfternoonReminderChanged)
    Q_PROPERTY(bool enableEveningReminder READ enableEveningReminder WRITE setEnableEveningReminder NOTIFY
                   enableEveningReminderChanged)
    Q_PROPERTY(int notificationHumorLevel READ notificationHumorLevel WRITE setNotificationHumorLevel NOTIFY
                   notificationHumorLevelChanged)
    Q_PROPERTY(QStringList goalNotificationIdentifiers READ goalNotificationIdentifiers WRITE
                   setGoalNotificationIdentifiers NOTIFY goalNotificationIdentifiersChanged)
    Q_PROPERTY(QStringList workoutNotificationIdentifiers READ workoutNotificationIdentifiers WRITE
                   setWorkoutNotificationIdentifiers NOTIFY workoutNotificationIdentifiersChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant goalNotificationLastSentDate READ goalNotificationLastSentDate WRITE
                   setGoalNotificationLastSentDate NOTIFY goalNotificationLastSentDateChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant goalNotificationLastCheckDate READ goalNotificationLastCheckDate WRITE
                   setGoalNotificationLastCheckDate NOTIFY goalNotificationLastCheckDateChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant milestoneNotificationLastSentDate READ milestoneNotificationLastSentDate WRITE
                   setMilestoneNotificationLastSentDate NOTIFY milestoneNotificationLastSentDateChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant milestoneNotificationLastCheckDate READ milestoneNotificationLastCheckDate WRITE
                   setMilestoneNotificationLastCheckDate NOTIFY milestoneNotificationLastCheckDateChanged)
    // A text or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant lastWorkoutNotificationID READ lastWorkoutNotificationID WRITE setLastWorkoutNotificationID
                   NOTIFY lastWorkoutNotificationIDChanged)
    Q_PROPERTY(bool appLockEnabled READ appLockEnabled WRITE setAppLockEnabled NOTIFY appLockEnabledChanged)
    Q_PROPERTY(bool appLockUnlockedToday READ appLockUnlockedToday WRITE setAppLockUnlockedToday NOTIFY
                   appLockUnlockedTodayChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant appLockLastResetDate READ appLockLastResetDate WRITE setAppLockLastResetDate NOTIFY
                   appLockLastResetDateChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant appLockUnlockNotificationSentDate READ appLockUnlockNotificationSentDate WRITE
                   setAppLockUnlockNotificationSentDate NOTIFY appLockUnlockNotificationSentDateChanged)
    Q_PROPERTY(QString colorThemePreset READ colorThemePreset WRITE setColorThemePreset NOTIFY colorThemePresetChanged)
    Q_PROPERTY(QString customInProgressColorHex READ customInProgressColorHex WRITE setCustomInProgressColorHex NOTIFY
                   customInProgressColorHexChanged)
    Q_PROPERTY(QString customCompletedColorHex READ customCompletedColorHex WRITE setCustomCompletedColorHex NOTIFY
                   customCompletedColorHexChanged)
    Q_PROPERTY(QString customRestDayColorHex READ customRestDayColorHex WRITE setCustomRestDayColorHex NOTIFY
                   customRestDayColorHexChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn WRITE setIsSignedIn NOTIFY isSignedInChanged)
    // A text or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant cachedAvatarURL READ cachedAvatarURL WRITE setCachedAvatarURL NOTIFY cachedAvatarURLChanged)
    // A text or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(
        QVariant cachedDisplayName READ cachedDisplayName WRITE setCachedDisplayName NOTIFY cachedDisplayNameChanged)
    // A text or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(
        QVariant cachedCountryCode READ cachedCountryCode WRITE setCachedCountryCode NOTIFY cachedCountryCodeChanged)
    Q_PROPERTY(bool trodboardOptedIn READ trodboardOptedIn WRITE setTrodboardOptedIn NOTIFY trodboardOptedInChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant trodboardOptedInAt READ trodboardOptedInAt WRITE setTrodboardOptedInAt NOTIFY
                   trodboardOptedInAtChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant trodboardLastSyncedDate READ trodboardLastSyncedDate WRITE setTrodboardLastSyncedDate NOTIFY
                   trodboardLastSyncedDateChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant trodboardEarliestGroupJoinedAt READ trodboardEarliestGroupJoinedAt WRITE
                   setTrodboardEarliestGroupJoinedAt NOTIFY trodboardEarliestGroupJoinedAtChanged)
    Q_PROPERTY(
        QString trodboardRankMode READ trodboardRankMode WRITE setTrodboardRankMode NOTIFY trodboardRankModeChanged)
    Q_PROPERTY(QString trodboardPeriod READ trodboardPeriod WRITE setTrodboardPeriod NOTIFY trodboardPeriodChanged)
    Q_PROPERTY(QString worldStatsCountryMetric READ worldStatsCountryMetric WRITE setWorldStatsCountryMetric NOTIFY
                   worldStatsCountryMetricChanged)
    Q_PROPERTY(QString featureRequestsSortOption READ featureRequestsSortOption WRITE setFeatureRequestsSortOption
                   NOTIFY featureRequestsSortOptionChanged)
    // An instant or undefined: a QVariant, as the key may hold nothing.
    Q_PROPERTY(QVariant lastReviewRequestedAt READ lastReviewRequestedAt WRITE setLastReviewRequestedAt NOTIFY
                   lastReviewRequestedAtChanged)
    Q_PROPERTY(qint64 goalCelebrationCount READ goalCelebrationCount WRITE setGoalCelebrationCount NOTIFY
                   goalCelebrationCountChanged)
    Q_PROPERTY(qint64 lastReviewedStreakMilestoneDays READ lastReviewedStreakMilestoneDays WRITE
                   setLastReviewedStreakMilestoneDays NOTIFY lastReviewedStreakMilestoneDaysChanged)

public:
    /// Reports every key's changes from here on, whoever writes it.
    explicit SettingsManager(QObject* parent = nullptr);

    bool hasCompletedOnboarding() const;
    void setHasCompletedOnboarding(bool value);
    QVariant onboardingCompletedAt() const;
    void setOnboardingCompletedAt(const QVariant& value);
    QString onboardingPrimaryGoal() const;
    void setOnboardingPrimaryGoal(const QString& value);
    QStringList onboardingPainPoints() const;
    void setOnboardingPainPoints(const QStringList& value);
    bool attributionPromptHandled() const;
    void setAttributionPromptHandled(bool value);
    QVariant lastWhatsNewVersionShown() const;
    void setLastWhatsNewVersionShown(const QVariant& value);
    bool hasShownInsightsIntroSheet() const;
    void setHasShownInsightsIntroSheet(bool value);
    qint64 appearanceMode() const;
    void setAppearanceMode(qint64 value);
    QVariant deviceRemoteNotificationToken() const;
    void setDeviceRemoteNotificationToken(const QVariant& value);
    qint64 stepGoal() const;
    void setStepGoal(qint64 value);
    qint64 yearlyStepGoal() const;
    /// This year's goal; the years before keep theirs.
    void setYearlyStepGoal(qint64 value);
    /// The goal of a year (this year's is `yearlyStepGoal`), and its change, which leaves every other year's.
    Q_INVOKABLE qint64 yearlyStepGoalOf(int year) const;
    void setYearlyStepGoalOf(int year, qint64 goal);
    QList<GoalChangeEntry> goalChangeLog() const;
    QStringList restDays() const;
    void setRestDays(const QStringList& value);
    QString weekStartsOn() const;
    void setWeekStartsOn(const QString& value);
    QString stepCountMode() const;
    void setStepCountMode(const QString& value);
    QString calendarViewMode() const;
    void setCalendarViewMode(const QString& value);
    QString homeChartRange() const;
    void setHomeChartRange(const QString& value);
    QString homeInsightMode() const;
    void setHomeInsightMode(const QString& value);
    QString averageBaselineWindow() const;
    void setAverageBaselineWindow(const QString& value);
    QString historyViewMode() const;
    void setHistoryViewMode(const QString& value);
    bool showWeather() const;
    void setShowWeather(bool value);
    QString unitSystem() const;
    void setUnitSystem(const QString& value);
    QString temperatureUnit() const;
    void setTemperatureUnit(const QString& value);
    QVariant currentWeatherData() const;
    QVariant pendingWorkoutStartLocation() const;
    QString mapStyle() const;
    void setMapStyle(const QString& value);
    bool followRouteHeading() const;
    void setFollowRouteHeading(bool value);
    QVariant routeColorHex() const;
    void setRouteColorHex(const QVariant& value);
    bool hasCompletedWorkoutDBMigration() const;
    void setHasCompletedWorkoutDBMigration(bool value);
    bool enableGoalNotifications() const;
    void setEnableGoalNotifications(bool value);
    bool enableWorkoutNotifications() const;
    void setEnableWorkoutNotifications(bool value);
    bool enableAppUnlockNotifications() const;
    void setEnableAppUnlockNotifications(bool value);
    bool enableDailyReminders() const;
    void setEnableDailyReminders(bool value);
    bool enableMorningReminder() const;
    void setEnableMorningReminder(bool value);
    bool enableAfternoonReminder() const;
    void setEnableAfternoonReminder(bool value);
    bool enableEveningReminder() const;
    void setEnableEveningReminder(bool value);
    int notificationHumorLevel() const;
    void setNotificationHumorLevel(int value);
    QStringList goalNotificationIdentifiers() const;
    void setGoalNotificationIdentifiers(const QStringList& value);
    QStringList workoutNotificationIdentifiers() const;
    void setWorkoutNotificationIdentifiers(const QStringList& value);
    QVariant goalNotificationLastSentDate() const;
    void setGoalNotificationLastSentDate(const QVariant& value);
    QVariant goalNotificationLastCheckDate() const;
    void setGoalNotificationLastCheckDate(const QVariant& value);
    QVariant milestoneNotificationLastSentDate() const;
    void setMilestoneNotificationLastSentDate(const QVariant& value);
    QVariant milestoneNotificationLastCheckDate() const;
    void setMilestoneNotificationLastCheckDate(const QVariant& value);
    QVariant lastWorkoutNotificationID() const;
    void setLastWorkoutNotificationID(const QVariant& value);
    bool appLockEnabled() const;
    void setAppLockEnabled(bool value);
    bool appLockUnlockedToday() const;
    void setAppLockUnlockedToday(bool value);
    QVariant appLockLastResetDate() const;
    void setAppLockLastResetDate(const QVariant& value);
    QVariant appLockUnlockNotificationSentDate() const;
    void setAppLockUnlockNotificationSentDate(const QVariant& value);
    QString colorThemePreset() const;
    void setColorThemePreset(const QString& value);
    QString customInProgressColorHex() const;
    void setCustomInProgressColorHex(const QString& value);
    QString customCompletedColorHex() const;
    void setCustomCompletedColorHex(const QString& value);
    QString customRestDayColorHex() const;
    void setCustomRestDayColorHex(const QString& value);
    bool isSignedIn() const;
    void setIsSignedIn(bool value);
    QVariant cachedAvatarURL() const;
    void setCachedAvatarURL(const QVariant& value);
    QVariant cachedDisplayName() const;
    void setCachedDisplayName(const QVariant& value);
    QVariant cachedCountryCode() const;
    void setCachedCountryCode(const QVariant& value);
    bool trodboardOptedIn() const;
    void setTrodboardOptedIn(bool value);
    QVariant trodboardOptedInAt() const;
    void setTrodboardOptedInAt(const QVariant& value);
    QVariant trodboardLastSyncedDate() const;
    void setTrodboardLastSyncedDate(const QVariant& value);
    QVariant trodboardEarliestGroupJoinedAt() const;
    void setTrodboardEarliestGroupJoinedAt(const QVariant& value);
    QString trodboardRankMode() const;
    void setTrodboardRankMode(const QString& value);
    QString trodboardPeriod() const;
    void setTrodboardPeriod(const QString& value);
    QString worldStatsCountryMetric() const;
    void setWorldStatsCountryMetric(const QString& value);
    QString featureRequestsSortOption() const;
    void setFeatureRequestsSortOption(const QString& value);
    QVariant lastReviewRequestedAt() const;
    void setLastReviewRequestedAt(const QVariant& value);
    qint64 goalCelebrationCount() const;
    void setGoalCelebrationCount(qint64 value);
    qint64 lastReviewedStreakMilestoneDays() const;
    void setLastReviewedStreakMilestoneDays(qint64 value);

    /// The text of `settingNotSaved`.
    static QString settingNotSavedMessage();

Q_SIGNALS:
    /// A setting could not be stored (the device is full): it shows its stored value again, and `message` tells
    /// the person so, once until the suite stores a write again.
    void settingNotSaved(const QString& message);
    void hasCompletedOnboardingChanged();
    void onboardingCompletedAtChanged();
    void onboardingPrimaryGoalChanged();
    void onboardingPainPointsChanged();
    void attributionPromptHandledChanged();
    void lastWhatsNewVersionShownChanged();
    void hasShownInsightsIntroSheetChanged();
    void appearanceModeChanged();
    void deviceRemoteNotificationTokenChanged();
    void stepGoalChanged();
    void yearlyStepGoalChanged();
    /// A finished year's goal changed, or was kept as a later goal was set (`yearlyStepGoalOf`).
    void yearlyStepGoalHistoryChanged();
    void goalChangeLogChanged();
    void restDaysChanged();
    void weekStartsOnChanged();
    void stepCountModeChanged();
    void calendarViewModeChanged();
    void homeChartRangeChanged();
    void homeInsightModeChanged();
    void averageBaselineWindowChanged();
    void historyViewModeChanged();
    void showWeatherChanged();
    void unitSystemChanged();
    void temperatureUnitChanged();
    void currentWeatherDataChanged();
    void pendingWorkoutStartLocationChanged();
    void mapStyleChanged();
    void followRouteHeadingChanged();
    void routeColorHexChanged();
    void hasCompletedWorkoutDBMigrationChanged();
    void enableGoalNotificationsChanged();
    void enableWorkoutNotificationsChanged();
    void enableAppUnlockNotificationsChanged();
    void enableDailyRemindersChanged();
    void enableMorningReminderChanged();
    void enableAfternoonReminderChanged();
    void enableEveningReminderChanged();
    void notificationHumorLevelChanged();
    void goalNotificationIdentifiersChanged();
    void workoutNotificationIdentifiersChanged();
    void goalNotificationLastSentDateChanged();
    void goalNotificationLastCheckDateChanged();
    void milestoneNotificationLastSentDateChanged();
    void milestoneNotificationLastCheckDateChanged();
    void lastWorkoutNotificationIDChanged();
    void appLockEnabledChanged();
    void appLockUnlockedTodayChanged();
    void appLockLastResetDateChanged();
    void appLockUnlockNotificationSentDateChanged();
    void colorThemePresetChanged();
    void customInProgressColorHexChanged();
    void customCompletedColorHexChanged();
    void customRestDayColorHexChanged();
    void isSignedInChanged();
    void cachedAvatarURLChanged();
    void cachedDisplayNameChanged();
    void cachedCountryCodeChanged();
    void trodboardOptedInChanged();
    void trodboardOptedInAtChanged();
    void trodboardLastSyncedDateChanged();
    void trodboardEarliestGroupJoinedAtChanged();
    void trodboardRankModeChanged();
    void trodboardPeriodChanged();
    void worldStatsCountryMetricChanged();
    void featureRequestsSortOptionChanged();
    void lastReviewRequestedAtChanged();
    void goalCelebrationCountChanged();
    void lastReviewedStreakMilestoneDaysChanged();

private:
    using Signal = void (SettingsManager::*)();
    struct Binding
    {
        std::function<QVariant()> read;
        Signal changed = nullptr;
        QVariant value;
    };

    template <typename Key> void bind(const Key& key, Signal changed);
    /// Reads the key again and signals when its value differs from the one last seen.
    void refresh(const QString& key);
    /// Keeps `value` as the key's view value and signals when it differs from the one last seen.
    void show(const QString& key, QVariant value);
    /// The value last read under the key, as views see it.
    QVariant cached(const SettingsKeyBase& key) const;
    template <typename Key, typename Value> void store(const Key& key, const Value& value);
    template <typename Key> void storeRawValue(const Key& key, const QString& raw);

    void writeRefused(const QString& key);

    QHash<QString, Binding> bindings_;
    /// A refusal was told and the suite has stored nothing since.
    bool toldRefused_ = false;
};

} // namespace vexlo

#pragma once
// The shared managers as QML singletons of the module Vexlo.Managers. The composition root installs each
// instance once, in start-up order, before the first QML is loaded; QML reads the installed instance and never
// makes one. (A type declared here is known to qmllint, which names registered at run time are not.)
#include "app/activity/ActivityServices.h"
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/applock/AppLockManager.h"
#include "app/history/HistoryWorkouts.h"
#include "app/home/HomeServices.h"
#include "app/insights/InsightsServices.h"
#include "app/leaderboard/TrodboardScreenServices.h"
#include "app/live-workout/LiveWorkoutSource.h"
#include "app/location/LocationManager.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/notifications/PermissionPromptController.h"
#include "app/preferences/PreferencesServices.h"
#include "app/profile/AppIconSwitcher.h"
#include "app/profile/FeatureRequestBoard.h"
#include "app/profile/ProfileManager.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/NavigationManager.h"
#include "app/shell/RootEnvironment.h"
#include "app/steps/DataStore.h"
#include "platform/activities/ActivityCenter.h"
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthAccessSheet.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

namespace vexlo::shell {

/// Holds the instance that the composition root installs for T.
template <typename T> struct InstalledSingleton
{
    static inline T* instance = nullptr;

    static T* create(QQmlEngine*, QJSEngine*)
    {
        if (!instance)
            qFatal("A manager is read by QML before the composition root installed it");
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

/// Installs `manager` as the one instance QML sees.
template <typename T> void exposeToQml(T& manager)
{
    InstalledSingleton<T>::instance = &manager;
}

struct DataStoreSingleton : InstalledSingleton<vexlo::DataStore>
{
    Q_GADGET
    QML_FOREIGN(vexlo::DataStore)
    QML_NAMED_ELEMENT(DataStore)
    QML_SINGLETON
};

struct NotificationManagerSingleton : InstalledSingleton<vexlo::NotificationManager>
{
    Q_GADGET
    QML_FOREIGN(vexlo::NotificationManager)
    QML_NAMED_ELEMENT(NotificationManager)
    QML_SINGLETON
};

struct NotificationPermissionManagerSingleton : InstalledSingleton<vexlo::NotificationPermissionManager>
{
    Q_GADGET
    QML_FOREIGN(vexlo::NotificationPermissionManager)
    QML_NAMED_ELEMENT(NotificationPermissionManager)
    QML_SINGLETON
};

struct LocationManagerSingleton : InstalledSingleton<vexlo::LocationManager>
{
    Q_GADGET
    QML_FOREIGN(vexlo::LocationManager)
    QML_NAMED_ELEMENT(LocationManager)
    QML_SINGLETON
};

/// The live workout controller, as the workout tab's screens follow it.
struct WorkoutManagerSingleton : InstalledSingleton<vexlo::LiveWorkoutSource>
{
    Q_GADGET
    QML_FOREIGN(vexlo::LiveWorkoutSource)
    QML_NAMED_ELEMENT(WorkoutManager)
    QML_SINGLETON
};

/// The Activity tab's stored workouts, its start of a workout and its search models.
struct ActivityWorkoutsSingleton : InstalledSingleton<vexlo::activity::ActivityWorkouts>
{
    Q_GADGET
    QML_FOREIGN(vexlo::activity::ActivityWorkouts)
    QML_NAMED_ELEMENT(ActivityTabWorkouts)
    QML_SINGLETON
};

struct WorkoutStarterSingleton : InstalledSingleton<vexlo::activity::WorkoutStarter>
{
    Q_GADGET
    QML_FOREIGN(vexlo::activity::WorkoutStarter)
    QML_NAMED_ELEMENT(ActivityWorkoutStarter)
    QML_SINGLETON
};

/// What the workout detail screen asks of the stores, the effort service, the analytics and the coach.
struct WorkoutDetailServicesSingleton : InstalledSingleton<vexlo::activity::ActivityDetailServices>
{
    Q_GADGET
    QML_FOREIGN(vexlo::activity::ActivityDetailServices)
    QML_NAMED_ELEMENT(WorkoutDetailServices)
    QML_SINGLETON
};

/// The stored workouts the history screen's month tables mark.
struct HistoryWorkoutsSingleton : InstalledSingleton<vexlo::history::HistoryWorkouts>
{
    Q_GADGET
    QML_FOREIGN(vexlo::history::HistoryWorkouts)
    QML_NAMED_ELEMENT(HistoryScreenWorkouts)
    QML_SINGLETON
};

/// The stored workouts and routes the insights tab reads.
struct InsightsWorkoutsSingleton : InstalledSingleton<vexlo::insights::InsightsWorkouts>
{
    Q_GADGET
    QML_FOREIGN(vexlo::insights::InsightsWorkouts)
    QML_NAMED_ELEMENT(InsightsScreenWorkouts)
    QML_SINGLETON
};

/// What the home tab asks of the watch link and the store rating prompt.
struct HomeServicesSingleton : InstalledSingleton<vexlo::HomeServices>
{
    Q_GADGET
    QML_FOREIGN(vexlo::HomeServices)
    QML_NAMED_ELEMENT(HomeTabServices)
    QML_SINGLETON
};

/// What the leaderboard screens ask of the app.
struct LeaderboardScreensSingleton : InstalledSingleton<vexlo::leaderboard::TrodboardScreenServices>
{
    Q_GADGET
    QML_FOREIGN(vexlo::leaderboard::TrodboardScreenServices)
    QML_NAMED_ELEMENT(LeaderboardScreens)
    QML_SINGLETON
};

/// The account and its profile, which the profile card, the editor and the toolbars' avatar show.
struct ProfileSingleton : InstalledSingleton<vexlo::ProfileManager>
{
    Q_GADGET
    QML_FOREIGN(vexlo::ProfileManager)
    QML_NAMED_ELEMENT(Profile)
    QML_SINGLETON
};

/// The board of feature requests.
struct FeedbackBoardSingleton : InstalledSingleton<vexlo::FeatureRequestBoard>
{
    Q_GADGET
    QML_FOREIGN(vexlo::FeatureRequestBoard)
    QML_NAMED_ELEMENT(FeedbackBoard)
    QML_SINGLETON
};

/// The app icon in effect and its chooser's change.
struct AppIconsSingleton : InstalledSingleton<vexlo::AppIconSwitcher>
{
    Q_GADGET
    QML_FOREIGN(vexlo::AppIconSwitcher)
    QML_NAMED_ELEMENT(AppIcons)
    QML_SINGLETON
};

/// The app lock, which its settings sheet switches and edits.
struct AppLockManagerSingleton : InstalledSingleton<vexlo::applock::AppLockManager>
{
    Q_GADGET
    QML_FOREIGN(vexlo::applock::AppLockManager)
    QML_NAMED_ELEMENT(AppLockManager)
    QML_SINGLETON
};

/// What the settings screens ask of the managers above them.
struct PreferencesServicesSingleton : InstalledSingleton<vexlo::preferences::PreferencesServices>
{
    Q_GADGET
    QML_FOREIGN(vexlo::preferences::PreferencesServices)
    QML_NAMED_ELEMENT(SettingsScreenServices)
    QML_SINGLETON
};

struct SearchModelsSingleton : InstalledSingleton<vexlo::activity::SearchModelAvailability>
{
    Q_GADGET
    QML_FOREIGN(vexlo::activity::SearchModelAvailability)
    QML_NAMED_ELEMENT(SearchModels)
    QML_SINGLETON
};

/// The live activities, which the root view shows as its banner.
struct LiveActivitiesSingleton : InstalledSingleton<vexlo::activities::ActivityCenter>
{
    Q_GADGET
    QML_FOREIGN(vexlo::activities::ActivityCenter)
    QML_NAMED_ELEMENT(LiveActivities)
    QML_SINGLETON
};

struct NavigationManagerSingleton : InstalledSingleton<vexlo::NavigationManager>
{
    Q_GADGET
    QML_FOREIGN(vexlo::NavigationManager)
    QML_NAMED_ELEMENT(NavigationManager)
    QML_SINGLETON
};

/// The settings as views observe them (the flags the root view gates on among them).
struct SettingsManagerSingleton : InstalledSingleton<vexlo::SettingsManager>
{
    Q_GADGET
    QML_FOREIGN(vexlo::SettingsManager)
    QML_NAMED_ELEMENT(SettingsManager)
    QML_SINGLETON
};

/// One entry of the settings' goal log.
struct GoalChangeEntryForeign
{
    Q_GADGET
    QML_FOREIGN(vexlo::GoalChangeEntry)
    QML_VALUE_TYPE(goalChangeEntry)
};

/// What the root view's controllers work with; the root view hands it to them.
struct RootEnvironmentSingleton : InstalledSingleton<vexlo::RootEnvironment>
{
    Q_GADGET
    QML_FOREIGN(vexlo::RootEnvironment)
    QML_NAMED_ELEMENT(RootEnvironment)
    QML_SINGLETON
};

/// The desktop's permission questions (notifications, location), which the root view shows as alerts.
struct PermissionPromptControllerSingleton : InstalledSingleton<vexlo::PermissionPromptController>
{
    Q_GADGET
    QML_FOREIGN(vexlo::PermissionPromptController)
    QML_NAMED_ELEMENT(PermissionPrompt)
    QML_SINGLETON
};

/// The platform's health access sheet, which the root view shows while the health store asks.
struct HealthAccessSheetSingleton : InstalledSingleton<vexlo::health::HealthAccessSheet>
{
    Q_GADGET
    QML_FOREIGN(vexlo::health::HealthAccessSheet)
    QML_NAMED_ELEMENT(HealthAccess)
    QML_SINGLETON
};

/// The type lists of the health access sheet.
struct HealthTypeListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vexlo::health::HealthTypeListModel)
    QML_NAMED_ELEMENT(HealthTypeListModel)
    QML_UNCREATABLE("Filled by the health access sheet")
};

/// The health store's access screen for this app, which views open to let people change what they allowed.
struct HealthAccessSettingsSingleton : InstalledSingleton<vexlo::health::HealthAccessSettings>
{
    Q_GADGET
    QML_FOREIGN(vexlo::health::HealthAccessSettings)
    QML_NAMED_ELEMENT(HealthAccessSettings)
    QML_SINGLETON
};

/// The type lists of the health access screen.
struct HealthAccessToggleModelForeign
{
    Q_GADGET
    QML_FOREIGN(vexlo::health::HealthAccessToggleModel)
    QML_NAMED_ELEMENT(HealthAccessToggleModel)
    QML_UNCREATABLE("Filled by the health access screen")
};

} // namespace vexlo::shell

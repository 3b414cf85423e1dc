#pragma once
// The shared managers as QML singletons of the module Vexlo.Managers. The composition root installs each
// instance once, in start-up order, before the first QML is loaded; QML reads the installed instance and never
// makes one. They install as the view services of platform/ui do (ui::QmlInstance), one line a singleton here.
// (A type declared here is known to qmllint, which names registered at run time are not.)
#include "app/activity/ActivityServices.h"
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/applock/AppLockManager.h"
#include "app/history/HistoryWorkouts.h"
#include "app/home/HomeServices.h"
#include "app/insights/InsightsServices.h"
#include "app/leaderboard/screen/TrodboardScreenServices.h"
#include "app/live-workout/manager/LiveWorkoutSource.h"
#include "app/location/LocationManager.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/notifications/PermissionPromptController.h"
#include "app/preferences/PreferencesServices.h"
#include "app/profile/AppIconSwitcher.h"
#include "app/profile/FeatureRequestBoard.h"
#include "app/profile/ProfileManager.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/root/NavigationManager.h"
#include "app/shell/root/RootEnvironment.h"
#include "app/steps/DataStore.h"
#include "platform/activities/ActivityCenter.h"
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthAccessSheet.h"
#include "platform/ui/QmlInstance.h"

#include <QtQml/qqml.h>

namespace vexlo::shell {

/// QML's singleton factory for T: the instance the composition root installed.
template <typename T> struct InstalledSingleton
{
    static T* create(QQmlEngine*, QJSEngine*) { return ui::QmlInstance<T>::create(); }
};

/// Installs `manager` as the one instance QML sees, and gives back the one installed before.
template <typename T> T* exposeToQml(T& manager)
{
    return ui::QmlInstance<T>::install(&manager);
}

/// Declares `Name` of Vexlo.Managers as the installed instance of `Type`. A macro, as moc reads no templates.
#define VEXLO_MANAGER_SINGLETON(Type, Name)                                                                            \
    struct Name##Singleton : InstalledSingleton<Type>                                                                  \
    {                                                                                                                  \
        Q_GADGET                                                                                                       \
        QML_FOREIGN(Type)                                                                                              \
        QML_NAMED_ELEMENT(Name)                                                                                        \
        QML_SINGLETON                                                                                                  \
    }

VEXLO_MANAGER_SINGLETON(vexlo::DataStore, DataStore);
VEXLO_MANAGER_SINGLETON(vexlo::NotificationManager, NotificationManager);
VEXLO_MANAGER_SINGLETON(vexlo::NotificationPermissionManager, NotificationPermissionManager);
VEXLO_MANAGER_SINGLETON(vexlo::LocationManager, LocationManager);
// The live workout controller, as the workout tab's screens follow it.
VEXLO_MANAGER_SINGLETON(vexlo::LiveWorkoutSource, WorkoutManager);
// The Activity tab's stored workouts, its start of a workout and its search models.
VEXLO_MANAGER_SINGLETON(vexlo::activity::ActivityWorkouts, ActivityTabWorkouts);
VEXLO_MANAGER_SINGLETON(vexlo::activity::WorkoutStarter, ActivityWorkoutStarter);
// What the workout detail screen asks of the stores, the effort service, the analytics and the coach.
VEXLO_MANAGER_SINGLETON(vexlo::activity::ActivityDetailServices, WorkoutDetailServices);
// The stored workouts the history screen's month tables mark.
VEXLO_MANAGER_SINGLETON(vexlo::history::HistoryWorkouts, HistoryScreenWorkouts);
// The stored workouts and routes the insights tab reads.
VEXLO_MANAGER_SINGLETON(vexlo::insights::InsightsWorkouts, InsightsScreenWorkouts);
// What the home tab asks of the watch link and the store rating prompt.
VEXLO_MANAGER_SINGLETON(vexlo::HomeServices, HomeTabServices);
// What the leaderboard screens ask of the app.
VEXLO_MANAGER_SINGLETON(vexlo::leaderboard::TrodboardScreenServices, LeaderboardScreens);
// The account and its profile, which the profile card, the editor and the toolbars' avatar show.
VEXLO_MANAGER_SINGLETON(vexlo::ProfileManager, Profile);
// The board of feature requests.
VEXLO_MANAGER_SINGLETON(vexlo::FeatureRequestBoard, FeedbackBoard);
// The app icon in effect and its chooser's change.
VEXLO_MANAGER_SINGLETON(vexlo::AppIconSwitcher, AppIcons);
// The app lock, which its settings sheet switches and edits.
VEXLO_MANAGER_SINGLETON(vexlo::applock::AppLockManager, AppLockManager);
// What the settings screens ask of the managers above them.
VEXLO_MANAGER_SINGLETON(vexlo::preferences::PreferencesServices, SettingsScreenServices);
VEXLO_MANAGER_SINGLETON(vexlo::activity::SearchModelAvailability, SearchModels);
// The live activities, which the root view shows as its banner.
VEXLO_MANAGER_SINGLETON(vexlo::activities::ActivityCenter, LiveActivities);
VEXLO_MANAGER_SINGLETON(vexlo::NavigationManager, NavigationManager);
// The settings as views observe them (the flags the root view gates on among them).
VEXLO_MANAGER_SINGLETON(vexlo::SettingsManager, SettingsManager);
// What the root view's controllers work with; the root view hands it to them.
VEXLO_MANAGER_SINGLETON(vexlo::RootEnvironment, RootEnvironment);
// The desktop's permission questions (notifications, location), which the root view shows as alerts.
VEXLO_MANAGER_SINGLETON(vexlo::PermissionPromptController, PermissionPrompt);
// The platform's health access sheet, which the root view shows while the health store asks.
VEXLO_MANAGER_SINGLETON(vexlo::health::HealthAccessSheet, HealthAccess);
// The health store's access screen for this app, which views open to let people change what they allowed.
VEXLO_MANAGER_SINGLETON(vexlo::health::HealthAccessSettings, HealthAccessSettings);

#undef VEXLO_MANAGER_SINGLETON

/// One entry of the settings' goal log.
struct GoalChangeEntryForeign
{
    Q_GADGET
    QML_FOREIGN(vexlo::GoalChangeEntry)
    QML_VALUE_TYPE(goalChangeEntry)
};

/// The type lists of the health access sheet.
struct HealthTypeListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vexlo::health::HealthTypeListModel)
    QML_NAMED_ELEMENT(HealthTypeListModel)
    QML_UNCREATABLE("Filled by the health access sheet")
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

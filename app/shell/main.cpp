// The composition root: the application type's initialiser, the managers in the order the root view's
// environment holds them, each handed its collaborators, the delegates' launch work, and the root view.
#include "app/activity/ActivityNavigation.h"
#include "app/activity/ActivityServices.h"
#include "app/activity/ActivityStores.h"
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/activity/detail/ActivityDetailStores.h"
#include "app/applock/AppLockManager.h"
#include "app/applock/compose/AppLockCompose.h"
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/feedback/WorkoutFeedbackContent.h"
#include "app/coach/feedback/WorkoutFeedbackGenerator.h"
#include "app/coach/tools/CoachTools.h"
#include "app/coach/views/WorkoutChats.h"
#include "app/foundation/AppVersion.h"
#include "app/home/HomeServices.h"
#include "app/home/TrodboardBoardSelector.h"
#include "app/home/share/HomeShareController.h"
#include "app/insights/StoreInsightsWorkouts.h"
#include "app/intents/WorkoutIntentHandler.h"
#include "app/intents/WorkoutIntentTarget.h"
#include "app/leaderboard/GroupInviteCoordinator.h"
#include "app/leaderboard/TrodboardManager.h"
#include "app/leaderboard/TrodboardScreenServices.h"
#include "app/leaderboard/TrodboardWidgetSnapshot.h"
#include "app/leaderboard/compose/LeaderboardCompose.h"
#include "app/live-workout/LiveWorkoutServices.h"
#include "app/live-workout/WorkoutManager.h"
#include "app/live-workout/WorkoutWidgetViewModel.h"
#include "app/location/LocationManager.h"
#include "app/notifications/BackendRows.h"
#include "app/notifications/BackgroundRefreshTasks.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/notifications/PermissionPromptController.h"
#include "app/onboarding/OnboardingServices.h"
#include "app/preferences/Changelog.h"
#include "app/preferences/PreferencesServices.h"
#include "app/preferences/SettingsScreenModel.h"
#include "app/presentation/ImageCache.h"
#include "app/presentation/PresentationHelpers.h"
#include "app/presentation/share/ShareServices.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/profile/AppIconSwitcher.h"
#include "app/profile/AppleSignInCoordinator.h"
#include "app/profile/FeatureRequestBoard.h"
#include "app/profile/ProfileManager.h"
#include "app/searchindex/SearchCommand.h"
#include "app/searchindex/SpotlightEntityIndex.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/SettingsSuite.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppHealthAccess.h"
#include "app/shell/BuildSettings.h"
#include "app/shell/GraphicsDriverWarmUp.h"
#include "app/shell/HeapTrim.h"
#include "app/shell/InstanceChannel.h"
#include "app/shell/IntentCommand.h"
#include "app/shell/JoinedGroupsBoardList.h"
#include "app/shell/LanguageModelServices.h"
#include "app/shell/LaunchProcedures.h"
#include "app/shell/LinkHandler.h"
#include "app/shell/LinkToasts.h"
#include "app/shell/MainTabController.h"
#include "app/shell/NavigationManager.h"
#include "app/shell/QmlSingletons.h"
#include "app/shell/QuitSignals.h"
#include "app/shell/RootEnvironment.h"
#include "app/shell/SelfTest.h"
#include "app/shell/ShellIntents.h"
#include "app/shell/ShellOptions.h"
#include "app/shell/ShellServices.h"
#include "app/shell/SignificantTimeChange.h"
#include "app/shell/StoreRepairNotice.h"
#include "app/steps/DataStore.h"
#include "app/steps/HealthStatistic.h"
#include "app/steps/StepSettings.h"
#include "app/watch/WatchConnectivityManager.h"
#include "app/widgets/WidgetPreviewContainers.h"
#include "app/widgets/charts/ChartWidgetKinds.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "app/workouts/search/WorkoutSearchParser.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/activities/ActivityCenter.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/backend/signin/AccountSignInController.h"
#include "platform/core/AccessQuestion.h"
#include "platform/core/Clock.h"
#include "platform/core/CommandLine.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Keyring.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/QmlWarningLog.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Sqlite.h"
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthAccessSheet.h"
#include "platform/health/HealthQueries.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/health/WorkoutSession.h"
#include "platform/lm/LanguageModel.h"
#include "platform/lm/ModelKeyStore.h"
#include "platform/location/LocationService.h"
#include "platform/maps/MapTiles.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/photos/DesktopPhotoLibrary.h"
#include "platform/photos/PhotoAccessQuestion.h"
#include "platform/reminders/ReminderAccessQuestion.h"
#include "platform/reminders/ReminderDetails.h"
#include "platform/screentime/ScreenTimeService.h"
#include "platform/searchindex/FtsSearchIndex.h"
#include "platform/tasks/BackgroundTaskScheduler.h"
#include "platform/ui/AlternateAppIcon.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QmlInstance.h"
#include "platform/ui/ViewServices.h"
#include "platform/watch/LinuxWatchSession.h"
#include "platform/weather/WeatherProvider.h"
#include "platform/widgets/WidgetCenter.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QPixmap>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(startupTrace, "vexlo.shell.startup", QtWarningMsg)

Q_IMPORT_QML_PLUGIN(Vexlo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ManagersPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PhotosPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_InsightsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_CoachPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivitiesPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_LiveWorkoutPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_RemindersPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_BackendPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_LeaderboardPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_StepWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_Widgets_ChartsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ProfilePlugin)

namespace {

using namespace vexlo;

/// Where the time before the first frame goes (QT_LOGGING_RULES="vexlo.shell.startup.debug=true").
void trace(const QElapsedTimer& sinceStart, const char* step)
{
    Log::debug(startupTrace(), u"Shell",
               QStringLiteral("%1 ms: %2").arg(sinceStart.elapsed()).arg(QLatin1String(step)));
}

const QUrl contentViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/ContentView.qml"));

/// The live workout controller as the shell sees it; its workout coming, going and being saved is one signal.
class ControllerShellWorkout final : public ShellWorkout
{
public:
    ControllerShellWorkout(WorkoutManager& workouts, const ui::Appearance& appearance)
        : workouts_(workouts), appearance_(appearance)
    {
        connect(&workouts, &LiveWorkoutSource::workoutConfigurationChanged, this,
                &ShellWorkout::workoutConfigurationChanged);
        connect(&workouts, &LiveWorkoutSource::stateChanged, this, &ShellWorkout::workoutConfigurationChanged);
    }

    std::optional<health::WorkoutConfiguration> configuration() const override
    {
        return workouts_.workoutConfiguration();
    }
    std::optional<WorkoutTabLabel> tabLabel() const override
    {
        const auto configuration = workouts_.workoutConfiguration();
        if (!configuration)
            return std::nullopt;
        const WorkoutType kind = workoutTypeFromHealthKitActivityType(static_cast<int>(configuration->activityType));
        return WorkoutTabLabel{WorkoutTypeCatalogue::displayName(*configuration),
                               WorkoutTypeCatalogue::symbolName(*configuration),
                               activity::workoutKindColor(kind, appearance_.isDark())};
    }
    void requestAuthorization(ShellDone done) override { workouts_.requestHealthAuthorization(std::move(done)); }
    void start(health::WorkoutConfiguration configuration) override { workouts_.setSelectedWorkout(configuration); }
    bool isNotStarted() const override { return workouts_.state() == health::WorkoutSessionState::notStarted; }
    bool isSaving() const override
    {
        return workouts_.state() == health::WorkoutSessionState::stopped ||
               workouts_.state() == health::WorkoutSessionState::ended;
    }
    void registerMirroringStart() override { workouts_.registerMirroringStartHandler(); }
    void recoverActiveSession() override { workouts_.recoverActiveWorkoutSession(); }

private:
    WorkoutManager& workouts_;
    const ui::Appearance& appearance_;
};

class RepositoryWorkoutLookup final : public WorkoutLookup
{
public:
    explicit RepositoryWorkoutLookup(WorkoutRepository& workouts) : workouts_(workouts) {}
    std::optional<WorkoutData> workout(const QUuid& id) const override { return workouts_.get(id); }

private:
    WorkoutRepository& workouts_;
};

/// At launch the watch gets every setting.
class WatchLinkSettings final : public WatchSettingsSync
{
public:
    explicit WatchLinkSettings(WatchConnectivityManager& watch) : watch_(watch) {}
    void sendSettings() override { watch_.sendAllSettings(); }

private:
    WatchConnectivityManager& watch_;
};

class ManagersDailyUpkeep final : public DailyUpkeep
{
public:
    ManagersDailyUpkeep(NotificationPermissionManager& permission, NotificationManager& notifications,
                        LocationManager& location)
        : permission_(permission), notifications_(notifications), location_(location)
    {
    }
    void askNotificationPermission(ShellDone done) override
    {
        permission_.requestPermission([done = std::move(done)](bool) { done(); });
    }
    void scheduleReminders(ShellDone done) override { notifications_.scheduleDailyReminders(std::move(done)); }
    void refreshWeather(ShellDone done) override { location_.refreshWeatherIfNeeded(std::move(done)); }

private:
    NotificationPermissionManager& permission_;
    NotificationManager& notifications_;
    LocationManager& location_;
};

class RefreshTaskRegistry final : public BackgroundTaskRegistry
{
public:
    explicit RefreshTaskRegistry(BackgroundRefreshTasks& tasks) : tasks_(tasks) {}
    void registerTasks() override { tasks_.registerTasks(); }

private:
    BackgroundRefreshTasks& tasks_;
};

/// What the background refresh reads and refreshes of the data store.
class StoreBackgroundSteps final : public BackgroundStepSource
{
public:
    explicit StoreBackgroundSteps(DataStore& store) : store_(store) {}
    void fetchMissingRecords(int lastDays, Done done) override
    {
        store_.fetchMissingRecords(lastDays, std::move(done));
    }
    void loadDaySteps(const QDateTime& date, bool forceRefresh, std::function<void(qint64)> done) override
    {
        store_.loadDay(date, forceRefresh,
                       [done = std::move(done)](const StepDailyRecord& day) { done(day.stepCount); });
    }
    void fetchWorkouts(Done done) override { store_.fetchWorkouts(std::move(done)); }
    QList<StepDailyRecord> dailyRecords() const override { return store_.stepDailyRecords(); }

private:
    DataStore& store_;
};

class ManagerBackgroundNotifications final : public BackgroundNotifications
{
public:
    explicit ManagerBackgroundNotifications(NotificationManager& notifications) : notifications_(notifications) {}
    void scheduleGoalAchieved(qint64 steps, qint64 goal, Done done) override
    {
        notifications_.scheduleGoalAchievedNotification(steps, goal,
                                                        QGuiApplication::applicationState() == Qt::ApplicationActive,
                                                        [done = std::move(done)](auto) { done(); });
    }
    void cancelRemindersIfGoalReached(qint64 steps) override
    {
        notifications_.cancelDailyRemindersIfGoalReached(steps);
    }
    void scheduleDailyReminders(Done done) override { notifications_.scheduleDailyReminders(std::move(done)); }

private:
    NotificationManager& notifications_;
};

/// The widget centre as the data store asks it: after every change of the days or the workouts a widget shows.
class CenterWidgetReloads final : public WidgetReloads
{
public:
    explicit CenterWidgetReloads(widgets::WidgetCenter& center) : center_(center) {}
    void reloadAllTimelines() override { center_.reloadAllTimelines(); }
    void reloadTimelines(const QString& kind) override { center_.reloadTimelines(kind); }

private:
    widgets::WidgetCenter& center_;
};

/// The widget centre as the leaderboard asks it: reloads of the ranking widget, and the boards that placed
/// widgets show (the "board" entity of their configuration).
class CenterLeaderboardWidgets final : public leaderboard::LeaderboardWidgets
{
public:
    explicit CenterLeaderboardWidgets(widgets::WidgetCenter& center) : center_(center) {}
    void reloadTimelines(const QString& kind) override { center_.reloadTimelines(kind); }
    void
    currentConfigurations(std::function<void(std::optional<QList<leaderboard::WidgetConfiguration>>)> done) override
    {
        QList<leaderboard::WidgetConfiguration> configurations;
        for (const widgets::PlacedWidget& placed : center_.currentConfigurations()) {
            const QVariantMap board = placed.configuration.value(QStringLiteral("board")).toMap();
            const QString id = board.value(QStringLiteral("id")).toString();
            configurations.append({placed.kind, id.isEmpty() ? std::nullopt : std::optional<QString>(id)});
        }
        done(configurations);
    }

private:
    widgets::WidgetCenter& center_;
};

/// What the profile sets off in the leaderboard: its membership, its sign-out and its widget. The membership is
/// refreshed for each session restored or signed in, and then the day totals go up: the launch's upload, asked
/// before the session was read from the keyring, found nobody signed in.
class ManagerProfileLeaderboard final : public ProfileLeaderboard
{
public:
    ManagerProfileLeaderboard(leaderboard::TrodboardManager& manager, widgets::WidgetCenter& widgets,
                              const DataStore& store)
        : manager_(manager), widgets_(widgets), store_(store)
    {
    }
    void refreshMembership(std::function<void()> done) override
    {
        manager_.refreshMembershipStatus([this, done = std::move(done)] {
            manager_.syncDailySteps(store_.stepDailyRecords(), [this] { manager_.refreshWidgetSnapshots(); });
            if (done)
                done();
        });
    }
    void forgetUser() override { manager_.forgetSignedInUser(); }
    void reloadWidget() override { widgets_.reloadTimelines(QString::fromLatin1(leaderboard::rankingWidgetKind)); }

private:
    leaderboard::TrodboardManager& manager_;
    widgets::WidgetCenter& widgets_;
    const DataStore& store_;
};

/// An invite's outcome as a green toast of two seconds.
class GreenInviteToasts final : public leaderboard::InviteToasts
{
public:
    GreenInviteToasts(presentation::ToastWindowManager& toasts, const ui::Colors& colors)
        : toasts_(toasts), colors_(colors)
    {
    }
    void showInviteToast(const QString& title, const QString& symbol) override
    {
        toasts_.show(title, symbol, colors_.systemGreen(), 2.0);
    }

private:
    presentation::ToastWindowManager& toasts_;
    const ui::Colors& colors_;
};

class ProfileInviteAccount final : public leaderboard::InviteAccount
{
public:
    explicit ProfileInviteAccount(ProfileManager& profile) : profile_(profile) {}
    bool signedIn() const override { return profile_.isSignedIn(); }
    void requestSignIn(std::function<void()> done) override { profile_.signInWithApple(std::move(done)); }

private:
    ProfileManager& profile_;
};

class PersistentSuccessToasts final : public SuccessToasts
{
public:
    explicit PersistentSuccessToasts(presentation::ToastWindowManager& toasts) : toasts_(toasts) {}
    void showSuccess(const QString& title) override { toasts_.showPersistentSuccess(title); }

private:
    presentation::ToastWindowManager& toasts_;
};

/// The settings and the system version as the launch reads them.
class AppLaunchSettings final : public LaunchSettings
{
public:
    int systemVersion() const override { return vexlo::SystemVersion::majorVersion(); }
    bool hasCompletedOnboarding() const override { return Settings::hasCompletedOnboarding().read(); }
    bool appLockEnabled() const override { return Settings::appLockEnabled().read(); }
    qint64 stepGoal() const override { return Settings::stepGoal().read(); }
    void migrateLegacyDistanceUnit() override { vexlo::migrateLegacyDistanceUnit(); }
};

class StoreLaunchSteps final : public LaunchSteps
{
public:
    explicit StoreLaunchSteps(DataStore& store) : store_(store) {}
    void requestHealthAuthorization() override { store_.requestHealthAuthorization(); }
    void fetchMissingRecords(int days) override { store_.fetchMissingRecords(days); }
    QList<StepDailyRecord> stepDailyRecords() const override { return store_.stepDailyRecords(); }
    QDateTime selectedDate() const override { return store_.selectedDate(); }
    qint64 stepCount() const override { return store_.stepCount(); }

private:
    DataStore& store_;
};

class ClientLaunchAnalytics final : public LaunchAnalytics
{
public:
    explicit ClientLaunchAnalytics(analytics::AnalyticsClient& client) : client_(client) {}
    QString anonymousUserId() const override { return analytics::installationIdentifier(); }
    void identify(const QString& id) override { client_.identify(id); }
    void capture(const QString& event) override { client_.capture(event); }

private:
    analytics::AnalyticsClient& client_;
};

/// The home tab's count mode and rest days go to the watch, its rest days to the reminders and the widgets; the
/// desktop has no store rating prompt.
class WatchHomeServices final : public HomeServices
{
public:
    WatchHomeServices(WatchConnectivityManager& watch, NotificationManager& notifications,
                      widgets::WidgetCenter& widgets, presentation::ToastWindowManager& toasts,
                      const ui::Colors& colors)
        : watch_(watch), notifications_(notifications), widgets_(widgets), toasts_(toasts), colors_(colors)
    {
    }
    void syncSettingsToWatch() override { watch_.sendCurrentSettings(); }
    void requestStoreReview() override {}
    void showToast(const QString& title, const QString& systemImage) override
    {
        toasts_.show(title, systemImage, colors_.systemGreen(), 2.0);
    }
    void scheduleDailyReminders() override
    {
        // The reminders are built from the stored records and settings: on the main thread's next turn.
        MainThread::dispatch(this, [this] { notifications_.scheduleDailyReminders(); });
    }
    void cancelDailyReminders() override { notifications_.cancelDailyReminders(); }
    void reloadWidgetTimelines() override { widgets_.reloadAllTimelines(); }

private:
    WatchConnectivityManager& watch_;
    NotificationManager& notifications_;
    widgets::WidgetCenter& widgets_;
    presentation::ToastWindowManager& toasts_;
    const ui::Colors& colors_;
};

/// The Activity tab's start menu: the live workout controller, refused while the watch runs a workout.
class ControllerWorkoutStarter final : public activity::WorkoutStarter
{
public:
    ControllerWorkoutStarter(WorkoutManager& workouts, WatchConnectivityManager& watch, NavigationManager& navigation)
        : workouts_(workouts), watch_(watch), navigation_(navigation)
    {
        connect(&workouts, &LiveWorkoutSource::workoutConfigurationChanged, this,
                &activity::WorkoutStarter::workoutConfigurationChanged);
        connect(&workouts, &WorkoutManager::workoutRecorded, this, &activity::WorkoutStarter::workoutRecorded);
    }
    bool hasWorkoutConfiguration() const override { return workouts_.hasWorkoutConfiguration(); }
    bool isMirrored() const override { return workouts_.isMirrored(); }
    bool watchWorkoutActive() const override { return watch_.watchWorkoutActive(); }
    void selectWorkout(health::WorkoutConfiguration configuration) override
    {
        workouts_.setSelectedWorkout(configuration);
    }
    void selectTab(int tab) override { navigation_.setSelectedTab(tab); }

private:
    WorkoutManager& workouts_;
    WatchConnectivityManager& watch_;
    NavigationManager& navigation_;
};

/// Search is offered when one of the language models can parse it.
class LanguageSearchModels final : public activity::SearchModelAvailability
{
public:
    explicit LanguageSearchModels(const WorkoutSearchParser& parser) : parser_(parser) {}
    void privateCloudModelAvailable(std::function<void(bool)> answer) override
    {
        PrivateCloudComputeAvailability::checkAvailability(std::move(answer));
    }
    std::optional<QString> systemModelUnavailableReason() const override { return parser_.onDeviceUnavailableReason(); }

private:
    const WorkoutSearchParser& parser_;
};

/// The live workout's view of the watch link.
class WatchLinkWorkouts final : public WatchWorkoutLink
{
public:
    explicit WatchLinkWorkouts(WatchConnectivityManager& watch) : watch_(watch) {}
    bool watchWorkoutActive() const override { return watch_.watchWorkoutActive(); }
    void sendPhoneWorkoutActive(bool active) override { watch_.sendPhoneWorkoutActive(active); }

private:
    WatchConnectivityManager& watch_;
};

class StoreFinishedWorkouts final : public FinishedWorkoutStore
{
public:
    explicit StoreFinishedWorkouts(DataStoreWorkouts& workouts) : workouts_(workouts) {}
    WorkoutData saveFinishedWorkout(const health::Workout& workout, std::optional<double> temperature,
                                    std::optional<double> humidity) override
    {
        return workouts_.saveFinishedWorkout(workout, temperature, humidity);
    }

private:
    DataStoreWorkouts& workouts_;
};

class NavigationWorkouts final : public WorkoutNavigation
{
public:
    explicit NavigationWorkouts(NavigationManager& navigation) : navigation_(navigation) {}
    void showWorkout(const WorkoutData& workout) override { navigation_.showWorkout(workout); }
    void showActivitiesTab() override
    {
        navigation_.setSelectedTab(MainTabController::activitiesTab(vexlo::SystemVersion::majorVersion()));
    }

private:
    NavigationManager& navigation_;
};

/// The managers that the data store calls but that are built after it: each is set once it is built, and a call
/// that comes before finds none. (The watch link reads the stores through StoresForWatch.)
struct LaterManagers
{
    DataStoreWorkouts* workouts = nullptr;
    NotificationManager* notifications = nullptr;
    LocationManager* location = nullptr;
};

/// The data store's and its workout side's notifications, to the notification manager once it is built.
class LaterNotifications final : public GoalNotifications, public WorkoutCompletionNotifications
{
public:
    explicit LaterNotifications(const LaterManagers& later) : later_(later) {}
    void cancelRemindersIfGoalReached(qint64 steps) override
    {
        if (later_.notifications)
            later_.notifications->cancelDailyRemindersIfGoalReached(steps);
    }
    void scheduleGoalAchieved(qint64 steps, qint64 goal, bool isAppActive) override
    {
        if (later_.notifications)
            later_.notifications->scheduleGoalAchievedNotification(steps, goal, isAppActive);
    }
    void scheduleMilestone(qint64 steps, bool isAppActive) override
    {
        if (later_.notifications)
            later_.notifications->scheduleMilestoneNotification(steps, isAppActive);
    }
    void resetGoalNotifications() override
    {
        if (later_.notifications)
            later_.notifications->resetGoalNotifications();
    }
    void notifyCompletion(const WorkoutData& workout, std::function<void()> done) override
    {
        if (!later_.notifications)
            return done();
        later_.notifications->sendWorkoutCompletionNotification(workout,
                                                                [done = std::move(done)](bool, auto) { done(); });
    }

private:
    const LaterManagers& later_;
};

/// The workout side as the data store reaches it: the workout database, built before the store (which migrates it
/// while it is built), and the workout side of the store, built after it.
class LaterStepStoreWorkouts final : public StepStoreWorkouts
{
public:
    LaterStepStoreWorkouts(WorkoutRepository& repository, const LaterManagers& later)
        : repository_(repository), later_(later)
    {
    }
    void migrateRepositoryIfNeeded() override { repository_.migrateFromDefaultsIfNeeded(); }
    void fetchWorkouts(Done done) override
    {
        if (!later_.workouts)
            return done();
        later_.workouts->fetchWorkouts([done = std::move(done)](const std::optional<health::Workout>&) { done(); });
    }
    void handleNewWorkout() override
    {
        if (later_.workouts)
            later_.workouts->handleNewWorkout();
    }

private:
    WorkoutRepository& repository_;
    const LaterManagers& later_;
};

/// The workout venue from the location manager once it is built.
class LaterVenueLocator final : public VenueLocator
{
public:
    explicit LaterVenueLocator(const LaterManagers& later) : later_(later) {}
    void currentVenue(Answer answer) override
    {
        if (!later_.location)
            return answer(std::nullopt);
        later_.location->workoutVenueLocation(
            [answer = std::move(answer)](std::optional<LocationManager::Location> location) {
                if (!location)
                    return answer(std::nullopt);
                answer(VenueLocation{location->latitude, location->longitude, location->timestamp});
            });
    }

private:
    const LaterManagers& later_;
};

class GuiApplicationActivity final : public ApplicationActivity
{
public:
    bool isApplicationActive() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
};

class WatchRecentWorkouts final : public RecentWorkoutsSync
{
public:
    explicit WatchRecentWorkouts(WatchConnectivityManager& watch) : watch_(watch) {}
    void sendRecentWorkouts(const QList<WorkoutData>& workouts) override { watch_.sendRecentWorkouts(workouts); }

private:
    WatchConnectivityManager& watch_;
};

/// What the watch link reads of the stores. The link is built before them (the stores reach it) and
/// reads them only once its session is active, after they are attached; until then it reads 0.
class StoresForWatch final : public WatchConnectivityManager::Inputs
{
public:
    void attach(const DataStore& store, const DataStoreWorkouts& workouts)
    {
        store_ = &store;
        workouts_ = &workouts;
    }
    int currentStreakCount() const override { return store_ ? store_->currentStreakCount() : 0; }
    double maxHeartRate() const override { return workouts_ ? workouts_->maxHeartRateForZones() : 0.0; }

private:
    const DataStore* store_ = nullptr;
    const DataStoreWorkouts* workouts_ = nullptr;
};

/// What the notification manager reads of the data store.
class StoreNotificationSteps final : public NotificationStepData
{
public:
    explicit StoreNotificationSteps(const DataStore& store) : store_(store) {}
    int currentStreakCount() const override { return store_.currentStreakCount(); }
    std::optional<qint64> stepCountOfDay(const QDateTime& moment) const override
    {
        const QDate day = Calendar::dayOf(moment);
        for (const auto& record : store_.stepDailyRecords()) {
            if (Calendar::dayOf(record.date) == day)
                return record.stepCount;
        }
        return std::nullopt;
    }

private:
    const DataStore& store_;
};

/// The workout intents act on the live workout controller.
/// The day records the leaderboard uploads come from the data store.
class StoreDailyRecords final : public leaderboard::DailyRecordsSource
{
public:
    explicit StoreDailyRecords(const DataStore& store) : store_(store) {}
    QList<StepDailyRecord> stepDailyRecords() const override { return store_.stepDailyRecords(); }

private:
    const DataStore& store_;
};

/// The leaderboard's board selection, for the board a link or a shortcut opens on the home tab.
class LeaderboardBoardSelector final : public TrodboardBoardSelector
{
public:
    explicit LeaderboardBoardSelector(leaderboard::TrodboardManager& manager) : manager_(manager) {}

    void selectBoard(const QString& boardKey, const QDateTime& date, std::function<void()> done) override
    {
        // A key that names no board (a damaged link) opens the sheet on the board already selected.
        const auto board = leaderboard::TrodboardBoard::fromKey(boardKey);
        if (!board)
            return done();
        manager_.selectBoard(*board, date, std::move(done));
    }

private:
    leaderboard::TrodboardManager& manager_;
};

class ControllerIntentTarget final : public intents::WorkoutIntentTarget
{
public:
    explicit ControllerIntentTarget(WorkoutManager& workouts) : workouts_(workouts) {}
    int state() const override { return static_cast<int>(workouts_.state()); }
    bool isMirrored() const override { return workouts_.isMirrored(); }
    void pauseWorkout() override { workouts_.pauseWorkout(); }
    void resumeWorkout() override { workouts_.resumeWorkout(); }
    void endWorkout() override { workouts_.endWorkout(); }
    bool isEndUnsaved() const override { return workouts_.isEndUnsaved(); }
    bool isControlPending() const override { return workouts_.isControlPending(); }

private:
    WorkoutManager& workouts_;
};

/// The coach as the workout detail screen asks it: the feedback cache, the stored feedback in the workout
/// database, the feedback generator and the chat store, whose chats the coach's chat sheet shows.
class CoachForWorkoutDetail final : public activity::WorkoutCoach
{
public:
    CoachForWorkoutDetail(WorkoutRepository& repository, WorkoutChatStore& chats,
                          std::shared_ptr<const CoachModels> models, std::shared_ptr<lm::ModelKeyStore> modelKeys)
        : repository_(repository), chats_(chats), models_(std::move(models)), modelKeys_(std::move(modelKeys))
    {
    }

    std::optional<WorkoutFeedbackContent> cachedFeedbackOf(const QUuid& id) const override
    {
        return feedbackCache_.content(id);
    }
    void keepFeedback(const QUuid& id, const WorkoutFeedbackContent& content) override
    {
        feedbackCache_.setContent(id, content);
    }
    std::optional<StoredWorkoutFeedback> storedFeedbackOf(const QUuid& id) const override
    {
        return repository_.getFeedback(id);
    }
    void saveFeedback(const WorkoutFeedbackContent& content, const QString& languageCode, const QUuid& id) override
    {
        repository_.setFeedback(content, languageCode, id);
    }
    QString feedbackLanguageCode() const override { return WorkoutFeedbackGenerator::languageCode(QLocale()); }
    Writing writeFeedback(const WorkoutData& workout, std::optional<qint64> stepCount,
                          const std::map<int, double>& timeInZones, const QList<WorkoutSplitStat>& splits,
                          Update update, Completion completion) override
    {
        return writing(
            WorkoutFeedbackGenerator(models_, modelKeys_, units())
                .generateFeedback(workout, stepCount, timeInZones, splits, std::move(update), std::move(completion)));
    }
    Writing writeShortNote(const WorkoutData& workout, std::optional<qint64> stepCount, Update update,
                           Completion completion) override
    {
        return writing(WorkoutFeedbackGenerator(models_, modelKeys_, units())
                           .generateShortNote(workout, stepCount, std::move(update), std::move(completion)));
    }
    bool isChatAvailable() const override { return WorkoutChatSession::isCoachChatAvailable(*chats_.environment()); }
    std::shared_ptr<QObject> chatAbout(const activity::CoachChatRequest& request) override
    {
        return chats_.session(
            {request.workout, request.stepCount, request.timeInZones, request.splits, request.feedback, units()});
    }
    void forgetChat(const QUuid& id) override { chats_.discardIfUnused(id); }

private:
    // The coach writes in the units of the settings.
    static WorkoutPromptFacts::UnitSettings units()
    {
        return {Settings::unitSystem().read(), Settings::temperatureUnit().read()};
    }
    /// The generator's handle as the screen holds it; none stays none.
    class GeneratorWriting final : public activity::CoachFeedbackWriting
    {
    public:
        explicit GeneratorWriting(WorkoutFeedbackGenerator::Handle handle) : handle_(std::move(handle)) {}
        void cancel() override { handle_->cancel(); }

    private:
        WorkoutFeedbackGenerator::Handle handle_;
    };
    static activity::WorkoutCoach::Writing writing(WorkoutFeedbackGenerator::Handle handle)
    {
        return handle ? std::make_shared<GeneratorWriting>(std::move(handle)) : nullptr;
    }

    WorkoutRepository& repository_;
    WorkoutChatStore& chats_;
    std::shared_ptr<const CoachModels> models_;
    std::shared_ptr<lm::ModelKeyStore> modelKeys_;
    // The feedback written while the app runs, for the detail screen to show again without asking the model.
    WorkoutFeedbackCache feedbackCache_;
};

/// The health store on `HealthStore::defaultPath()`, asking for access in the platform's sheet (which the root view
/// shows), the live workouts' sessions over it and, while the simulated device runs, its workout sensors, which feed
/// those sessions.
struct HealthServices
{
    // Before the store that asks through it, so that it outlives the store.
    health::HealthAccessSheet accessSheet{QGuiApplication::applicationName()};
    std::unique_ptr<health::HealthStore> store;
    std::unique_ptr<health::WorkoutSessionService> sessions;
    std::unique_ptr<health::LiveWorkoutSensors> sensors;
};

std::unique_ptr<HealthServices> makeHealthServices(const health::SimulatedDeviceOptions& device)
{
    auto services = std::make_unique<HealthServices>();
    services->store = health::HealthStore::open(health::HealthStore::defaultPath(), services->accessSheet);
    services->sessions = health::WorkoutSessionService::open(*services->store, health::HealthStore::defaultPath());
    if (device.enabled) {
        services->sensors = std::make_unique<health::LiveWorkoutSensors>(
            *services->sessions, health::LiveWorkoutSensors::replayedRoutePace());
        services->sensors->start();
    }
    return services;
}

/// At quit, before the managers and the static objects go: background work ends and drains, then the stores close
/// (SQLite folds each write-ahead log back into its file; the sessions' connection goes before the store's). Work
/// still running while exit destroys what it reads would crash. Runs before the managers are destroyed, with the
/// health services and the workout database, and once more as the last step of every exit, for the exits before
/// they are built; a second run finds nothing left to do.
void closeStores(HealthServices* healthServices = nullptr, WorkoutRepository* workouts = nullptr)
{
    health::stopSimulatedDevice();
    if (healthServices && healthServices->sensors)
        healthServices->sensors->stop();
    SerialQueue::stopAll();
    QThreadPool::globalInstance()->waitForDone();
    if (healthServices) {
        healthServices->sessions->close();
        healthServices->store->close();
    }
    if (workouts)
        workouts->close();
}

/// The desktop's services under the managers, each built once: the notification centre and the location answers
/// (which ask in the app's own alert), the photo library and the reminders (which ask in their access questions,
/// the reminders' alarms ring through the notification centre), the background tasks, the live activities, the
/// widget centre, the weather service and the analytics client.
struct PlatformServices
{
    // Before the library and the store that ask in them, so that they outlive both.
    AccessQuestion photoAccess{photos::DesktopPhotoLibrary::allowText(), photos::DesktopPhotoLibrary::denyText()};
    AccessQuestion reminderAccess{reminders::ReminderStore::allowText(), reminders::ReminderStore::denyText()};
    notifications::DesktopNotificationCenter notificationCenter{notifications::DesktopNotificationCenter::Options{}};
    location::LocationAuthorization locationAuthorization{location::LocationAuthorization::defaultPath()};
    photos::DesktopPhotoLibrary photoLibrary{
        {.picturesDirectory = {}, .authorizationPath = {}, .writeBytes = {}, .question = &photoAccess}};
    reminders::ReminderStore reminders{{.databasePath = {},
                                        .authorizationPath = {},
                                        .notificationCenter = &notificationCenter,
                                        .question = &reminderAccess}};
    tasks::BackgroundTaskScheduler backgroundTasks{tasks::BackgroundTaskScheduler::Options{}};
    activities::ActivityCenter liveActivities{activities::ActivityCenter::Options{}};
    widgets::WidgetCenter widgetCenter;
    std::unique_ptr<weather::OpenMeteoWeatherProvider> weather = weather::OpenMeteoWeatherProvider::fromSettings();
    analytics::AnalyticsClient analytics;
};

/// The services, with the access questions installed for the root view (the alerts of Vexlo.Photos and
/// Vexlo.Reminders).
std::unique_ptr<PlatformServices> makePlatformServices()
{
    auto platform = std::make_unique<PlatformServices>();
    ui::QmlInstance<AccessQuestion, photos::PhotoAccessSingleton>::install(&platform->photoAccess);
    ui::QmlInstance<AccessQuestion, reminders::ReminderAccessSingleton>::install(&platform->reminderAccess);
    return platform;
}

/// The app lock over the desktop's screen-time stand-ins: the answer and the schedule in the platform's directory,
/// the shields in the app-group container. Its unlock notification goes out once the notification manager is made.
struct AppLocking final : applock::AppLockServices
{
    AppLocking()
        : authorization(DataDirectory::platform() + QStringLiteral("/screentime-authorization.json")),
          store(DataDirectory::appGroupContainer() + QStringLiteral("/ManagedSettings"),
                QString::fromLatin1(applock::AppLockManager::storeName)),
          activities(DataDirectory::platform() + QStringLiteral("/device-activity.json")),
          manager(authorization, store, activities, DefaultsSuite::appGroupOrStandard(), *this)
    {
    }
    void sendAppUnlockNotification(qint64 steps, qint64 goal, bool appIsActive) override
    {
        if (notifications)
            notifications->sendAppUnlockNotification(steps, goal, appIsActive);
    }
    bool isApplicationActive() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

    screentime::AuthorizationCenter authorization;
    screentime::ManagedSettingsStore store;
    screentime::DeviceActivityCenter activities;
    applock::AppLockManager manager;
    NotificationManager* notifications = nullptr;
    // The session's screen-time service covers the locked windows, in an X11 session; Vexlo starts it when none runs.
    applock::ScreenTimeServiceStarter shieldService{screentime::ScreenTimeService::findProgram(),
                                                    QGuiApplication::platformName() == QLatin1String("xcb")};
};

/// The app lock, built first as the data store and the shell reach it, and the background tasks, which the desktop
/// has no need of: a program out of sight is not suspended, so the work a phone asks extra time for runs on.
struct AbsentManagers
{
    AppLocking appLocking;
    AppLock& appLock = appLocking.manager;
    NoBackgroundTasks backgroundTasks;
};

/// The watch link, the workout database, the data store and its workout side. The watch link comes first: the
/// stores reach it; what it reads of the stores is read only once its session is active, after they are built.
struct Steps
{
    Steps(health::HealthStore& healthStore, const health::AccessRequest& healthTypes, AbsentManagers& absent,
          widgets::WidgetCenter& widgetCenter)
        : widgetReloads(widgetCenter),
          dataStore(healthStore, {widgetReloads, laterNotifications, absent.appLock, application, storeWorkouts},
                    healthTypes),
          dataStoreWorkouts(dataStore, healthStore, workoutRepository,
                            {watchWorkouts, widgetReloads, laterNotifications, venues, absent.backgroundTasks})
    {
    }

    LaterManagers later;
    StoresForWatch watchInputs;
    WatchConnectivityManager watchLink{std::make_shared<watch::LinuxWatchSession>(), watchInputs};
    WorkoutRepository workoutRepository{WorkoutRepository::sharedContainer()};
    LaterNotifications laterNotifications{later};
    LaterStepStoreWorkouts storeWorkouts{workoutRepository, later};
    LaterVenueLocator venues{later};
    GuiApplicationActivity application;
    WatchRecentWorkouts watchWorkouts{watchLink};
    CenterWidgetReloads widgetReloads;
    DataStore dataStore;
    DataStoreWorkouts dataStoreWorkouts;
};

std::unique_ptr<Steps> makeSteps(HealthServices& health, const health::AccessRequest& healthTypes,
                                 AbsentManagers& absent, widgets::WidgetCenter& widgetCenter)
{
    auto steps = std::make_unique<Steps>(*health.store, healthTypes, absent, widgetCenter);
    steps->watchInputs.attach(steps->dataStore, steps->dataStoreWorkouts);
    QObject::connect(&steps->dataStore, &DataStore::todayLoaded, &steps->watchLink,
                     &WatchConnectivityManager::sendStepData);
    steps->later.workouts = &steps->dataStoreWorkouts;
    return steps;
}

/// The system search index of workouts and boards: its file in the app-group container, the boards from the
/// joined-groups cache, and the upkeep that follows the workout database. The launch delegate installs it, the
/// leaderboard has it re-index the boards.
struct SearchIndexing final : SearchIndex, leaderboard::BoardSearchIndex
{
    explicit SearchIndexing(WorkoutRepository& workouts) : spotlight(workouts, boards, index) {}
    void install() override { spotlight.install(); }
    void reindexBoards() override { spotlight.reindexTrodboards(); }

    searchindex::FtsSearchIndex index{searchindex::FtsSearchIndex::defaultPath(),
                                      searchindex::FtsSearchIndex::Access::write};
    shell::JoinedGroupsBoardList boards;
    searchindex::SpotlightEntityIndex spotlight;
};

std::unique_ptr<SearchIndexing> makeSearchIndexing(Steps& steps)
{
    return std::make_unique<SearchIndexing>(steps.workoutRepository);
}

/// The notification permission and the notification manager over the desktop's notification centre.
struct Notifications
{
    Notifications(notifications::UserNotificationCenter& center, const DataStore& store)
        : permission(center), stepData(store), manager(permission, center, stepData)
    {
    }

    NotificationPermissionManager permission;
    StoreNotificationSteps stepData;
    NotificationManager manager;
};

std::unique_ptr<Notifications> makeNotifications(PlatformServices& platform, Steps& steps)
{
    auto notifications = std::make_unique<Notifications>(platform.notificationCenter, steps.dataStore);
    steps.later.notifications = &notifications->manager;
    QObject::connect(&notifications->permission, &NotificationPermissionManager::watchNotificationSettingsChanged,
                     &steps.watchLink, [&watch = steps.watchLink](bool) { watch.sendNotificationSettings(); });
    return notifications;
}

/// The location manager; the last of the managers the data store reaches late, so it lets go of them all first.
struct Location
{
    Location(PlatformServices& platform, LaterManagers& later)
        : manager(location::LocationService::create(platform.locationAuthorization), *platform.weather), later_(later)
    {
    }
    ~Location() { later_ = {}; }
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;

    LocationManager manager;

private:
    LaterManagers& later_;
};

std::unique_ptr<Location> makeLocation(PlatformServices& platform, Steps& steps)
{
    auto location = std::make_unique<Location>(platform, steps.later);
    steps.later.location = &location->manager;
    return location;
}

/// The state the screens share: the navigation, the settings, the day changing, the toasts, what the share sheets
/// use (the photo library they save into and the share card they publish) and the maps' tile server.
struct Scene
{
    Scene(photos::PhotoLibrary& photos, ui::Haptics& haptics)
        : toasts(haptics),
          sharing(std::shared_ptr<photos::PhotoLibrary>(&photos, [](photos::PhotoLibrary*) {}), shareCards, toasts)
    {
    }

    NavigationManager navigation;
    SettingsManager settings;
    SignificantTimeChange timeChange;
    presentation::ToastWindowManager toasts;
    presentation::ShareCardContext shareCards;
    presentation::ShareServices sharing;
    maps::MapTileSource mapTiles{maps::MapTileLayers::configured()};

private:
    ui::QmlInstallation<presentation::ToastWindowManager> toastsInstallation_{toasts};
    ui::QmlInstallation<maps::MapTileSource> mapTilesInstallation_{mapTiles};
    ui::QmlInstallation<presentation::ShareServices> sharingInstallation_{sharing};
};

/// Shows a message as a warning toast for `seconds`: what could not be saved, and what the person can do.
std::function<void(const QString&)> warning(presentation::ToastWindowManager& toasts, const ui::Colors& colors,
                                            double seconds)
{
    return [&toasts, &colors, seconds](const QString& message) {
        toasts.show(message, QStringLiteral("exclamationmark.triangle.fill"), colors.systemOrange(), seconds);
    };
}

std::unique_ptr<Scene> makeScene(PlatformServices& platform, ui::ViewServices& view)
{
    auto scene = std::make_unique<Scene>(platform.photoLibrary, view.haptics);
    // A setting the suite could not store shows its stored value again; the person hears why.
    QObject::connect(&scene->settings, &SettingsManager::settingNotSaved, &scene->toasts,
                     warning(scene->toasts, view.colors, 4.0));
    return scene;
}

/// The leaderboard backend: its client (configured by the settings, tokens in the keyring), the platform account's
/// sign-in over the identity service, the leaderboard manager, the profile and the invite coordinator.
struct Leaderboard
{
    Leaderboard(widgets::WidgetCenter& widgetCenter, presentation::ToastWindowManager& toasts, const ui::Colors& colors,
                const DataStore& store, leaderboard::BoardSearchIndex& boardSearchIndex)
        : widgets(widgetCenter), trodboard({&client, widgets, boardSearchIndex}),
          profileLeaderboard(trodboard, widgetCenter, store),
          profile({&client, platformSignIn, profileLeaderboard, &imageCache, deviceRegion}),
          inviteToasts(toasts, colors), groupInvites({&client, &trodboard, inviteToasts, inviteAccount}),
          dailyRecords(store), screens({&trodboard,
                                        &groupInvites,
                                        inviteAccount,
                                        dailyRecords,
                                        &client,
                                        BuildSettings::productWebDomain(),
                                        backend::BackendConfiguration::fromSettings().baseUrl,
                                        {&imageCache, &avatarDownloader}})
    {
        avatarDownloader.setMaximumSize(leaderboard::TrodboardScreenServices::avatarSizeLimit);
        QObject::connect(&profile, &ProfileManager::isSignedInChanged, &screens,
                         &leaderboard::TrodboardScreenServices::notifySignedInChanged);
    }

    // Without a desktop keyring the session and the accounts' secrets are kept in a user-only file.
    std::shared_ptr<Keyring> secrets = std::make_shared<FileFallbackKeyring>(
        std::make_shared<SystemKeyring>(backend::HttpBackendClient::keyringService()),
        FileFallbackKeyring::defaultPath(backend::HttpBackendClient::keyringService()));
    backend::HttpBackendClient client{backend::BackendConfiguration::fromSettings(), secrets};
    backend::IdentityService identity{client.transport(), secrets, backend::IdentityAccountList()};
    backend::AccountSignInController accountSignIn{identity, QStringLiteral("Vexlo")};
    CenterLeaderboardWidgets widgets;
    leaderboard::TrodboardManager trodboard;
    LeaderboardBoardSelector boardSelector{trodboard};
    ProviderAccountSignIn platformSignIn{accountSignIn};
    ManagerProfileLeaderboard profileLeaderboard;
    LocaleRegion deviceRegion;
    ImageCache imageCache;
    ProfileManager profile;
    GreenInviteToasts inviteToasts;
    ProfileInviteAccount inviteAccount{profile};
    leaderboard::GroupInviteCoordinator groupInvites;
    StoreDailyRecords dailyRecords;
    imagecache::ImageDownloader avatarDownloader;
    leaderboard::TrodboardScreenServices screens;
};

std::unique_ptr<Leaderboard> makeLeaderboard(PlatformServices& platform, Scene& scene, const ui::Colors& colors,
                                             Steps& steps, SearchIndexing& search)
{
    auto leaderboard =
        std::make_unique<Leaderboard>(platform.widgetCenter, scene.toasts, colors, steps.dataStore, search);
    shell::exposeToQml(leaderboard->screens);
    leaderboard::composeLeaderboard(steps.dataStore, leaderboard->trodboard);
    return leaderboard;
}

/// The background refresh over the data store, the notification manager, the app lock and the leaderboard.
struct Background
{
    Background(PlatformServices& platform, Steps& steps, Notifications& notifications, AbsentManagers& absent,
               Leaderboard& leaderboard)
        : steps(steps.dataStore), notifications(notifications.manager),
          tasks(platform.backgroundTasks, this->steps, this->notifications, absent.appLock, leaderboard.trodboard)
    {
    }

    StoreBackgroundSteps steps;
    ManagerBackgroundNotifications notifications;
    BackgroundRefreshTasks tasks;
};

std::unique_ptr<Background> makeBackground(PlatformServices& platform, Steps& steps, Notifications& notifications,
                                           AbsentManagers& absent, Leaderboard& leaderboard)
{
    return std::make_unique<Background>(platform, steps, notifications, absent, leaderboard);
}

/// The home tab's count mode and rest days go to the watch, its rest days to the reminders; its toasts are green.
struct Home
{
    Home(WatchConnectivityManager& watch, NotificationManager& notifications, widgets::WidgetCenter& widgets,
         Scene& scene, const ui::Colors& colors)
        : services(watch, notifications, widgets, scene.toasts, colors)
    {
    }

    WatchHomeServices services;
};

std::unique_ptr<Home> makeHome(PlatformServices& platform, Steps& steps, Notifications& notifications, Scene& scene,
                               const ui::Colors& colors)
{
    return std::make_unique<Home>(steps.watchLink, notifications.manager, platform.widgetCenter, scene, colors);
}

/// The settings screens' view of the managers: the watch link, the widgets, the data store and its workouts, the
/// app lock, the notification permission and reminders, the location for weather, the toasts and the pasteboard.
class ShellPreferencesServices final : public preferences::PreferencesServices
{
public:
    ShellPreferencesServices(Steps& steps, Notifications& notifications, LocationManager& location,
                             widgets::WidgetCenter& widgets, applock::AppLockManager& appLock,
                             presentation::ToastWindowManager& toasts, ui::ViewServices& view)
        : steps_(steps), notifications_(notifications), location_(location), widgets_(widgets), appLock_(appLock),
          toasts_(toasts), view_(view)
    {
        connect(&location_, &LocationManager::authorizationStatusChanged, this,
                &preferences::PreferencesServices::locationAuthorizationChanged);
    }
    void syncSettingsToWatch() override { steps_.watchLink.sendCurrentSettings(); }
    void syncColorThemeToWatch() override { steps_.watchLink.sendColorTheme(); }
    void reloadWidgetTimelines() override { widgets_.reloadAllTimelines(); }
    qint64 todaySteps() const override { return steps_.dataStore.todayStepCount(); }
    double kilometresPerStep() const override
    {
        return presentation::distancePerStep(settingsSuite().value(QStringLiteral("stepRecords")));
    }
    void refreshForGoalChange() override { steps_.dataStore.refreshForGoalChange(); }
    void appLockGoalDidChange(qint64 goal, qint64 todaySteps) override { appLock_.goalDidChange(goal, todaySteps); }
    NotificationAuthorization notificationAuthorization() const override
    {
        switch (notifications_.permission.authorizationStatus()) {
        case notifications::AuthorizationStatus::NotDetermined:
            return NotificationAuthorization::NotDetermined;
        case notifications::AuthorizationStatus::Denied:
            return NotificationAuthorization::Denied;
        case notifications::AuthorizationStatus::Authorized:
            return NotificationAuthorization::Authorized;
        case notifications::AuthorizationStatus::Provisional:
        case notifications::AuthorizationStatus::Ephemeral:
            break;
        }
        return NotificationAuthorization::Provisional;
    }
    void requestNotificationPermission(std::function<void(bool)> completion) override
    {
        notifications_.permission.requestPermission(std::move(completion));
    }
    void openNotificationSettings() override { notifications_.permission.openSettings(); }
    void rescheduleDailyReminders(std::function<void()> completion) override
    {
        notifications_.manager.scheduleDailyReminders(std::move(completion));
    }
    void removeDailyReminders() override { notifications_.manager.cancelDailyReminders(); }
    LocationAuthorization locationAuthorization() const override
    {
        return static_cast<LocationAuthorization>(location_.authorizationStatusValue());
    }
    void requestWhenInUseLocation() override { location_.requestAuthorization(false); }
    void requestLocationFix() override { location_.requestCurrentLocation(); }
    void clearWeather() override
    {
        location_.clearWeather();
        steps_.dataStore.updateWelcomeMessage(false);
    }
    // The desktop has no page of an app's settings where its language is chosen.
    bool openAppSettings() override { return false; }
    void resyncHealthData(std::function<void()> stepsDone, std::function<void()> workoutsDone) override
    {
        steps_.dataStore.refetchAllRecords(std::move(stepsDone));
        steps_.workoutRepository.deleteAll();
        steps_.dataStore.fetchWorkouts([done = std::move(workoutsDone), context = QPointer<QObject>(this)]() mutable {
            MainThread::dispatch([done = std::move(done), context] {
                if (context)
                    done();
            });
        });
    }
    void reloadDay(const QDateTime& date, std::function<void()> completion) override
    {
        steps_.dataStore.loadDay(date, true, [completion = std::move(completion)](const StepDailyRecord&) {
            if (completion)
                completion();
        });
    }
    void showToast(const QString& title, const QString& systemImage) override
    {
        toasts_.show(title, systemImage, view_.colors.systemGreen(), 2.0);
    }
    void copyImage(const QImage& image) override { view_.pasteboard.setImage(image); }
    void copyText(const QString& text) override { view_.pasteboard.setString(text); }
    void openExternal(const QString& url) override { view_.webLinks.open(QUrl(url)); }
    QVariantMap widgetPreview(const QString& container) override
    {
        const auto preview =
            widgets::stepWidgetPreview(container, steps_.dataStore.stepDailyRecords(),
                                       steps_.dataStore.currentStreakCount(), steps_.dataStore.todayStepCount());
        if (preview)
            return preview->toVariantMap();
        if (chartKinds_.empty())
            chartKinds_ = widgets::makeChartWidgetKinds(chartSources_);
        const auto chart = widgets::kindWidgetPreview(container, chartKinds_, Clock::now());
        return chart ? chart->toVariantMap() : QVariantMap();
    }
    std::optional<QString> currentAlternateIconName() const override
    {
        return appIcons_ ? appIcons_->currentName() : std::nullopt;
    }
    void setAppIcons(const ui::AlternateAppIcon* icons) { appIcons_ = icons; }

private:
    const ui::AlternateAppIcon* appIcons_ = nullptr;
    Steps& steps_;
    Notifications& notifications_;
    LocationManager& location_;
    widgets::WidgetCenter& widgets_;
    applock::AppLockManager& appLock_;
    presentation::ToastWindowManager& toasts_;
    ui::ViewServices& view_;
    // The chart previews read what the widgets read, from the app's own stores.
    widgets::charts::StoredStepDays chartStepDays_{StepSettings::suite()};
    widgets::charts::RepositoryWorkouts chartWorkouts_{steps_.workoutRepository};
    widgets::charts::ChartWidgetSources chartSources_{StepSettings::suite(), chartStepDays_, chartWorkouts_};
    widgets::WidgetKinds chartKinds_;
};

std::unique_ptr<ShellPreferencesServices> makePreferences(PlatformServices& platform, Steps& steps,
                                                          Notifications& notifications, Location& location,
                                                          AbsentManagers& absent, Scene& scene, ui::ViewServices& view)
{
    return std::make_unique<ShellPreferencesServices>(steps, notifications, location.manager, platform.widgetCenter,
                                                      absent.appLocking.manager, scene.toasts, view);
}

/// The account's screens beyond the profile: the board of feature requests (its votes remembered in the standard
/// suite) and the app icon, which the window's icon and the user's desktop entry follow.
struct Account
{
    static QString desktopEntryText()
    {
        QFile entry(QStringLiteral(":/shell/vexlo.desktop"));
        return entry.open(QIODevice::ReadOnly) ? QString::fromUtf8(entry.readAll()) : QString();
    }
    static void applyWindowIcon(presentation::AppIcon icon)
    {
        const QImage image = presentation::appIconImage(icon, false, 256);
        if (!image.isNull())
            QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    }

    Account(Leaderboard& leaderboard, ShellPreferencesServices& preferences)
        : board(leaderboard.client, DefaultsSuite::standard()),
          appIcons(desktopEntryText(), QStringLiteral("vexlo.desktop"), QStringLiteral("vexlo")),
          switcher(appIcons, [&preferences](presentation::AppIcon icon) {
              applyWindowIcon(icon);
              Q_EMIT preferences.appIconChanged();
          })
    {
        board.setAppVersion(QStringLiteral("%1 (%2)").arg(BuildSettings::shortVersion(), BuildSettings::buildNumber()));
        board.setReviewPage(preferences::SettingsLinks::writeReviewPage());
        preferences.setAppIcons(&appIcons);
        // Drawn once the event loop runs, while the window waits for the display to show it: the first frame
        // does not wait for the picture.
        QTimer::singleShot(0, &switcher, [this] { applyWindowIcon(switcher.selected()); });
    }

    FeatureRequestBoard board;
    ui::AlternateAppIcon appIcons;
    AppIconSwitcher switcher;
};

std::unique_ptr<Account> makeAccount(Leaderboard& leaderboard, ShellPreferencesServices& preferences)
{
    auto account = std::make_unique<Account>(leaderboard, preferences);
    shell::exposeToQml(leaderboard.profile);
    shell::exposeToQml(account->board);
    shell::exposeToQml(account->switcher);
    return account;
}

/// Search, notification texts, the private-cloud check and the coach talk to the model servers of the settings,
/// with the servers' keys from the keyring; with none set each takes its "model unavailable" road. The coach's
/// chats use its tools over the stores, and the reminders store opens one reminder in its sheet. The chat screens
/// read the chats and the notification settings through the `WorkoutChats` singleton.
struct Coach
{
    /// The chat screen's way to the notification settings, where reminders' alerts are allowed.
    class PermissionSettingsLink final : public coach::AppSettingsLink
    {
    public:
        explicit PermissionSettingsLink(NotificationPermissionManager& permission) : permission_(permission) {}
        void openSettings() override { permission_.openSettings(); }

    private:
        NotificationPermissionManager& permission_;
    };

    Coach(reminders::ReminderStore& reminders, health::HealthStore& healthStore, WorkoutRepository& workouts,
          NotificationPermissionManager& permission)
        : reminderDetails(reminders), chats(chatEnvironment(healthStore, workouts, reminders)),
          settingsLink(permission), screens(chats, settingsLink)
    {
    }
    Coach(const Coach&) = delete;
    Coach& operator=(const Coach&) = delete;
    ~Coach() { coach::WorkoutChats::install(nullptr); }

    std::shared_ptr<lm::ModelKeyStore> modelKeys =
        std::make_shared<lm::ModelKeyStore>(std::make_shared<SystemKeyring>(lm::ModelKeyStore::keyringService()));
    std::shared_ptr<const CoachModels> models = std::make_shared<SettingsCoachModels>();
    WorkoutSearchParser searchParser;
    reminders::ReminderDetails reminderDetails;
    WorkoutChatStore chats;
    PermissionSettingsLink settingsLink;
    coach::WorkoutChats screens;
    // The Activity tab offers search when one of the language models can parse it.
    LanguageSearchModels searchModels{searchParser};

private:
    std::shared_ptr<const CoachChatEnvironment>
    chatEnvironment(health::HealthStore& healthStore, WorkoutRepository& workouts, reminders::ReminderStore& reminders)
    {
        CoachToolDependencies tools{.healthStore = &healthStore,
                                    .workouts = &workouts,
                                    .reminders = &reminders,
                                    .reminderViewer = std::make_shared<SheetReminderViewer>(reminderDetails),
                                    .models = models};
        return std::make_shared<const CoachChatEnvironment>(
            CoachChatEnvironment{.toolbox = makeCoachToolbox(tools), .models = models, .modelKeys = modelKeys});
    }
};

std::unique_ptr<Coach> makeCoach(PlatformServices& platform, HealthServices& health, Steps& steps,
                                 Notifications& notifications)
{
    auto coach =
        std::make_unique<Coach>(platform.reminders, *health.store, steps.workoutRepository, notifications.permission);
    installLanguageModelServices(*coach->modelKeys, coach->searchParser, notifications.manager.contentGenerator());
    // Asked once at start, so that a chat or a search chooses its model without waiting.
    PrivateCloudComputeAvailability::checkAvailability([](bool) {});
    coach->reminderDetails.install();
    coach::WorkoutChats::install(&coach->screens);
    return coach;
}

/// What the Activity tab lists and searches and what the history screen marks, over the workout database, the
/// store's workout side and the search parser.
struct WorkoutLists
{
    WorkoutLists(Steps& steps, Coach& coach)
        : activity(steps.workoutRepository, steps.dataStoreWorkouts, coach.searchParser),
          history(steps.workoutRepository), insights(steps.workoutRepository, steps.dataStoreWorkouts)
    {
    }

    activity::StoreActivityWorkouts activity;
    history::RepositoryHistoryWorkouts history;
    insights::StoreInsightsWorkouts insights;
};

std::unique_ptr<WorkoutLists> makeWorkoutLists(Steps& steps, Coach& coach)
{
    auto lists = std::make_unique<WorkoutLists>(steps, coach);
    shell::exposeToQml<activity::ActivityWorkouts>(lists->activity);
    shell::exposeToQml<history::HistoryWorkouts>(lists->history);
    shell::exposeToQml<insights::InsightsWorkouts>(lists->insights);
    return lists;
}

/// The workout detail screen: its records, effort ratings and usage over the stores, and the coach.
struct WorkoutDetail
{
    WorkoutDetail(PlatformServices& platform, HealthServices& health, Steps& steps, Coach& coach)
        : records(steps.dataStoreWorkouts, steps.workoutRepository, steps.dataStore),
          effortRatings(*health.store, steps.workoutRepository), usage(platform.analytics),
          coach(steps.workoutRepository, coach.chats, coach.models, coach.modelKeys),
          services(records, effortRatings, usage, this->coach)
    {
    }

    activity::StoreWorkoutDetailRecords records;
    activity::HealthEffortRatings effortRatings;
    activity::AppDetailUsage usage;
    CoachForWorkoutDetail coach;
    activity::ActivityDetailServices services;
};

std::unique_ptr<WorkoutDetail> makeWorkoutDetail(PlatformServices& platform, HealthServices& health, Steps& steps,
                                                 Coach& coach)
{
    return std::make_unique<WorkoutDetail>(platform, health, steps, coach);
}

/// The live workout controller, with the live activity, the watch link, the data store and the navigation state
/// around it, and the Activity tab's start menu, which refuses while the watch runs a workout.
struct LiveWorkout
{
    LiveWorkout(PlatformServices& platform, HealthServices& health, const health::AccessRequest& healthTypes,
                Steps& steps, Location& location, Scene& scene)
        : widget(platform.liveActivities), watchWorkouts(steps.watchLink), finishedWorkouts(steps.dataStoreWorkouts),
          navigation(scene.navigation), manager(*health.sessions, health.store.get(), location.manager,
                                                {widget, watchWorkouts, finishedWorkouts, navigation}, healthTypes),
          starter(manager, steps.watchLink, scene.navigation)
    {
    }

    WorkoutWidgetViewModel widget;
    WatchLinkWorkouts watchWorkouts;
    StoreFinishedWorkouts finishedWorkouts;
    NavigationWorkouts navigation;
    WorkoutManager manager;
    ControllerWorkoutStarter starter;
};

std::unique_ptr<LiveWorkout> makeLiveWorkout(PlatformServices& platform, HealthServices& health,
                                             const health::AccessRequest& healthTypes, Steps& steps, Location& location,
                                             Scene& scene, const ui::Colors& colors)
{
    auto live = std::make_unique<LiveWorkout>(platform, health, healthTypes, steps, location, scene);
    // A route the health store would not take is kept, and so is an end it could not save yet; the person hears
    // of it in a toast, and the kept routes are tried again now.
    const auto warn = [&toasts = scene.toasts, &colors](double seconds) { return warning(toasts, colors, seconds); };
    QObject::connect(&live->manager, &WorkoutManager::routeNotSaved, &scene.toasts, warn(4.0));
    QObject::connect(&live->manager, &WorkoutManager::workoutNotSaved, &scene.toasts, warn(6.0));
    QObject::connect(&live->manager, &WorkoutManager::controlNotSaved, &scene.toasts, warn(6.0));
    // Workouts from the health store that the workout database refused (a full disk) are tried again by the
    // store itself.
    QObject::connect(&steps.dataStoreWorkouts, &DataStoreWorkouts::workoutsNotStored, &scene.toasts, warn(6.0));
    live->manager.saveKeptRoutes();
    QObject::connect(&live->widget, &WorkoutWidgetViewModel::liveActivityActiveReported, &live->manager,
                     &WorkoutManager::setIsLiveActivityActive);
    return live;
}

/// The calls around the shell, pause, resume and end from a later launch's --workout-intent, and a workout card
/// opening its workout on the workout cover.
struct Shell
{
    Shell(InstanceChannel& instance, AbsentManagers& absent, Steps& steps, SearchIndexing& search,
          Notifications& notifications, Location& location, Background& background, LiveWorkout& live,
          Leaderboard& leaderboard, const ui::Appearance& appearance)
        : workout(live.manager, appearance), workoutLookup(steps.workoutRepository), watchSettings(steps.watchLink),
          dailyUpkeep(notifications.permission, notifications.manager, location.manager),
          taskRegistry(background.tasks), pushTokenRows(leaderboard.client),
          services{workout,     workoutLookup, watchSettings, absent.appLock, leaderboard.trodboard,
                   dailyUpkeep, pushTokenRows, search,        taskRegistry},
          intentTarget(live.manager), intentHandler(intentTarget), instance_(instance)
    {
    }
    ~Shell() { instance_.setWorkoutIntentHandler({}); }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    ControllerShellWorkout workout;
    RepositoryWorkoutLookup workoutLookup;
    WatchLinkSettings watchSettings;
    ManagersDailyUpkeep dailyUpkeep;
    RefreshTaskRegistry taskRegistry;
    BackendPushTokenRows pushTokenRows;
    ShellServices services;
    ControllerIntentTarget intentTarget;
    intents::WorkoutIntentHandler intentHandler;
    activity::ActivityNavigation activityNavigation{nullptr};

private:
    InstanceChannel& instance_;
    ui::QmlInstallation<activity::ActivityNavigation> activityNavigationInstallation_{activityNavigation};
};

std::unique_ptr<Shell> makeShell(InstanceChannel& instance, AbsentManagers& absent, Steps& steps,
                                 SearchIndexing& search, Notifications& notifications, Location& location,
                                 Background& background, LiveWorkout& live, Leaderboard& leaderboard, Scene& scene,
                                 const ui::Appearance& appearance)
{
    auto shell = std::make_unique<Shell>(instance, absent, steps, search, notifications, location, background, live,
                                         leaderboard, appearance);
    instance.setWorkoutIntentHandler([&handler = shell->intentHandler](intents::WorkoutIntent intent, auto answer) {
        handler.handle(intent, std::move(answer));
    });
    QObject::connect(&shell->activityNavigation, &activity::ActivityNavigation::workoutOpened, &scene.navigation,
                     [&navigation = scene.navigation, &workouts = steps.workoutRepository](const QUuid& id) {
                         if (const std::optional<WorkoutData> workout = workouts.get(id))
                             navigation.showWorkout(*workout);
                     });
    return shell;
}

std::unique_ptr<ShellIntents> makeIntents(QQmlEngine& engine, Scene& scene, Steps& steps, WorkoutDetail& detail,
                                          Coach& coach, const ui::Appearance& appearance)
{
    return std::make_unique<ShellIntents>(ShellIntentsDependencies{engine, scene.navigation, steps.dataStore,
                                                                   steps.workoutRepository, scene.shareCards,
                                                                   detail.records, coach.searchParser, appearance});
}

/// The application's delegate over the settings, the data store and the analytics client.
struct Launch
{
    Launch(analytics::AnalyticsClient& analytics, Steps& steps, Scene& scene, Shell& shell,
           notifications::UserNotificationCenter& notificationCenter)
        : steps(steps.dataStore), analytics(analytics), delegate({
                                                            .services = &shell.services,
                                                            .navigation = &scene.navigation,
                                                            .notificationCenter = &notificationCenter,
                                                            .settings = settings,
                                                            .steps = this->steps,
                                                        })
    {
    }

    AppLaunchSettings settings;
    StoreLaunchSteps steps;
    ClientLaunchAnalytics analytics;
    AppDelegate delegate;
};

/// The end of launch, then the scene's configuration.
std::unique_ptr<Launch> makeLaunch(PlatformServices& platform, Steps& steps, Scene& scene, Shell& shell,
                                   const QElapsedTimer& sinceStart)
{
    auto launch = std::make_unique<Launch>(platform.analytics, steps, scene, shell, platform.notificationCenter);
    launch->delegate.didFinishLaunching();
    trace(sinceStart, "end of launch");
    launch->delegate.configurationForConnecting(false);
    return launch;
}

/// The scene's delegate, the launch procedures, the root view's environment and the link handler.
/// The stores that were found damaged at this launch and started afresh (their files kept beside them).
QList<StoreRepairNotice::Store> repairedStores(const WorkoutRepository& workouts)
{
    QList<StoreRepairNotice::Store> repaired;
    if (!workouts.damagedFileKept().isEmpty())
        repaired.append(StoreRepairNotice::Store::workouts);
    if (!settingsSuite().damagedFileKept().isEmpty() || !DefaultsSuite::standard().damagedFileKept().isEmpty())
        repaired.append(StoreRepairNotice::Store::settings);
    return repaired;
}

struct Root
{
    Root(Launch& launch, Scene& scene, Steps& steps, Leaderboard& leaderboard, Shell& shell, ui::ViewServices& view)
        : sceneDelegate(scene.settings, view.appearance, BuildSettings::supportMailAddress(),
                        [](const QUrl& url) { return QDesktopServices::openUrl(url); }),
          procedures({
              .analytics = launch.analytics,
              .services = &shell.services,
              .settings = launch.settings,
              .steps = launch.steps,
          }),
          successToasts(scene.toasts), repairNotice(repairedStores(steps.workoutRepository)),
          environment({
              .procedures = &procedures,
              .navigation = &scene.navigation,
              .services = &shell.services,
              .dataStore = &steps.dataStore,
              .timeChange = &scene.timeChange,
              .successToasts = &successToasts,
              .boardSelector = &leaderboard.boardSelector,
              .hasReleaseNotes = !preferences::releases().isEmpty(),
              .settings = &scene.settings,
              .accountSignIn = &leaderboard.accountSignIn,
              .platform = &view.platform,
              .repairNotice = &repairNotice,
          }),
          linkNotices(scene.toasts, view.colors), links({
                                                      .navigation = &scene.navigation,
                                                      .services = &shell.services,
                                                      .productWebDomain = BuildSettings::productWebDomain(),
                                                      .settings = launch.settings,
                                                      .notices = linkNotices,
                                                  })
    {
        // An invite link's verdict is the invite flow's.
        QObject::connect(&leaderboard.groupInvites, &leaderboard::GroupInviteCoordinator::inviteHandled,
                         &scene.navigation, [this](const QString& code, bool accepted, const QString& message) {
                             links.inviteHandled(code, accepted, message);
                         });
    }

    AppSceneDelegate sceneDelegate;
    LaunchProcedures procedures;
    PersistentSuccessToasts successToasts;
    StoreRepairNotice repairNotice;
    RootEnvironment environment;
    LinkToasts linkNotices;
    LinkHandler links;
};

/// The desktop asks its permission questions in the app's own alert; in place before anything asks. The health
/// store's own access screen for the app, where "Open Health" sends people, lists the types the data store's sync,
/// the effort rating and live workouts ask for.
struct AccessPrompts
{
    explicit AccessPrompts(const health::AccessRequest& healthTypes)
        : healthSettings(QGuiApplication::applicationName(), healthTypes.share, healthTypes.read,
                         health::HealthStore::defaultPath())
    {
    }

    PermissionPromptController permissionPrompt;
    health::HealthAccessSettings healthSettings;
};

std::unique_ptr<AccessPrompts> makeAccessPrompts(PlatformServices& platform, const health::AccessRequest& healthTypes)
{
    auto access = std::make_unique<AccessPrompts>(healthTypes);
    access->permissionPrompt.install(platform.notificationCenter, platform.locationAuthorization);
    return access;
}

/// The scene's content: the managers in the environment, in this order (no view reads the watch link; the app lock,
/// the profile and the leaderboard have no manager here), then the desktop's own questions.
void exposeManagers(PlatformServices& platform, HealthServices& health, AccessPrompts& access, Steps& steps,
                    Notifications& notifications, Location& location, Scene& scene, Home& home, Coach& coach,
                    WorkoutDetail& detail, LiveWorkout& live, preferences::PreferencesServices& preferences)
{
    shell::exposeToQml(steps.dataStore);
    shell::exposeToQml(notifications.manager);
    shell::exposeToQml(notifications.permission);
    shell::exposeToQml(location.manager);
    shell::exposeToQml(scene.navigation);
    shell::exposeToQml(scene.settings);
    shell::exposeToQml(access.permissionPrompt);
    shell::exposeToQml(health.accessSheet);
    shell::exposeToQml(access.healthSettings);
    shell::exposeToQml<LiveWorkoutSource>(live.manager);
    shell::exposeToQml<activity::WorkoutStarter>(live.starter);
    shell::exposeToQml<activity::SearchModelAvailability>(coach.searchModels);
    shell::exposeToQml(detail.services);
    shell::exposeToQml<HomeServices>(home.services);
    shell::exposeToQml(preferences);
    shell::exposeToQml(platform.liveActivities);
}

/// The onboarding's questions go to the platform layers' own: the health store through the data store, the
/// notification centre through the permission manager; its events to the analytics client.
class ShellOnboardingServices final : public OnboardingServices
{
public:
    ShellOnboardingServices(analytics::AnalyticsClient& analytics, health::HealthStore& health,
                            health::HealthAccessSettings& healthSettings, DataStore& store,
                            NotificationPermissionManager& permission, NotificationManager& notifications,
                            backend::BackendClient& backend, leaderboard::TrodboardManager& trodboard)
        : analytics_(analytics), health_(health), healthSettings_(healthSettings), store_(store),
          permission_(permission), notifications_(notifications), backend_(backend), trodboard_(trodboard)
    {
    }

    void capture(const QString& event, const QVariantMap& properties) override
    {
        analytics_.capture(event, properties);
    }
    bool isHealthDataAvailable() const override { return health::HealthStore::isHealthDataAvailable(); }
    void requestHealthAuthorization(std::function<void(bool)> completion) override
    {
        store_.requestHealthAuthorization(std::move(completion));
    }
    void openHealthSettings() override { healthSettings_.show(); }
    void requestNotificationPermission(std::function<void(bool)> completion) override
    {
        permission_.requestPermission(std::move(completion));
    }
    void registerForRemoteNotifications() override
    {
        Log::line(u"Onboarding", u"No remote notification service to register with on this desktop");
    }
    void scheduleDailyReminders(std::function<void()> done) override
    {
        notifications_.scheduleDailyReminders(std::move(done));
    }
    void loadActivityTotals(const QDateTime& start, const QDateTime& end,
                            std::function<void(ActivityTotals)> done) override
    {
        // The four reads run together; the answer goes out once the last is in.
        struct Pending
        {
            ActivityTotals totals;
            int left = 4;
            std::function<void(ActivityTotals)> done;
        };
        auto pending = std::make_shared<Pending>();
        pending->done = std::move(done);
        const auto arrived = [pending](std::function<void(ActivityTotals&)> store) {
            MainThread::dispatch([pending, store = std::move(store)] {
                store(pending->totals);
                if (--pending->left == 0)
                    pending->done(pending->totals);
            });
        };
        const std::array<std::pair<HealthStatistic::Metric, std::optional<double> ActivityTotals::*>, 3> metrics{{
            {HealthStatistic::Metric::steps, &ActivityTotals::steps},
            {HealthStatistic::Metric::activeEnergy, &ActivityTotals::activeEnergy},
            {HealthStatistic::Metric::distance, &ActivityTotals::distanceMeters},
        }};
        for (const auto& metric : metrics)
            HealthStatistic::value(health_, metric.first, start, end,
                                   [arrived, field = metric.second](std::optional<double> value) {
                                       arrived([field, value](ActivityTotals& totals) { totals.*field = value; });
                                   });
        if (!health::HealthStore::isHealthDataAvailable()) {
            arrived([](ActivityTotals&) {});
            return;
        }
        health_.execute(std::make_shared<health::SampleQuery>(
            health::ObjectType::workout, health::Predicate::samples(start, end, health::Predicate::strictStartDate),
            health::queryNoLimit, std::vector<health::SortDescriptor>{},
            [arrived](const std::optional<std::vector<health::Sample>>& samples,
                      const std::optional<health::HealthError>&) {
                const qint64 count = samples ? static_cast<qint64>(samples->size()) : 0;
                arrived([count](ActivityTotals& totals) { totals.workouts = count; });
            }));
    }
    void loadCommunityStats(std::function<void(CommunityStats)> done) override
    {
        trodboard_.loadWorldStatsIfNeeded([&trodboard = trodboard_, done = std::move(done)] {
            const auto& stats = trodboard.worldStats();
            done(stats ? CommunityStats{stats->total_users, stats->all_time_steps} : CommunityStats{});
        });
    }
    void submitAttribution(const QString& source, const std::optional<QString>& sourceOther) override
    {
        BackendRows::submitAttribution(
            source, sourceOther, appVersionText(), [](auto&&...) {}, backend_);
    }

private:
    analytics::AnalyticsClient& analytics_;
    health::HealthStore& health_;
    health::HealthAccessSettings& healthSettings_;
    DataStore& store_;
    NotificationPermissionManager& permission_;
    NotificationManager& notifications_;
    backend::BackendClient& backend_;
    leaderboard::TrodboardManager& trodboard_;
};

std::unique_ptr<Root> makeRoot(Launch& launch, Scene& scene, Steps& steps, Leaderboard& leaderboard, Shell& shell,
                               ui::ViewServices& view)
{
    auto root = std::make_unique<Root>(launch, scene, steps, leaderboard, shell, view);
    shell::exposeToQml(root->environment);
    return root;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Everything written under the data directory is the user's alone: files 0600, directories 0700.
    ::umask(S_IRWXG | S_IRWXO);
    HeapTrim::mapLargeBlocksApart();

    // The self-test loads QML without showing it, so it must not need a display, and it works on data of its own.
    const bool selfTest =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--self-test") == 0; });
    std::unique_ptr<QTemporaryDir> selfTestData;
    // Every QML warning of a self-test run counts, from the first one on.
    std::unique_ptr<QmlWarningLog> selfTestWarnings;
    if (selfTest) {
        prepareSelfTest();
        selfTestData = std::make_unique<QTemporaryDir>();
        qputenv("VEXLO_DATA_DIR", selfTestData->path().toUtf8());
        selfTestWarnings = std::make_unique<QmlWarningLog>();
    }

    // `vexlo intent ...` lists the intents, or performs one in the Vexlo that runs, without a window of its own.
    if (argc >= 2 && std::strcmp(argv[1], "intent") == 0) {
        QCoreApplication intentApp(argc, argv);
        return runIntentCommand(QCoreApplication::arguments().mid(2), QCoreApplication::applicationFilePath());
    }

    // Options first, so that --help and a mistyped option answer without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    auto options = ShellOptions::parse(arguments);
    const QString program = QFileInfo(arguments.first()).fileName();
    if (options.help) {
        std::fputs(qPrintable(ShellOptions::usage(program)), stdout);
        return 0;
    }
    if (!options.errors.isEmpty())
        return reportUsageError(program, options.errors.join(QStringLiteral("; ")));

    // The search index's hits, read from its file: no window, and no instance of our own.
    if (options.searchTerms) {
        QCoreApplication searchApp(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return searchindex::runSearchCommand(*options.searchTerms, searchindex::FtsSearchIndex::defaultPath(), out,
                                             err);
    }

    // A pause, resume or end for the Vexlo that runs already: answered by it, without a window of our own.
    if (options.workoutIntent) {
        QCoreApplication intentApp(argc, argv);
        return InstanceChannel::runWorkoutIntentCommand(*options.workoutIntent);
    }

    QGuiApplication app(argc, argv);
    const QuitSignals quitSignals; // still there while the stores close, so a signal then does not cut it short
    // After every later local is gone and before the application object goes, on every way out of main.
    const auto closeAtExit = qScopeGuard([] { closeStores(); });
    QGuiApplication::setApplicationName(QStringLiteral("Vexlo"));
    QGuiApplication::setApplicationVersion(BuildSettings::shortVersion());
    QGuiApplication::setOrganizationDomain(QStringLiteral("com.korvanel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vexlo"));

    setMainBundleInfo({{QStringLiteral("CFBundleShortVersionString"), BuildSettings::shortVersion()},
                       {QStringLiteral("CFBundleVersion"), BuildSettings::buildNumber()}});

    trace(sinceStart, "application object");
    // One Vexlo per data directory: a later launch hands its link to the running one and ends here.
    InstanceChannel instance;
    const auto role = selfTest ? InstanceChannel::Role::primary : instance.start({options.link, options.quickAction});
    if (role == InstanceChannel::Role::handedOver)
        Log::line(u"Instance", QStringLiteral("handed over to the Vexlo that runs already"));
    if (role != InstanceChannel::Role::primary) {
        Log::flush();
        return role == InstanceChannel::Role::handedOver ? 0 : 1;
    }

    trace(sinceStart, "instance channel");
    // The window's OpenGL driver loads beside the launch.
    std::unique_ptr<GraphicsDriverWarmUp> graphicsWarmUp;
    if (!selfTest)
        graphicsWarmUp = GraphicsDriverWarmUp::startIfUseful();
    // The buses connect on a worker while the launch goes on (a session without a bus starts one, which takes a
    // while): the notification centre and the intents find them connected.
    QThreadPool::globalInstance()->start([] {
        QDBusConnection::sessionBus();
        QDBusConnection::systemBus();
    });
    ui::Fonts::install();
    // The view services QML reads (symbols, motion, the pasteboard, web links, sharing, the user activities), before
    // any view loads.
    ui::ViewServices viewServices;
    trace(sinceStart, "fonts");
    if (selfTest)
        options.health.enabled = false;
    // Damaged health files any of its connections set aside from here on are told once the root view is there.
    const QStringList healthFilesKept = Sqlite::damagedFilesKept(health::HealthStore::defaultPath());
    // A newcomer's first screen is the onboarding's, which shows no history.
    options.health.firstScreenShowsHistory = Settings::hasCompletedOnboarding().read();
    health::startSimulatedDevice(options.health);
    // The health store once the device has written the first screen's days, and the workout sessions over it.
    const std::unique_ptr<HealthServices> healthServices = makeHealthServices(options.health);
    trace(sinceStart, "simulated device");
    if (!options.locationNmeaFile.isEmpty())
        location::setSimulationFile(options.locationNmeaFile);
    const std::unique_ptr<PlatformServices> platform = makePlatformServices();
    // Every type the app writes and reads: the data store and the workout controller each ask for all of them,
    // so the first request (whoever makes it) asks in one sheet.
    const health::AccessRequest healthTypes = shell::appHealthAccess();
    const std::unique_ptr<AccessPrompts> access = makeAccessPrompts(*platform, healthTypes);
    trace(sinceStart, "notification centre and location answers");

    // The application type's initialiser: the analytics client and its identity.
    analytics::AnalyticsClient& analytics = platform->analytics;
    analytics.setup(BuildSettings::analyticsConfiguration());
    analytics.identify(analytics::installationIdentifier());
    trace(sinceStart, "application initialiser");

    // The managers, once each, in the order of the root view's environment, each with its collaborators. A
    // manager that calls one built later reaches it through LaterManagers, set once that one is built.
    // Each domain outlives the ones built after it.
    const auto absent = std::make_unique<AbsentManagers>();
    const auto steps = makeSteps(*healthServices, healthTypes, *absent, platform->widgetCenter);
    trace(sinceStart, "data store");
    const auto search = makeSearchIndexing(*steps);
    const auto notifications = makeNotifications(*platform, *steps);
    absent->appLocking.notifications = &notifications->manager;
    const auto location = makeLocation(*platform, *steps);
    trace(sinceStart, "notification and location managers");
    const auto scene = makeScene(*platform, viewServices);
    applock::composeAppLock(scene->settings, absent->appLocking.manager, absent->appLocking.shieldService);
    const auto leaderboard = makeLeaderboard(*platform, *scene, viewServices.colors, *steps, *search);
    const auto background = makeBackground(*platform, *steps, *notifications, *absent, *leaderboard);
    const auto home = makeHome(*platform, *steps, *notifications, *scene, viewServices.colors);
    const auto preferences =
        makePreferences(*platform, *steps, *notifications, *location, *absent, *scene, viewServices);
    const auto account = makeAccount(*leaderboard, *preferences);
    const auto coach = makeCoach(*platform, *healthServices, *steps, *notifications);
    const auto workoutLists = makeWorkoutLists(*steps, *coach);
    const auto workoutDetail = makeWorkoutDetail(*platform, *healthServices, *steps, *coach);
    const auto liveWorkout =
        makeLiveWorkout(*platform, *healthServices, healthTypes, *steps, *location, *scene, viewServices.colors);
    const auto shell = makeShell(instance, *absent, *steps, *search, *notifications, *location, *background,
                                 *liveWorkout, *leaderboard, *scene, viewServices.appearance);
    // Before the managers go, on every way out of main from here.
    const auto closeBeforeManagersGo =
        qScopeGuard([&healthServices, &steps] { closeStores(healthServices.get(), &steps->workoutRepository); });
    const auto launch = makeLaunch(*platform, *steps, *scene, *shell, sinceStart);
    exposeManagers(*platform, *healthServices, *access, *steps, *notifications, *location, *scene, *home, *coach,
                   *workoutDetail, *liveWorkout, *preferences);
    shell::exposeToQml(absent->appLocking.manager);
    const auto root = makeRoot(*launch, *scene, *steps, *leaderboard, *shell, viewServices);
    trace(sinceStart, "root environment");
    ShellOnboardingServices onboarding{analytics,           *healthServices->store,    access->healthSettings,
                                       steps->dataStore,    notifications->permission, notifications->manager,
                                       leaderboard->client, leaderboard->trodboard};
    root->environment.onboarding = &onboarding;
    if (Sqlite::damagedFilesKept(health::HealthStore::defaultPath()) != healthFilesKept)
        root->repairNotice.add(StoreRepairNotice::Store::health);
    if (!platform->notificationCenter.damagedFileKept().isEmpty())
        root->repairNotice.add(StoreRepairNotice::Store::notifications);
    if (!platform->backgroundTasks.damagedFileKept().isEmpty())
        root->repairNotice.add(StoreRepairNotice::Store::tasks);
    // The reminders file opens on first use, perhaps long after the launch.
    QObject::connect(&platform->reminders, &reminders::ReminderStore::damagedFileSetAside, &root->repairNotice,
                     [&notice = root->repairNotice] { notice.add(StoreRepairNotice::Store::reminders); });

    QQmlEngine engine;
    engine.addImportPath(
        QStringLiteral("qrc:/qt/qml")); // where the modules of ours are built in (Qt 6.4 does not look)
    // The app's intents for later launches' `vexlo intent` and for the session bus.
    const auto appIntents = makeIntents(engine, *scene, *steps, *workoutDetail, *coach, viewServices.appearance);
    instance.setIntentHandler([&registry = appIntents->registry](const auto& request, auto answer) {
        registry.perform(request, std::move(answer));
    });
    const auto clearIntentHandler = qScopeGuard([&instance] { instance.setIntentHandler({}); });

    // Before the window asks what the warm-up asks.
    graphicsWarmUp.reset();
    QQuickView view(&engine, nullptr);
    view.setTitle(QStringLiteral("Vexlo"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    const HeapTrim heapTrim(view);
    trace(sinceStart, "window");
    view.setSource(contentViewUrl);
    trace(sinceStart, "root view loaded");
    if (view.status() == QQuickView::Error) {
        for (const auto& error : view.errors())
            Log::line(u"Vexlo", error.toString());
        Log::flush();
        return 1;
    }
    appIntents->navigation.setWindow(&view);
    AppSceneDelegate& sceneDelegate = root->sceneDelegate;
    sceneDelegate.sceneWillConnect({&view}, options.quickAction);

    // The first frame is on screen when the render thread has swapped it, whatever the GUI thread is busy with
    // then: the line is written from there. Only the first one counts.
    const bool exitAfterFirstFrame = options.exitAfterFirstFrame;
    auto firstFrameSeen = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&sinceStart, firstFrameSeen, exitAfterFirstFrame] {
            if (firstFrameSeen->exchange(true))
                return;
            Log::line(u"Shell", QStringLiteral("first frame after %1 ms").arg(sinceStart.elapsed()));
            if (exitAfterFirstFrame)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [&sceneDelegate](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            sceneDelegate.sceneDidBecomeActive();
    });

    // What later launches hand over: the window comes to the front, then the link (whose verdict the launch
    // waits for) or the quick action.
    QObject::connect(&instance, &InstanceChannel::messageReceived, &view,
                     [&view, &sceneDelegate](const InstanceMessage& message) {
                         view.raise();
                         view.requestActivate();
                         if (!message.quickAction.isEmpty())
                             sceneDelegate.performQuickAction(message.quickAction);
                     });
    instance.setLinkReceiver([&links = root->links](const QByteArray& link, auto answer) {
        links.openLinkText(link, [answer](const LinkVerdict& verdict) {
            answer(verdict.opened ? std::nullopt : std::optional(verdict.refusal));
        });
    });
    const auto dropLinkReceiver = qScopeGuard([&instance] { instance.setLinkReceiver({}); });
    if (options.link) {
        const QByteArray link = *options.link;
        QTimer::singleShot(0, &view, [&links = root->links, link] { links.openLinkText(link); });
    }
    // The last batch gets a short wait: a quit the system asks for must end within a second, stores closed.
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&analytics] { analytics.shutdown(std::chrono::milliseconds(500)); });

    view.show();
    view.requestActivate();
    if (selfTest)
        return runSelfTest({view, scene->settings, *selfTestWarnings,
                            [&links = root->links](const QByteArray& link) { links.openLinkText(link); }});
    return QGuiApplication::exec();
}

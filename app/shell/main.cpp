// The composition root: the application type's initialiser, the managers in the order the root view's
// environment holds them, each handed its collaborators, the delegates' launch work, and the root view.
#include "app/activity/ActivityNavigation.h"
#include "app/activity/ActivityServices.h"
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/tools/CoachTools.h"
#include "app/foundation/AppVersion.h"
#include "app/home/HomeServices.h"
#include "app/home/TrodboardBoardSelector.h"
#include "app/home/share/HomeShareController.h"
#include "app/intents/WorkoutIntentHandler.h"
#include "app/intents/WorkoutIntentTarget.h"
#include "app/leaderboard/GroupInviteCoordinator.h"
#include "app/leaderboard/TrodboardManager.h"
#include "app/live-workout/LiveWorkoutServices.h"
#include "app/live-workout/WorkoutManager.h"
#include "app/live-workout/WorkoutWidgetViewModel.h"
#include "app/location/LocationManager.h"
#include "app/notifications/BackgroundRefreshTasks.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/notifications/PermissionPromptController.h"
#include "app/presentation/ImageCache.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/profile/AppleSignInCoordinator.h"
#include "app/profile/ProfileManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppHealthAccess.h"
#include "app/shell/BuildSettings.h"
#include "app/shell/InstanceChannel.h"
#include "app/shell/LanguageModelServices.h"
#include "app/shell/LaunchProcedures.h"
#include "app/shell/LinkHandler.h"
#include "app/shell/MainTabController.h"
#include "app/shell/NavigationManager.h"
#include "app/shell/QmlSingletons.h"
#include "app/shell/QuitSignals.h"
#include "app/shell/RootEnvironment.h"
#include "app/shell/SelfTest.h"
#include "app/shell/ShellOptions.h"
#include "app/shell/ShellServices.h"
#include "app/shell/SignificantTimeChange.h"
#include "app/steps/DataStore.h"
#include "app/watch/WatchConnectivityManager.h"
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
#include "platform/core/Keyring.h"
#include "platform/core/Log.h"
#include "platform/core/SerialQueue.h"
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthAccessSheet.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/health/WorkoutSession.h"
#include "platform/lm/LanguageModel.h"
#include "platform/lm/ModelKeyStore.h"
#include "platform/location/LocationService.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/photos/DesktopPhotoLibrary.h"
#include "platform/photos/PhotoAccessQuestion.h"
#include "platform/reminders/ReminderAccessQuestion.h"
#include "platform/reminders/ReminderDetails.h"
#include "platform/tasks/BackgroundTaskScheduler.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QmlInstance.h"
#include "platform/ui/ViewServices.h"
#include "platform/watch/LinuxWatchSession.h"
#include "platform/weather/WeatherProvider.h"
#include "platform/widgets/WidgetCenter.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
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
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_CoachPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivitiesPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_LiveWorkoutPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_RemindersPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_BackendPlugin)

namespace {

using namespace vexlo;

/// Where the time before the first frame goes (QT_LOGGING_RULES="vexlo.shell.startup.debug=true").
void trace(const QElapsedTimer& sinceStart, const char* step)
{
    Log::debug(startupTrace(), u"Shell",
               QStringLiteral("%1 ms: %2").arg(sinceStart.elapsed()).arg(QLatin1String(step)));
}

const QUrl contentViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/ContentView.qml"));

/// The managers that the calls around the shell reach.
struct ShellManagers
{
    WorkoutRepository& workouts;
    NotificationPermissionManager& notificationPermission;
    NotificationManager& notifications;
    LocationManager& location;
    BackgroundRefreshTasks& backgroundTasks;
};

/// The calls around the shell that the managers built here answer; the workout controller's and the watch link's
/// are filled where those are built. The others stay empty while no manager for them exists: the app lock's, the
/// leaderboard's, the push-token rows' and the search index's (ShellServices.h says what each one does).
void connectServices(ShellServices& services, const ShellManagers& managers)
{
    services.getWorkout = [workouts = &managers.workouts](const QUuid& id) { return workouts->get(id); };
    services.requestNotificationPermissionIfNeeded = [permission = &managers.notificationPermission](auto done) {
        permission->requestPermission([done = std::move(done)](bool) { done(); });
    };
    services.scheduleDailyReminders = [notifications = &managers.notifications](auto done) {
        notifications->scheduleDailyReminders(std::move(done));
    };
    services.refreshWeatherIfNeeded = [location = &managers.location](auto done) {
        location->refreshWeatherIfNeeded(std::move(done));
    };
    services.registerBackgroundTasks = [tasks = &managers.backgroundTasks] { tasks->registerTasks(); };
}

/// What the background refresh tasks call: the data store, the notification manager and the services.
BackgroundRefreshTasks::Operations backgroundOperations(ShellServices& services, DataStore& store,
                                                        NotificationManager& notifications)
{
    BackgroundRefreshTasks::Operations operations;
    operations.fetchMissingRecords = [&store](int days, std::function<void()> done) {
        store.fetchMissingRecords(days, std::move(done));
    };
    operations.loadDay = [&store](const QDateTime& date, bool force, std::function<void(qint64)> done) {
        store.loadDay(date, force, [done = std::move(done)](StepDailyRecord day) { done(day.stepCount); });
    };
    operations.fetchWorkouts = [&store](std::function<void()> done) { store.fetchWorkouts(std::move(done)); };
    operations.scheduleGoalAchievedNotification = [&notifications](qint64 steps, qint64 goal,
                                                                   std::function<void()> done) {
        notifications.scheduleGoalAchievedNotification(steps, goal,
                                                       QGuiApplication::applicationState() == Qt::ApplicationActive,
                                                       [done = std::move(done)](auto) { done(); });
    };
    operations.cancelRemindersIfGoalReached = [&notifications](qint64 steps) {
        notifications.cancelDailyRemindersIfGoalReached(steps);
    };
    operations.scheduleDailyReminders = [&notifications](std::function<void()> done) {
        notifications.scheduleDailyReminders(std::move(done));
    };
    operations.updateAppLock = [&services](qint64 steps, qint64 goal) {
        if (services.updateAppLock)
            services.updateAppLock(steps, goal);
    };
    operations.syncDailySteps = [&services, &store](std::function<void()> done) {
        if (services.syncDailySteps)
            services.syncDailySteps(store.stepDailyRecords(), std::move(done));
        else
            done();
    };
    operations.refreshWidgetSnapshots = [&services](std::function<void()> done) {
        ShellServices::runThen(services.refreshWidgetSnapshots, std::move(done));
    };
    return operations;
}

/// The managers that the watch link and the data store call but that are built after them: each is set once it is
/// built, and a call that comes before finds none.
struct LaterManagers
{
    DataStore* dataStore = nullptr;
    DataStoreWorkouts* workouts = nullptr;
    NotificationManager* notifications = nullptr;
    LocationManager* location = nullptr;
};

/// What the data store calls around it. The workout repository is built before the store, which migrates it while
/// it is built, and so is the watch link; the workout side and the notification manager are built after it (see
/// LaterManagers). The services' calls are read when they run, so a call filled in later is used.
DataStoreHooks dataStoreHooks(ShellServices& services, WorkoutRepository& workouts, WatchConnectivityManager& watch,
                              const LaterManagers& later)
{
    DataStoreHooks hooks;
    hooks.migrateWorkoutRepository = [&workouts] { workouts.migrateFromDefaultsIfNeeded(); };
    hooks.fetchWorkouts = [&later](std::function<void()> completion) {
        if (!later.workouts) {
            if (completion)
                completion();
            return;
        }
        later.workouts->fetchWorkouts([completion = std::move(completion)](std::optional<health::Workout>) {
            if (completion)
                completion();
        });
    };
    hooks.handleNewWorkout = [&later] {
        if (later.workouts)
            later.workouts->handleNewWorkout();
    };
    hooks.syncDailySteps = [&services](const QList<StepDailyRecord>& records) {
        if (services.syncDailySteps)
            services.syncDailySteps(records, {});
    };
    hooks.updateAppLock = [&services](qint64 steps, qint64 goal) {
        if (services.updateAppLock)
            services.updateAppLock(steps, goal);
    };
    hooks.cancelRemindersIfGoalReached = [&later](qint64 steps) {
        if (later.notifications)
            later.notifications->cancelDailyRemindersIfGoalReached(steps);
    };
    hooks.scheduleGoalAchievedNotification = [&later](qint64 steps, qint64 goal, bool isAppActive) {
        if (later.notifications)
            later.notifications->scheduleGoalAchievedNotification(steps, goal, isAppActive);
    };
    hooks.scheduleMilestoneNotification = [&later](qint64 steps, bool isAppActive) {
        if (later.notifications)
            later.notifications->scheduleMilestoneNotification(steps, isAppActive);
    };
    hooks.resetGoalNotifications = [&later] {
        if (later.notifications)
            later.notifications->resetGoalNotifications();
    };
    hooks.isApplicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    hooks.watchDayUpdate = [&watch](const QList<StepDailyRecord>& week, const QList<StepDailyRecord>& month,
                                    double steps, double distance,
                                    double calories) { watch.sendStepData(week, month, steps, distance, calories); };
    return hooks;
}

/// What the workout side of the data store calls around it: the watch link, built before it, and the notification
/// and location managers, built after it (see LaterManagers).
DataStoreWorkoutHooks dataStoreWorkoutHooks(WatchConnectivityManager& watch, const LaterManagers& later)
{
    DataStoreWorkoutHooks hooks;
    hooks.sendRecentWorkouts = [&watch](const QList<WorkoutData>& workouts) { watch.sendRecentWorkouts(workouts); };
    hooks.scheduleWorkoutCompletionNotification = [&later](const WorkoutData& workout, std::function<void()> done) {
        if (!later.notifications)
            return done();
        later.notifications->sendWorkoutCompletionNotification(workout,
                                                               [done = std::move(done)](bool, auto) { done(); });
    };
    hooks.workoutVenueLocation = [&later](std::function<void(std::optional<VenueLocation>)> done) {
        if (!later.location)
            return done(std::nullopt);
        later.location->workoutVenueLocation(
            [done = std::move(done)](std::optional<LocationManager::Location> location) {
                if (!location)
                    return done(std::nullopt);
                done(VenueLocation{location->latitude, location->longitude, location->timestamp});
            });
    };
    return hooks;
}

/// What the notification manager reads of the data store.
NotificationManager::DataSource notificationDataSource(const DataStore& store)
{
    NotificationManager::DataSource source;
    source.currentStreakCount = [&store] { return store.currentStreakCount(); };
    source.stepCountOfDay = [&store](const QDateTime& moment) -> std::optional<qint64> {
        const QDate day = Calendar::dayOf(moment);
        for (const auto& record : store.stepDailyRecords()) {
            if (Calendar::dayOf(record.date) == day)
                return record.stepCount;
        }
        return std::nullopt;
    };
    return source;
}

/// The workout intents act on the live workout controller.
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

private:
    WorkoutManager& workouts_;
};

/// What the shell and the Activity tab call of the live workout controller, and how they learn that its
/// workout came or went.
void connectWorkoutController(WorkoutManager& workouts, ShellServices& services,
                              activity::ActivityServices& activityServices)
{
    services.workoutConfiguration = [&workouts] { return workouts.workoutConfiguration(); };
    services.workoutTabLabel = [&workouts]() -> std::optional<WorkoutTabLabel> {
        const auto configuration = workouts.workoutConfiguration();
        if (!configuration)
            return std::nullopt;
        const WorkoutType kind = workoutTypeFromHealthKitActivityType(static_cast<int>(configuration->activityType));
        return WorkoutTabLabel{WorkoutTypeCatalogue::displayName(*configuration),
                               WorkoutTypeCatalogue::symbolName(*configuration),
                               activity::workoutKindColor(kind, ui::Appearance::shared()->isDark())};
    };
    services.requestWorkoutAuthorization = [&workouts](ShellServices::Done done) {
        workouts.requestHealthAuthorization(std::move(done));
    };
    services.startWorkout = [&workouts](health::WorkoutConfiguration configuration) {
        workouts.setSelectedWorkout(configuration);
    };
    services.isWorkoutNotStarted = [&workouts] { return workouts.state() == health::WorkoutSessionState::notStarted; };
    services.isSavingWorkout = [&workouts] {
        return workouts.state() == health::WorkoutSessionState::stopped ||
               workouts.state() == health::WorkoutSessionState::ended;
    };
    services.registerMirroringStartHandler = [&workouts] { workouts.registerMirroringStartHandler(); };
    services.recoverActiveWorkoutSession = [&workouts] { workouts.recoverActiveWorkoutSession(); };
    QObject::connect(&workouts, &LiveWorkoutSource::workoutConfigurationChanged, &services,
                     &ShellServices::workoutConfigurationChanged);
    QObject::connect(&workouts, &LiveWorkoutSource::stateChanged, &services,
                     &ShellServices::workoutConfigurationChanged);

    activityServices.hasWorkoutConfiguration = [&workouts] { return workouts.hasWorkoutConfiguration(); };
    activityServices.isMirrored = [&workouts] { return workouts.isMirrored(); };
    activityServices.selectWorkout = [&workouts](health::WorkoutConfiguration configuration) {
        workouts.setSelectedWorkout(configuration);
    };
    QObject::connect(&workouts, &LiveWorkoutSource::workoutConfigurationChanged, &activityServices,
                     &activity::ActivityServices::workoutConfigurationChanged);
}

/// At quit, before the managers and the static objects go: background work ends and drains, then the stores close
/// (SQLite folds each write-ahead log back into its file). Work still running while exit destroys what it reads
/// would crash. Runs before the managers are destroyed, with the workout database, and once more as the last
/// step of every exit, for the exits before they are built; a second run finds nothing left to do.
void closeStores(WorkoutRepository* workouts = nullptr)
{
    health::stopSimulatedDevice();
    SerialQueue::stopAll();
    QThreadPool::globalInstance()->waitForDone();
    health::HealthStore::closeShared();
    if (workouts)
        workouts->close();
}

/// A link from outside: checked, then handled like any URL the system opens in the app.
void openLinkText(LinkHandler& handler, const QByteArray& text)
{
    const links::LinkText link = links::linkFromText(text);
    if (!link.url) {
        Log::line(u"DeepLink", QStringLiteral("ignored %1").arg(link.rejection));
        return;
    }
    handler.handleDeepLink(*link.url);
}

CoachToolDependencies coachToolDependencies(WorkoutRepository& workouts, reminders::ReminderStore& reminders)
{
    CoachToolDependencies dependencies;
    dependencies.workouts = &workouts;
    dependencies.reminders = &reminders;
    return dependencies;
}

/// The desktop's services under the managers, each built once: the notification centre and the location answers
/// (which ask in the app's own alert), the photo library and the reminders (which ask in their access questions,
/// the reminders' alarms ring through the notification centre), the background tasks, the live activities, the
/// weather service and the analytics client.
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

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Everything written under the data directory is the user's alone: files 0600, directories 0700.
    ::umask(S_IRWXG | S_IRWXO);

    // The self-test loads QML without showing it, so it must not need a display, and it works on data of its own.
    const bool selfTest =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--self-test") == 0; });
    if (selfTest && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QTemporaryDir> selfTestData;
    if (selfTest) {
        selfTestData = std::make_unique<QTemporaryDir>();
        qputenv("VEXLO_DATA_DIR", selfTestData->path().toUtf8());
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
    ui::Fonts::install();
    // The view services QML reads (symbols, motion, the pasteboard, web links, sharing), before any view loads.
    const ui::ViewServices viewServices;
    trace(sinceStart, "fonts");
    if (selfTest)
        options.health.enabled = false;
    health::startSimulatedDevice(options.health);
    trace(sinceStart, "simulated device");
    if (!options.locationNmeaFile.isEmpty())
        location::setSimulationFile(options.locationNmeaFile);
    // The desktop asks its permission questions in the app's own alert; in place before anything asks.
    const std::unique_ptr<PlatformServices> platform = makePlatformServices();
    PermissionPromptController permissionPrompt;
    permissionPrompt.install(platform->notificationCenter, platform->locationAuthorization);
    // The health store asks for access in the platform's sheet, which the root view shows.
    health::HealthAccessSheet healthAccess(QGuiApplication::applicationName());
    healthAccess.install();
    // Every type the app writes and reads: the data store and the workout controller each ask for all of them,
    // so the first request (whoever makes it) asks in one sheet.
    const health::AccessRequest healthTypes = shell::appHealthAccess();
    // The store's own access screen for the app, where "Open Health" sends people: the types the data store's
    // sync, the effort rating and live workouts ask for.
    health::HealthAccessSettings healthSettings(QGuiApplication::applicationName(), healthTypes.share, healthTypes.read,
                                                health::HealthStore::defaultPath());
    // The share sheets save into it; it outlives every view.
    home::HomeShareController::setSharedPhotoLibrary(
        std::shared_ptr<photos::PhotoLibrary>(&platform->photoLibrary, [](photos::PhotoLibrary*) {}));
    trace(sinceStart, "notification centre and location answers");

    // The application type's initialiser: the analytics client and its identity.
    analytics::AnalyticsClient& analytics = platform->analytics;
    analytics.setup(BuildSettings::analyticsConfiguration());
    analytics.identify(analytics::installationIdentifier());
    activity::ActivityDetailServices::setAnalyticsClient(&analytics);
    const auto dropAnalytics = qScopeGuard([] { activity::ActivityDetailServices::setAnalyticsClient(nullptr); });
    trace(sinceStart, "application initialiser");

    // The managers, once each, in the order of the root view's environment, each handed its collaborators. A
    // manager that calls one built later reaches it through the slot that is set once that one is built.
    ShellServices services;
    // The watch link first: the data store's hooks reach it. What it reads of the stores is read only once its
    // session is active, after they are built.
    LaterManagers later;
    WatchConnectivityManager watchLink(
        std::make_shared<watch::LinuxWatchSession>(),
        {.currentStreakCount = [&later] { return later.dataStore ? later.dataStore->currentStreakCount() : 0; },
         .maxHeartRate = [&later] { return later.workouts ? later.workouts->maxHeartRateForZones() : 0.0; }});
    WorkoutRepository workoutRepository(WorkoutRepository::sharedContainer());
    DataStore dataStore(health::HealthStore::shared(), dataStoreHooks(services, workoutRepository, watchLink, later),
                        healthTypes);
    DataStoreWorkouts dataStoreWorkouts(dataStore, health::HealthStore::shared(), workoutRepository,
                                        dataStoreWorkoutHooks(watchLink, later));
    later.dataStore = &dataStore;
    later.workouts = &dataStoreWorkouts;
    trace(sinceStart, "data store");
    notifications::UserNotificationCenter& notificationCenter = platform->notificationCenter;
    NotificationPermissionManager notificationPermission(notificationCenter);
    NotificationManager notificationManager(notificationPermission, notificationCenter,
                                            notificationDataSource(dataStore));
    LocationManager locationManager(location::LocationService::create(platform->locationAuthorization),
                                    *platform->weather);
    later.notifications = &notificationManager;
    later.location = &locationManager;
    const auto clearLater = qScopeGuard([&later] { later = {}; }); // before the managers in it go
    trace(sinceStart, "notification and location managers");
    NavigationManager navigation;
    SettingsManager settings;
    SignificantTimeChange timeChange;
    presentation::ToastWindowManager toasts;
    // The leaderboard backend: its client (configured by the settings, tokens in the keyring), the platform
    // account's sign-in over the identity service, the leaderboard manager, the profile and the invite coordinator.
    auto backendSecrets = std::make_shared<SystemKeyring>(backend::HttpBackendClient::keyringService());
    backend::HttpBackendClient backendClient(backend::BackendConfiguration::fromSettings(), backendSecrets);
    backend::IdentityService identityService(backendClient.transport(), backendSecrets, backend::IdentityAccountList());
    backend::AccountSignInController accountSignIn(identityService, QStringLiteral("Vexlo"));
    accountSignIn.install();
    leaderboard::TrodboardEnvironment trodboardEnvironment;
    trodboardEnvironment.client = &backendClient;
    trodboardEnvironment.reloadWidgetTimelines = [](const QString&) {
        widgets::WidgetCenter::shared().reloadAllTimelines();
    };
    leaderboard::TrodboardManager trodboard(trodboardEnvironment);
    LeaderboardBoardSelector boardSelector(trodboard);
    ImageCache imageCache;
    ProfileManagerEnvironment profileEnvironment;
    profileEnvironment.backend = &backendClient;
    profileEnvironment.signInWithPlatformAccount = [&accountSignIn](std::function<void(AppleSignInResult)> done) {
        AppleSignInCoordinator::signIn(accountSignIn, std::move(done));
    };
    profileEnvironment.refreshLeaderboardMembership = [&trodboard](std::function<void()> done) {
        trodboard.refreshMembershipStatus(std::move(done));
    };
    profileEnvironment.clearLeaderboard = [&trodboard] { trodboard.forgetSignedInUser(); };
    profileEnvironment.reloadLeaderboardWidget = [] { widgets::WidgetCenter::shared().reloadAllTimelines(); };
    profileEnvironment.imageCache = &imageCache;
    ProfileManager profile(profileEnvironment);
    leaderboard::GroupInviteEnvironment inviteEnvironment;
    inviteEnvironment.client = &backendClient;
    inviteEnvironment.manager = &trodboard;
    inviteEnvironment.showToast = [&toasts](const QString& title, const QString& symbol) {
        toasts.show(title, symbol, ui::Colors::shared()->systemGreen(), 2.0);
    };
    inviteEnvironment.isSignedIn = [&profile] { return profile.isSignedIn(); };
    inviteEnvironment.signIn = [&profile](std::function<void()> done) { profile.signInWithApple(std::move(done)); };
    leaderboard::GroupInviteCoordinator groupInvites(inviteEnvironment);
    // A network failure here keeps the stored session: the person stays signed in.
    profile.restoreSession();
    BackgroundRefreshTasks backgroundTasks(platform->backgroundTasks,
                                           backgroundOperations(services, dataStore, notificationManager));
    services.syncSettingsToWatch = [&watchLink] { watchLink.sendAllSettings(); };
    notificationPermission.setWatchSettingsSender([&watchLink](bool) { watchLink.sendNotificationSettings(); });
    connectServices(services,
                    {workoutRepository, notificationPermission, notificationManager, locationManager, backgroundTasks});
    // The home tab's count mode and rest days go to the watch.
    HomeServices homeServices;
    homeServices.syncSettingsToWatch = [&watchLink] { watchLink.sendCurrentSettings(); };
    // Search, notification texts, the private-cloud check and the coach talk to the model servers of the settings,
    // with the servers' keys from the keyring; with none set each takes its "model unavailable" road.
    const auto modelKeys =
        std::make_shared<lm::ModelKeyStore>(std::make_shared<SystemKeyring>(lm::ModelKeyStore::keyringService()));
    WorkoutSearchParser searchParser;
    installLanguageModelServices(*modelKeys, searchParser, notificationManager.contentGenerator());
    // Asked once at start, so that a chat or a search chooses its model without waiting.
    PrivateCloudComputeAvailability::checkAvailability([](bool) {});
    // The coach's chats: its tools over the stores built above, and the models of the settings.
    auto coachEnvironment = std::make_shared<CoachChatEnvironment>();
    coachEnvironment->toolbox = makeCoachToolbox(coachToolDependencies(workoutRepository, platform->reminders));
    coachEnvironment->onDeviceModel = [] { return lm::LanguageModel::systemDefault(); };
    coachEnvironment->privateCloudModel = [] { return lm::LanguageModel::privateCloud(); };
    coachEnvironment->modelKeys = modelKeys;
    WorkoutChatStore::shared().setEnvironment(coachEnvironment);
    // The reminders store opens one reminder in its sheet.
    reminders::ReminderDetails reminderDetails(platform->reminders);
    reminderDetails.install();
    // The Activity tab: its start menu goes to the live workout controller below and refuses while the watch runs
    // a workout; search is offered when one of the language models can parse it.
    activity::ActivityServices activityServices;
    activityServices.selectTab = [&navigation](int tab) { navigation.setSelectedTab(tab); };
    activityServices.watchWorkoutActive = [&watchLink] { return watchLink.watchWorkoutActive(); };
    activityServices.systemModelUnavailableReason = [&searchParser] {
        return searchParser.onDeviceUnavailableReason();
    };
    activityServices.privateCloudModelAvailable = [](std::function<void(bool)> answer) {
        PrivateCloudComputeAvailability::checkAvailability(std::move(answer));
    };
    // The live workout controller, with the live activity, the watch link, the data store and the navigation
    // state around it.
    LiveWorkoutServices liveWorkoutServices;
    WorkoutManager workoutManager(health::WorkoutSessionService::shared(), &health::HealthStore::shared(),
                                  locationManager, liveWorkoutServices, healthTypes);
    // A route the health store would not take is kept; the person hears of it in a toast, and the kept routes
    // are tried again now.
    QObject::connect(&workoutManager, &WorkoutManager::routeNotSaved, &toasts, [&toasts](const QString& message) {
        toasts.show(message, QStringLiteral("exclamationmark.triangle.fill"), ui::Colors::shared()->systemOrange(),
                    4.0);
    });
    workoutManager.saveKeptRoutes();
    WorkoutWidgetViewModel workoutWidget(platform->liveActivities);
    workoutWidget.setLiveActivityActiveSink(
        [&workoutManager](bool active) { workoutManager.setIsLiveActivityActive(active); });
    liveWorkoutServices.startLiveActivity = [&workoutWidget](const QString& symbol, quint64 type, const QString& name) {
        workoutWidget.startLiveActivity(symbol, type, name);
    };
    liveWorkoutServices.updateLiveActivity = [&workoutWidget](const MetricsModel& metrics) {
        workoutWidget.updateLiveActivity(metrics);
    };
    liveWorkoutServices.endLiveActivity = [&workoutWidget](std::optional<double> dismissAfter,
                                                           const MetricsModel& metrics) {
        workoutWidget.endLiveActivity(metrics, dismissAfter);
    };
    liveWorkoutServices.watchWorkoutActive = [&watchLink] { return watchLink.watchWorkoutActive(); };
    liveWorkoutServices.sendPhoneWorkoutActive = [&watchLink](bool active) {
        watchLink.sendPhoneWorkoutActive(active);
    };
    liveWorkoutServices.saveRecordedWorkout = [&dataStoreWorkouts](const health::Workout& workout,
                                                                   std::optional<double> temperature,
                                                                   std::optional<double> humidity) {
        return dataStoreWorkouts.saveFinishedWorkout(workout, temperature, humidity);
    };
    liveWorkoutServices.showWorkout = [&navigation](const WorkoutData& workout) { navigation.showWorkout(workout); };
    liveWorkoutServices.fetchWorkoutWeather = [&locationManager] { locationManager.fetchWorkoutWeather(); };
    liveWorkoutServices.selectActivitiesTab = [&navigation] {
        navigation.setSelectedTab(MainTabController::activitiesTab(ui::Platform::shared()->systemVersion()));
    };
    connectWorkoutController(workoutManager, services, activityServices);
    // Pause, resume and end from a later launch's --workout-intent.
    ControllerIntentTarget intentTarget(workoutManager);
    intents::WorkoutIntentHandler intentHandler(intentTarget);
    instance.setWorkoutIntentHandler([&intentHandler](intents::WorkoutIntent intent, auto answer) {
        intentHandler.handle(intent, std::move(answer));
    });
    const auto dropIntentHandler = qScopeGuard([&instance] { instance.setWorkoutIntentHandler({}); });
    // A workout card opens its workout on the workout cover.
    activity::ActivityNavigation::setOpener([&navigation, &workoutRepository](const QUuid& id) {
        if (const std::optional<WorkoutData> workout = workoutRepository.get(id))
            navigation.showWorkout(*workout);
    });
    const auto clearOpener = qScopeGuard([] { activity::ActivityNavigation::setOpener({}); });
    // Before the managers go, on every way out of main from here.
    const auto closeBeforeManagersGo = qScopeGuard([&workoutRepository] { closeStores(&workoutRepository); });

    // The application's delegate: the end of launch, then the scene's configuration.
    const auto systemVersion = [] { return ui::Platform::shared()->systemVersion(); };
    const auto hasCompletedOnboarding = [] { return Settings::hasCompletedOnboarding().read(); };
    AppDelegate delegate({
        .services = &services,
        .navigation = &navigation,
        .notificationCenter = &notificationCenter,
        .systemVersion = systemVersion,
        .hasCompletedOnboarding = hasCompletedOnboarding,
        .requestHealthAuthorization = [&dataStore] { dataStore.requestHealthAuthorization(); },
        .migrateLegacyDistanceUnit = &migrateLegacyDistanceUnit,
    });
    delegate.didFinishLaunching();
    trace(sinceStart, "end of launch");
    delegate.configurationForConnecting(false);
    AppSceneDelegate sceneDelegate(settings, BuildSettings::supportMailAddress(),
                                   [](const QUrl& url) { return QDesktopServices::openUrl(url); });

    // The scene's content: the managers in the environment, in this order (no view reads the watch link; the app
    // lock, the profile and the leaderboard have no manager here), then the desktop's own questions.
    shell::exposeToQml(dataStore);
    shell::exposeToQml(notificationManager);
    shell::exposeToQml(notificationPermission);
    shell::exposeToQml(locationManager);
    shell::exposeToQml(navigation);
    shell::exposeToQml(settings);
    shell::exposeToQml(permissionPrompt);
    shell::exposeToQml(healthAccess);
    shell::exposeToQml(healthSettings);
    shell::exposeToQml<LiveWorkoutSource>(workoutManager);
    shell::exposeToQml(platform->liveActivities);

    LaunchProcedures procedures({
        .identify = [&analytics](const QString& id) { analytics.identify(id); },
        .capture = [&analytics](const QString& event) { analytics.capture(event); },
        .services = &services,
        .anonymousUserId = [] { return analytics::installationIdentifier(); },
        .hasCompletedOnboarding = hasCompletedOnboarding,
        .appLockEnabled = [] { return Settings::appLockEnabled().read(); },
        .stepGoal = [] { return Settings::stepGoal().read(); },
        .fetchMissingRecords = [&dataStore](int days) { dataStore.fetchMissingRecords(days); },
        .stepDailyRecords = [&dataStore] { return dataStore.stepDailyRecords(); },
        .selectedDate = [&dataStore] { return dataStore.selectedDate(); },
        .stepCount = [&dataStore] { return dataStore.stepCount(); },
    });
    const RootEnvironment environment({
        .procedures = &procedures,
        .navigation = &navigation,
        .services = &services,
        .dataStore = &dataStore,
        .timeChange = &timeChange,
        .showSuccessToast = [&toasts](const QString& title) { toasts.showPersistentSuccess(title); },
        .boardSelector = &boardSelector,
        // No changelog is in this build: the What's New sheet would be empty.
        .hasReleaseNotes = false,
    });
    LinkHandler links({
        .navigation = &navigation,
        .services = &services,
        .productWebDomain = BuildSettings::productWebDomain(),
        .systemVersion = systemVersion,
        .hasCompletedOnboarding = hasCompletedOnboarding,
    });

    QQmlEngine engine;
    engine.addImportPath(
        QStringLiteral("qrc:/qt/qml")); // where the modules of ours are built in (Qt 6.4 does not look)
    if (selfTest)
        return runSelfTest(engine, contentViewUrl, settings);

    QQuickView view(&engine, nullptr);
    view.setTitle(QStringLiteral("Vexlo"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    view.setSource(contentViewUrl);
    trace(sinceStart, "root view loaded");
    if (view.status() == QQuickView::Error) {
        for (const auto& error : view.errors())
            Log::line(u"Vexlo", error.toString());
        Log::flush();
        return 1;
    }
    sceneDelegate.sceneWillConnect({&view}, options.quickAction);

    // frameSwapped comes from the render thread, queued here; only the first one counts.
    const bool exitAfterFirstFrame = options.exitAfterFirstFrame;
    auto firstFrameSeen = std::make_shared<bool>(false);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&sinceStart, firstFrameSeen, exitAfterFirstFrame] {
        if (std::exchange(*firstFrameSeen, true))
            return;
        Log::line(u"Shell", QStringLiteral("first frame after %1 ms").arg(sinceStart.elapsed()));
        if (exitAfterFirstFrame)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [&sceneDelegate](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            sceneDelegate.sceneDidBecomeActive();
    });

    // What later launches hand over: the window comes to the front, then the link or the quick action.
    QObject::connect(&instance, &InstanceChannel::messageReceived, &view,
                     [&view, &links, &sceneDelegate](const InstanceMessage& message) {
                         view.raise();
                         view.requestActivate();
                         if (message.link)
                             openLinkText(links, *message.link);
                         if (!message.quickAction.isEmpty())
                             sceneDelegate.performQuickAction(message.quickAction);
                     });
    if (options.link) {
        const QByteArray link = *options.link;
        QTimer::singleShot(0, &view, [&links, link] { openLinkText(links, link); });
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&analytics] { analytics.shutdown(); });

    view.show();
    view.requestActivate();
    return QGuiApplication::exec();
}

// The composition root: the application type's initialiser, the delegates' launch work, the managers in the
// order the root view's environment holds them, and the root view.
#include "app/foundation/AppVersion.h"
#include "app/location/LocationManager.h"
#include "app/notifications/BackgroundRefreshTasks.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/notifications/PermissionPromptController.h"
#include "app/presentation/ToastWindowManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/BuildSettings.h"
#include "app/shell/InstanceChannel.h"
#include "app/shell/LaunchProcedures.h"
#include "app/shell/LinkHandler.h"
#include "app/shell/MainTabController.h"
#include "app/shell/NavigationManager.h"
#include "app/shell/QmlSingletons.h"
#include "app/shell/QuitSignals.h"
#include "app/shell/RootEnvironment.h"
#include "app/shell/ShellOptions.h"
#include "app/shell/ShellServices.h"
#include "app/shell/SignificantTimeChange.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Clock.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/SerialQueue.h"
#include "platform/health/HealthAccessSheet.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/location/LocationService.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/tasks/BackgroundTaskScheduler.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Platform.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(startupTrace, "vexlo.shell.startup", QtWarningMsg)

Q_IMPORT_QML_PLUGIN(Vexlo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ManagersPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

namespace {

using namespace vexlo;

/// Where the time before the first frame goes (QT_LOGGING_RULES="vexlo.shell.startup.debug=true").
void trace(const QElapsedTimer& sinceStart, const char* step)
{
    Log::debug(startupTrace(), u"Shell",
               QStringLiteral("%1 ms: %2").arg(sinceStart.elapsed()).arg(QLatin1String(step)));
}

const QUrl contentViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/ContentView.qml"));

/// The calls into the managers around the shell. Those of managers that have landed are filled here; the others
/// stay empty until their manager lands and is filled here too, in this one place (ShellServices.h says what each
/// one does).
BackgroundRefreshTasks::Operations backgroundOperations(ShellServices& services);

void connectServices(ShellServices& services)
{
    // Still to come: WorkoutManager (workoutConfiguration, workoutTabLabel, requestWorkoutAuthorization,
    // startWorkout, isWorkoutNotStarted, registerMirroringStartHandler, recoverActiveWorkoutSession, and
    // Q_EMIT services.workoutConfigurationChanged() when its configuration changes); WatchConnectivityManager
    // (syncSettingsToWatch); AppLockManager (resetDailyUnlockIfNeeded, updateAppLock); TrodboardManager
    // (syncDailySteps, refreshWidgetSnapshots); the push-token rows (uploadPushToken, deletePushToken);
    // SpotlightEntityIndex (installSearchIndex).
    services.getWorkout = [](const QUuid& id) { return WorkoutRepository::shared().get(id); };
    services.requestNotificationPermissionIfNeeded = [](ShellServices::Done done) {
        NotificationPermissionManager::shared().requestPermission([done = std::move(done)](bool) { done(); });
    };
    services.scheduleDailyReminders = [](ShellServices::Done done) {
        NotificationManager::shared().scheduleDailyReminders(std::move(done));
    };
    services.refreshWeatherIfNeeded = [](ShellServices::Done done) {
        LocationManager::shared().refreshWeatherIfNeeded(std::move(done));
    };
    services.registerBackgroundTasks = [&services] {
        static auto* const backgroundTasks =
            new BackgroundRefreshTasks(tasks::BackgroundTaskScheduler::shared(), backgroundOperations(services));
        backgroundTasks->registerTasks();
    };
}

/// What the background refresh tasks call: the shared data store and notification manager, and the services.
BackgroundRefreshTasks::Operations backgroundOperations(ShellServices& services)
{
    BackgroundRefreshTasks::Operations operations;
    operations.fetchMissingRecords = [](int days, std::function<void()> done) {
        DataStore::shared().fetchMissingRecords(days, std::move(done));
    };
    operations.loadDay = [](const QDateTime& date, bool force, std::function<void(qint64)> done) {
        DataStore::shared().loadDay(date, force,
                                    [done = std::move(done)](StepDailyRecord day) { done(day.stepCount); });
    };
    operations.fetchWorkouts = [](std::function<void()> done) { DataStore::shared().fetchWorkouts(std::move(done)); };
    operations.scheduleGoalAchievedNotification = [](qint64 steps, qint64 goal, std::function<void()> done) {
        NotificationManager::shared().scheduleGoalAchievedNotification(
            steps, goal, QGuiApplication::applicationState() == Qt::ApplicationActive,
            [done = std::move(done)](auto) { done(); });
    };
    operations.cancelRemindersIfGoalReached = [](qint64 steps) {
        NotificationManager::shared().cancelDailyRemindersIfGoalReached(steps);
    };
    operations.scheduleDailyReminders = [](std::function<void()> done) {
        NotificationManager::shared().scheduleDailyReminders(std::move(done));
    };
    operations.updateAppLock = [&services](qint64 steps, qint64 goal) {
        if (services.updateAppLock)
            services.updateAppLock(steps, goal);
    };
    operations.syncDailySteps = [&services](std::function<void()> done) {
        if (services.syncDailySteps)
            services.syncDailySteps(DataStore::shared().stepDailyRecords(), std::move(done));
        else
            done();
    };
    operations.refreshWidgetSnapshots = [&services](std::function<void()> done) {
        ShellServices::runThen(services.refreshWidgetSnapshots, std::move(done));
    };
    return operations;
}

/// What the data store and its workout side call around them, through the shared managers and the services, so
/// that a call filled in later is used.
void installDataStoreHooks(ShellServices& services)
{
    DataStoreHooks hooks;
    DataStoreWorkouts::addDataStoreHooks(hooks);
    hooks.syncDailySteps = [&services](const QList<StepDailyRecord>& records) {
        if (services.syncDailySteps)
            services.syncDailySteps(records, {});
    };
    hooks.updateAppLock = [&services](qint64 steps, qint64 goal) {
        if (services.updateAppLock)
            services.updateAppLock(steps, goal);
    };
    hooks.cancelRemindersIfGoalReached = [](qint64 steps) {
        NotificationManager::shared().cancelDailyRemindersIfGoalReached(steps);
    };
    hooks.scheduleGoalAchievedNotification = [](qint64 steps, qint64 goal, bool isAppActive) {
        NotificationManager::shared().scheduleGoalAchievedNotification(steps, goal, isAppActive);
    };
    hooks.scheduleMilestoneNotification = [](qint64 steps, bool isAppActive) {
        NotificationManager::shared().scheduleMilestoneNotification(steps, isAppActive);
    };
    hooks.resetGoalNotifications = [] { NotificationManager::shared().resetGoalNotifications(); };
    hooks.isApplicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    DataStore::installSharedHooks(std::move(hooks));

    DataStoreWorkoutHooks workoutHooks;
    workoutHooks.scheduleWorkoutCompletionNotification = [](const WorkoutData& workout, std::function<void()> done) {
        NotificationManager::shared().sendWorkoutCompletionNotification(
            workout, [done = std::move(done)](bool, auto) { done(); });
    };
    workoutHooks.workoutVenueLocation = [](std::function<void(std::optional<VenueLocation>)> done) {
        LocationManager::shared().workoutVenueLocation(
            [done = std::move(done)](std::optional<LocationManager::Location> location) {
                if (!location)
                    return done(std::nullopt);
                done(VenueLocation{location->latitude, location->longitude, location->timestamp});
            });
    };
    DataStoreWorkouts::installSharedHooks(std::move(workoutHooks));

    NotificationManager::DataSource source;
    source.currentStreakCount = [] { return DataStore::shared().currentStreakCount(); };
    source.stepCountOfDay = [](const QDateTime& moment) -> std::optional<qint64> {
        const QDate day = Calendar::dayOf(moment);
        for (const auto& record : DataStore::shared().stepDailyRecords()) {
            if (Calendar::dayOf(record.date) == day)
                return record.stepCount;
        }
        return std::nullopt;
    };
    NotificationManager::shared().setDataSource(std::move(source));
}

/// At quit, before static objects go: background work ends and drains, then the stores close (SQLite folds each
/// write-ahead log back into its file). Work still running while exit destroys the statics it reads would crash.
void closeStores()
{
    health::stopSimulatedDevice();
    SerialQueue::stopAll();
    QThreadPool::globalInstance()->waitForDone();
    health::HealthStore::closeShared();
    WorkoutRepository::closeShared();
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

/// Loads the root view without a window, in both faces, and every tab screen of both tab layouts. Any QML error
/// or warning fails the run.
int runSelfTest(QQmlEngine& engine)
{
    QStringList problems;
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, [&problems](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings)
            problems << warning.toString();
    });
    const auto settle = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };

    SettingsManager::shared().setHasCompletedOnboarding(false);
    QQmlComponent component(&engine, contentViewUrl);
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        Log::line(u"SelfTest", component.errorString());
        Log::flush();
        return 1;
    }
    if (!root->findChild<QObject*>(QStringLiteral("onboardingView")))
        problems << QStringLiteral("the onboarding view is not shown before onboarding");

    SettingsManager::shared().setHasCompletedOnboarding(true);
    settle();
    auto* tabView = root->findChild<QQuickItem*>(QStringLiteral("mainTabView"));
    auto* controller = tabView ? tabView->property("controller").value<MainTabController*>() : nullptr;
    if (!controller) {
        problems << QStringLiteral("the tab container is not shown after onboarding");
    } else {
        for (const int version : {25, ui::Platform::defaultSystemVersion}) {
            ui::Platform::shared()->setSystemVersion(version);
            for (const auto& tab : controller->tabs()) {
                controller->select(tab.value);
                QCoreApplication::processEvents();
            }
            // Screens that no tab of this layout shows (the workout tab needs a workout) are loaded as well.
            for (auto* loader : tabView->findChildren<QQuickItem*>()) {
                if (!loader->objectName().startsWith(QLatin1String("tab_")))
                    continue;
                loader->setProperty("visited", true);
                QCoreApplication::processEvents();
                if (loader->property("status").toInt() != 1 /* Loader.Ready */)
                    problems << QStringLiteral("%1 did not load").arg(loader->objectName());
            }
            Log::line(u"SelfTest", QStringLiteral("tabs of system version %1 loaded").arg(version));
        }
        ui::Platform::shared()->setSystemVersion(ui::Platform::defaultSystemVersion);
    }
    settle();
    for (const auto& problem : problems)
        Log::line(u"SelfTest", problem);
    Log::line(u"SelfTest",
              problems.isEmpty() ? QStringLiteral("root view and every tab loaded") : QStringLiteral("failed"));
    Log::flush();
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();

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

    QGuiApplication app(argc, argv);
    const QuitSignals quitSignals; // still there while the stores close, so a signal then does not cut it short
    // After every later local is gone and before the application object goes, on every way out of main.
    const auto closeAtExit = qScopeGuard(&closeStores);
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
    trace(sinceStart, "fonts");
    if (selfTest)
        options.health.enabled = false;
    health::startSimulatedDevice(options.health);
    trace(sinceStart, "simulated device");
    if (!options.locationNmeaFile.isEmpty())
        location::setSimulationFile(options.locationNmeaFile);
    // The desktop asks its permission questions in the app's own alert; in place before anything asks.
    PermissionPromptController permissionPrompt;
    permissionPrompt.install(notifications::DesktopNotificationCenter::shared(),
                             location::LocationAuthorization::shared());
    // The health store asks for access in the platform's sheet, which the root view shows.
    health::HealthAccessSheet healthAccess(QGuiApplication::applicationName());
    healthAccess.install();
    trace(sinceStart, "notification centre and location answers");

    // The application type's initialiser: the delegate, the analytics client and its identity.
    ShellServices& services = ShellServices::shared();
    connectServices(services);
    installDataStoreHooks(services);
    NavigationManager& navigation = NavigationManager::shared();
    const auto systemVersion = [] { return ui::Platform::shared()->systemVersion(); };
    const auto hasCompletedOnboarding = [] { return Settings::hasCompletedOnboarding().read(); };
    AppDelegate delegate({&services, &navigation, &notifications::UserNotificationCenter::current(), systemVersion,
                          hasCompletedOnboarding, [] { DataStore::shared().requestHealthAuthorization(); },
                          &migrateLegacyDistanceUnit});
    analytics::AnalyticsClient& analytics = analytics::AnalyticsClient::shared();
    analytics.setup(BuildSettings::analyticsConfiguration());
    analytics.identify(analytics::installationIdentifier());
    trace(sinceStart, "application initialiser");

    // The end of launch, then the scene's configuration.
    delegate.didFinishLaunching();
    trace(sinceStart, "end of launch");
    delegate.configurationForConnecting(false);
    AppSceneDelegate sceneDelegate(BuildSettings::supportMailAddress(),
                                   [](const QUrl& url) { return QDesktopServices::openUrl(url); });

    // The scene's content: the managers in the environment, in this order. Those of later work take their places
    // here as they land: WatchConnectivityManager after DataStore; AppLockManager, ProfileManager and
    // TrodboardManager after NavigationManager.
    shell::exposeToQml(DataStore::shared());
    trace(sinceStart, "data store");
    shell::exposeToQml(NotificationManager::shared());
    shell::exposeToQml(NotificationPermissionManager::shared());
    shell::exposeToQml(LocationManager::shared());
    trace(sinceStart, "notification and location managers");
    shell::exposeToQml(navigation);
    shell::exposeToQml(SettingsManager::shared());
    shell::exposeToQml(permissionPrompt);
    shell::exposeToQml(healthAccess);

    LaunchProcedures procedures(
        {[&analytics](const QString& id) { analytics.identify(id); },
         [&analytics](const QString& event) { analytics.capture(event); }, &services,
         [] { return analytics::installationIdentifier(); }, hasCompletedOnboarding,
         [] { return Settings::appLockEnabled().read(); }, [] { return Settings::stepGoal().read(); },
         [](int days) { DataStore::shared().fetchMissingRecords(days); },
         [] { return DataStore::shared().stepDailyRecords(); }, [] { return DataStore::shared().selectedDate(); },
         [] { return DataStore::shared().stepCount(); }});
    RootEnvironment::install(
        {&procedures, &navigation, &services, &DataStore::shared(), &SignificantTimeChange::shared(),
         [](const QString& title) { presentation::ToastWindowManager::shared()->showPersistentSuccess(title); }});
    LinkHandler links(
        {&navigation, &services, BuildSettings::productWebDomain(), systemVersion, hasCompletedOnboarding});

    QQmlEngine engine;
    engine.addImportPath(
        QStringLiteral("qrc:/qt/qml")); // where the modules of ours are built in (Qt 6.4 does not look)
    if (selfTest)
        return runSelfTest(engine);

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

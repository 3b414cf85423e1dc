// The composition root: the application type's initialiser, the managers in the order the root view's
// environment holds them, each handed its collaborators (app/shell/compose: one file a domain), the delegates'
// launch work, and the root view.
#include "app/applock/compose/AppLockCompose.h"
#include "app/foundation/AppVersion.h"
#include "app/searchindex/SearchCommand.h"
#include "app/settings/Settings.h"
#include "app/shell/compose/Access.h"
#include "app/shell/compose/Account.h"
#include "app/shell/compose/AppLock.h"
#include "app/shell/compose/Background.h"
#include "app/shell/compose/Coach.h"
#include "app/shell/compose/Health.h"
#include "app/shell/compose/Home.h"
#include "app/shell/compose/Launch.h"
#include "app/shell/compose/Leaderboard.h"
#include "app/shell/compose/LiveWorkout.h"
#include "app/shell/compose/Location.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Onboarding.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Preferences.h"
#include "app/shell/compose/Root.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Search.h"
#include "app/shell/compose/Shell.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/compose/Trace.h"
#include "app/shell/compose/WorkoutDetail.h"
#include "app/shell/compose/WorkoutLists.h"
#include "app/shell/launch/BuildSettings.h"
#include "app/shell/launch/FirstFrameDump.h"
#include "app/shell/launch/GraphicsDriverWarmUp.h"
#include "app/shell/launch/HeapTrim.h"
#include "app/shell/launch/InstanceChannel.h"
#include "app/shell/launch/QuitSignals.h"
#include "app/shell/launch/RootTypesAhead.h"
#include "app/shell/launch/ShellOptions.h"
#include "app/shell/launch/StoreRepairNotice.h"
#include "app/shell/links/IntentCommand.h"
#include "app/shell/selftest/SelfTest.h"
#include "app/shell/services/AppHealthAccess.h"
#include "app/shell/services/QmlSingletons.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/QmlWarningLog.h"
#include "platform/core/Sqlite.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/location/LocationService.h"
#include "platform/searchindex/FtsSearchIndex.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Fonts.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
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
#include <future>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <utility>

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
using namespace vexlo::compose;

/// The commands that answer without a window: the usage, a mistyped option, a search of the index, a workout
/// intent for the Vexlo that runs. None when the app is to start.
std::optional<int> answerWithoutWindow(int argc, char** argv, const ShellOptions& options, const QString& program)
{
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

    return std::nullopt;
}

/// Who the application is, for the desktop, the settings and the bundle's version keys.
void setApplicationIdentity()
{
    QGuiApplication::setApplicationName(QStringLiteral("Vexlo"));
    QGuiApplication::setApplicationVersion(BuildSettings::shortVersion());
    QGuiApplication::setOrganizationDomain(QStringLiteral("com.korvanel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vexlo"));

    setMainBundleInfo({{QStringLiteral("CFBundleShortVersionString"), BuildSettings::shortVersion()},
                       {QStringLiteral("CFBundleVersion"), BuildSettings::buildNumber()}});
}

/// Stores whose damaged files were set aside while the app started, or later (the reminders open on first use).
void reportDamagedStores(Root& root, PlatformServices& platform, const QStringList& healthFilesKept)
{
    if (Sqlite::damagedFilesKept(health::HealthStore::defaultPath()) != healthFilesKept)
        root.repairNotice.add(StoreRepairNotice::Store::health);
    if (!platform.notificationCenter.damagedFileKept().isEmpty())
        root.repairNotice.add(StoreRepairNotice::Store::notifications);
    if (!platform.backgroundTasks.damagedFileKept().isEmpty())
        root.repairNotice.add(StoreRepairNotice::Store::tasks);
    // The reminders file opens on first use, perhaps long after the launch.
    QObject::connect(&platform.reminders, &reminders::ReminderStore::damagedFileSetAside, &root.repairNotice,
                     [&notice = root.repairNotice] { notice.add(StoreRepairNotice::Store::reminders); });
}

/// The line for the first frame on screen, written from the render thread once it has swapped it, whatever the GUI
/// thread is busy with then; only the first one counts. With `exitAfterFirstFrame` the app quits there, once the
/// copy of that frame is written when `dumpDirectory` names where.
void followFirstFrame(QQuickView& view, const QElapsedTimer& sinceStart, bool exitAfterFirstFrame,
                      const QString& dumpDirectory)
{
    auto firstFrameSeen = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&view, &sinceStart, firstFrameSeen, exitAfterFirstFrame, dumpDirectory] {
            if (firstFrameSeen->exchange(true))
                return;
            Log::line(u"Shell", QStringLiteral("first frame after %1 ms").arg(sinceStart.elapsed()));
            if (!dumpDirectory.isEmpty()) {
                QMetaObject::invokeMethod(&view, [&view, dumpDirectory] {
                    FirstFrameDump::write(view, dumpDirectory, [dumpDirectory](const QString& error) {
                        Log::line(u"Shell", error.isEmpty()
                                                ? QStringLiteral("first frame copied to %1").arg(dumpDirectory)
                                                : QStringLiteral("first frame not copied: %1").arg(error));
                        QCoreApplication::exit(error.isEmpty() ? 0 : 1);
                    });
                });
            } else if (exitAfterFirstFrame) {
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        },
        Qt::DirectConnection);
}

/// The scene's activation, and what later launches hand over: the window comes to the front, then the quick action.
void followActivationAndLaterLaunches(QGuiApplication& app, QQuickView& view, InstanceChannel& instance,
                                      AppSceneDelegate& sceneDelegate)
{
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [&sceneDelegate](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            sceneDelegate.sceneDidBecomeActive();
    });

    QObject::connect(&instance, &InstanceChannel::messageReceived, &view,
                     [&view, &sceneDelegate](const InstanceMessage& message) {
                         view.raise();
                         view.requestActivate();
                         if (!message.quickAction.isEmpty())
                             sceneDelegate.performQuickAction(message.quickAction);
                     });
}

/// What loads beside the launch: the buses, which connect on a worker (a session without a bus starts one, which
/// takes a while) so that the notification centre and the intents find them connected; the font database, whose
/// first use reads fontconfig's configuration and lists the system's fonts (tens of ms), on a worker while the
/// managers are made; and the window's OpenGL driver (not for the self-test), loaded on a worker by the warm-up.
/// Loading the driver holds the dynamic loader's lock for tens of milliseconds, which every new thread waits for: a
/// returning start's first screen takes longer to make than the driver to load, so there it starts once the
/// managers' threads are up. The onboarding's first screen is made sooner, and its window would wait for a driver
/// started that late.
class BesideTheLaunch
{
public:
    BesideTheLaunch(bool selfTest, bool returning) : selfTest_(selfTest), returning_(returning)
    {
        QThreadPool::globalInstance()->start([] {
            QDBusConnection::sessionBus();
            QDBusConnection::systemBus();
        });
        if (!returning_)
            warmUpDriver();
        fontDatabase_ = std::async(std::launch::async, [] { QFontDatabase::families(); });
    }

    /// Once the managers are made, before any view: the app's font families go in.
    void managersMade()
    {
        if (returning_)
            warmUpDriver();
        fontDatabase_.wait();
        ui::Fonts::install();
    }

    /// Before the window asks what the warm-up asks.
    void windowComes() { graphicsWarmUp_.reset(); }

private:
    void warmUpDriver()
    {
        if (!selfTest_)
            graphicsWarmUp_ = GraphicsDriverWarmUp::startIfUseful();
    }

    bool selfTest_;
    bool returning_;
    std::unique_ptr<GraphicsDriverWarmUp> graphicsWarmUp_;
    std::future<void> fontDatabase_;
};

/// The links later launches hand over (their verdict goes back to the launch that waits for it) and this run's own
/// link; the returned guard stops taking them.
auto receiveLinks(InstanceChannel& instance, LinkHandler& links, const std::optional<QByteArray>& link,
                  QQuickView& view)
{
    instance.setLinkReceiver([&links](const QByteArray& text, auto answer) {
        links.openLinkText(text, [answer](const LinkVerdict& verdict) {
            answer(verdict.opened ? std::nullopt : std::optional(verdict.refusal));
        });
    });
    if (link)
        QTimer::singleShot(0, &view, [&links, text = *link] { links.openLinkText(text); });
    return qScopeGuard([&instance] { instance.setLinkReceiver({}); });
}

std::unique_ptr<QQmlEngine> makeEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(
        QStringLiteral("qrc:/qt/qml")); // where the modules of ours are built in (Qt 6.4 does not look)
    return engine;
}

/// The route the simulated location replays: this run's option, else the setting.
void useSimulatedRoute(const ShellOptions& options)
{
    location::setSimulationFile(
        !options.locationNmeaFile.isEmpty()
            ? options.locationNmeaFile
            : DefaultsSuite::standard().stringValue(QStringLiteral("locationSimulationFile")).value_or(QString()));
}

/// The application type's initialiser: the analytics client and its identity.
analytics::AnalyticsClient& startAnalytics(PlatformServices& platform)
{
    analytics::AnalyticsClient& analytics = platform.analytics;
    analytics.setup(BuildSettings::analyticsConfiguration());
    analytics.identify(analytics::installationIdentifier());
    return analytics;
}

/// What the window is shown with: the root view's services and the app's trim of its heaps.
struct ShownWindow
{
    QQuickView& view;
    Root& root;
    SettingsManager& settings;
    analytics::AnalyticsClient& analytics;
    const HeapTrim& heapTrim;
};

/// Shows the window and runs the app (or the self-test over it) until it quits; returns the exit code.
int showAndRun(QGuiApplication& app, InstanceChannel& instance, const ShellOptions& options,
               const QElapsedTimer& sinceStart, const ShownWindow& shown, QmlWarningLog* selfTestWarnings)
{
    QQuickView& view = shown.view;
    AppSceneDelegate& sceneDelegate = shown.root.sceneDelegate;
    sceneDelegate.sceneWillConnect({&view}, options.quickAction);

    followFirstFrame(view, sinceStart, options.exitAfterFirstFrame, options.firstFrameDumpDirectory);
    followActivationAndLaterLaunches(app, view, instance, sceneDelegate);
    const auto dropLinkReceiver = receiveLinks(instance, shown.root.links, options.link, view);
    // The last batch gets a short wait: a quit the system asks for must end within a second, stores closed.
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&analytics = shown.analytics] { analytics.shutdown(std::chrono::milliseconds(500)); });

    view.show();
    view.requestActivate();
    if (selfTestWarnings) {
        const SelfTestEnvironment walked{
            view, shown.settings, *selfTestWarnings, shown.heapTrim,
            [&links = shown.root.links](const QByteArray& link) { links.openLinkText(link); }};
        return options.selfTestRounds > 0 ? runSelfTestRounds(walked, options.selfTestRounds) : runSelfTest(walked);
    }
    return QGuiApplication::exec();
}

/// The managers, the root view and the window, once the application object and the single instance are there;
/// returns the exit code. Each domain outlives the ones built after it.
int runApp(QGuiApplication& app, InstanceChannel& instance, ShellOptions& options, const QElapsedTimer& sinceStart,
           bool selfTest, QmlWarningLog* selfTestWarnings)
{
    trace(sinceStart, "instance channel");
    // The engine before the managers: the first screen's types compile on its loader thread while they are made.
    auto engine = makeEngine();
    auto rootTypes =
        std::make_unique<RootTypesAhead>(*engine, firstScreenFiles(Settings::hasCompletedOnboarding().read()));
    // Each step of the start lets the loader thread go on: it waits on this thread for its plugins' setup.
    const auto step = [&sinceStart, &rootTypes](const char* done) {
        trace(sinceStart, done);
        rootTypes->answerLoader();
    };
    BesideTheLaunch beside(selfTest, Settings::hasCompletedOnboarding().read());
    // The view services QML reads (symbols, motion, the pasteboard, web links, sharing, the user activities), before
    // any view is made.
    ui::ViewServices viewServices{&DefaultsSuite::standard()};
    step("view services");
    if (selfTest)
        options.health.enabled = false;
    // Damaged health files any of its connections set aside from here on are told once the root view is there.
    const QStringList healthFilesKept = Sqlite::damagedFilesKept(health::HealthStore::defaultPath());
    // A newcomer's first screen is the onboarding's, which shows no history.
    options.health.firstScreenShowsHistory = Settings::hasCompletedOnboarding().read();
    health::startSimulatedDevice(options.health);
    // The health store once the device has written the first screen's days, and the workout sessions over it.
    const std::unique_ptr<HealthServices> healthServices = makeHealthServices(options.health);
    step("simulated device");
    useSimulatedRoute(options);
    const std::unique_ptr<PlatformServices> platform = makePlatformServices();
    step("platform services");
    // Every type the app writes and reads: the data store and the workout controller each ask for all of them,
    // so the first request (whoever makes it) asks in one sheet.
    const health::AccessRequest healthTypes = shell::appHealthAccess();
    const std::unique_ptr<AccessPrompts> access = makeAccessPrompts(*platform, healthTypes);
    step("notification centre and location answers");

    analytics::AnalyticsClient& analytics = startAnalytics(*platform);
    step("application initialiser");

    // The managers, once each, in the order of the root view's environment, each with its collaborators; what
    // follows a store connects to its announcements. Each domain outlives the ones built after it.
    const auto steps = makeSteps(*healthServices, healthTypes, platform->widgetCenter);
    step("data store");
    const auto search = makeSearchIndexing(*steps);
    const auto location = makeLocation(*platform);
    const auto notifications = makeNotifications(*platform, *steps, location->manager);
    step("notification and location managers");
    const auto appLocking = makeAppLocking(*steps, *notifications);
    const auto scene = makeScene(*platform, viewServices);
    applock::composeAppLock(scene->settings, appLocking->manager, appLocking->shieldService);
    const auto leaderboard = makeLeaderboard(*platform, *scene, viewServices.colors, *steps, *search);
    step("leaderboard");
    const auto background = makeBackground(*platform, *steps, *notifications, *appLocking, *leaderboard);
    const auto home = makeHome(*platform, *steps, *notifications, *scene, viewServices.colors);
    const auto preferences =
        makePreferences(*platform, *steps, *notifications, *location, *appLocking, *scene, viewServices);
    const auto account = makeAccount(*leaderboard, *preferences);
    const auto coach = makeCoach(*platform, *healthServices, *steps, *notifications);
    step("home, preferences and coach");
    const auto workoutLists = makeWorkoutLists(*steps, *coach);
    const auto workoutDetail = makeWorkoutDetail(*platform, *healthServices, *steps, *coach);
    const auto liveWorkout =
        makeLiveWorkout(*platform, *healthServices, healthTypes, *steps, *location, *scene, viewServices.colors);
    const auto shell = makeShell(instance, *appLocking, *steps, *search, *notifications, *location, *background,
                                 *liveWorkout, *leaderboard, *scene, viewServices.appearance);
    // Before the managers go, on every way out of main from here.
    const auto closeBeforeManagersGo =
        qScopeGuard([&healthServices, &steps] { closeStores(healthServices.get(), &steps->workoutRepository); });
    const auto launch = makeLaunch(*platform, *steps, *scene, *shell, sinceStart);
    beside.managersMade();
    step("fonts");
    exposeManagers(*platform, *healthServices, *access, *steps, *notifications, *location, *scene, *home, *coach,
                   *workoutDetail, *liveWorkout, *preferences);
    shell::exposeToQml(appLocking->manager);
    const auto root = makeRoot(*launch, *scene, *steps, *leaderboard, *shell, *access, viewServices);
    step("root environment");
    ShellOnboardingServices onboarding{analytics,           *healthServices->store,    access->healthSettings,
                                       steps->dataStore,    notifications->permission, notifications->manager,
                                       leaderboard->client, leaderboard->trodboard};
    root->environment.onboarding = &onboarding;
    reportDamagedStores(*root, *platform, healthFilesKept);
    // Before the managers go, as the QML made over them does.
    const auto engineGoesFirst = qScopeGuard([&rootTypes, &engine] {
        rootTypes.reset();
        engine.reset();
    });

    // The app's intents for later launches' `vexlo intent` and for the session bus.
    const auto appIntents = makeIntents(*engine, *scene, *steps, *workoutDetail, *coach, viewServices.appearance);
    instance.setIntentHandler([&registry = appIntents->registry](const auto& request, auto answer) {
        registry.perform(request, std::move(answer));
    });
    const auto clearIntentHandler = qScopeGuard([&instance] { instance.setIntentHandler({}); });

    // The root view from the types compiled meanwhile (waiting here for what is left of them), made before the
    // window, whose creation waits for the driver's warm-up.
    QQmlComponent rootComponent(engine.get(), rootViewFile());
    trace(sinceStart, "root view compiled");
    QObject* rootObject = rootComponent.isReady() ? rootComponent.create() : nullptr;
    rootTypes.reset();
    trace(sinceStart, "root view loaded");

    beside.windowComes();
    QQuickView view(engine.get(), nullptr);
    view.setTitle(QStringLiteral("Vexlo"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    const HeapTrim heapTrim(view, engine.get());
    // The view owns the root object from here.
    view.setContent(rootViewFile(), &rootComponent, rootObject);
    trace(sinceStart, "window");
    if (view.status() == QQuickView::Error) {
        for (const auto& error : view.errors())
            Log::line(u"Vexlo", error.toString());
        Log::flush();
        return 1;
    }
    appIntents->navigation.setWindow(&view);
    return showAndRun(app, instance, options, sinceStart, {view, *root, scene->settings, analytics, heapTrim},
                      selfTestWarnings);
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
    // Its rounds walk a person's session on the data directory they are given.
    const bool selfTestRounds = std::any_of(argv + 1, argv + argc, [](const char* a) {
        return std::strncmp(a, "--self-test-rounds", std::strlen("--self-test-rounds")) == 0;
    });
    const bool selfTest = !selfTestRounds && std::any_of(argv + 1, argv + argc, [](const char* a) {
        return std::strcmp(a, "--self-test") == 0;
    });
    std::unique_ptr<QTemporaryDir> selfTestData;
    // Every QML warning of a self-test run counts, from the first one on.
    std::unique_ptr<QmlWarningLog> selfTestWarnings;
    if (selfTest || selfTestRounds) {
        prepareSelfTest();
        selfTestWarnings = std::make_unique<QmlWarningLog>();
    }
    if (selfTest) {
        selfTestData = std::make_unique<QTemporaryDir>();
        qputenv("VEXLO_DATA_DIR", selfTestData->path().toUtf8());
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
    if (const std::optional<int> answered = answerWithoutWindow(argc, argv, options, program))
        return *answered;

    QGuiApplication app(argc, argv);
    const QuitSignals quitSignals; // still there while the stores close, so a signal then does not cut it short
    // After every later local is gone and before the application object goes, on every way out of main.
    const auto closeAtExit = qScopeGuard([] { closeStores(); });
    setApplicationIdentity();
    trace(sinceStart, "application object");
    // One Vexlo per data directory: a later launch hands its link to the running one and ends here.
    InstanceChannel instance;
    // A walk drives its own window: no later launch hands it links.
    const auto role =
        selfTestWarnings ? InstanceChannel::Role::primary : instance.start({options.link, options.quickAction});
    if (role == InstanceChannel::Role::handedOver)
        Log::line(u"Instance", QStringLiteral("handed over to the Vexlo that runs already"));
    if (role != InstanceChannel::Role::primary) {
        Log::flush();
        return role == InstanceChannel::Role::handedOver ? 0 : 1;
    }

    return runApp(app, instance, options, sinceStart, selfTest, selfTestWarnings.get());
}

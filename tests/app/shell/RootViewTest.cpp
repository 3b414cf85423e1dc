// The root view and the tab container in the harness: which face shows, the tabs of both layouts, selection by
// the navigation state, re-selection, the workout detail screen and the paths that open it, and the day change;
// screenshots in light and dark.
#include "app/activity/list/WorkoutListModel.h"
#include "app/applock/AppLockManager.h"
#include "app/history/HistoryCalendarCache.h"
#include "app/history/HistoryWorkouts.h"
#include "app/insights/InsightsServices.h"
#include "app/leaderboard/screen/TrodboardScreenServices.h"
#include "app/live-workout/manager/WorkoutManager.h"
#include "app/location/LocationManager.h"
#include "app/notifications/PermissionPromptController.h"
#include "app/onboarding/OnboardingFlow.h"
#include "app/presentation/share/ShareServices.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/profile/FeatureRequest.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/LaunchProcedures.h"
#include "app/shell/launch/StoreRepairNotice.h"
#include "app/shell/links/LinkHandler.h"
#include "app/shell/links/LinkToasts.h"
#include "app/shell/root/ContentViewController.h"
#include "app/shell/root/NavigationManager.h"
#include "app/shell/root/RootEnvironment.h"
#include "app/shell/services/AppHealthAccess.h"
#include "app/shell/tabs/MainTabController.h"
#include "app/steps/DataStore.h"
#include "app/widgets/WidgetPreviewContainers.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/activities/ActivityCenter.h"
#include "platform/backend/BackendTransport.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/backend/signin/AccountSignInController.h"
#include "platform/core/AccessQuestion.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Keyring.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthAccessSheet.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/notifications/NotificationTypes.h"
#include "platform/photos/DesktopPhotoLibrary.h"
#include "platform/photos/PhotoAccessQuestion.h"
#include "platform/reminders/ReminderAccessQuestion.h"
#include "platform/reminders/ReminderDetails.h"
#include "platform/reminders/ReminderStore.h"
#include "platform/ui/Platform.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/presentation/PresentationStack.h"
#include "tests/app/activity/ScriptedActivityServices.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/app/home/ScriptedHomeServices.h"
#include "tests/app/leaderboard/FakeBackendClient.h"
#include "tests/app/live-workout/FakeWorkoutSessions.h"
#include "tests/app/live-workout/QuietLocation.h"
#include "tests/app/live-workout/ScriptedLiveWorkoutServices.h"
#include "tests/app/live-workout/StandInWorkoutSource.h"
#include "tests/app/onboarding/RecordedOnboardingServices.h"
#include "tests/app/preferences/FakePreferencesServices.h"
#include "tests/app/profile/ScriptedProfileEnvironment.h"
#include "tests/app/shell/ScriptedLaunch.h"
#include "tests/app/shell/ScriptedShellServices.h"
#include "tests/app/shell/ShellTestSupport.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/QmlManagers.h"
#include "tests/support/WheelEvents.h"

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vexlo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ManagersPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PhotosPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_LiveWorkoutPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivitiesPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_RemindersPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_BackendPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_StepWidgetsPlugin)

using namespace vexlo;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// The address is the resource import path qrc:/qt/qml followed by the module name Vexlo.Shell as
// folders, so it changes with the module's name.
const QUrl contentView(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/ContentView.qml"));
// A fixed moment in UTC, so that results do not hang on the day or the zone of the machine. Other
// dates are counted from it: now.addDays(-4) is the 6th of June, and the next midnight is the 11th
// at 0:00.
const QDateTime now(QDate(2025, 6, 10), QTime(10, 0), QTimeZone::utc());

/// The managers and the root environment, as the composition root sets them up, over a health store of the test.
class RootViewTest : public SettingsFixture
{
protected:
    // The members with initialisers below are built before this runs, so the toast presenter, the
    // access questions and the scripted services already exist. What depends on order is made
    // here: first the clock and the system version, then an emptied health database, the data
    // store over it, and last the launch procedures and the root environment, which point to the
    // earlier objects.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The fixture keeps a share of the clock after installing it, so that a test can move the
        // time while the view is up: clock->advance(60) makes it 10:01.
        clock = std::make_shared<FixedClock>(now);
        Clock::install(clock);
        // The major version chooses the tab layout: 26 gives the three tabs with the capsule bar,
        // 25 the five classic tabs. The value is process-wide and some tests lower it, so it is
        // set here as well as in TearDown.
        vexlo::SystemVersion::setMajorVersion(26);
        // Nobody has answered for health access yet.
        healthPath = DataDirectory::platform() + QStringLiteral("/root-view-health.sqlite");
        // SQLite keeps its write-ahead log and shared memory beside the database under the two
        // suffixes; the first entry stands for the database file itself. The path is the same for
        // every test, so the three go before the store opens. Leftovers would carry over the
        // answers of the test before, and a request already answered brings up no access sheet.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(healthPath + suffix);
        // The store is given the sheet object as its way to ask. A request on the store therefore
        // turns up in healthAccess, which the root view draws and the tests answer with a tap or a
        // key.
        healthStore = health::HealthStore::open(healthPath, healthAccess);
        dataStore = std::make_unique<DataStore>(*healthStore, test::noStepStoreServices());
        navigation = std::make_unique<NavigationManager>();
        settings = std::make_unique<SettingsManager>();
        // What QML reads has to be registered before a test loads the view, so this happens in
        // SetUp and not in the tests. The calls chain because install gives the registry back.
        managers.install(*dataStore).install(*navigation).install(*settings).install(permissionPrompt);
        managers.install(healthAccess);
        reminderDetails.install();
        // The first set is what the screen lists for sharing, the second what it lists for
        // reading. One type in each is enough: the test of that screen expects its first share row
        // to be "Workout Effort". The path names the same database as the store's.
        healthSettings = std::make_unique<health::HealthAccessSettings>(
            QStringLiteral("Vexlo"), health::TypeSet{health::ObjectType::workoutEffortScore},
            health::TypeSet{health::ObjectType::stepCount}, healthPath);
        managers.install(*healthSettings).install<LiveWorkoutSource>(liveWorkout);
        managers.install(locationManager).install(liveActivities);
        managers.install<activity::ActivityWorkouts>(activityWorkouts);
        managers.install<activity::WorkoutStarter>(workoutStarter);
        managers.install<activity::SearchModelAvailability>(searchModels);
        managers.install(detailServices).install<HomeServices>(homeServices);
        managers.install<history::HistoryWorkouts>(historyWorkouts);
        managers.install(leaderboard.screens);
        managers.install(account.profile).install(account.board).install(account.switcher);
        managers.install<insights::InsightsWorkouts>(insightsWorkouts);
        managers.install<preferences::PreferencesServices>(preferences).install(appLock);
        // These hooks write into one list, so that a single comparison checks the calls and their
        // order, such as identify(install-1) followed by capture(app_opened).
        launch.onIdentify = [this](const QString& id) { calls << QStringLiteral("identify(%1)").arg(id); };
        launch.onCapture = [this](const QString& event) { calls << QStringLiteral("capture(%1)").arg(event); };
        launch.onAnonymousUserId = [] { return QStringLiteral("install-1"); };
        // Reads the stored setting at each call in place of a fixed answer. Tests that finish
        // onboarding halfway through depend on it: the same launch object has to answer false
        // before that moment and true after it.
        launch.onHasCompletedOnboarding = [] { return Settings::hasCompletedOnboarding().read(); };
        launch.onFetchMissingRecords = [this](int days) {
            calls << QStringLiteral("fetchMissingRecords(%1)").arg(days);
        };
        launch.onSelectedDate = [] { return now; };
        // One scripted launch object fills three of the four places, so the hooks set above serve
        // whichever of these roles calls them.
        procedures = std::make_unique<LaunchProcedures>(
            LaunchProcedures::Environment{launch, &services.services, launch, launch});
        // The environment gets addresses and no copies, so a hook that a test swaps in services or
        // onboarding later on is the one the shell meets. The designated initialisers have to keep
        // the order in which the struct declares its fields.
        environment = std::make_unique<RootEnvironment>(RootCollaborators{
            .procedures = procedures.get(),
            .navigation = navigation.get(),
            .services = &services.services,
            .dataStore = dataStore.get(),
            .successToasts = &recordedToasts,
            .settings = settings.get(),
            .platform = &platform,
            .onboarding = &onboarding,
            .permissionPrompt = &permissionPrompt,
        });
        managers.install(*environment);
        // The onboarding's health question goes to the data store, as the app's does.
        onboarding.onHealthRequest = [this](std::function<void(bool)> answer) {
            // The answer is passed on and not called here. It comes when the sheet is answered, or
            // without a sheet when the store already holds an answer for the types asked for.
            dataStore->requestHealthAuthorization(std::move(answer));
        };
    }

    // Puts back what is shared by the whole process: the denial switch, the system version, the
    // clock and four QML singletons. The fixture's members are destroyed only after this function
    // returns, so the objects being taken out are still alive while they are replaced.
    void TearDown() override
    {
        // One test turns this static switch on and does not turn it off itself. Left on, later
        // tests would be refused without ever seeing the access sheet.
        health::HealthStore::setDeniesAuthorizationRequests(false);
        vexlo::SystemVersion::setMajorVersion(26);
        Clock::install(nullptr);
        // Each previous pointer was returned by the install call in a member's initialiser.
        // Putting it back keeps the singleton from pointing into a fixture that is about to go.
        ui::QmlInstance<AccessQuestion, reminders::ReminderAccessSingleton>::install(previousReminderAccess);
        ui::QmlInstance<AccessQuestion, photos::PhotoAccessSingleton>::install(previousPhotoAccess);
        ui::QmlInstance<presentation::ShareServices>::install(previousShareServices);
        ui::QmlInstance<presentation::ToastWindowManager>::install(previousToasts);
        SettingsFixture::TearDown();
    }

    /// Loads the root view; onboarding finished or not.
    bool load(QmlHarness& harness, bool onboarded)
    {
        // Written before the load because the root view picks its face from this setting as it
        // starts: the onboarding for false, the tabs for true.
        settings->setHasCompletedOnboarding(onboarded);
        // A failed load is reported as false, and callers wrap the call in ASSERT_TRUE, so that a
        // test stops there and does not go on to look for items in an empty window.
        if (!harness.load(contentView))
            return false;
        harness.settle(450); // the faces fade in 350 ms
        return true;
    }

    /// The identifier of the workout the detail screen shows; null without one.
    static QUuid shownWorkoutId(QmlHarness& harness)
    {
        // A null identifier comes back in two cases: no detail screen exists, or its workout
        // property holds nothing that reads as a workout. Tests compare with a freshly made or
        // fixed identifier, which is never null, so both cases fail the comparison.
        QObject* view = harness.find(QStringLiteral("activityDetailView"));
        const auto workout = view ? activity::workoutFromValue(view->property("workout")) : std::nullopt;
        return workout ? workout->id : QUuid();
    }

    // Null while the onboarding shows, as the tab container is not there then; callers assert the
    // pointer before using it. Each harness makes a view of its own, so the pointer has to be
    // fetched again for each load.
    MainTabController* tabs(QmlHarness& harness)
    {
        auto* view = harness.find(QStringLiteral("mainTabView"));
        return view ? view->property("controller").value<MainTabController*>() : nullptr;
    }

    /// The navigation title of the screen on show.
    /// The titles of the tab screens on show (a screen with a view of its own draws no navigation title).
    QString shownTitle(QmlHarness& harness)
    {
        // The titles are collected and joined with a bar, not cut short at the first hit. If two
        // tab screens were on show at once the result would be something like "Steps|Activities",
        // so a comparison with one title also proves that no other tab shows.
        QStringList shown;
        // A queue of items, not recursion: the front one is taken and its children go to the back,
        // so the tree is walked level by level. It follows visual children, which is how items
        // inside the window are nested on screen.
        QList<QQuickItem*> pending{harness.window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            // Three conditions pick a tab's screen: the prefix of its object name, being visible,
            // and not lying in one of the covers, whose content would otherwise be counted as a
            // second tab.
            if (item->objectName().startsWith(QLatin1String("tab_")) && QmlHarness::isShown(item) &&
                !isInsideCover(item))
                shown << item->property("title").toString();
            pending << item->childItems();
        }
        return shown.join(u'|');
    }

    // Climbs from the item itself up to the window's root and stops at the first of the named
    // covers. The list is fixed, so a new cover with tab-like screens inside it has to be added
    // here for shownTitle to leave it out.
    static bool isInsideCover(QQuickItem* item)
    {
        for (QQuickItem* up = item; up; up = up->parentItem()) {
            if (up->objectName() == QLatin1String("workoutDetailCover") ||
                up->objectName() == QLatin1String("whatsNewSheet") ||
                up->objectName() == QLatin1String("attributionCover"))
                return true;
        }
        return false;
    }

    // Clicks the window at the centre of the item and does not signal the item itself, so whatever
    // lies on top there gets the click, as with a person's finger. The item must be in view
    // beforehand. The 50 ms after it let the click take effect but are too short for a sheet to
    // finish moving, so callers wait longer where that matters.
    static void tap(QmlHarness& harness, const QString& objectName)
    {
        const QRectF rect = harness.sceneRect(objectName);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, rect.center().toPoint());
        harness.settle(50);
    }

    /// Presses at `from`, moves by `dy` in steps as a finger does, and lets go.
    static void pull(QmlHarness& harness, QPoint from, int dy)
    {
        // The events go to the window with the events processed after each move, so that the view
        // sees a drag in steps and not one jump from press to release.
        QWindow* window = harness.window();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        constexpr int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            // Multiplying before dividing makes the last step land exactly on dy. With dy = -150
            // the first move goes to -12, as the integer division drops the half, and the twelfth
            // to -150.
            QTest::mouseMove(window, from + QPoint(0, dy * step / steps));
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, dy));
        harness.settle(450);
    }

    /// The titles of the tab items the bar marks as selected.
    static QString markedTabs(QmlHarness& harness)
    {
        // Five numbers cover both layouts: the older one has items 0 to 4, the newer one 0 to 2
        // and item 3 while a workout is set up. Names of several marked items are joined, so a bar
        // that marks two at once cannot pass for one that marks the right tab.
        QStringList marked;
        for (int value = 0; value < 5; ++value) {
            const QString name = QStringLiteral("tabItem%1").arg(value);
            auto* item = harness.item(name);
            if (QmlHarness::isShown(item) && item->property("selected").toBool())
                marked << harness.accessibleName(name);
        }
        return marked.join(u'|');
    }

    /// The tabs after a launch with nothing to tell, and the settings sheet from the home toolbar.
    void openSettingsSheet(QmlHarness& harness)
    {
        // Noting a version as already seen gives the launch no What's New to bring up, so nothing
        // lies over the toolbar when its button is tapped.
        Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
        // The assertions in this helper return from the helper alone. A caller therefore wraps the
        // call in ASSERT_NO_FATAL_FAILURE, or its test would run on without the sheet.
        ASSERT_TRUE(load(harness, true));
        tap(harness, QStringLiteral("settingsButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("settingsView")); }));
    }

    // Null without a root view. The controller is how tests read and set whether the What's New
    // sheet and the attribution cover are up, apart from what is drawn.
    ContentViewController* rootController(QmlHarness& harness)
    {
        QObject* view = harness.find(QStringLiteral("contentView"));
        return view ? view->property("controller").value<ContentViewController*>() : nullptr;
    }

    /// The shell's link handler over this fixture's navigation and services, telling the person in the toasts of
    /// the harness's window.
    struct RootLinks
    {
        // The handler is given references to conditions and toasts. Members are built in the order
        // they are declared, whatever the order in this list, so both have to stay declared above
        // the handler.
        RootLinks(RootViewTest& fixture, QmlHarness& harness, const QString& domain)
            : toasts(fixture.toastPresenter, harness.viewServices().colors),
              handler({fixture.navigation.get(), &fixture.services.services, domain, conditions, toasts})
        {
        }
        test::ScriptedLaunch conditions;
        LinkToasts toasts;
        LinkHandler handler;
    };

    /// The platform account's sign-in over an identity endpoint nobody answers, installed in the root environment.
    struct OfflineSignIn
    {
        // The environment keeps the address of the controller, a member of this object. Tests
        // declare this object before the harness: locals are destroyed in reverse order, so the
        // view goes before the controller that its sheet follows.
        explicit OfflineSignIn(RootEnvironment& environment) { environment.accountSignIn = &controller; }
        // Declared first, as the account list below puts its file in this folder; being destroyed
        // last, it also removes the file once nobody holds it.
        QTemporaryDir directory;
        // A request needs a transport to be built, but none has to get through: the tests that use
        // this struct cancel the sheet.
        backend::BackendTransport transport{
            backend::BackendConfiguration::make(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("public-key"))};
        backend::IdentityService identity{
            transport, std::make_shared<MemoryKeyring>(),
            backend::IdentityAccountList(directory.filePath(QStringLiteral("accounts.json")))};
        backend::AccountSignInController controller{identity, QStringLiteral("Vexlo")};
    };

    std::shared_ptr<FixedClock> clock;
    QString healthPath;
    // Before the store that asks through it, so that it outlives the store.
    health::HealthAccessSheet healthAccess{QStringLiteral("Vexlo")};
    // Made in SetUp and not by an initialiser, because the old database files have to be removed
    // first. The data store below refers to it, and as it is declared later it is destroyed
    // earlier.
    std::unique_ptr<health::HealthStore> healthStore;
    std::unique_ptr<DataStore> dataStore;
    std::unique_ptr<NavigationManager> navigation;
    std::unique_ptr<SettingsManager> settings;
    // Its behaviour is a set of functions that tests replace, for instance workoutConfiguration or
    // getWorkout. Assigning one tells nobody: the shell reads it again when
    // workoutConfigurationChanged is emitted, which is why the tests emit right after assigning.
    test::ScriptedShellServices services;
    test::ScriptedLaunch launch;
    // The root view keeps toasts below the live activity banner; the composition root builds the presenter.
    ui::Haptics haptics{nullptr};
    presentation::ToastWindowManager toastPresenter{haptics};
    // Install puts the new object in place and returns the one that was there. As this is a
    // member's initialiser it runs before SetUp; TearDown hands the returned pointer back.
    presentation::ToastWindowManager* previousToasts =
        ui::QmlInstance<presentation::ToastWindowManager>::install(&toastPresenter);
    // The share sheets save to no library here and publish their card to a context of the test.
    presentation::ShareCardContext shareCards;
    presentation::ShareServices shareServices{nullptr, shareCards, toastPresenter};
    presentation::ShareServices* previousShareServices =
        ui::QmlInstance<presentation::ShareServices>::install(&shareServices);
    PermissionPromptController permissionPrompt;
    std::unique_ptr<health::HealthAccessSettings> healthSettings;
    // The workout tab's screens and the banner follow these; no workout runs in these tests.
    test::StandInWorkoutSource liveWorkout;
    // Declared before the location manager, which is built with it.
    test::SilentWeather weather;
    LocationManager locationManager{new test::QuietLocationService, weather};
    // With the session bus off, the activities need no desktop bus to run against. Tests start one
    // through request and then look for the banner's capsule.
    activities::ActivityCenter liveActivities{
        {.settings = *DefaultsSuite::named(activities::ActivityCenter::settingsSuiteName()), .useSessionBus = false}};
    // The access questions the root view shows, installed for it as the composition root installs them.
    AccessQuestion photoAccess{photos::DesktopPhotoLibrary::allowText(), photos::DesktopPhotoLibrary::denyText()};
    // The same class serves the photo and the reminder question, each with button texts taken from
    // its own store class.
    AccessQuestion reminderAccess{reminders::ReminderStore::allowText(), reminders::ReminderStore::denyText()};
    // Two singletons share the type AccessQuestion, so the second template argument tells them
    // apart. With the wrong tag the reminder question would take the place of the photo one.
    AccessQuestion* previousPhotoAccess =
        ui::QmlInstance<AccessQuestion, photos::PhotoAccessSingleton>::install(&photoAccess);
    AccessQuestion* previousReminderAccess =
        ui::QmlInstance<AccessQuestion, reminders::ReminderAccessSingleton>::install(&reminderAccess);
    // The reminder sheet the root view holds, over a store of the test that nobody opens.
    QTemporaryDir reminderDirectory;
    // No question is given here, so this store serves the reminder sheet alone. The test of the
    // reminder access question makes a store of its own with the question set.
    reminders::ReminderStore reminderStore{
        {.databasePath = reminderDirectory.filePath(QStringLiteral("reminders.sqlite3")),
         .authorizationPath = reminderDirectory.filePath(QStringLiteral("reminders-authorization"))}};
    reminders::ReminderDetails reminderDetails{reminderStore};
    // The Activity tab and the workout detail screen answer nothing.
    test::ScriptedActivityWorkouts activityWorkouts;
    test::ScriptedWorkoutStarter workoutStarter;
    test::ScriptedSearchModels searchModels;
    test::ScriptedDetailServices detail;
    // One scripted object stands in all four places. A test that needs the screen to find a saved
    // workout replaces its stored function, as the sharing test does with a repository.
    activity::ActivityDetailServices detailServices{detail, detail, detail, detail};
    test::ScriptedHomeServices homeServices;
    // The Insights tab finds no workouts and no routes.
    struct NoInsightsWorkouts final : insights::InsightsWorkouts
    {
        QList<int> workoutYears() const override { return {}; }
        insights::YearWorkoutFigures workoutFigures(int, const DayCalendar&) const override { return {}; }
        // The answer is given at once, within the call, with no route in it. A caller waiting for
        // its callback is thus never left hanging.
        void fetchRoute(const QUuid&, QObject*, std::function<void(Route)> done) override { done(std::nullopt); }
        void refreshWorkouts() override {}
    } insightsWorkouts;
    // The settings screens, as the Settings tab and the settings sheets make them.
    test::FakePreferencesServices preferences;
    // The lock manager needs somebody to send its notification and to say whether the application
    // is active. Here nothing is sent, and the answer is always yes, whatever the state of the
    // test's window.
    struct NoLockServices final : applock::AppLockServices
    {
        void sendAppUnlockNotification(qint64, qint64, bool) override {}
        bool isApplicationActive() const override { return true; }
    } lockServices;
    QTemporaryDir lockDirectory;
    // The lock's state lies in files of a temporary folder, so neither an earlier run nor the
    // machine's own settings play a part. The folder is declared first since the paths are made
    // from it.
    screentime::AuthorizationCenter lockAuthorization{lockDirectory.filePath("authorization.json")};
    screentime::ManagedSettingsStore lockStore{lockDirectory.filePath("ManagedSettings"),
                                               applock::AppLockManager::storeName};
    screentime::DeviceActivityCenter lockActivities{lockDirectory.filePath("activity.json")};
    applock::AppLockManager appLock{lockAuthorization, lockStore, lockActivities, DefaultsSuite::appGroupOrStandard(),
                                    lockServices};
    // The history marks one run, on the 3rd of June.
    struct OneRun final : history::HistoryWorkouts
    {
        // Builds the same workout at each call, with a fixed identifier, starting at 7:30 and
        // ending 1800 seconds later, at 8:00. The history tests rely on it for the marked days of
        // June, which have to be exactly the 3rd.
        QList<WorkoutData> workouts(const QDateTime& from, const QDateTime& to) const override
        {
            WorkoutData run;
            run.id = QUuid(QStringLiteral("{6f1c2a4e-0000-4000-8000-000000000003}"));
            run.workoutType = QStringLiteral("Running");
            run.startDate = test::at(2025, 6, 3, 7, 30);
            run.endDate = run.startDate.addSecs(1800);
            // Both ends of the range count as inside. A range over June returns the run; one that
            // ends with the 31st of May returns an empty list, so the months around it stay
            // unmarked.
            if (run.startDate < from || run.startDate > to)
                return {};
            return {run};
        }
    } historyWorkouts;
    // The leaderboard over a backend that has nobody signed in.
    struct Leaderboard final : leaderboard::LeaderboardWidgets,
                               leaderboard::InviteAccount,
                               leaderboard::DailyRecordsSource,
                               leaderboard::InviteToasts
    {
        // This struct plays four roles for the objects it holds and passes itself to them while it
        // is still being built. That works because its base classes are complete before the first
        // member is made.
        void reloadTimelines(const QString&) override {}
        void
        currentConfigurations(std::function<void(std::optional<QList<leaderboard::WidgetConfiguration>>)> done) override
        {
            done(std::nullopt);
        }
        bool signedIn() const override { return false; }
        // Calls back at once although nobody is signed in afterwards, so a flow that waits for the
        // sign-in goes on instead of stopping the test.
        void requestSignIn(std::function<void()> done) override { done(); }
        QList<StepDailyRecord> stepDailyRecords() const override { return {}; }
        // Keeps the title and drops the message. The length of this list also shows how many codes
        // were dispatched.
        void showInviteToast(const QString& title, const QString&) override { inviteToasts << title; }

        QStringList inviteToasts;
        test::FakeBackendClient client;
        leaderboard::NoBoardSearchIndex index;
        // The manager takes the client and the index, the coordinator below takes the manager, and
        // the screens take both, so these four have to stay in this order.
        leaderboard::TrodboardManager manager{{&client, *this, index}};
        leaderboard::GroupInviteCoordinator invites{{&client, &manager, *this, *this}};
        leaderboard::TrodboardScreenServices screens{
            {&manager, &invites, *this, *this, &client, QStringLiteral("vexlo.app"), QUrl(), {}}};
    } leaderboard;
    // The account nobody has signed in to, its board of requests and the app icon (entry in a folder of the test).
    struct Account
    {
        // Has to be declared before the environment, whose initialiser stores its address. Tests
        // script its answers, such as the feature requests on the board.
        test::FakeBackendClient client;
        test::ScriptedProfileEnvironment environment = [this] {
            test::ScriptedProfileEnvironment scripted;
            scripted.backend = &client;
            return scripted;
        }();
        ProfileManager profile{environment};
        // A new identifier in the name gives each test a suite of its own, so that votes written
        // in one test are not found by the next.
        DefaultsSuite* votes =
            DefaultsSuite::named(QStringLiteral("root-view-votes-") + QUuid::createUuid().toString(QUuid::Id128));
        FeatureRequestBoard board{client, *votes};
        ui::AlternateAppIcon icons{QString(), QStringLiteral("vexlo.desktop"), QStringLiteral("vexlo")};
        AppIconSwitcher switcher{icons, {}};
    } account;
    // Tells the tabs of a change of the system version, as the view services do.
    ui::Platform platform{nullptr};
    std::unique_ptr<LaunchProcedures> procedures;
    std::unique_ptr<RootEnvironment> environment;
    QStringList calls;
    QStringList toasts;
    struct RecordedToasts final : SuccessToasts
    {
        // A reference to the fixture's list, which is declared just above and so exists first.
        // These are the success toasts of the root view; toasts of links go to toastPresenter and
        // show in the window.
        QStringList& titles;
        explicit RecordedToasts(QStringList& into) : titles(into) {}
        void showSuccess(const QString& title) override { titles << title; }
    } recordedToasts{toasts};
    // Stands in for the services of the onboarding flow and of the attribution cover. It forwards
    // the health question through the hook set in SetUp and records the submitted sources in
    // attributions.
    test::RecordedOnboardingServices onboarding;
    // Goes first: QML reads none of the managers above once they are going.
    test::QmlManagers managers;

    /// The onboarding flow on show, past its welcome intro.
    static OnboardingFlow* onboardingFlow(QmlHarness& harness)
    {
        // Null once the flow has left the screen, or before it is there. Its step name is what the
        // tests compare, which is steadier than looking for items of a particular screen.
        QObject* view = harness.find(QStringLiteral("onboardingView"));
        return view ? view->property("flow").value<OnboardingFlow*>() : nullptr;
    }
    static void advanceTo(QmlHarness& harness, const QString& step)
    {
        // Calls advance on the flow directly, so steps that would wait for an answer on screen are
        // passed without one. It goes forward alone: a step that lies behind is not found again.
        OnboardingFlow* flow = onboardingFlow(harness);
        ASSERT_NE(flow, nullptr);
        // The bound on the step number ends the loop for a name that never comes up; the
        // comparison after it then fails and shows where the flow stopped.
        while (flow->stepName() != step && flow->currentStep() < 11)
            flow->advance();
        harness.settle(400);
        ASSERT_EQ(flow->stepName(), step);
    }
};

} // namespace

// Follows a newcomer the whole way: the intro, the health question answered in its sheet, the
// notification step put off, and the tabs. The recorded calls are compared at both ends, empty
// while the onboarding shows and exactly the two start-up calls once the tabs are there.
TEST_F(RootViewTest, ANewcomerSeesOnboardingAndReachesTheTabs)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, false));
    EXPECT_TRUE(harness.isShown(QStringLiteral("onboardingView")));
    EXPECT_EQ(harness.find(QStringLiteral("mainTabView")), nullptr);
    // The start-up task waits for the tab container.
    EXPECT_TRUE(calls.isEmpty());
    // Three seconds let the welcome intro play out before its button is looked at and pictured.
    harness.settle(3000);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("getStartedButton")), QStringLiteral("Get Started"));
    // The flow's background alone fills the window under it.
    EXPECT_EQ(harness.item(QStringLiteral("contentView"))->property("color").value<QColor>().alpha(), 0);
    harness.grabPng(QStringLiteral("RootView_onboarding"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("RootView_onboarding"));

    // The health step asks in the platform's sheet over the onboarding.
    advanceTo(harness, QStringLiteral("healthKitPrimer"));
    tap(harness, QStringLiteral("healthPrimaryButton"));
    // The tap travels from the flow through the fixture's hook to the data store, the health store
    // and the sheet object. The state of that object is awaited first and its item second, so a
    // failure tells whether the request or the drawing went missing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return healthAccess.isShown(); }, 5000));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("healthAccessSheet")); }, 5000));
    harness.settle(400);
    harness.grabPng(QStringLiteral("RootView_healthAccess"));
    harness.setScheme(Scheme::Light);
    harness.grabPng(QStringLiteral("RootView_healthAccess"));
    tap(harness, QStringLiteral("healthAccessAllow"));
    // Nobody advances the flow here. The answer returns through the same chain as the request, and
    // the flow moves on to the next step by itself when it arrives.
    ASSERT_TRUE(harness.settleUntil(
        [&] { return onboardingFlow(harness)->stepName() == QLatin1String("activitySnapshot"); }, 5000));
    harness.settle(450);
    EXPECT_FALSE(harness.isShown(QStringLiteral("healthAccessSheet")));
    // Read from the store and not from the sheet, so it shows that the answer was kept and not
    // merely that the sheet closed.
    EXPECT_EQ(healthStore->authorizationStatus(health::ObjectType::workout),
              health::AuthorizationStatus::sharingAuthorized);

    advanceTo(harness, QStringLiteral("notificationPrimer"));
    // Later ends the flow without raising the permission question, so the tabs come up with no
    // alert over them.
    tap(harness, QStringLiteral("notificationLater"));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("mainTabView")); }, 5000));
    harness.settle(450);
    EXPECT_TRUE(Settings::hasCompletedOnboarding().read());
    // An exact comparison works because the clock stands still. This is the moment from which the
    // attribution question counts its days.
    EXPECT_EQ(Settings::onboardingCompletedAt().read(), now);
    EXPECT_EQ(harness.find(QStringLiteral("onboardingView")), nullptr);
    // The root's own background is back under the tabs.
    EXPECT_EQ(harness.item(QStringLiteral("contentView"))->property("color").value<QColor>().alpha(), 255);
    // Right after onboarding: the start-up task. The What's New rule notes the first version seen, but without
    // release notes there is no sheet to show: an empty one would have nothing to read and nothing to close.
    EXPECT_EQ(calls, (QStringList{"identify(install-1)", "capture(app_opened)"}));
    EXPECT_FALSE(rootController(harness)->showWhatsNew());
    EXPECT_FALSE(harness.isShown(QStringLiteral("whatsNewSheet")));
    EXPECT_TRUE(Settings::lastWhatsNewVersionShown().read().has_value());
}

// Compares the step names: the first Return takes the flow from the welcome to "primaryGoal", and
// the second finds it still there. A key that got past a waiting Continue would show up as the
// following step.
TEST_F(RootViewTest, ReturnGetsANewcomerStartedAsTheButtonDoes)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, false));
    ASSERT_TRUE(harness.isShown(QStringLiteral("onboardingView")));
    harness.settle(3000);
    // A shortcut answers in the active window.
    test::DisplayFocus focus(harness.window());
    // Without an active window the key would trigger no shortcut, and the test would fail for a
    // reason that has nothing to do with the flow, so it stops here.
    ASSERT_TRUE(focus.hold());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(400);
    EXPECT_EQ(onboardingFlow(harness)->stepName(), QStringLiteral("primaryGoal"));
    // The next screen's Continue waits for an answer: a second Return moves nothing.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(400);
    EXPECT_EQ(onboardingFlow(harness)->stepName(), QStringLiteral("primaryGoal"));
    EXPECT_FALSE(Settings::hasCompletedOnboarding().read());
}

// Reaches the buttons by keyboard alone and then chooses one tab with Space and another with
// Return, since both have to work. The result is checked in the navigation state and on screen.
TEST_F(RootViewTest, TabReachesTheStepCardsButtonsAndTheTabsAndSpaceOrReturnChoosesATab)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    harness.settle(500);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // Presses Tab until the item of that name has the focus. Focus goes round, so it does not
    // matter where it starts; forty presses are the limit, after which a name that is never
    // reached gives false and not an endless loop.
    const auto tabTo = [&harness](const QString& name) {
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(harness.window(), Qt::Key_Tab);
            harness.settle(20);
            const QQuickItem* focused = harness.window()->activeFocusItem();
            if (focused != nullptr && focused->objectName() == name)
                return true;
        }
        return false;
    };
    // In the order they show: the toolbar, the card's corners, then the tab bar.
    QStringList reached;
    // Notes each name the first time it gets the focus and skips repeats, so an item met again on
    // a second lap does not change the positions.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        harness.settle(20);
        if (const QQuickItem* focused = harness.window()->activeFocusItem();
            focused && !reached.contains(focused->objectName()))
            reached << focused->objectName();
    }
    const QStringList inOrder = {QStringLiteral("historyButton"),      QStringLiteral("settingsButton"),
                                 QStringLiteral("cornerStreakButton"), QStringLiteral("cornerLeaderboardButton"),
                                 QStringLiteral("cornerShareButton"),  QStringLiteral("tabItem0"),
                                 QStringLiteral("tabItem1"),           QStringLiteral("tabItem2")};
    // Starts below the first valid index, so that position 0 passes. A name that was never reached
    // has index -1, which fails the comparison too. Other items may lie between the listed ones;
    // their order is what counts. Keeping the larger value lets one wrong entry fail without
    // loosening the check for those after it.
    qsizetype last = -1;
    for (const QString& name : inOrder) {
        const qsizetype at = reached.indexOf(name);
        EXPECT_GT(at, last) << qPrintable(name) << " in " << qPrintable(reached.join(u' '));
        last = std::max(last, at);
    }
    // The order above was taken with presses that ran on past the tab bar, so the focus is led
    // back to the item before its ring and its keys are tried.
    ASSERT_TRUE(tabTo(QStringLiteral("tabItem1")));
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("tabItem1")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(300);
    EXPECT_EQ(navigation->selectedTab(), 1);
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Activities"));
    ASSERT_TRUE(tabTo(QStringLiteral("tabItem2")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    EXPECT_EQ(navigation->selectedTab(), 2);
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Insights"));
}

// Runs in a phone-sized and a wide window with a new notice each time. A closed notice has to
// start over: the store added afterwards is told without the one the person has already read
// about.
TEST_F(RootViewTest, ADamagedStoreSetAsideAtLaunchIsToldOnceWithWhatIsGone)
{
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        StoreRepairNotice notice({StoreRepairNotice::Store::workouts});
        // The environment borrows the notice. It is set before the load, so the alert belongs to
        // the start itself, as after a launch that set a damaged store aside.
        environment->repairNotice = &notice;
        QmlHarness harness(size);
        ASSERT_TRUE(load(harness, true));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("storeRepairAlert")); }));
        EXPECT_EQ(harness.text(QStringLiteral("storeRepairTitle")), notice.title());
        EXPECT_EQ(harness.text(QStringLiteral("storeRepairMessage")), notice.message());
        EXPECT_EQ(harness.accessibleName(QStringLiteral("storeRepairOK")), notice.buttonText());
        harness.settle(300);
        harness.grabPngLightAndDark(QStringLiteral("RootView_storeRepair_%1").arg(size.width()), 100);
        // Its one button closes it for good; Escape would do the same.
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        harness.settle(400);
        EXPECT_FALSE(notice.isShown());
        EXPECT_FALSE(harness.isShown(QStringLiteral("storeRepairAlert")));
        // A store opened later and found damaged then is told then, alone.
        notice.add(StoreRepairNotice::Store::reminders);
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("storeRepairAlert")); }));
        EXPECT_EQ(harness.text(QStringLiteral("storeRepairMessage")), notice.message());
        // The first message spoke of the workouts. If closing did not empty the notice, the second
        // message would still name them beside the reminders.
        EXPECT_FALSE(notice.message().contains(QStringLiteral("workout database")));
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        harness.settle(400);
        EXPECT_FALSE(harness.isShown(QStringLiteral("storeRepairAlert")));
        // The notice is a local of this round, so the pointer is taken back before the object
        // goes. The harness was declared after it and is destroyed first.
        environment->repairNotice = nullptr;
    }
}

// Passes the turn back and forth between the alert and the question: alert, notification question,
// alert, location question. Whichever is up stays until it is answered, and the other one waits,
// so at each change both are checked, one on show and one not.
TEST_F(RootViewTest, TheRepairAlertAndAPermissionQuestionComeOneAfterTheOther)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    // Climbs from the item with the focus to see whether it lies within the named card. With two
    // cards taking turns, this tells which of them would get the next key.
    const auto focusedIn = [](QmlHarness& harness, const QString& card) {
        const QQuickItem* item = harness.window()->activeFocusItem();
        for (; item; item = item->parentItem())
            if (item->objectName() == card)
                return true;
        return false;
    };
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        // The notification data was set aside, so the app asks again at launch: the alert that says so comes first.
        StoreRepairNotice notice({StoreRepairNotice::Store::notifications});
        environment->repairNotice = &notice;
        QStringList answers;
        // Asked before the view is loaded, so at the first frame both the alert and the question
        // are due and the order has to be settled by the view.
        permissionPrompt.askNotifications(
            [&answers](bool allowed) { answers << QStringLiteral("notifications %1").arg(allowed); });
        QmlHarness harness(size);
        ASSERT_TRUE(load(harness, true));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("storeRepairAlert")); }));
        harness.settle(300);
        EXPECT_FALSE(harness.isShown(QStringLiteral("permissionAlert")));
        harness.grabPngLightAndDark(QStringLiteral("RootView_repairBeforePermission_%1").arg(size.width()), 100);
        // Return presses the repair alert's OK, not the question's Allow; the question comes next.
        QTest::keyClick(harness.window(), Qt::Key_Return);
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("permissionAlert")); }));
        harness.settle(300);
        EXPECT_FALSE(notice.isShown());
        EXPECT_FALSE(harness.isShown(QStringLiteral("storeRepairAlert")));
        // One key press may answer one card. If the Return that closed the alert had also reached
        // the question, the list would already hold "notifications 1".
        EXPECT_TRUE(answers.isEmpty());
        EXPECT_EQ(harness.text(QStringLiteral("permissionTitle")), permissionPrompt.title());
        harness.grabPngLightAndDark(QStringLiteral("RootView_permissionAfterRepair_%1").arg(size.width()), 100);
        // Escape is no answer to it.
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        harness.settle(300);
        EXPECT_TRUE(harness.isShown(QStringLiteral("permissionAlert")));
        EXPECT_TRUE(answers.isEmpty());

        // A store found damaged while the question is up is told once the question is answered.
        notice.add(StoreRepairNotice::Store::reminders);
        harness.settle(300);
        EXPECT_FALSE(harness.isShown(QStringLiteral("storeRepairAlert")));
        EXPECT_TRUE(harness.isShown(QStringLiteral("permissionAlert")));
        QTest::keyClick(harness.window(), Qt::Key_Return);
        // The bool is written as 1 or 0 in the recorded text. There is no wait before this line:
        // the question is answered while the key is being handled.
        EXPECT_EQ(answers, QStringList{"notifications 1"});
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("storeRepairAlert")); }));
        harness.settle(300);
        EXPECT_FALSE(harness.isShown(QStringLiteral("permissionAlert")));
        EXPECT_TRUE(harness.text(QStringLiteral("storeRepairMessage")).contains(QStringLiteral("reminders")));

        // A question asked while the alert is up waits for it in turn, and the keys reach the one on screen.
        permissionPrompt.askLocation(location::LocationAuthorization::Question::WhenInUse, [&answers](bool allowed) {
            answers << QStringLiteral("location %1").arg(allowed);
        });
        harness.settle(300);
        EXPECT_FALSE(harness.isShown(QStringLiteral("permissionAlert")));
        // Tab moves the focus, which must stay in the card on top and not wander to the question
        // that is waiting or to the tabs.
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        EXPECT_TRUE(focusedIn(harness, QStringLiteral("storeRepairCard")));
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("permissionAlert")); }));
        harness.settle(300);
        EXPECT_FALSE(harness.isShown(QStringLiteral("storeRepairAlert")));
        EXPECT_EQ(harness.text(QStringLiteral("permissionTitle")), permissionPrompt.title());
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        EXPECT_TRUE(focusedIn(harness, QStringLiteral("permissionCard")));
        tap(harness, QStringLiteral("permissionDeny"));
        // The list runs through the whole round, so this also proves that the first answer was not
        // given a second time.
        EXPECT_EQ(answers, (QStringList{"notifications 1", "location 0"}));
        harness.settle(300);
        EXPECT_FALSE(harness.isShown(QStringLiteral("permissionAlert")));
        environment->repairNotice = nullptr;
    }
}

// The last seen version is left unwritten here, and there are release notes, so the sheet is due
// as soon as the tabs replace the onboarding. Its state is checked in the controller as well as on
// screen, because the closing sheet changes the two at different moments.
TEST_F(RootViewTest, WithReleaseNotesTheWhatsNewSheetComesRightAfterOnboarding)
{
    environment->hasReleaseNotes = true;
    QmlHarness harness;
    ASSERT_TRUE(load(harness, false));
    // Ends the onboarding by writing the setting in place of walking through the flow. The view
    // has to follow a change made while it is on screen.
    settings->setHasCompletedOnboarding(true);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("whatsNewSheet")); }));
    EXPECT_TRUE(rootController(harness)->showWhatsNew());
    harness.settle(450);
    harness.grabPngLightAndDark(QStringLiteral("RootView_whatsNew"), 100);

    // Escape dismisses it, as pulling it down does.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(450);
    EXPECT_FALSE(rootController(harness)->showWhatsNew());
    EXPECT_FALSE(harness.isShown(QStringLiteral("whatsNewSheet")));
}

// Follows the question through showing, refusing to be dismissed, and taking an answer. The flag
// that it was handled is set by its showing, not by the answer, so a person who leaves the app at
// this point is not asked again.
TEST_F(RootViewTest, DaysAfterOnboardingTheAttributionQuestionShowsTakesItsAnswerAndCountsAsAskedOnceSeen)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    // The question comes some days after onboarding. With the clock on the 10th of June this puts
    // the end of onboarding on the 6th, which is long enough ago for it to be due.
    Settings::onboardingCompletedAt().write(now.addDays(-4));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    ContentViewController* controller = rootController(harness);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("onboardingAttribution")); }));
    EXPECT_TRUE(controller->showAttribution());
    harness.settle(450);
    EXPECT_TRUE(Settings::attributionPromptHandled().read()) << "the question is up";
    // The whole of the harness's default window: a cover, with no strip of the tabs left beside it
    // to tap.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("onboardingAttribution")), QRectF(0, 0, 393, 852));
    EXPECT_TRUE(harness.isShown(QStringLiteral("source_tiktok")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("attributionSubmit")));
    // Submit exists from the start but is disabled until a source is picked, which the click on a
    // source below changes.
    EXPECT_FALSE(harness.item(QStringLiteral("attributionSubmit"))->isEnabled());
    harness.grabPngLightAndDark(QStringLiteral("RootView_attribution"), 100);

    // Submit is the only way out: Escape leaves the question up.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(450);
    EXPECT_TRUE(controller->showAttribution());
    EXPECT_TRUE(harness.isShown(QStringLiteral("onboardingAttribution")));

    // A click picks a source; Submit sends it and lowers the cover.
    ASSERT_TRUE(harness.tap(QStringLiteral("source_reddit")));
    harness.settle(250);
    EXPECT_TRUE(harness.item(QStringLiteral("attributionSubmit"))->isEnabled());
    ASSERT_TRUE(harness.tap(QStringLiteral("attributionSubmit")));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("onboardingAttribution")); }));
    harness.settle(450);
    EXPECT_FALSE(controller->showAttribution());
    // One entry means that Submit sent the answer once. The recorded source is the item's name
    // without its "source_" prefix.
    ASSERT_EQ(onboarding.attributions.size(), 1);
    EXPECT_EQ(onboarding.attributions.first().first, QStringLiteral("reddit"));
    // The tabs under it take clicks again.
    tap(harness, QStringLiteral("tabItem1"));
    harness.settle(450);
    EXPECT_EQ(navigation->selectedTab(), 1);
}

// Uses the cover by itself in a small QML wrapper and not in the root view, so that the test opens
// and closes it by hand and counts its signal. The moment matters because the question is marked
// as handled when it is presented: a signal at the start of the rise would count a question nobody
// had seen yet.
TEST_F(RootViewTest, TheAttributionCoverSaysItIsPresentedOnlyOnceItsQuestionIsAllTheWayUp)
{
    QmlHarness harness;
    ASSERT_TRUE(
        harness.loadSource(R"(
        import QtQuick
        import Vexlo.Shell
        Item {
            id: root
            required property QtObject services
            property alias open: cover.open
            property int presented: 0
            AttributionCover {
                id: cover
                contentName: "attributionCover"
                services: root.services
                onPresented: root.presented += 1
            }
        })",
                           {{QStringLiteral("services"), QVariant::fromValue(static_cast<QObject*>(&onboarding))}}));
    const auto presented = [&] { return harness.root()->property("presented").toInt(); };
    harness.settle(100);
    EXPECT_EQ(presented(), 0) << "down";
    // The counter is never reset, so the expected value grows with the round: 0 while first rising
    // and 1 once up, then 1 while rising again and 2 once up. This shows one signal for each
    // opening and none for closing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        harness.root()->setProperty("open", true);
        // 150 ms fall within the rise, so the signal must still be missing; the wait after that
        // gives it up to 400 ms more to come.
        harness.settle(150);
        EXPECT_EQ(presented(), round) << "still rising";
        ASSERT_TRUE(harness.settleUntil([&] { return presented() == round + 1; }, 400));
        EXPECT_TRUE(harness.isShown(QStringLiteral("onboardingAttribution")));
        harness.root()->setProperty("open", false);
        harness.settle(450);
        EXPECT_FALSE(harness.isShown(QStringLiteral("onboardingAttribution")));
    }
}

// The sheet is already up when the link arrives, so the request has to get past it: one workout is
// started, the sheet closes and the workout's tab is selected.
TEST_F(RootViewTest, AStartWorkoutLinkIsCarriedOutWhileTheWhatsNewSheetShows)
{
    environment->hasReleaseNotes = true;
    // The hooks below share this local: starting a workout fills it, and the configuration and the
    // label are read from it. That makes the scripted services behave like one live workout and
    // not like separate fixed answers.
    std::optional<health::WorkoutConfiguration> configuration;
    QList<health::WorkoutConfiguration> started;
    services.workoutConfiguration = [&] { return configuration; };
    services.startWorkout = [&](health::WorkoutConfiguration c) {
        started.append(c);
        // Stored before the signal goes out, because listeners read the configuration through the
        // hook as soon as they hear of the change.
        configuration = c;
        Q_EMIT services.workoutConfigurationChanged();
    };
    services.workoutTabLabel = [&]() -> std::optional<WorkoutTabLabel> {
        // Without a configuration there is no label either, which keeps the tab away until the
        // link has started the workout.
        if (!configuration)
            return std::nullopt;
        return WorkoutTabLabel{QStringLiteral("Outdoor Run"), QStringLiteral("figure.run"), QColor("#FF9500")};
    };
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("whatsNewSheet")); }));

    RootLinks rootLinks(*this, harness, QStringLiteral("vexlo.app"));
    LinkHandler& links = rootLinks.handler;
    links.handleDeepLink(QUrl(QStringLiteral("vexlo://open?screen=START_WORKOUT&type=outdoorRun")));
    ASSERT_TRUE(harness.settleUntil([&] { return !started.isEmpty(); }));
    harness.settle(450);
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(rootController(harness)->showWhatsNew()) << "the sheet makes way for the workout";
    EXPECT_FALSE(harness.isShown(QStringLiteral("whatsNewSheet")));
    EXPECT_EQ(navigation->selectedTab(), 3) << "the workout's tab is on show";
    harness.grabPngLightAndDark(QStringLiteral("RootView_startWorkoutOverWhatsNew"), 100);
    // Takes the workout away again and lets the view follow while it still exists, so the test
    // does not end with a workout running.
    configuration.reset();
    Q_EMIT services.workoutConfigurationChanged();
    harness.settle();
}

// Moves between places with and without the banner while one activity stays alive. The banner has
// to come back each time, which shows that it was hidden and not ended.
TEST_F(RootViewTest, TheLiveActivityBannerStaysOffTheWorkoutsOwnScreens)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    const auto started = liveActivities.request({QStringLiteral("workout"), QJsonObject{}, {}, {}});
    ASSERT_TRUE(started.activity);
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("liveActivityCapsule")));

    // The workout tab shows the same numbers in its own top bar.
    services.workoutConfiguration = [] {
        return health::WorkoutConfiguration{health::WorkoutActivityType::running,
                                            health::WorkoutSessionLocationType::outdoor};
    };
    Q_EMIT services.workoutConfigurationChanged();
    // The workout has to be set up before tab 3 is chosen: without a configuration that number
    // names no tab of this layout, and the first tab would show with its banner.
    navigation->setSelectedTab(3);
    harness.settle();
    EXPECT_FALSE(harness.isShown(QStringLiteral("liveActivityCapsule")));
    navigation->setSelectedTab(1);
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("liveActivityCapsule")));

    // So does the saved workout's detail screen, whose toolbar sits where the banner would.
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Running");
    navigation->showWorkout(workout);
    harness.settle(450);
    EXPECT_FALSE(harness.isShown(QStringLiteral("liveActivityCapsule")));
    navigation->clearWorkoutToShow();
    // Longer than the wait for opening, since the detail screen has to slide away before the
    // banner is looked for.
    harness.settle(600);
    EXPECT_TRUE(harness.isShown(QStringLiteral("liveActivityCapsule")));
    services.workoutConfiguration = {};
    Q_EMIT services.workoutConfigurationChanged();
    harness.settle();
}

// Takes the newer layout from three tabs to four and back by changing the scripted configuration.
// On the way it selects a tab by writing the navigation state, by tapping, and by naming one that
// does not exist.
TEST_F(RootViewTest, NewerLayoutShowsThreeTabsAndTheWorkoutTabWhileAWorkoutIsSetUp)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    MainTabController* controller = tabs(harness);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(harness.isShown(QStringLiteral("modernTabBar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("classicTabBar")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tabItem0")), QStringLiteral("Steps"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tabItem1")), QStringLiteral("Activities"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tabItem2")), QStringLiteral("Insights"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutTabCircle")));
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Steps"));
    harness.grabPng(QStringLiteral("MainTabView_modern"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("MainTabView_modern"));

    // Other parts switch tabs by writing the navigation state.
    navigation->setSelectedTab(2);
    harness.settle();
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Insights"));
    tap(harness, QStringLiteral("tabItem1"));
    EXPECT_EQ(navigation->selectedTab(), 1);
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Activities"));

    // Tab 3 does not exist without a workout: the first tab stays on show.
    navigation->setSelectedTab(3);
    harness.settle();
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Steps"));

    // A workout set up: the workout tab appears in its own circle, tinted with the workout's colour.
    services.workoutConfiguration = [] {
        return health::WorkoutConfiguration{health::WorkoutActivityType::running,
                                            health::WorkoutSessionLocationType::outdoor};
    };
    // The label gives the extra tab its name, its symbol and its colour; the checks below find the
    // name in the bar and the colour in the controller's tint.
    services.workoutTabLabel = [] {
        return WorkoutTabLabel{QStringLiteral("Outdoor Run"), QStringLiteral("figure.run"), QColor("#34C759")};
    };
    Q_EMIT services.workoutConfigurationChanged();
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("workoutTabCircle")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tabItem3")), QStringLiteral("Outdoor Run"));
    // The selection was left at 3 when that tab was missing. It was kept, not corrected, so the
    // workout's screen comes up as soon as its tab exists, with no further choice.
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Outdoor Run"));
    EXPECT_EQ(controller->tabTint(), QColor("#34C759"));
    harness.grabPng(QStringLiteral("MainTabView_modernWorkout"));
    harness.setScheme(Scheme::Light);
    harness.grabPng(QStringLiteral("MainTabView_modernWorkout"));

    // Emptying the hook stands for having no workout. The signal has to follow, as the bar does
    // not look again by itself; after it the tint falls back to the default orange.
    services.workoutConfiguration = {};
    Q_EMIT services.workoutConfigurationChanged();
    harness.settle();
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutTabCircle")));
    EXPECT_EQ(controller->tabTint(), MainTabController::orange());
}

// Takes one workout through running, stopped, ended and reset. The tab hangs on two things, the
// configuration and the saving state, and has to stay as long as either holds, so that no other
// tab flashes up between the end of a session and its detail screen.
TEST_F(RootViewTest, AnEndedWorkoutKeepsItsTabUnderTheSavingCoverThenLeavesThePersonOnActivities)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    // The shell follows the stand-in workout as the composition root has it follow the controller.
    services.workoutConfiguration = [this] { return liveWorkout.workoutConfiguration(); };
    services.workoutTabLabel = [this]() -> std::optional<WorkoutTabLabel> {
        if (!liveWorkout.workoutConfiguration())
            return std::nullopt;
        return WorkoutTabLabel{QStringLiteral("Outdoor Run"), QStringLiteral("figure.run"), QColor("#34C759")};
    };
    // Stopped and ended both count as saving. Not started and running do not, so the reset to
    // notStarted is what finally releases the tab.
    services.isSavingWorkout = [this] {
        return liveWorkout.state() == health::WorkoutSessionState::stopped ||
               liveWorkout.state() == health::WorkoutSessionState::ended;
    };
    QObject::connect(&liveWorkout, &LiveWorkoutSource::workoutConfigurationChanged, &services,
                     &ShellWorkout::workoutConfigurationChanged);
    // The saving answer depends on the state and not on the configuration. Without this second
    // connection the shell would not hear of the reset, where the configuration is already gone
    // and the state alone changes.
    QObject::connect(&liveWorkout, &LiveWorkoutSource::stateChanged, &services,
                     &ShellWorkout::workoutConfigurationChanged);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));

    liveWorkout.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::running,
                                                              health::WorkoutSessionLocationType::outdoor});
    navigation->setSelectedTab(3);
    liveWorkout.setState(health::WorkoutSessionState::running);
    harness.settle(450);
    ASSERT_EQ(shownTitle(harness), QStringLiteral("Outdoor Run"));

    // End: the configuration goes at once, the tab stays with "Saving workout" over the session.
    liveWorkout.setState(health::WorkoutSessionState::stopped);
    // The state goes first and the configuration second. When the shell hears that the
    // configuration is gone, saving is already true, so there is no moment in which neither keeps
    // the tab.
    liveWorkout.setConfiguration(std::nullopt);
    harness.settle(450);
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Outdoor Run")) << "no other tab shows while the workout saves";
    EXPECT_TRUE(harness.isShown(QStringLiteral("workoutTabCircle")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("savingOverlay")));
    EXPECT_EQ(harness.text(QStringLiteral("savingText")), QStringLiteral("Saving workout"));
    liveWorkout.setState(health::WorkoutSessionState::ended);
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("savingOverlay")));
    harness.grabPngLightAndDark(QStringLiteral("MainTabView_savingWorkout"), 100);

    // Saved: its detail screen opens, then the controller resets and the tab goes, under the detail screen.
    WorkoutData saved;
    saved.id = QUuid::createUuid();
    saved.workoutType = QStringLiteral("Running");
    navigation->showWorkout(saved);
    // The detail screen was asked for before the reset, so it already covers the tabs when the
    // workout's own tab disappears.
    liveWorkout.setState(health::WorkoutSessionState::notStarted);
    harness.settle(450);
    EXPECT_TRUE(harness.isShown(QStringLiteral("workoutDetailCover")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutTabCircle")));
    // A bare selection of a missing tab 3 falls back to the first tab, but an ended workout moves
    // the selection itself to 1, the list that the person finds on closing the detail screen.
    EXPECT_EQ(navigation->selectedTab(), 1);
    tap(harness, QStringLiteral("toolbarCloseButton"));
    harness.settle(450);
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Activities"));

    // The next workout, set up while a detail screen is open: the detail screen closes for its countdown.
    navigation->showWorkout(saved);
    harness.settle(450);
    ASSERT_TRUE(harness.isShown(QStringLiteral("workoutDetailCover")));
    liveWorkout.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::running,
                                                              health::WorkoutSessionLocationType::outdoor});
    navigation->setSelectedTab(3);
    harness.settle(450);
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutDetailCover")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("countDownView")));
}

// Catches an animation from nothing to full width, which no later look could show: any wait would
// let the bar reach its width.
TEST_F(RootViewTest, TheFirstFrameShowsTheNewerTabBarAtItsWidth)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    // Writes the setting and loads through the harness directly, because the fixture's load would
    // settle for 450 ms and the first frame would be past.
    settings->setHasCompletedOnboarding(true);
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(contentView));
    // Looked at once the first frame is out: the capsule did not grow into its width from nothing.
    QQuickItem* bar = harness.item(QStringLiteral("modernTabBar"));
    ASSERT_NE(bar, nullptr);
    // The width the bar aims for is read from the bar itself and compared with the drawn capsule.
    // The lower bound guards the comparison: two widths of zero would agree as well.
    const double fullWidth = bar->property("fullWidth").toDouble();
    EXPECT_GT(fullWidth, 300);
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("tabCapsule")).width(), fullWidth, 0.5);
}

// Folds the bar by scrolling and tries each way out of it: a tap on the folded bar, and another
// tab coming on show. The tap must do nothing beyond unfolding.
TEST_F(RootViewTest, NewerLayoutFoldsTheTabBarWhileTheHomeTabScrollsDown)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness({375, 560}); // too short for the home column: it scrolls
    ASSERT_TRUE(load(harness, true));
    QQuickItem* scroller = harness.item(QStringLiteral("homeScroller"));
    QQuickItem* bar = harness.item(QStringLiteral("modernTabBar"));
    ASSERT_TRUE(scroller && bar);
    const double fullWidth = harness.sceneRect(QStringLiteral("tabCapsule")).width();

    // Moves the list directly, without a gesture: the bar follows the scroll position, and 60
    // pixels down are enough to fold it.
    scroller->setProperty("contentY", 60);
    harness.settle(400);
    EXPECT_TRUE(bar->property("folded").toBool());
    // Folded, the capsule shrinks to less than 70 pixels and keeps the item of the selected tab,
    // while the others leave the screen.
    EXPECT_LT(harness.sceneRect(QStringLiteral("tabCapsule")).width(), 70);
    EXPECT_TRUE(harness.isShown(QStringLiteral("tabItem0")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("tabItem1")));
    harness.grabPng(QStringLiteral("MainTabView_folded"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("MainTabView_folded"));

    // A tap on the folded bar unfolds it and chooses nothing.
    const QDateTime date = tabs(harness)->selectedDate();
    // Sets the clock to the 11th so that a mistaken second choice of the home tab can be seen: it
    // would move the selected date to the new day. With the clock unmoved, the date would be the
    // same either way.
    clock->set(clock->currentTime().addDays(1));
    tap(harness, QStringLiteral("tabCapsule"));
    harness.settle(400);
    EXPECT_FALSE(bar->property("folded").toBool());
    EXPECT_EQ(tabs(harness)->selectedDate(), date) << "the home tab was not chosen again";
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("tabCapsule")).width(), fullWidth, 0.5);

    // Scrolling up, then down again folds it once more; another tab on show unfolds it.
    scroller->setProperty("contentY", 0);
    harness.settle();
    scroller->setProperty("contentY", 60);
    harness.settle(400);
    EXPECT_TRUE(bar->property("folded").toBool());
    navigation->setSelectedTab(2);
    harness.settle(400);
    EXPECT_FALSE(bar->property("folded").toBool());
}

// Requests wait in the navigation state until the home tab can open the leaderboard. The test
// tries one set before the load, one set while the tabs are on show and one that comes while the
// screen is already up; each has to be cleared once taken, or it would open the screen again.
TEST_F(RootViewTest, LeaderboardRequestsWaitingInTheNavigationStateOpenTheLeaderboardScreen)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    navigation->setPendingGroupInviteCode(QStringLiteral("INVITE-77"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("trodboardView")); }));
    EXPECT_FALSE(harness.isShown(QStringLiteral("homePlaceholderSheet")));
    // The screen took the code, once: it does not follow the code rule, so it ends in a toast.
    ASSERT_TRUE(harness.settleUntil([&] { return !navigation->pendingGroupInviteCode().has_value(); }));
    // The toast is recorded by the fixture's leaderboard struct, which stands in for the place
    // where invite toasts are shown.
    EXPECT_EQ(leaderboard.inviteToasts, QStringList{QStringLiteral("This invite is no longer valid.")});
    EXPECT_EQ(harness.text(QStringLiteral("boardTitle")), QStringLiteral("Trodboard"));
    tap(harness, QStringLiteral("closeButton"));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("trodboardView")); }));

    navigation->setPendingTrodboardBoard(TrodboardBoard::world());
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("trodboardView")); }));
    EXPECT_FALSE(navigation->pendingTrodboardBoard()) << "a board is taken once it was opened";
    EXPECT_EQ(leaderboard.inviteToasts.size(), 1) << "a code is dispatched once";

    // A code that comes while the screen is on show (an invite link opened meanwhile) is taken as well, and the
    // clearing leaves no binding in a loop (a warning would fail the harness).
    navigation->setPendingGroupInviteCode(QStringLiteral("AB1K"));
    ASSERT_TRUE(harness.settleUntil([&] { return !navigation->pendingGroupInviteCode().has_value(); }));
    // This code ends in a toast too, so the count rises from one to two; the board opened in
    // between added none.
    ASSERT_TRUE(harness.settleUntil([&] { return leaderboard.inviteToasts.size() == 2; }));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

// Making a screen costs time at the start, so the home tab keeps each unmade until its sheet
// opens. The test reads the tab's own properties, as looking for shown items could not tell an
// unmade screen from a hidden one.
TEST_F(RootViewTest, AReturningStartMakesEachHomeSheetsScreenOnlyWhenItsSheetFirstOpens)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    harness.settle(1000);
    QObject* homeTab = harness.find(QStringLiteral("tab_HomeView"));
    ASSERT_NE(homeTab, nullptr);
    // The property holds the screen's object once it is made and nothing before, so a null pointer
    // means unmade.
    const auto made = [&](const char* screen) { return homeTab->property(screen).value<QObject*>() != nullptr; };
    EXPECT_FALSE(made("homeHistoryScreen"));
    EXPECT_FALSE(made("homeLeaderboardScreen"));
    EXPECT_FALSE(made("homeSettingsScreen"));

    // Each opens at once with its own screen, the first time and again; the others stay unmade meanwhile.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        tap(harness, QStringLiteral("settingsButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("settingsView")); }));
        EXPECT_FALSE(harness.find(QStringLiteral("homePlaceholderSheet")));
        // False on the first visit, since settings opens before the leaderboard does, and true on
        // the second, as the screen is kept after closing.
        EXPECT_EQ(made("homeLeaderboardScreen"), visit > 0);
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("settingsView")); }));

        navigation->setPendingTrodboardBoard(TrodboardBoard::world());
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("trodboardView")); }));
        EXPECT_FALSE(harness.find(QStringLiteral("homePlaceholderSheet")));
        EXPECT_EQ(made("homeHistoryScreen"), visit > 0);
        harness.settle(500); // the sheet's way up
        tap(harness, QStringLiteral("closeButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("trodboardView")); }));

        tap(harness, QStringLiteral("historyButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.find(QStringLiteral("calendarMonthGrid")) != nullptr; }));
        EXPECT_FALSE(harness.find(QStringLiteral("homePlaceholderSheet")));
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.find(QStringLiteral("calendarMonthGrid")); }));
    }
    EXPECT_TRUE(made("homeHistoryScreen") && made("homeLeaderboardScreen") && made("homeSettingsScreen"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    // An empty task run in turn on the history cache's queue. It returns when the work queued
    // before it is done, so no background task is still running when the fixture is taken down.
    SerialQueue::named(history::HistoryCalendarCache::queueName()).sync([] {});
}

// The cover does not exist before the first workout is shown, so its making and its rise fall
// together. The test compares the first opening with a second one: both have to be caught on the
// way up and both have to end at the top.
TEST_F(RootViewTest, TheWorkoutDetailCoverIsMadeForTheFirstWorkoutShownAndSlidesUpAsEachLaterTime)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    harness.settle(1000);
    EXPECT_EQ(harness.find(QStringLiteral("workoutDetailLoader")), nullptr) << "no workout was shown yet";
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Walking");
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        navigation->showWorkout(workout);
        harness.settle(100);
        ASSERT_NE(harness.item(QStringLiteral("activityDetailView")), nullptr);
        // Taken 100 ms after the request. A top between 0 and the window's height of 852 means
        // that the screen is moving; 0 would mean that it had appeared at once. After 400 ms more
        // it has to be exactly 0.
        const qreal rising = harness.sceneRect(QStringLiteral("activityDetailView")).y();
        EXPECT_GT(rising, 0) << "on its way up";
        EXPECT_LT(rising, 852);
        harness.settle(400);
        EXPECT_EQ(harness.sceneRect(QStringLiteral("activityDetailView")).y(), 0);
        EXPECT_EQ(shownWorkoutId(harness), workout.id);
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        harness.settle(450);
        EXPECT_FALSE(harness.isShown(QStringLiteral("workoutDetailCover")));
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

/// The presentation layer (the popup's own item, a child of the window's overlay) that holds `item`; null outside one.
static QQuickItem* presentationLayerOf(QQuickItem* item)
{
    // Climbs until the parent is the window's overlay and returns the child just below it. The
    // overlay is recognised by its class name in the meta-object. The result is null for a null
    // item and for one that lies in the window's normal content.
    for (QQuickItem* up = item; up && up->parentItem(); up = up->parentItem())
        if (QLatin1String(up->parentItem()->metaObject()->className()) == QLatin1String("QQuickOverlay"))
            return up;
    return nullptr;
}

// Runs one set of checks over a table of ten presentations, two times each. None may exist before
// it is wanted, the second opening has to reuse the item of the first, and both have to come in
// with their animation, be on top, hold the keys and leave an empty stack behind.
TEST_F(RootViewTest, EachRootPresentationIsMadeTheFirstTimeItIsWantedAndRisesAsEachLaterTime)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    StoreRepairNotice notice({});
    environment->repairNotice = &notice;
    OfflineSignIn offline(*environment);
    ASSERT_TRUE(offline.directory.isValid());
    backend::AccountSignInController& signIn = offline.controller;
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    ContentViewController* root = rootController(harness);
    ASSERT_NE(root, nullptr);
    QStringList answers;
    // Makes a callback that writes who answered and how, such as "photos 0". The name is captured
    // by value, because the text passed in is gone by the time the answer comes.
    const auto answered = [&answers](const QString& who) {
        return [&answers, who](bool allowed) { answers << QStringLiteral("%1 %2").arg(who).arg(allowed); };
    };
    std::optional<backend::AccountAuthorizationResult> signInResult;

    // How each is wanted and let go; `part` is an item of it that rises, or none where the whole alert fades in
    // (the sign-in sheet comes at once, each time).
    int repairs = 0;
    // A row says how to raise a presentation, how to close it and how to tell that it closed. The
    // repair row adds a different store each time, reminders first and tasks second.
    const struct
    {
        const char* name;
        const char* part;
        std::function<void()> want;
        const char* button; // tapped to let it go; none: Escape
        // Called right after the tap or the key. It mostly checks the state, but for the
        // attribution cover it does the closing itself, since neither a button nor Escape would.
        std::function<bool()> letGo;
    } cases[] = {
        {"whatsNewSheet", "whatsNewPanel", [&] { root->setShowWhatsNew(true); }, nullptr,
         [&] { return !root->showWhatsNew(); }},
        {"attributionCover", "onboardingAttribution", [&] { root->setShowAttribution(true); }, nullptr,
         // The question wants an answer (Escape does nothing); the launch lowers it.
         [&] {
             root->setShowAttribution(false);
             return true;
         }},
        {"healthAccessSheet", "healthAccessPanel",
         [&] {
             healthAccess.show({health::TypeSet{health::ObjectType::stepCount}, {}}, answered("health"));
         },
         "healthAccessDeny", [&] { return answers.endsWith(QStringLiteral("health 0")); }},
        {"healthSettingsSheet", "healthSettingsPanel", [&] { healthSettings->show(); }, nullptr,
         [&] { return !healthSettings->isShown(); }},
        {"permissionAlert", nullptr, [&] { permissionPrompt.askNotifications(answered("notifications")); },
         "permissionDeny", [&] { return answers.endsWith(QStringLiteral("notifications 0")); }},
        {"storeRepairAlert", nullptr,
         [&] { notice.add(++repairs == 1 ? StoreRepairNotice::Store::reminders : StoreRepairNotice::Store::tasks); },
         nullptr, [&] { return !notice.isShown(); }},
        {"photoAccessSheet", nullptr,
         [&] { photoAccess.ask(QStringLiteral("Add photos?"), QString(), answered("photos")); }, "photoAccessDeny",
         [&] { return answers.endsWith(QStringLiteral("photos 0")); }},
        {"reminderSheet", "reminderSheetPanel", [&] { reminderDetails.show(QStringLiteral("no-such-reminder")); },
         nullptr, [&] { return !reminderDetails.isShown(); }},
        {"reminderAccessSheet", nullptr,
         [&] { reminderAccess.ask(QStringLiteral("Reminders?"), QStringLiteral("Why"), answered("reminders")); },
         "reminderAccessDeny", [&] { return answers.endsWith(QStringLiteral("reminders 0")); }},
        {"signInSheet", "signInSheet",
         [&] {
             signIn.performRequest({.requestedScopes = {backend::AccountScope::fullName}, .nonce = QStringLiteral("n")},
                                   [&](backend::AccountAuthorizationResult r) { signInResult = std::move(r); });
         },
         "signInCancel", [&] { return signInResult.has_value(); }},
    };

    // A returning start with nothing to tell makes none of them, nor their types' objects.
    harness.settle(1000);
    ASSERT_TRUE(harness.find(QStringLiteral("liveActivityBanner")));
    for (const auto& c : cases)
        EXPECT_EQ(harness.find(QString::fromLatin1(c.name)), nullptr) << c.name;

    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(harness.find(name), nullptr) << "made before it was wanted";
        // Becomes null by itself if the item is destroyed. The comparison in the second turn then
        // fails cleanly and never works with an address that may have been reused.
        QPointer<QQuickItem> made;
        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(time);
            // Forgets the result of an earlier turn, which would otherwise make the sign-in row
            // look answered before its button was tapped.
            signInResult.reset();
            c.want();
            // About one frame: the item exists by then, and its animation has only just begun, so
            // the start position or the opacity can still be read.
            harness.settle(16);
            QQuickItem* layer = presentationLayerOf(harness.item(name));
            ASSERT_NE(layer, nullptr);
            if (time == 0)
                made = harness.item(name);
            EXPECT_EQ(harness.item(name), made) << "the one made the first time";
            // It comes in as it does each time: a sheet from below, an alert fading in; never there at once.
            qreal rising = 0;
            const bool atOnce = name == QLatin1String("signInSheet");
            if (c.part) {
                rising = harness.sceneRect(QString::fromLatin1(c.part)).top();
                EXPECT_LT(rising, 852);
                EXPECT_TRUE(atOnce || layer->opacity() == 1);
            } else {
                EXPECT_LT(layer->opacity(), 1);
            }
            harness.settle(450);
            ASSERT_TRUE(harness.isShown(name));
            if (c.part) {
                // Positions grow downwards, so a sheet that rose has a smaller top than before.
                // More than 100 pixels rule out rounding or a small shift of the layout.
                const qreal up = harness.sceneRect(QString::fromLatin1(c.part)).top();
                if (atOnce)
                    EXPECT_EQ(up, rising);
                else
                    EXPECT_LT(up, rising - 100) << "it rose";
            }
            EXPECT_EQ(layer->opacity(), 1);
            // On top, alone taking input, with the keys.
            const auto* stack = ui::PresentationStack::forWindow(harness.window());
            // Layers count from 0, so the topmost is the depth less one. With a single
            // presentation open that is layer 0 of depth 1.
            EXPECT_EQ(stack->layerOf(harness.item(name)), stack->depth() - 1);
            EXPECT_EQ(presentationLayerOf(harness.window()->activeFocusItem()), layer);
            harness.grabPngLightAndDark(
                QStringLiteral("RootView_made_%1_%2").arg(name, time == 0 ? u"first" : u"second"), 100);
            if (c.button)
                tap(harness, QString::fromLatin1(c.button));
            else
                QTest::keyClick(harness.window(), Qt::Key_Escape);
            // The state changes at once, while the drawing takes its time; only after the wait
            // below may the item be out of sight.
            EXPECT_TRUE(c.letGo());
            harness.settle(450);
            EXPECT_FALSE(harness.isShown(name));
            EXPECT_EQ(stack->depth(), 0);
            EXPECT_EQ(harness.item(name), made) << "kept for the next time";
        }
    }
    // The sign-in is the last row of the table, so the result still held here is that of its
    // second turn. Cancelling has to give an error with the code for it and not an account.
    const auto* error = signInResult ? std::get_if<backend::AccountAuthorizationError>(&*signInResult) : nullptr;
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, backend::AccountAuthorizationError::canceled);

    // One made early and kept opens above one made later, as it was presented last.
    root->setShowWhatsNew(true);
    harness.settle(450);
    healthSettings->show();
    harness.settle(450);
    const auto* stack = ui::PresentationStack::forWindow(harness.window());
    // With two open, the one shown later has to be layer 1 of 0 and 1. A single Escape then closes
    // that one and leaves the other, whose state is checked below.
    ASSERT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->layerOf(harness.item(QStringLiteral("healthSettingsSheet"))), 1);
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_FALSE(healthSettings->isShown());
    EXPECT_TRUE(root->showWhatsNew()) << "Escape reached the top one only";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

// Feeds known steps and one known run to the history and reads them back from June's grid, first
// in the column of a wide window and then in the sheet of a narrow one. Both forms have to show
// the same data.
TEST_F(RootViewTest, TheHomeTabsHistoryShowsTheAppsStepsAndWorkoutsAsAColumnAndAsASheet)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    settings->setStepGoal(8000);
    QList<StepDailyRecord> records;
    // One record for each day from the 1st of May to the 9th of June, at 21:00; the 10th itself
    // has none. The steps run from 4000 to below 13000, on both sides of the goal: day 2 gives
    // 4000 + 1154 = 5154, and day 16 wraps round to 4232.
    for (QDate d(2025, 5, 1); d < now.date(); d = d.addDays(1))
        records.append(test::day(test::at(d.year(), d.month(), d.day(), 21), 4000 + (d.day() * 577) % 9000));
    dataStore->setStepDailyRecords(records);
    // The grids come one for each month, and the last found is taken as June's. A null result
    // means that none is made yet, which the caller waits out.
    const auto juneGrid = [](QmlHarness& harness) -> QObject* {
        const QList<QObject*> grids = harness.findAll(QStringLiteral("calendarMonthGrid"));
        return grids.isEmpty() ? nullptr : grids.last();
    };
    const auto expectJune = [&](QmlHarness& harness, const char* where) {
        ASSERT_TRUE(harness.settleUntil([&] { return juneGrid(harness) != nullptr; })) << where;
        QObject* june = juneGrid(harness);
        // The 3rd alone, from the one run of the fixture. The step counts are kept under the day's
        // number as text, so the 2nd is looked up as "2".
        EXPECT_EQ(QQmlProperty::read(june, QStringLiteral("workoutDays")).toList(), (QVariantList{3})) << where;
        EXPECT_EQ(QQmlProperty::read(june, QStringLiteral("dayStepCounts")).toMap().value(QStringLiteral("2")).toInt(),
                  4000 + (2 * 577) % 9000)
            << where;
    };
    {
        QmlHarness harness({1024, 768});
        ASSERT_TRUE(load(harness, true));
        ASSERT_TRUE(harness.isShown(QStringLiteral("historyColumnSlot"))) << "a regular window shows the column";
        expectJune(harness, "the column");
        harness.settle(500);
        harness.grabPngLightAndDark(QStringLiteral("RootView_homeHistoryColumn"), 300);

        // Narrows the same window, so the column gives way to the toolbar button and the history
        // comes again as a sheet.
        harness.resize({393, 852});
        harness.settle(500);
        tap(harness, QStringLiteral("historyButton"));
        harness.settle(600);
        expectJune(harness, "the sheet");
        harness.grabPngLightAndDark(QStringLiteral("RootView_homeHistorySheet"), 300);
    }
    // Runs after the block has destroyed the harness, when the view can queue nothing more.
    // Waiting for the cache's queue then means that its work is over before the fixture goes.
    SerialQueue::named(history::HistoryCalendarCache::queueName()).sync([] {});
}

// Shows the fixture's scripted answers in the Activity tab: without a language model the search
// button is missing, while the workout starter brings the start menu. It also opens the settings
// from here, where the button is another than on the home tab.
TEST_F(RootViewTest, TheActivityTabShowsItsScreenAndTakesThePendingSearchTerm)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    // Set before the load, with the home tab on show. The term has to last until the Activity
    // screen is made and is then used up, even though no search bar can open for it; a term left
    // behind would come up at some later time.
    navigation->setPendingSearchTerm(QStringLiteral("long runs"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    EXPECT_EQ(navigation->pendingSearchTerm(), std::optional<QString>(QStringLiteral("long runs")))
        << "the term waits for the Activity screen";
    tap(harness, QStringLiteral("tabItem1"));
    harness.settle(400);
    EXPECT_TRUE(harness.isShown(QStringLiteral("activityToolbar")));
    EXPECT_EQ(harness.text(QStringLiteral("activityTitle")), QStringLiteral("All Activities"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchButton"))) << "no language model answers";
    EXPECT_TRUE(harness.isShown(QStringLiteral("startMenuButton"))) << "the tab's workout starter offers it";
    EXPECT_FALSE(navigation->pendingSearchTerm()) << "taken, and dropped as search is not offered";
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchBar")));

    // The profile button opens the settings sheet with the settings screen, and its close button closes it.
    tap(harness, QStringLiteral("profileButton"));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("settingsView")); }));
    EXPECT_EQ(harness.text(QStringLiteral("sheetTitle")), QStringLiteral("Settings"));
    tap(harness, QStringLiteral("glassCloseButton"));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("settingsView")); }));
}

// Goes through the settings sheet to the row, its confirmation and the cover. The cover is drawn
// by the root view although it was asked for inside a sheet, so its place in the stack is what the
// test cares about.
TEST_F(RootViewTest, TheResyncCoverOpenedFromTheSettingsSheetShowsItsProgressOverEverything)
{
    QmlHarness harness;
    ASSERT_NO_FATAL_FAILURE(openSettingsSheet(harness));
    // Down to the row, as the wheel takes a person there.
    QQuickItem* row = harness.item(QStringLiteral("resyncRow"));
    auto* scroll = harness.item(QStringLiteral("settingsScroll"));
    ASSERT_TRUE(row && scroll);
    // The row's place within the scrolled content, which stays the same wherever the list stands.
    // Taking half the view's height from it puts the row in the middle: a row at 900 in a view 600
    // high scrolls to 600.
    const qreal rowY = row->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF()).y();
    scroll->setProperty("contentY", rowY - scroll->height() / 2);
    harness.settle(100);
    tap(harness, QStringLiteral("resyncRow"));
    harness.settle(300);
    ASSERT_TRUE(harness.isShown(QStringLiteral("resyncAlertCard")));
    const int before = preferences.resyncs;
    tap(harness, QStringLiteral("resyncButton"));
    // Compared with the count taken before the tap, so it proves that confirming started one
    // resync, whatever had been counted earlier.
    ASSERT_EQ(preferences.resyncs, before + 1);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("syncProgressView")); }));
    harness.settle(300);
    EXPECT_EQ(harness.sceneRect(QStringLiteral("syncProgressView")), QRectF(0, 0, 393, 852));
    QStringList labels;
    for (QObject* label : harness.findAll(QStringLiteral("syncRowLabel")))
        labels << label->property("text").toString();
    EXPECT_EQ(labels, QStringList({"Syncing steps", "Syncing workouts"}));
    // Above the settings sheet it was opened from.
    auto* stack = ui::PresentationStack::forWindow(harness.window());
    EXPECT_EQ(stack->layerOf(harness.item(QStringLiteral("syncProgressView"))), stack->depth() - 1);
    // At least two, since the settings sheet is still open below. The cover alone would satisfy
    // the check of the top layer.
    EXPECT_GE(stack->depth(), 2);
    harness.grabPngLightAndDark(QStringLiteral("RootView_resyncCover"), 100);
}

// Resizes a window with the settings open. Changing between a cover and a sheet moves the content
// from one holder to another, and the person must not lose it on the way.
TEST_F(RootViewTest, ASheetStaysUpWhenTheWindowGrowsPastCompactAndBack)
{
    QmlHarness harness;
    ASSERT_NO_FATAL_FAILURE(openSettingsSheet(harness));
    // Compact: a cover over the whole window; wide: a sheet of its own width; then a cover again.
    for (const QSize size : {QSize(1200, 900), QSize(393, 852)}) {
        SCOPED_TRACE(size.width());
        harness.resize(size);
        harness.settle(800);
        ASSERT_TRUE(harness.isShown(QStringLiteral("settingsView"))) << "moved from one form to the other";
        // Both sides are true or false together. At 1200 the sheet has to be narrower than the
        // window; at 393 it has to fill it, so its width is not less.
        EXPECT_EQ(harness.sceneRect(QStringLiteral("settingsView")).width() < size.width(), size.width() >= 700);
    }
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("settingsView")); }));
}

// The version is lowered before the view is made. In this layout tab 3 is a fixed tab, so the
// rules for a workout's own tab must have no effect, and the history is a tab in place of a sheet.
TEST_F(RootViewTest, OlderLayoutShowsFiveTabs)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    vexlo::SystemVersion::setMajorVersion(25);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    EXPECT_TRUE(harness.isShown(QStringLiteral("classicTabBar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("modernTabBar")));
    const QStringList titles{"Home", "History", "Insights", "Activity", "Settings"};
    // The index is used both for the selection and for the expected title, so one pass checks the
    // items' names, their order and the screens behind them.
    for (int value = 0; value < titles.size(); ++value) {
        EXPECT_EQ(harness.accessibleName(QStringLiteral("tabItem%1").arg(value)), titles[value]);
        navigation->setSelectedTab(value);
        harness.settle();
        EXPECT_EQ(shownTitle(harness), titles[value]);
    }
    // The workout link's tab 3 is the activity list here.
    navigation->setSelectedTab(0);
    tap(harness, QStringLiteral("tabItem3"));
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Activity"));
    // A workout that comes and goes changes no tab of this layout, and the bar follows the selection after it.
    services.workoutConfiguration = [] {
        return health::WorkoutConfiguration{health::WorkoutActivityType::walking,
                                            health::WorkoutSessionLocationType::outdoor};
    };
    Q_EMIT services.workoutConfigurationChanged();
    // Set and cleared without a wait in between, so the view gets both changes in one turn. The
    // selection has to come out of it unharmed at 3.
    services.workoutConfiguration = {};
    Q_EMIT services.workoutConfigurationChanged();
    harness.settle();
    EXPECT_EQ(navigation->selectedTab(), 3);
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Activity"));
    tap(harness, QStringLiteral("tabItem1"));
    EXPECT_EQ(shownTitle(harness), QStringLiteral("History"));
    EXPECT_TRUE(harness.item(QStringLiteral("tabItem1"))->property("selected").toBool());
    // The history tab is the history screen itself, on the navigation state's month both ways.
    QQuickItem* history = harness.item(QStringLiteral("tab_HistoryView"));
    ASSERT_TRUE(history);
    // The tab holds its screen in an item property. The properties read below belong to the
    // history screen and not to the tab around it.
    auto* screen = history->property("item").value<QQuickItem*>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyScroll")));
    EXPECT_FALSE(screen->property("hasColumnSelection").toBool());
    EXPECT_FALSE(screen->property("showsSettingsButton").toBool());
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyHeaderCloseButton"))); // a tab closes to nothing
    const QDateTime march = QDateTime(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());
    navigation->setHistorySelectedMonth(march);
    harness.settle();
    EXPECT_EQ(screen->property("selectedMonth").toDateTime(), march);
    const QDateTime may = QDateTime(QDate(2025, 5, 1), QTime(0, 0), QTimeZone::utc());
    // Emits the screen's own signal, as it does when a person pages to another month. Writing the
    // property would test the direction already covered above.
    QMetaObject::invokeMethod(screen, "selectedMonthEdited", Q_ARG(QDateTime, may));
    EXPECT_EQ(navigation->historySelectedMonth(), may);
    harness.grabPng(QStringLiteral("MainTabView_classicHistory"));
    navigation->setSelectedTab(0);
    harness.settle();
    harness.grabPng(QStringLiteral("MainTabView_classic"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("MainTabView_classic"));
}

// Two choices of the same tab mean two things: the first brings the tab up and leaves its date
// alone, the next takes the date to the present. Both layouts have to follow this, so the test
// runs in each.
TEST_F(RootViewTest, ReselectingTheHomeTabReturnsToToday)
{
    for (const int version : {26, 25}) {
        vexlo::SystemVersion::setMajorVersion(version);
        QmlHarness harness;
        ASSERT_TRUE(load(harness, true));
        MainTabController* controller = tabs(harness);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->selectedDate(), now);
        const QDateTime earlier = now.addDays(-5);
        controller->setSelectedDate(earlier);
        // A minute passes after the view was made, so the date set by the second choice has to be
        // 10:01. A date remembered from the start would still be 10:00 and fail.
        clock->advance(60);

        // From another tab: the date stays.
        navigation->setSelectedTab(2);
        controller->select(0);
        EXPECT_EQ(controller->selectedDate(), earlier) << version;
        // While the home tab is showing: back to now.
        controller->select(0);
        EXPECT_EQ(controller->selectedDate(), now.addSecs(60)) << version;
        // Sets the time back for the second layout, whose first check expects the controller to
        // start at exactly 10:00.
        clock->set(now);
    }
}

// The result depends on the view mode, on the layout and on whether the tab is already on show, so
// the test changes them one after another and resets the month before each case that should leave
// it alone.
TEST_F(RootViewTest, ReselectingHistoryInCalendarModeGoesToTheCurrentMonth)
{
    vexlo::SystemVersion::setMajorVersion(25);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    MainTabController* controller = tabs(harness);
    ASSERT_TRUE(controller);
    const QDateTime march = QDateTime(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());

    Settings::historyViewMode().write(HistoryViewMode::list);
    navigation->setHistorySelectedMonth(march);
    // The first call brings the history up and the second is the repeated choice. In list mode the
    // month stays in March even so.
    controller->select(1);
    controller->select(1);
    EXPECT_EQ(navigation->historySelectedMonth(), march);

    Settings::historyViewMode().write(HistoryViewMode::calendar);
    // One call is enough now, as the history is on show from the case before. The month becomes
    // the present moment itself, 10:00 on the 10th, and not the first of June.
    controller->select(1);
    EXPECT_EQ(navigation->historySelectedMonth(), now);

    // On the newer layout tab 1 is the activity list: re-selecting it moves nothing.
    vexlo::SystemVersion::setMajorVersion(26);
    navigation->setHistorySelectedMonth(march);
    controller->select(1);
    controller->select(1);
    EXPECT_EQ(navigation->historySelectedMonth(), march);
}

// Opens the detail screen above the Insights tab and leaves it by its button, by Escape and by the
// older layout's button. Each way has to clear the workout in the navigation state as well, since
// that state is what holds the screen open.
TEST_F(RootViewTest, AWorkoutToShowOpensItsDetailOverAnyTabUntilClosed)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    navigation->setSelectedTab(2);
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Walking");
    navigation->showWorkout(workout);
    harness.settle(450);
    EXPECT_TRUE(harness.isShown(QStringLiteral("workoutDetailCover")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("activityDetailView")));
    EXPECT_EQ(shownWorkoutId(harness), workout.id);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("toolbarCloseButton")), QStringLiteral("Close"));
    harness.grabPng(QStringLiteral("MainTabView_workoutDetail"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("MainTabView_workoutDetail"));
    // The screen covers the tab bar and keeps its touches: a tap where the bar lies behind it chooses no tab.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      harness.sceneRect(QStringLiteral("tabItem0")).center().toPoint());
    // The same 50 ms that a tap gets elsewhere; tap itself aims at items on show, so the click
    // above was sent by hand to the place of a covered one.
    harness.settle(50);
    EXPECT_EQ(navigation->selectedTab(), 2);
    EXPECT_TRUE(harness.isShown(QStringLiteral("workoutDetailCover")));
    tap(harness, QStringLiteral("toolbarCloseButton"));
    harness.settle(450);
    EXPECT_FALSE(navigation->workoutToShow());
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutDetailCover")));
    EXPECT_EQ(harness.find(QStringLiteral("activityDetailView")), nullptr); // made anew for the next workout
    EXPECT_EQ(navigation->selectedTab(), 2);

    // Escape closes it too.
    navigation->showWorkout(workout);
    harness.settle(450);
    ASSERT_TRUE(harness.isShown(QStringLiteral("workoutDetailCover")));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(450);
    EXPECT_FALSE(navigation->workoutToShow());
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutDetailCover")));

    // The older layout closes through its round button.
    vexlo::SystemVersion::setMajorVersion(25);
    // The version has just changed while the view stayed loaded, so the screen that opens now has
    // to take the other layout without a new start.
    navigation->showWorkout(workout);
    harness.settle(450);
    EXPECT_TRUE(harness.isShown(QStringLiteral("rowCloseButton")));
    harness.grabPng(QStringLiteral("MainTabView_workoutDetailOlder"));
    harness.setScheme(Scheme::Light);
    harness.grabPng(QStringLiteral("MainTabView_workoutDetailOlder"));
    tap(harness, QStringLiteral("rowCloseButton"));
    harness.settle(450);
    EXPECT_FALSE(navigation->workoutToShow());
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutDetailCover")));
}

// Three ways lead to the same screen: a link, the navigation state and a tapped notification. They
// meet in the workout to show, so the identifier on screen is the check for each.
TEST_F(RootViewTest, LinksNotificationsAndTheNavigationStateOpenTheDetailScreen)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    WorkoutData walk;
    walk.id = QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF");
    walk.workoutType = QStringLiteral("Walking");
    WorkoutData ride;
    ride.id = QUuid::fromString(u"0C9A4D2E-1B7F-4E39-9F51-2B8D7C6A5E10");
    ride.workoutType = QStringLiteral("Cycling");
    // Knows two workouts and answers nothing for others. A wrongly read identifier would therefore
    // open no screen and not some other workout.
    services.getWorkout = [&](const QUuid& id) -> std::optional<WorkoutData> {
        if (id == walk.id)
            return walk;
        if (id == ride.id)
            return ride;
        return std::nullopt;
    };
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));

    // A link.
    RootLinks rootLinks(*this, harness, QStringLiteral("vexlo.example"));
    LinkHandler& links = rootLinks.handler;
    // The identifier goes into the link without braces and in capitals, and has to be found all
    // the same, as it is compared as an identifier and not as text.
    links.handleDeepLink(QUrl(QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") +
                              walk.id.toString(QUuid::WithoutBraces).toUpper()));
    harness.settle(450);
    EXPECT_TRUE(harness.isShown(QStringLiteral("activityDetailView")));
    EXPECT_EQ(shownWorkoutId(harness), walk.id);

    // A second workout while the first is open: the screen is made anew for it.
    QObject* first = harness.find(QStringLiteral("activityDetailView"));
    navigation->showWorkout(ride);
    harness.settle(100);
    EXPECT_EQ(shownWorkoutId(harness), ride.id);
    // The older pointer is only compared and never used, since the item behind it may be gone by
    // now.
    EXPECT_NE(harness.find(QStringLiteral("activityDetailView")), first);
    navigation->clearWorkoutToShow();
    harness.settle(450);
    EXPECT_EQ(harness.find(QStringLiteral("activityDetailView")), nullptr);

    // A tapped workout notification.
    test::ScriptedLaunch delegateConditions;
    AppDelegate delegate({&services.services, navigation.get(), nullptr, delegateConditions, delegateConditions});
    notifications::NotificationResponse response;
    // Built as a finished workout's notification carries it: the identifier appears in the
    // request's name and again in the user info. The default action is the one for a tap on the
    // notification itself, not on one of its buttons.
    response.requestIdentifier = QStringLiteral("workout-completion-") + ride.id.toString(QUuid::WithoutBraces);
    response.actionIdentifier = notifications::NotificationResponse::defaultActionIdentifier();
    response.content.userInfo = {{QStringLiteral("workoutId"), ride.id.toString(QUuid::WithoutBraces).toUpper()}};
    delegate.handleNotificationResponse(response);
    harness.settle(450);
    EXPECT_TRUE(harness.isShown(QStringLiteral("activityDetailView")));
    EXPECT_EQ(shownWorkoutId(harness), ride.id);
}

// Runs over the tabs and over the onboarding, because a link can arrive in either. No workout is
// known to the services, so a well-formed link has to fail for that reason and a link to an
// unknown screen for another.
TEST_F(RootViewTest, ALinkTurnedAwayTellsThePersonInAToastOnEitherFace)
{
    for (const bool onboarded : {true, false}) {
        SCOPED_TRACE(onboarded ? "the tabs" : "onboarding");
        services.getWorkout = [](const QUuid&) -> std::optional<WorkoutData> { return std::nullopt; };
        QmlHarness harness;
        ASSERT_TRUE(load(harness, onboarded));
        RootLinks rootLinks(*this, harness, QStringLiteral("vexlo.app"));
        LinkHandler& links = rootLinks.handler;

        // A link that comes while the window is not active yet (a launch's own, at start): its toast waits for the
        // window to come to the front. Toasts go to the active window.
        test::DisplayFocus focus(harness.window());
        // The display's turn first: waiting for it after the link could outlast how long the toast waits.
        ASSERT_TRUE(focus.takeTurn());
        std::optional<LinkVerdict> verdict;
        // Whether the window is active already depends on the display, so the check that the toast
        // waits is made only where it is not.
        const bool beforeActive = !harness.window()->isActive();
        links.openLinkText("vexlo://open?screen=WORKOUT_DETAIL&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF",
                           [&](const LinkVerdict& v) { verdict = v; });
        if (beforeActive) {
            harness.settle(100);
            EXPECT_FALSE(harness.isShown(QStringLiteral("toast")));
        }
        // Brings the window to the front and keeps it there, which is what the waiting toast is
        // released by.
        ASSERT_TRUE(focus.hold());
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("toast")); }));
        harness.settle(500); // it slides in from the top edge
        EXPECT_EQ(harness.text(QStringLiteral("toastTitle")), QStringLiteral("This workout is no longer in Vexlo."));
        // The caller of the link gets the same reason that the person reads, so the two cannot
        // drift apart unnoticed.
        EXPECT_EQ(verdict, LinkVerdict::turnedAway(QStringLiteral("This workout is no longer in Vexlo.")));
        EXPECT_EQ(harness.find(QStringLiteral("activityDetailView")), nullptr);
        // The toast sits inside the window, where the person reads it.
        const QRectF toast = harness.sceneRect(QStringLiteral("toast"));
        EXPECT_TRUE(QRectF(QPointF(0, 0), harness.window()->size()).contains(toast));

        // The next link turned away says its own reason.
        links.openLinkText("vexlo://open?screen=BOGUS");
        // Both conditions are needed: the toast before may still be on show, and its text would
        // otherwise be read in place of the new one.
        ASSERT_TRUE(harness.settleUntil([&] {
            return harness.isShown(QStringLiteral("toast")) &&
                   harness.text(QStringLiteral("toastTitle")) == QStringLiteral("Vexlo can't open this link.");
        }));
        // Not past this window, which goes now.
        toastPresenter.hide();
        harness.settle(50);
    }
}

// Follows a stored workout through the menu to the share sheet, and then raises the photo question
// from within it. The stack has three kinds of layers by then, and closing has to work from the
// top down.
TEST_F(RootViewTest, TheDetailScreenSharesItsWorkoutThroughTheShareSheet)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QTemporaryDir container;
    WorkoutRepository repository(container.path());
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Walking");
    workout.isIndoor = false;
    workout.startDate = QDateTime(QDate(2025, 6, 9), QTime(18, 30), QTimeZone::utc());
    // The figures are chosen so that each display can be worked out by hand: 2400 seconds show as
    // 40m, 3200 metres as 3.20, and a pace of 12.5 minutes as 12:30, the half minute being 30
    // seconds.
    workout.duration = 2400;
    workout.distance = 3200;
    workout.averagePace = 12.5;
    ASSERT_TRUE(repository.upsert(workout));
    // The detail screen loads the workout by its identifier through this hook, so the values on
    // the card come from the repository and not from the object handed to the navigation state.
    detail.stored = [&repository](const QUuid& id) { return repository.get(id); };
    photos::DesktopPhotoLibrary::Options photoOptions;
    photoOptions.picturesDirectory = container.filePath(QStringLiteral("Pictures"));
    photoOptions.authorizationPath = container.filePath(QStringLiteral("photos-authorization"));
    // The library asks through the fixture's photo question, which is the one installed for QML. A
    // question of its own would never show in the window.
    photoOptions.question = &photoAccess;
    photos::DesktopPhotoLibrary photoLibrary(photoOptions);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    navigation->showWorkout(workout);
    harness.settle(450);
    EXPECT_EQ(navigation->workoutToShowId(), workout.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(harness.find(QStringLiteral("shareController")), nullptr); // the sheet is made when asked for
    // Used twice, for an ordinary close and for closing the screen beneath. It goes through the
    // menu each time, since the sheet is made anew when asked for.
    const auto openShareSheet = [&] {
        tap(harness, QStringLiteral("toolbarMenuButton"));
        harness.settle(200);
        EXPECT_EQ(harness.accessibleName(QStringLiteral("detailMenuEntry_share")), QStringLiteral("Share"));
        tap(harness, QStringLiteral("detailMenuEntry_share"));
        harness.settle(100);
    };
    openShareSheet();
    QObject* controller = harness.find(QStringLiteral("shareController"));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->property("workoutName").toString(), QStringLiteral("Outdoor Walk"));
    EXPECT_EQ(controller->property("distanceValue").toString(), QStringLiteral("3.20"));
    EXPECT_EQ(controller->property("paceOrElevationValue").toString(), QStringLiteral("12:30"));
    EXPECT_EQ(controller->property("durationValue").toString(), QStringLiteral("40m"));
    EXPECT_EQ(controller->property("shareCardID").toString(),
              QStringLiteral("workout-") + workout.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(controller->property("shareModeTitles").toStringList(),
              (QStringList{QStringLiteral("Transparent"), QStringLiteral("Photo")}));
    // The preview is rendered as an image, which can take far longer than an animation, so the
    // limit is 20 seconds; the wait ends as soon as it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.isShown(QStringLiteral("previewImage")); }, 20000));
    harness.settle(350); // the sheet has risen
    EXPECT_EQ(harness.sceneRect(QStringLiteral("workoutShareSheet")).top(), 0);
    harness.grabPng(QStringLiteral("WorkoutDetail_share"));

    // Saving asks for the photo library from inside the sheet: the question opens above it and alone takes taps.
    std::optional<photos::PhotoAuthorization> photoAnswer;
    // Asks the library directly, which is the request that saving leads to, so nothing has to be
    // written for the question to come up.
    photoLibrary.requestAddOnlyAuthorization([&](photos::PhotoAuthorization status) { photoAnswer = status; });
    harness.settle(300);
    ASSERT_TRUE(harness.isShown(QStringLiteral("photoAccessSheet")));
    ui::PresentationStack* stack = ui::PresentationStack::forWindow(harness.window());
    EXPECT_EQ(stack->layerOf(harness.item(QStringLiteral("photoAccessSheet"))), stack->depth() - 1);
    EXPECT_LT(stack->layerOf(harness.item(QStringLiteral("workoutShareSheet"))),
              stack->layerOf(harness.item(QStringLiteral("photoAccessSheet"))));
    harness.grabPngLightAndDark(QStringLiteral("WorkoutDetail_sharePhotoQuestion"), 100);
    tap(harness, QStringLiteral("glassCloseButton")); // under the dimming: the sheet stays
    EXPECT_TRUE(harness.find(QStringLiteral("shareController")));
    // The tap above landed on the dimming, so it may neither close the sheet below nor count as an
    // answer to the question.
    EXPECT_FALSE(photoAnswer);
    tap(harness, QStringLiteral("photoAccessAllow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return photoAnswer.has_value(); }, 5000));
    EXPECT_EQ(*photoAnswer, photos::PhotoAuthorization::authorized);
    harness.settle(250);
    EXPECT_FALSE(harness.isShown(QStringLiteral("photoAccessSheet")));

    tap(harness, QStringLiteral("glassCloseButton"));
    harness.settle(100);
    EXPECT_EQ(harness.find(QStringLiteral("shareController")), nullptr);
    EXPECT_TRUE(harness.isShown(QStringLiteral("activityDetailView")));
    // Closing the screen closes a sheet still on it.
    openShareSheet();
    ASSERT_TRUE(harness.find(QStringLiteral("shareController")));
    navigation->clearWorkoutToShow();
    harness.settle(450);
    EXPECT_EQ(harness.find(QStringLiteral("shareController")), nullptr);
}

// Moving the clock by itself tells nobody, so the controller is called as it is on a change of the
// day. The selected date then has to be the midnight just set, not the moment at which the view
// was made.
TEST_F(RootViewTest, ADayChangeBringsTheStepScreensToTheNewDay)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    MainTabController* controller = tabs(harness);
    ASSERT_TRUE(controller);
    const QDateTime midnight(QDate(2025, 6, 11), QTime(0, 0), QTimeZone::utc());
    clock->set(midnight);
    controller->significantTimeChange();
    EXPECT_EQ(controller->selectedDate(), midnight);
}

// The same change to active has different results on the two faces: nothing while the onboarding
// shows, a fetch of the last days once it is over. An inactive phase calls nothing.
TEST_F(RootViewTest, ActivationRunsTheHandlerInBothFacesButNotForTheFirstPhase)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, false));
    auto* controller =
        harness.find(QStringLiteral("contentView"))->property("controller").value<ContentViewController*>();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(calls.isEmpty());
    controller->scenePhaseChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(calls.isEmpty());
    controller->scenePhaseChanged(Qt::ApplicationActive);
    // Before onboarding: no fetch of the recent days.
    EXPECT_TRUE(calls.isEmpty());
    settings->setHasCompletedOnboarding(true);
    harness.settle(450);
    // Finishing the onboarding set off the start-up calls. They are dropped here so that the next
    // comparison holds what the activation alone brought.
    calls.clear();
    controller->scenePhaseChanged(Qt::ApplicationActive);
    EXPECT_EQ(calls, QStringList{"fetchMissingRecords(14)"});
    // A return to the foreground does not capture "app_opened" again.
    EXPECT_FALSE(calls.contains("capture(app_opened)"));
}

// The flag works as a one-time signal: setting it shows the toast, and the root view sets it back.
// If it stayed true, the second sync could not change it and its toast would be missing, which is
// why the test sets it twice.
TEST_F(RootViewTest, AFinishedFirstSyncShowsOneToastAndClearsTheFlag)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    ASSERT_TRUE(harness.find(QStringLiteral("contentView")));
    dataStore->setIsSyncCompleted(true);
    // Checked without a wait, as the toast is recorded while the flag is being set.
    EXPECT_EQ(toasts, QStringList{"Data synced"});
    EXPECT_FALSE(dataStore->isSyncCompleted()) << "set back, so a later sync shows its toast again";
    dataStore->setIsSyncCompleted(true);
    EXPECT_EQ(toasts, (QStringList{"Data synced", "Data synced"}));
}

// Asks while the tabs are on show, checks the texts against the prompt's own, and makes sure that
// a tap outside the card is swallowed: it must not count as a refusal and must not reach the tab
// below.
TEST_F(RootViewTest, PermissionQuestionsShowAsAnAlertUntilAnswered)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    EXPECT_FALSE(harness.isShown(QStringLiteral("permissionAlert")));
    std::optional<bool> answer;
    permissionPrompt.askNotifications([&answer](bool allowed) { answer = allowed; });
    harness.settle();
    ASSERT_TRUE(harness.isShown(QStringLiteral("permissionAlert")));
    EXPECT_EQ(harness.text(QStringLiteral("permissionTitle")), permissionPrompt.title());
    EXPECT_EQ(harness.accessibleName(QStringLiteral("permissionAllow")), permissionPrompt.allowText());
    EXPECT_EQ(harness.accessibleName(QStringLiteral("permissionDeny")), permissionPrompt.denyText());
    harness.grabPng(QStringLiteral("RootView_permission"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("RootView_permission"));
    // A tap beside the alert, over a tab, neither answers nor chooses the tab.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      harness.sceneRect(QStringLiteral("tabItem2")).center().toPoint());
    harness.settle(50);
    EXPECT_EQ(navigation->selectedTab(), 0);
    EXPECT_FALSE(answer);
    tap(harness, QStringLiteral("permissionAllow"));
    // An optional compared with a plain value is equal only if it holds that value, so a callback
    // that never ran fails here too.
    EXPECT_EQ(answer, true);
    harness.settle(200); // the alert fades out
    EXPECT_FALSE(harness.isShown(QStringLiteral("permissionAlert")));
}

// The question is raised by the store's own request and not by calling the question, so the test
// covers the way from the request to the card and back to the store's callback.
TEST_F(RootViewTest, TheRemindersAccessQuestionShowsOverTheTabsUntilAnswered)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A store of its own with fresh files, since the fixture's has no question. With no answer on
    // file, the request has to ask.
    reminders::ReminderStore store({.databasePath = directory.filePath(QStringLiteral("reminders.sqlite3")),
                                    .authorizationPath = directory.filePath(QStringLiteral("authorization")),
                                    .question = &reminderAccess});
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderAccessSheet")));

    std::optional<bool> granted;
    store.requestFullAccessToReminders([&granted](bool allowed, auto) { granted = allowed; });
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("reminderAccessCard")); }));
    EXPECT_EQ(harness.text(QStringLiteral("reminderAccessTitle")), reminderAccess.title());
    harness.grabPng(QStringLiteral("RootView_reminderAccess"));
    // The tabs under the question take no touch.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      harness.sceneRect(QStringLiteral("tabItem2")).center().toPoint());
    harness.settle(50);
    EXPECT_EQ(navigation->selectedTab(), 0);
    EXPECT_FALSE(granted);
    tap(harness, QStringLiteral("reminderAccessAllow"));
    // The callback may come some time after the tap, so it is awaited; the sheet's disappearance
    // is checked separately below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }, 5000));
    EXPECT_EQ(granted, true);
    harness.settle(200); // the alert fades out
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderAccessSheet")));
}

// Raises the sheet by a request for the name alone and cancels it. Cancelling has to reach the
// caller as a result, or whoever asked would wait for ever.
TEST_F(RootViewTest, ASignInShowsThePlatformAccountSheetOverTheTabsUntilCancelled)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    OfflineSignIn offline(*environment);
    ASSERT_TRUE(offline.directory.isValid());
    backend::AccountSignInController& signIn = offline.controller;
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    EXPECT_FALSE(harness.isShown(QStringLiteral("signInSheet")));

    std::optional<backend::AccountAuthorizationResult> result;
    signIn.performRequest({.requestedScopes = {backend::AccountScope::fullName}, .nonce = QStringLiteral("abc")},
                          [&result](backend::AccountAuthorizationResult r) { result = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.isShown(QStringLiteral("signInSheet")); }, 5000));
    EXPECT_EQ(harness.text(QStringLiteral("signInTitle")), signIn.title());
    // The tabs under the sheet take no touch.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      harness.sceneRect(QStringLiteral("tabItem2")).center().toPoint());
    harness.settle(50);
    EXPECT_EQ(navigation->selectedTab(), 0);
    tap(harness, QStringLiteral("signInCancel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    // The result is either an account or an error. This gives null for an account, which the next
    // line catches before the code is read.
    const auto* error = std::get_if<backend::AccountAuthorizationError>(&*result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, backend::AccountAuthorizationError::canceled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.isShown(QStringLiteral("signInSheet")); }, 5000));
}

// Opens the screen through its object, as other parts do, and checks that its switches come from
// the sets given in SetUp. The tap near the top edge tests the area beside the panel, which has to
// take the touch too.
TEST_F(RootViewTest, TheHealthAccessScreenOpensOverTheTabsAndKeepsTheirTouches)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    EXPECT_FALSE(harness.isShown(QStringLiteral("healthSettingsSheet")));
    healthSettings->show();
    harness.settle(450);
    ASSERT_TRUE(harness.isShown(QStringLiteral("healthSettingsPanel")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("healthSettingsShare0")), QStringLiteral("Workout Effort"));
    // A tap beside the screen, over a tab, does not reach the tab.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 20));
    harness.settle(50);
    EXPECT_EQ(navigation->selectedTab(), 0);
    tap(harness, QStringLiteral("healthSettingsDone"));
    // The object says closed right after the tap, while the panel still slides away; its item is
    // checked after the animation.
    EXPECT_FALSE(healthSettings->isShown());
    harness.settle(450);
    EXPECT_FALSE(harness.isShown(QStringLiteral("healthSettingsSheet")));
}

// Calls the model's method in place of tapping its button, so the test holds wherever the screen
// places the button. The detail screen reaches the health screen through the installed objects.
TEST_F(RootViewTest, OpenHealthInTheWorkoutDetailOpensTheHealthAccessScreen)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Running");
    navigation->showWorkout(workout);
    harness.settle(450);
    QObject* view = harness.find(QStringLiteral("activityDetailView"));
    ASSERT_NE(view, nullptr);
    auto* model = view->property("model").value<QObject*>();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(healthSettings->isShown());
    // The method is found by its name while the test runs. A renamed one gives false here, and the
    // test stops with a clear reason.
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "openHealthAccess"));
    EXPECT_TRUE(healthSettings->isShown());
    harness.settle(450);
    EXPECT_TRUE(harness.isShown(QStringLiteral("healthSettingsPanel")));
}

// A closed cover is parked outside the window by its height. If that place were worked out while
// the view had no size yet, the cover could flash up in the first frame or after a resize, and
// both moments are looked at here.
TEST_F(RootViewTest, ClosedCoversStayOutOfSightFromTheFirstFrame)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    for (const bool onboarded : {false, true}) {
        QmlHarness harness;
        // The harness's own load is used, as the fixture's would wait until the faces had faded in
        // and the first frame was long gone.
        settings->setHasCompletedOnboarding(onboarded);
        // The harness sizes the view after it is made, as a window does at launch, and waits for the first frame.
        ASSERT_TRUE(harness.load(contentView));
        QStringList covers{"attributionCover", "whatsNewSheet"};
        if (onboarded)
            covers << "workoutDetailCover";
        for (const QString& cover : covers)
            EXPECT_FALSE(harness.isShown(cover))
                << cover.toStdString() << " in the first frame, onboarded " << onboarded;
        if (onboarded) {
            harness.grabPng(QStringLiteral("RootView_firstFrame"));
            harness.setScheme(Scheme::Dark);
            harness.grabPng(QStringLiteral("RootView_firstFrame"));
        }
        // Nor does a change of the window's size bring one into view.
        harness.resize({430, 932});
        // Waits for one frame and no longer, so that a cover which shows briefly after the resize
        // is still caught.
        ASSERT_TRUE(harness.waitForFrame());
        for (const QString& cover : covers)
            EXPECT_FALSE(harness.isShown(cover)) << cover.toStdString() << " after a resize";
    }
}

// Tries the sheet's touches at its two heights: a tap on it, drags up and down, and a tap beside
// it. At each step the tab behind has to stay as it was.
TEST_F(RootViewTest, TouchesOnTheWhatsNewSheetStayWithIt)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    ContentViewController* controller = rootController(harness);
    ASSERT_TRUE(controller);
    const auto open = [&] {
        controller->setShowWhatsNew(true);
        harness.settle(450);
        ASSERT_TRUE(harness.isShown(QStringLiteral("whatsNewSheet")));
    };
    open();
    const QRectF medium = harness.sceneRect(QStringLiteral("whatsNewPanel"));
    // Half of the window's 852 is 426, so the panel's top rests at 426 as well. The drags below
    // are measured from this place.
    EXPECT_NEAR(medium.height(), 852 / 2.0, 1);

    // A tap on the sheet right over a tab behind it: the sheet stays and the tab is not chosen.
    const QPoint overTab = harness.sceneRect(QStringLiteral("tabItem1")).center().toPoint();
    // Makes sure of the ground for the next step: if the tab did not lie behind the sheet, a click
    // there would prove nothing.
    ASSERT_TRUE(medium.contains(overTab));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, overTab);
    harness.settle(450);
    EXPECT_TRUE(controller->showWhatsNew());
    EXPECT_TRUE(harness.isShown(QStringLiteral("whatsNewSheet")));
    EXPECT_EQ(navigation->selectedTab(), 0);
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Steps"));

    // Pulled up it grows to full height; pulled down it goes back to medium, and then away.
    const QPoint grip = medium.topLeft().toPoint() + QPoint(196, 40);
    // The press lands 40 below the panel's top, at 466, and moves to 316. Letting go there has to
    // carry the sheet on to its full height, which leaves 54 above it: 852 - 54 = 798.
    pull(harness, grip, -150);
    EXPECT_TRUE(controller->showWhatsNew());
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("whatsNewPanel")).height(), 852 - 54, 1);
    // The panel's top is at 54 now, so the grip is taken at 94. The same 200 down that closes the
    // sheet from its medium height only brings it back to medium from here.
    pull(harness, QPoint(196, 54 + 40), 200);
    EXPECT_TRUE(controller->showWhatsNew());
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("whatsNewPanel")).y(), medium.y(), 1);
    pull(harness, grip, 200);
    EXPECT_FALSE(controller->showWhatsNew());
    EXPECT_FALSE(harness.isShown(QStringLiteral("whatsNewSheet")));
    EXPECT_EQ(navigation->selectedTab(), 0);

    // A tap beside the sheet dismisses it.
    open();
    // A point at 200 lies above the resting top of 426, so it is in the dimmed area.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(196, 200));
    harness.settle(450);
    EXPECT_FALSE(controller->showWhatsNew());
    EXPECT_FALSE(harness.isShown(QStringLiteral("whatsNewSheet")));
}

// The selected number may name a tab that does not exist, and the bar and the screen each have to
// cope with that. The test walks through such selections and compares the two after every step, so
// they cannot fall back to different tabs.
TEST_F(RootViewTest, TheTabBarMarksTheTabOnShowWhenTheSelectionNamesNone)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    MainTabController* controller = tabs(harness);
    ASSERT_TRUE(controller);
    RootLinks rootLinks(*this, harness, QStringLiteral("vexlo.app"));
    LinkHandler& links = rootLinks.handler;
    // The screen's title and the bar's mark are compared with the same name. Both helpers join
    // what they find, so a second screen or a second mark fails the check as well.
    const auto agree = [&](const char* screen) {
        harness.settle();
        EXPECT_EQ(shownTitle(harness), QString::fromLatin1(screen));
        EXPECT_EQ(markedTabs(harness), QString::fromLatin1(screen));
    };

    tap(harness, QStringLiteral("tabItem2"));
    agree("Insights");
    // The newer layout has no workout tab yet: a link to it shows the workout list instead.
    links.handleDeepLink(QUrl(QStringLiteral("vexlo://open?screen=WORKOUT")));
    EXPECT_EQ(navigation->selectedTab(), 1);
    agree("Activities");
    // A selection that names no tab shows the first one, and the bar marks it.
    navigation->setSelectedTab(3);
    agree("Steps");
    // The controller tells the tab on show apart from the selection: the selection was written as
    // 3, the tab on show is 0.
    EXPECT_EQ(controller->displayedTab(), 0);
    harness.grabPng(QStringLiteral("MainTabView_linkToAMissingTab"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("MainTabView_linkToAMissingTab"));

    // Choosing that first tab counts as choosing the tab on show: back to today.
    controller->setSelectedDate(now.addDays(-3));
    tap(harness, QStringLiteral("tabItem0"));
    // The first tab was already on show although the selection named another, so the tap counts as
    // a repeated choice and takes the date from the 7th back to the 10th.
    EXPECT_EQ(controller->selectedDate(), now);
    agree("Steps");

    // Once a workout is set up, the same selection shows the workout tab; leaving it works as any tab does.
    navigation->setSelectedTab(3);
    agree("Steps");
    services.workoutConfiguration = [] {
        return health::WorkoutConfiguration{health::WorkoutActivityType::walking,
                                            health::WorkoutSessionLocationType::outdoor};
    };
    services.workoutTabLabel = [] {
        return WorkoutTabLabel{QStringLiteral("Outdoor Walk"), QStringLiteral("figure.walk"), QColor("#34C759")};
    };
    Q_EMIT services.workoutConfigurationChanged();
    agree("Outdoor Walk");
    tap(harness, QStringLiteral("tabItem0"));
    agree("Steps");
    tap(harness, QStringLiteral("tabItem3"));
    agree("Outdoor Walk");
    tap(harness, QStringLiteral("tabItem2"));
    // The same link led to the list at the beginning. With a workout set up it has to lead to the
    // workout's tab instead.
    links.handleDeepLink(QUrl(QStringLiteral("vexlo://open?screen=WORKOUT")));
    agree("Outdoor Walk");
    // The workout ends: its tab goes, and the Activities tab, where the workout is listed, takes over screen and
    // mark together.
    services.workoutConfiguration = {};
    Q_EMIT services.workoutConfigurationChanged();
    agree("Activities");
    // The selection itself was moved to 1. Had it stayed at 3, the screen would have fallen back
    // to the first tab, away from the list.
    EXPECT_EQ(navigation->selectedTab(), 1);
}

// Asks through the data store in three rounds: allowed by button, denied by button, and allowed by
// keyboard. After each one the answer has to be in the store, and a second request has to be
// answered from there.
TEST_F(RootViewTest, TheHealthAccessSheetShowsWhatTheDataStoreAsksForAndKeepsTheAnswer)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    // No button: answered from the keyboard, Escape first (which answers nothing), then Return.
    const struct
    {
        bool allowed;
        const char* button;
        health::AuthorizationStatus kept;
    } cases[] = {{true, "healthAccessAllow", health::AuthorizationStatus::sharingAuthorized},
                 {false, "healthAccessDeny", health::AuthorizationStatus::sharingDenied},
                 {true, nullptr, health::AuthorizationStatus::sharingAuthorized}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button != nullptr ? c.button : "keyboard");
        // SetUp ran once for the three rounds, so the kept answers are cleared here; otherwise the
        // second round would get the first one's answer and no sheet.
        health::HealthDatabase::open(healthPath)->resetAuthorization();
        QmlHarness harness;
        ASSERT_TRUE(load(harness, true));
        EXPECT_FALSE(harness.isShown(QStringLiteral("healthAccessSheet")));
        std::optional<bool> granted;
        // The answer is passed on to the main thread before it is noted, so that the variable is
        // written and read on one thread, whichever thread the callback arrives on.
        dataStore->requestHealthAuthorization(
            [&granted](bool ok) { MainThread::dispatch([&granted, ok] { granted = ok; }); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return healthAccess.isShown(); }, 5000));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("healthAccessSheet")); }, 5000));
        harness.settle(400);
        EXPECT_EQ(harness.text(QStringLiteral("healthAccessTitle")), QStringLiteral("Health Access"));
        EXPECT_EQ(harness.text(QStringLiteral("healthAccessMessage")),
                  QStringLiteral("“Vexlo” would like to access and update your Health data."));
        EXPECT_EQ(harness.accessibleName(QStringLiteral("healthAccessAllow")), QStringLiteral("Allow"));
        EXPECT_EQ(harness.accessibleName(QStringLiteral("healthAccessDeny")), QStringLiteral("Don't Allow"));
        // Both sets appear in one list, each sorted by name: 2 types to write and then 10 to read.
        // That is why "Workouts" and "Workout Effort" are found twice.
        QStringList listed;
        for (QObject* row : harness.findAll(QStringLiteral("healthAccessType")))
            listed << row->property("text").toString();
        // The data store's two sets: workouts and effort to write, then what it reads.
        EXPECT_EQ(listed, (QStringList{"Workout Effort", "Workouts", "Active Energy", "Estimated Workout Effort",
                                       "Flights Climbed", "Heart Rate", "Steps", "Walking + Running Distance",
                                       "Walking Heart Rate Average", "Workout Effort", "Workout Routes", "Workouts"}));
        if (c.button != nullptr && c.allowed) {
            harness.grabPng(QStringLiteral("RootView_healthAccessSheet"));
            harness.setScheme(Scheme::Dark);
            harness.grabPng(QStringLiteral("RootView_healthAccessSheet"));
        }
        // The sheet keeps its touches: a tap over a tab behind it chooses nothing and answers nothing.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                          harness.sceneRect(QStringLiteral("tabItem2")).center().toPoint());
        harness.settle(50);
        EXPECT_EQ(navigation->selectedTab(), 0);
        EXPECT_FALSE(granted);

        if (c.button != nullptr) {
            tap(harness, QString::fromLatin1(c.button));
        } else {
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            harness.settle(50);
            EXPECT_FALSE(granted);
            EXPECT_TRUE(harness.isShown(QStringLiteral("healthAccessSheet")));
            QTest::keyClick(harness.window(), Qt::Key_Return);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }, 5000));
        // The callback carries the person's choice, and the store's status below has to agree with
        // it.
        EXPECT_EQ(granted, c.allowed);
        harness.settle(450);
        EXPECT_FALSE(harness.isShown(QStringLiteral("healthAccessSheet")));
        EXPECT_EQ(healthStore->authorizationStatus(health::ObjectType::workout), c.kept);

        // Answered once, never asked again: the next request (the next launch's) shows no sheet.
        std::optional<bool> again;
        dataStore->requestHealthAuthorization(
            [&again](bool ok) { MainThread::dispatch([&again, ok] { again = ok; }); });
        // Waiting for the callback makes the next check mean something: by then the request is
        // over, so a missing sheet is not merely one that has yet to come.
        ASSERT_TRUE(QTest::qWaitFor([&] { return again.has_value(); }, 5000));
        EXPECT_FALSE(harness.isShown(QStringLiteral("healthAccessSheet")));
    }
}

// Checks that one sheet at the first start is enough. It asks for the types of the steps and of
// the workouts together, and then lets a workout manager ask for its own, which has to be answered
// without a sheet.
TEST_F(RootViewTest, TheFirstHealthAccessSheetAsksForEveryTypeTheAppUsesSoAWorkoutAsksNothingMore)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    health::HealthDatabase::open(healthPath)->resetAuthorization();
    // As the composition root builds them: the data store and the workout controller each ask for every type.
    const health::AccessRequest appTypes = shell::appHealthAccess();
    // A second data store over the same health store, built with the full list of types. The
    // fixture's own asks for fewer, so it could not show that the workouts are covered.
    DataStore firstRun(*healthStore, test::noStepStoreServices(), appTypes);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    std::optional<bool> granted;
    firstRun.requestHealthAuthorization(
        [&granted](bool ok) { MainThread::dispatch([&granted, ok] { granted = ok; }); });
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("healthAccessSheet")); }));
    harness.settle(400);
    // The workouts' routes are asked for with the workouts, and the live workout's numbers with the steps.
    EXPECT_EQ(healthAccess.shareTypes()->names(), (QStringList{"Workout Effort", "Workout Routes", "Workouts"}));
    // The sets are read from the sheet object, so the names are compared in full and sorted. A
    // type added to the app without being asked for here would bring up a second sheet at the
    // first workout.
    EXPECT_EQ(healthAccess.readTypes()->names(),
              (QStringList{"Active Energy", "Activity Summary", "Cycling Distance", "Cycling Speed",
                           "Estimated Workout Effort", "Flights Climbed", "Heart Rate", "Move Mode", "Resting Energy",
                           "Running Speed", "Steps", "Walking + Running Distance", "Walking Heart Rate Average",
                           "Walking Speed", "Workout Effort", "Workout Routes", "Workouts"}));
    harness.grabPng(QStringLiteral("RootView_healthAccessSheetEveryType"));
    tap(harness, QStringLiteral("healthAccessAllow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }, 5000));
    EXPECT_EQ(granted, true);
    harness.settle(450);

    // The first workout's start asks for its types: every one is answered, so no second sheet comes, and its
    // route may be written.
    vexlo::testing::FakeWorkoutSessionService sessions;
    test::ScriptedLiveWorkoutServices workoutServices;
    // Uses the same health store and the same types, so the answers given above are the ones it
    // finds.
    WorkoutManager workouts(sessions, healthStore.get(), locationManager, workoutServices, appTypes);
    bool answered = false;
    workouts.requestHealthAuthorization([&answered] { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    harness.settle(50);
    // The wait before this gives a late sheet the time to appear, as the answer alone would not
    // rule one out.
    EXPECT_FALSE(healthAccess.isShown());
    EXPECT_EQ(healthStore->authorizationStatus(health::ObjectType::workoutRoute),
              health::AuthorizationStatus::sharingAuthorized);
}

// The switch makes the store refuse by itself. The health step must not sit waiting for a sheet
// that never comes: it offers another check and turns its main button into the way to the
// settings.
TEST_F(RootViewTest, TheDenyingDeviceRefusesWithoutTheSheetAndTheHealthStepOffersTheSettings)
{
    health::HealthStore::setDeniesAuthorizationRequests(true);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, false));
    harness.settle(3000);
    advanceTo(harness, QStringLiteral("healthKitPrimer"));
    tap(harness, QStringLiteral("healthPrimaryButton"));
    // This item shows that the refusal has reached the step, so the checks after it do not run too
    // early.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("healthRecheck")); }, 5000));
    EXPECT_FALSE(harness.isShown(QStringLiteral("healthAccessSheet")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("healthPrimaryButton")), QStringLiteral("Open Settings"));
    // The refusal is kept as an answer, just as one given by a person in the sheet is.
    EXPECT_EQ(healthStore->authorizationStatus(health::ObjectType::workout),
              health::AuthorizationStatus::sharingDenied);
    EXPECT_FALSE(Settings::hasCompletedOnboarding().read());
}

// Opens each sheet that the settings lead to, in a narrow and in a wide window, and scrolls it
// with a wheel and with a touchpad. These send different events, so a list can follow one and
// ignore the other. The workout's stats come last, in a sheet above a cover.
TEST_F(RootViewTest, TheWheelAndATouchpadScrollEverySheetOpenedFromSettingsAndTheWorkoutStats)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    // Enough requests on the board to scroll.
    QJsonArray requests;
    for (int i = 0; i < 12; ++i) {
        FeatureRequest request;
        request.id = QStringLiteral("request-%1").arg(i);
        request.createdAt = now.addDays(-i);
        request.content = QStringLiteral("A request long enough to take two lines on a phone, number %1").arg(i);
        request.upvotes = i;
        request.status = QStringLiteral("pending");
        requests.append(request.toJson());
    }
    // The shown item of that name (a closed sheet's copy may linger while it animates out).
    const auto shown = [](QmlHarness& harness, const QString& name) -> QQuickItem* {
        // Looks through everything of that name and returns the first visible one, or null. A
        // plain lookup could hand back the copy of a sheet that is still closing.
        for (QObject* found : harness.findAll(name)) {
            auto* item = qobject_cast<QQuickItem*>(found);
            if (QmlHarness::isShown(item))
                return item;
        }
        return nullptr;
    };
    // Scrolls near the bottom of the list with each device and checks that it moved, back at the top between.
    const auto scrollsWithBoth = [&](QmlHarness& harness, QQuickItem* list, const char* what) {
        ASSERT_NE(list, nullptr) << what;
        // The content has to be at least 40 pixels taller than the view. A list with nothing to
        // scroll would fail for the wrong reason, and this says so.
        ASSERT_GT(list->property("contentHeight").toReal(), list->height() + 40) << what << " has nothing to scroll";
        const QRectF area = QmlHarness::sceneRect(list);
        // The middle across and 85 percent of the way down: low in the list, where an edge effect
        // or an item lying over it would take the event first.
        const QPointF at(area.center().x(), area.top() + area.height() * 0.85);
        for (const test::ScrollDevice device : {test::ScrollDevice::Wheel, test::ScrollDevice::Touchpad}) {
            // Back to the top before each device, so that the distance measured afterwards is that
            // device's own.
            list->setProperty("contentY", 0);
            harness.settle(50);
            // The amount means something different for each: 3 for the wheel and 200 for the
            // touchpad.
            test::scrollAt(harness.window(), at, device, device == test::ScrollDevice::Wheel ? 3 : 200);
            harness.settle(600);
            EXPECT_GT(list->property("contentY").toReal(), 20)
                << what << " did not scroll with the " << test::deviceName(device);
        }
    };
    // A case names the row to tap in the settings, the screen that opens and the list inside it.
    // Several screens call their list "sheetScroll", so the list is looked up within its own
    // screen.
    struct SheetCase
    {
        const char* row;
        const char* view;
        const char* list;
    };
    const SheetCase sheets[] = {
        {"dailyGoalRow", "goalSettingView", "sheetScroll"},
        {"widgetsRow", "homeScreenWidgetSettingView", "widgetSettingScroll"},
        {"feedbackRow", "allFeatureRequestsView", "sheetScroll"},
        {"whatsNewRow", "changelogView", "sheetScroll"},
        {"creditsRow", "creditsView", "sheetScroll"},
    };
    // The widgets sheet draws the step widgets the app offers.
    for (const char* name :
         {"TodayStepCountWidgetContainer", "StreakWidgetMediumViewContainer", "StreakWidgetSmallViewContainer"}) {
        const auto preview = widgets::stepWidgetPreview(QString::fromLatin1(name), {}, 3, 4200);
        ASSERT_TRUE(preview);
        // The sheet reads its previews from the preferences services, which hold none of their own
        // here; without these it would have little to draw and perhaps nothing to scroll.
        preferences.previews.insert(QString::fromLatin1(name), preview->toVariantMap());
    }
    for (const QSize size : {QSize(393, 640), QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        // Scripted again for each window size, as each round opens the board of requests in a new
        // view.
        account.client.script(QStringLiteral("feature_request"), QJsonValue(requests));
        QmlHarness harness(size);
        ASSERT_TRUE(load(harness, true));
        // The toolbar's settings button: on a wide window the history column's.
        QQuickItem* settingsButton = shown(harness, QStringLiteral("settingsButton"));
        // A narrow window has the button in the home toolbar, a wide one in the history column.
        // The assertion after this catches a window with neither.
        if (settingsButton == nullptr)
            settingsButton = shown(harness, QStringLiteral("historySettingsButton"));
        ASSERT_NE(settingsButton, nullptr);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                          QmlHarness::sceneRect(settingsButton).center().toPoint());
        ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("settingsView")) != nullptr; }));
        harness.settle(500);
        scrollsWithBoth(harness, shown(harness, QStringLiteral("settingsScroll")), "the settings screen");
        for (const SheetCase& sheet : sheets) {
            SCOPED_TRACE(sheet.row);
            QQuickItem* settingsScroll = shown(harness, QStringLiteral("settingsScroll"));
            QQuickItem* row = shown(harness, QString::fromLatin1(sheet.row));
            ASSERT_NE(row, nullptr);
            // The row into view, as a person scrolls to it.
            const qreal rowTop = row->mapToItem(settingsScroll->property("contentItem").value<QQuickItem*>(), {}).y();
            // Puts the row 100 pixels below the top. Rows near the start would give a negative
            // position, for instance 60 - 100 = -40, so it is held at 0.
            settingsScroll->setProperty("contentY", std::max<qreal>(0, rowTop - 100));
            harness.settle(100);
            QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::sceneRect(row).center().toPoint());
            ASSERT_TRUE(
                harness.settleUntil([&] { return shown(harness, QString::fromLatin1(sheet.view)) != nullptr; }));
            harness.settle(600);
            QQuickItem* view = shown(harness, QString::fromLatin1(sheet.view));
            QQuickItem* list = nullptr;
            // Keeps the last visible list of that name in the screen. If none is visible the
            // pointer stays null, and the check that follows reports it by the sheet's name.
            for (QQuickItem* candidate : view->findChildren<QQuickItem*>(QString::fromLatin1(sheet.list)))
                list = QmlHarness::isShown(candidate) ? candidate : list;
            scrollsWithBoth(harness, list, sheet.view);
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            // The next row lies in the settings below, so the sheet has to be out of sight before
            // it can be tapped.
            ASSERT_TRUE(
                harness.settleUntil([&] { return shown(harness, QString::fromLatin1(sheet.view)) == nullptr; }));
            harness.settle(300);
        }
    }

    // The workout's stats sheet, over the detail screen's cover.
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Walking");
    workout.startDate = now.addSecs(-3600);
    workout.endDate = now;
    navigation->showWorkout(workout);
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("statsScroll")) != nullptr; }));
    // At its peek, where the stats run on below the sheet's edge.
    auto* detail = harness.find(QStringLiteral("activityDetailView"))->property("model").value<QObject*>();
    ASSERT_NE(detail, nullptr);
    // Detent 0 is the lowest position. There the visible part is smaller than the stats, so the
    // list has something to scroll.
    detail->setProperty("selectedDetent", 0);
    harness.settle(600);
    scrollsWithBoth(harness, shown(harness, QStringLiteral("statsScroll")), "the workout's stats");
}

// The shell's module brings no feature module along: a start registers and searches only the modules that the
// files it shows import themselves, and a shell file that uses a feature's view imports that feature.
TEST(ShellModuleTest, ImportingTheShellImportsNoFeatureModule)
{
    // A new engine with nothing registered by a view loaded before it, so what resolves depends on
    // the imports in the source text alone.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Compiles a small source with the given imports and one use of the type, and returns the
    // error text, which is empty when all resolves. The component is not created, so the views
    // need none of their managers.
    const auto errorsOf = [&engine](const QByteArray& imports, const QByteArray& type) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n" + imports + "\nItem { " + type + " {} }\n", QUrl());
        return component.errorString();
    };
    // The shell's own types and a feature's, imported by name, resolve.
    EXPECT_EQ(errorsOf("import Vexlo.Shell", "FaceLoader"), QString());
    // Proves that the onboarding's type can be found when its module is imported. The failures
    // below then come from the missing import and not from a module that is not linked in.
    EXPECT_EQ(errorsOf("import Vexlo.Onboarding", "OnboardingView"), QString());
    for (const char* type : {"OnboardingView", "HistoryView", "InsightsView"}) {
        SCOPED_TRACE(type);
        // Looks for this message in particular, since another error, such as an import that fails,
        // would also give a text that is not empty.
        EXPECT_TRUE(errorsOf("import Vexlo.Shell", type).contains(QStringLiteral("is not a type")))
            << errorsOf("import Vexlo.Shell", type).toStdString();
    }
}

/*
 * Runs the shell's launch work against scripted collaborators and checks which calls it makes, in
 * what order and under which conditions. Callbacks append a line to a shared `CallLog`, and the
 * tests compare that list with the expected one, often once before and once after the event loop
 * has run, which separates immediate steps from queued ones. `ProcedureFixture` serves the
 * start-up and activation procedures, and `DelegateFixture` serves the application delegate with a
 * fake notification centre. The prompt rules, device tokens and appearance are tested through
 * stored settings, so those tests stand on `SettingsFixture`. The last test compares the desktop
 * entry with the quick action and the command line parser.
 */
#include "app/settings/SettingsManager.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/LaunchProcedures.h"
#include "app/shell/launch/LaunchPromptCheck.h"
#include "app/shell/launch/ShellOptions.h"
#include "app/shell/root/NavigationManager.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/style/Appearance.h"
#include "tests/app/shell/ScriptedLaunch.h"
#include "tests/app/shell/ScriptedShellServices.h"
#include "tests/app/shell/ShellTestSupport.h"
#include "tests/support/ProcessRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using namespace vexlo;

namespace {

// The one instant the date rules are measured from. It is passed to the prompt check as an
// argument and given to the procedures through the installed clock, so results don't depend on the
// day the tests run.
const QDateTime now(QDate(2025, 6, 10), QTime(10, 0), QTimeZone::utc());

// Takes a `QVariant` and not a string so that a test can also supply a version that is no text,
// such as the number 7. A missing entry is tested with an empty map instead.
QVariantMap bundle(const QVariant& version)
{
    return {{QStringLiteral("CFBundleShortVersionString"), version}};
}

/// Every call the launch work makes, in order, as "name" or "name(argument)".
struct CallLog
{
    // The callbacks made below hold a pointer to this object, so a log has to outlive them and
    // must not be moved once they have been handed out.
    QStringList calls;
    // Keeps the pointer and not a copy of the text, so `name` has to live as long as the callback.
    // The callers pass string literals, which do.
    std::function<void()> note(const char* name)
    {
        return [this, name] { calls << QString::fromLatin1(name); };
    }
    // For steps that report their end. The returned callback finishes on the spot, so a chain
    // built on it runs through without an event loop unless the code under test queues something
    // itself.
    std::function<void(ShellDone)> noteThen(const char* name)
    {
        return [this, name](ShellDone done) {
            // The name goes in before `done` runs. The other way round, a step started from `done`
            // would be logged ahead of the one that led to it, and the order checks would read
            // backwards.
            calls << QString::fromLatin1(name);
            if (done)
                done();
        };
    }
};

// Both fixtures share this set of handlers. They refer to `log`, which the fixtures declare ahead
// of `services` so that it is destroyed after them. A test that needs another answer replaces a
// single handler after the fixture has been built.
void fillServices(test::ScriptedShellServices& services, CallLog& log)
{
    services.requestNotificationPermissionIfNeeded = log.noteThen("requestPermissionIfNeeded");
    services.refreshWeatherIfNeeded = log.noteThen("refreshWeatherIfNeeded");
    // Logs the number of records, not their content: the three scripted records show up as
    // "syncDailySteps(3)". Here `done` is called unchecked, so the caller has to pass a callable
    // one.
    services.syncDailyStepsHandler = [&log](const QList<StepDailyRecord>& records, ShellDone done) {
        log.calls << QStringLiteral("syncDailySteps(%1)").arg(records.size());
        done();
    };
    services.refreshWidgetSnapshotsHandler = log.noteThen("refreshWidgetSnapshots");
    services.scheduleDailyReminders = log.noteThen("scheduleDailyReminders");
    services.resetDailyUnlockIfNeeded = log.note("resetDailyUnlockIfNeeded");
    services.updateAppLock = [&log](qint64 steps, qint64 goal) {
        log.calls << QStringLiteral("updateAppLock(%1, %2)").arg(steps).arg(goal);
    };
    services.registerMirroringStartHandler = log.note("registerMirroringStartHandler");
    services.installSearchIndex = log.note("installSearchIndex");
    services.syncSettingsToWatch = log.note("syncSettingsToWatch");
    services.registerBackgroundTasks = log.note("registerBackgroundTasks");
    // With this answer the launch goes on to recover a workout session. A test that wants a
    // workout already under way replaces it with one that returns false.
    services.isWorkoutNotStarted = [] { return true; };
    services.recoverActiveWorkoutSession = log.note("recoverActiveWorkoutSession");
}

// The order of the members matters. They are initialised from top to bottom, and `procedures` is
// built from `services` and `launch`, so it has to stay below both. The callbacks also capture
// `this`, so a fixture must stay where it was built.
struct ProcedureFixture
{
    CallLog log;
    test::ScriptedShellServices services;
    // These three values are read when a callback is called, not when it is installed, so a test
    // may change them any time before it starts the procedure.
    bool onboarded = true;
    bool appLock = false;
    QDateTime selectedDate = now;
    test::ScriptedLaunch launch;
    LaunchProcedures procedures{{launch, &services.services, launch, launch}};

    // Passing false leaves the later services without handlers, while the conditions and the
    // record fetch scripted on `launch` still answer. What reaches the log then comes from
    // `launch` alone.
    explicit ProcedureFixture(bool withServices = true)
    {
        launch.onIdentify = [this](const QString& id) { log.calls << QStringLiteral("identify(%1)").arg(id); };
        launch.onCapture = [this](const QString& event) { log.calls << QStringLiteral("capture(%1)").arg(event); };
        launch.onAnonymousUserId = [] { return QStringLiteral("install-1"); };
        launch.onHasCompletedOnboarding = [this] { return onboarded; };
        launch.onAppLockEnabled = [this] { return appLock; };
        // Chosen to differ from the step count of 4321 below, so that swapped arguments would show
        // in "updateAppLock(4321, 8000)".
        launch.onStepGoal = [] { return qint64(8000); };
        launch.onFetchMissingRecords = [this](int days) {
            log.calls << QStringLiteral("fetchMissingRecords(%1)").arg(days);
        };
        launch.onStepDailyRecords = [] { return QList<StepDailyRecord>(3); };
        launch.onSelectedDate = [this] { return selectedDate; };
        launch.onStepCount = [] { return qint64(4321); };
        // The clock is shared by the whole process. The procedures see the same `now` as
        // `selectedDate` starts with, which makes the selected day today unless a test moves it.
        Clock::install(std::make_shared<FixedClock>(now));
        if (withServices)
            fillServices(services, log);
    }
    // Takes the fixed clock out again, since tests that run later in this process would otherwise
    // keep living on the scripted day.
    ~ProcedureFixture() { Clock::install(nullptr); }
};

class LaunchPromptCheckTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The prompts depend on this flag: with it off, the check answers {false, false} even for
        // a version never shown. Setting it here lets the tests concentrate on dates and versions.
        Settings::hasCompletedOnboarding().write(true);
    }
};

/// A notification centre that answers with the status a test gives, later on the GUI thread, as the real one does.
class FakeCenter : public notifications::UserNotificationCenter
{
public:
    // A launch with this default does not make the delegate handle taps, so a test about taps has
    // to set `Authorized` before it calls `launch()`.
    notifications::AuthorizationStatus status = notifications::AuthorizationStatus::NotDetermined;
    void getNotificationSettings(SettingsHandler completion) override
    {
        // The status is taken when the question is asked. A test that changes `status` between the
        // question and the queued answer still gets the earlier value.
        const auto current = status;
        MainThread::dispatch([completion, current] { completion({current}); });
    }
    // From here to `removeAllDeliveredNotifications` the calls do nothing: no request is stored
    // and no handler is called. Code that waits for one of these answers would wait for ever with
    // this centre.
    void requestAuthorization(notifications::AuthorizationOptions, AuthorizationHandler) override {}
    void setNotificationCategories(const QList<notifications::NotificationCategory>&) override {}
    QList<notifications::NotificationCategory> notificationCategories() const override { return {}; }
    void add(const notifications::NotificationRequest&, ErrorHandler) override {}
    void getPendingNotificationRequests(std::function<void(QList<notifications::NotificationRequest>)>) override {}
    void removePendingNotificationRequests(const QStringList&) override {}
    void removeAllPendingNotificationRequests() override {}
    void getDeliveredNotifications(std::function<void(QList<notifications::DeliveredNotification>)>) override {}
    void removeDeliveredNotifications(const QStringList&) override {}
    void removeAllDeliveredNotifications() override {}

    // Plays a plain tap on the notification itself, hence the default action. The user info is put
    // in both places a response carries it, so the result does not hang on which of them the
    // receiver reads.
    void tap(const QString& identifier, const QVariantMap& userInfo = {})
    {
        notifications::NotificationResponse response;
        response.requestIdentifier = identifier;
        response.actionIdentifier = notifications::NotificationResponse::defaultActionIdentifier();
        response.content.userInfo = userInfo;
        response.userInfo = userInfo;
        Q_EMIT responseReceived(response);
    }
};

// Written in capitals on purpose. The routing test also sends it in lower case and expects the
// same workout, which holds when ids are compared as `QUuid` values and not as text.
const QString storedWorkout = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// Here too the member order counts: `delegate` is built from the services, the navigation, the
// centre and the conditions, so it stays last. It is also destroyed first, while those objects
// still exist.
struct DelegateFixture
{
    CallLog log;
    test::ScriptedShellServices services;
    NavigationManager navigation;
    FakeCenter center;
    // Read afresh at each question, so a test can change it between two calls. At 26 a connecting
    // scene that asks for it recovers a workout; at 25 it does not.
    int version = 26;
    bool onboarded = true;
    test::ScriptedLaunch conditions;
    AppDelegate delegate{{&services.services, &navigation, &center, conditions, conditions}};

    DelegateFixture()
    {
        conditions.onSystemVersion = [this] { return version; };
        conditions.onHasCompletedOnboarding = [this] { return onboarded; };
        conditions.onRequestHealthAuthorization = log.note("requestHealthAuthorization");
        conditions.onMigrateLegacyDistanceUnit = log.note("migrateLegacyDistanceUnit");
        fillServices(services, log);
        // Knows exactly one workout. A well-formed id of any other gives `nullopt`, which is how
        // the routing test gets a tap on a workout that is no longer there.
        services.getWorkout = [](const QUuid& id) -> std::optional<WorkoutData> {
            if (id != QUuid::fromString(storedWorkout))
                return std::nullopt;
            WorkoutData workout;
            workout.id = id;
            workout.workoutType = QStringLiteral("Walking");
            return workout;
        };
        // Neither token handler calls its `done`. That the upload of a new token is still expected
        // after the deletion of the old one shows that it does not wait for the deletion to report
        // back.
        services.uploadPushToken = [this](const QString& token, ShellDone) {
            log.calls << QStringLiteral("uploadPushToken(%1)").arg(token);
        };
        services.deletePushToken = [this](const QString& token, ShellDone) {
            log.calls << QStringLiteral("deletePushToken(%1)").arg(token);
        };
    }

    void launch()
    {
        delegate.didFinishLaunching();
        // The centre's answer and what follows it arrive one queued hop after another.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

// The first field of `LaunchPrompt` asks for the attribution cover, the second for the What's New
// sheet. Two minutes after onboarding the cover is not yet due. The check itself stores the
// version: the first call stores 1.4, the second finds 1.4 and stays silent, and the third finds
// 1.4 against 1.5 and asks for the sheet.
TEST_F(LaunchPromptCheckTest, RightAfterOnboardingTheWhatsNewSheetComesOnce)
{
    Settings::onboardingCompletedAt().write(now.addSecs(-120));
    EXPECT_EQ(runLaunchPromptCheck(now, bundle(QStringLiteral("1.4"))), (LaunchPrompt{false, true}));
    EXPECT_EQ(Settings::lastWhatsNewVersionShown().read(), QStringLiteral("1.4"));
    // The same version at the next start shows nothing; a new one shows the sheet again.
    EXPECT_EQ(runLaunchPromptCheck(now, bundle(QStringLiteral("1.4"))), (LaunchPrompt{false, false}));
    EXPECT_EQ(runLaunchPromptCheck(now, bundle(QStringLiteral("1.5"))), (LaunchPrompt{false, true}));
}

// Both prompts are due here, the cover by its date and the sheet because 1.3 is stored against
// 1.4. At most one is asked for per start, and the sheet must not be lost by having to wait.
TEST_F(LaunchPromptCheckTest, ThreeDaysAfterOnboardingTheAttributionCoverWinsUntilItHasBeenShown)
{
    Settings::onboardingCompletedAt().write(now.addDays(-3));
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.3"));
    EXPECT_EQ(runLaunchPromptCheck(now, bundle(QStringLiteral("1.4"))), (LaunchPrompt{true, false}));
    // Asked for is not shown: a cover that never came up is asked for again at the next start.
    EXPECT_FALSE(Settings::attributionPromptHandled().read());
    EXPECT_EQ(runLaunchPromptCheck(now, bundle(QStringLiteral("1.4"))), (LaunchPrompt{true, false}));
    // This call, and not the check, marks the cover as handled. If the check did it, a cover that
    // failed to appear would be gone for good.
    attributionPromptPresented();
    EXPECT_TRUE(Settings::attributionPromptHandled().read());
    // The version is not stored in those runs, so the sheet for it comes at the next start.
    EXPECT_EQ(Settings::lastWhatsNewVersionShown().read(), QStringLiteral("1.3"));
    EXPECT_EQ(runLaunchPromptCheck(now, bundle(QStringLiteral("1.4"))), (LaunchPrompt{false, true}));
    // Thirty days on, neither prompt returns: the cover is marked as handled, and the run just
    // before stored 1.4.
    EXPECT_EQ(runLaunchPromptCheck(now.addDays(30), bundle(QStringLiteral("1.4"))), (LaunchPrompt{false, false}));
}

TEST_F(LaunchPromptCheckTest, EdgesOfTheRules)
{
    struct Case
    {
        const char* why;
        std::optional<QDateTime> completedAt;
        bool onboarded;
        // An invalid variant stands for an info map without the version entry, which differs from
        // an entry of the wrong type.
        QVariant version;
        std::optional<QString> stored;
        LaunchPrompt prompt;
        QString storedAfter;
    };
    // The limit is inclusive. Three days are 259200 seconds: at 259199 the cover stays away, at
    // 259200 it comes. Both rows store the version the bundle has, so the sheet cannot interfere.
    // In the rows without a usable version, 1.0 is assumed: with nothing stored it asks for the
    // sheet and stores 1.0, and against a stored 1.0 it asks for nothing.
    const QDateTime threeDaysAgo = now.addDays(-3);
    const QList<Case> cases{
        {"a second short of three days",
         threeDaysAgo.addSecs(1),
         true,
         QStringLiteral("2.0"),
         QStringLiteral("2.0"),
         {false, false},
         QStringLiteral("2.0")},
        {"exactly three days",
         threeDaysAgo,
         true,
         QStringLiteral("2.0"),
         QStringLiteral("2.0"),
         {true, false},
         QStringLiteral("2.0")},
        {"no onboarding date",
         std::nullopt,
         true,
         QStringLiteral("2.0"),
         std::nullopt,
         {false, true},
         QStringLiteral("2.0")},
        {"no version entry", std::nullopt, true, QVariant(), std::nullopt, {false, true}, QStringLiteral("1.0")},
        {"a version that is no text",
         std::nullopt,
         true,
         QVariant(7),
         QStringLiteral("1.0"),
         {false, false},
         QStringLiteral("1.0")},
        {"before onboarding the version is still stored",
         std::nullopt,
         false,
         QStringLiteral("2.0"),
         std::nullopt,
         {false, false},
         QStringLiteral("2.0")},
    };
    for (const auto& c : cases) {
        // Rows share one settings store, so each starts from cleared settings and writes its own
        // three values, including the onboarding flag that `SetUp` had set.
        clear();
        Settings::hasCompletedOnboarding().write(c.onboarded);
        Settings::onboardingCompletedAt().write(c.completedAt);
        Settings::lastWhatsNewVersionShown().write(c.stored);
        QVariantMap info;
        if (c.version.isValid())
            info = bundle(c.version);
        EXPECT_EQ(runLaunchPromptCheck(now, info), c.prompt) << c.why;
        EXPECT_EQ(Settings::lastWhatsNewVersionShown().read(), c.storedAfter) << c.why;
    }
}

// The scripted permission request answers at once, so the whole chain, prompt check included, has
// run by the time `runStartupTask` returns.
TEST(LaunchProcedures, StartupTaskIdentifiesCapturesAsksThenChecksPrompts)
{
    ProcedureFixture f;
    QObject branch;
    f.procedures.runStartupTask(&branch, f.log.note("launchPromptCheck"));
    EXPECT_EQ(f.log.calls, (QStringList{"identify(install-1)", "capture(app_opened)", "requestPermissionIfNeeded",
                                        "launchPromptCheck"}));
}

TEST(LaunchProcedures, StartupTaskGoesNoFurtherOnceTheTabContainerIsGone)
{
    ProcedureFixture f;
    ShellDone answer;
    // Keeps the answer back instead of giving it, which leaves the task waiting halfway, as it
    // does while a person looks at the permission dialog.
    f.services.requestNotificationPermissionIfNeeded = [&answer](ShellDone done) { answer = done; };
    auto branch = std::make_unique<QObject>();
    f.procedures.runStartupTask(branch.get(), f.log.note("launchPromptCheck"));
    // The object has to go before the answer comes. The late answer must then be harmless and must
    // not start the prompt check for a container that no longer exists.
    branch.reset();
    answer();
    EXPECT_EQ(f.log.calls, (QStringList{"identify(install-1)", "capture(app_opened)"}));
}

// App lock is switched on because the lock update is otherwise left out. Comparing the log before
// the event loop has run is what proves that the later work is queued and not called directly.
TEST(LaunchProcedures, ActivationRunsItsStepsAndThenItsThreeTasksInOrder)
{
    ProcedureFixture f;
    f.appLock = true;
    f.procedures.runSceneActivation();
    // Steps 2, 5 and 6 run inside the handler; the three tasks only after it has returned.
    EXPECT_EQ(f.log.calls,
              (QStringList{"fetchMissingRecords(14)", "resetDailyUnlockIfNeeded", "updateAppLock(4321, 8000)"}));
    QCoreApplication::processEvents();
    // `mid(3)` drops the three entries already compared above, leaving what the event loop added.
    EXPECT_EQ(f.log.calls.mid(3), (QStringList{"refreshWeatherIfNeeded", "syncDailySteps(3)", "refreshWidgetSnapshots",
                                               "scheduleDailyReminders"}));
}

TEST(LaunchProcedures, ActivationSkipsWhatItsConditionsRuleOut)
{
    struct Case
    {
        const char* why;
        bool onboarded;
        bool appLock;
        QDateTime selected;
        // The calls expected by the time the handler returns, without the queued tasks.
        QStringList inside;
    };
    // The last two rows show that the selected date is compared by day and not by instant: one
    // hour after `now` is still today and updates the lock with today's 4321 steps, while a day
    // earlier does not, since the step count then belongs to another day.
    const QList<Case> cases{
        {"before onboarding: no fetch", false, false, now, {"resetDailyUnlockIfNeeded"}},
        {"app lock off: the reset only", true, false, now, {"fetchMissingRecords(14)", "resetDailyUnlockIfNeeded"}},
        {"an earlier day on show: the reset, not that day's steps",
         true,
         true,
         now.addDays(-1),
         {"fetchMissingRecords(14)", "resetDailyUnlockIfNeeded"}},
        {"later today",
         true,
         true,
         now.addSecs(3600),
         {"fetchMissingRecords(14)", "resetDailyUnlockIfNeeded", "updateAppLock(4321, 8000)"}},
    };
    for (const auto& c : cases) {
        ProcedureFixture f;
        f.onboarded = c.onboarded;
        f.appLock = c.appLock;
        f.selectedDate = c.selected;
        f.procedures.runSceneActivation();
        EXPECT_EQ(f.log.calls, c.inside) << c.why;
        // Lets the queued tasks run while this row's fixture still exists. Left in the queue, they
        // would come up during a later row, after the log they write to is gone.
        QCoreApplication::processEvents();
    }
}

// App lock is on, so a lock update would be due, yet the handlers for it and for the queued tasks
// are unset. Activation has to pass over them both inside the handler and in the event loop
// afterwards.
TEST(LaunchProcedures, WithoutTheLaterManagersActivationStillCompletes)
{
    ProcedureFixture f(false);
    f.appLock = true;
    f.procedures.runSceneActivation();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.log.calls, QStringList{"fetchMissingRecords(14)"});
}

// The list is compared in full, so an additional step or a changed order fails as well. No
// reminders appear in it because the centre's status is left undetermined.
TEST(AppDelegate, LaunchSetUpRunsInOrder)
{
    DelegateFixture f;
    f.version = 27;
    f.launch();
    EXPECT_EQ(f.log.calls, (QStringList{"registerMirroringStartHandler", "migrateLegacyDistanceUnit",
                                        "installSearchIndex", "requestHealthAuthorization", "syncSettingsToWatch",
                                        "registerBackgroundTasks", "recoverActiveWorkoutSession"}));
}

TEST(AppDelegate, LaunchSetUpFollowsVersionAndOnboarding)
{
    DelegateFixture f;
    f.version = 25;
    f.onboarded = false;
    f.launch();
    EXPECT_EQ(f.log.calls, (QStringList{"migrateLegacyDistanceUnit", "registerBackgroundTasks"}));

    DelegateFixture running;
    // Replaced after the fixture has filled its services and before the launch asks. Version and
    // onboarding keep their defaults here, so the running workout is the reason no recovery is
    // logged.
    running.services.isWorkoutNotStarted = [] { return false; };
    running.launch();
    EXPECT_FALSE(running.log.calls.contains("recoverActiveWorkoutSession"));
}

TEST(AppDelegate, HandlesTapsOnlyWhenNotificationsWereAuthorizedAtLaunch)
{
    DelegateFixture f;
    f.launch();
    EXPECT_FALSE(f.delegate.isNotificationCenterDelegate());
    // Tab 2 is selected first because a handled goal notification moves to tab 0. That the tab is
    // still 2 after the tap shows that nobody acted on it.
    f.navigation.setSelectedTab(2);
    f.center.tap(QStringLiteral("goal-achievement-2025-06-10"));
    EXPECT_EQ(f.navigation.selectedTab(), 2);
    EXPECT_FALSE(f.log.calls.contains("scheduleDailyReminders"));

    DelegateFixture allowed;
    allowed.center.status = notifications::AuthorizationStatus::Authorized;
    allowed.launch();
    EXPECT_TRUE(allowed.delegate.isNotificationCenterDelegate());
    EXPECT_TRUE(allowed.log.calls.contains("scheduleDailyReminders"));

    // Of the statuses tried, full authorization alone counts. Provisional and ephemeral permission
    // are treated like a refusal.
    for (const auto status :
         {notifications::AuthorizationStatus::Provisional, notifications::AuthorizationStatus::Ephemeral,
          notifications::AuthorizationStatus::Denied}) {
        DelegateFixture other;
        other.center.status = status;
        other.launch();
        EXPECT_FALSE(other.delegate.isNotificationCenterDelegate()) << notifications::toString(status).toStdString();
    }
}

TEST(AppDelegate, RoutesTappedNotifications)
{
    struct Case
    {
        QString identifier;
        QVariantMap userInfo;
        qint64 tab;
        bool opensWorkout;
    };
    const QVariantMap stored{{QStringLiteral("workoutId"), storedWorkout}};
    // The identifier decides the route and the user info decides whether a workout opens. An id
    // with no stored workout, a number in place of an id and a missing id all leave the workout
    // unset, and an unknown identifier ignores even a valid id.
    const QList<Case> cases{
        {QStringLiteral("goal-achievement-2025-06-10"), {}, 0, false},
        {QStringLiteral("milestone-2025-06-10"), {}, 0, false},
        {QStringLiteral("daily-reminder-morning"), {}, 0, false},
        {QStringLiteral("workout-completion-") + storedWorkout, stored, 2, true},
        {QStringLiteral("workout-completion-x"), {{QStringLiteral("workoutId"), storedWorkout.toLower()}}, 2, true},
        {QStringLiteral("workout-completion-x"),
         {{QStringLiteral("workoutId"), QUuid::createUuid().toString()}},
         2,
         false},
        {QStringLiteral("workout-completion-x"), {{QStringLiteral("workoutId"), 42}}, 2, false},
        {QStringLiteral("workout-completion-x"), {}, 2, false},
        {QStringLiteral("something-else"), stored, 2, false},
    };
    for (const auto& c : cases) {
        DelegateFixture f;
        f.center.status = notifications::AuthorizationStatus::Authorized;
        f.launch();
        // Starting on tab 2 makes the move to tab 0 visible. In the rows that expect 2, the
        // difference lies in whether a workout is handed over.
        f.navigation.setSelectedTab(2);
        f.center.tap(c.identifier, c.userInfo);
        // The workout is handed over afterwards, on the main queue.
        EXPECT_FALSE(f.navigation.workoutToShow()) << c.identifier.toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.navigation.selectedTab(), c.tab) << c.identifier.toStdString();
        EXPECT_EQ(f.navigation.workoutToShow().has_value(), c.opensWorkout) << c.identifier.toStdString();
    }
}

// Uses the settings fixture because the token is kept in the stored settings, and the stored value
// is what a new token is compared with. The leading zero byte is deliberate: four bytes must give
// eight digits, "00ab10ff", with none dropped.
TEST_F(SettingsFixture, DeviceTokensAreKeptAsHexAndReplacedRows)
{
    DelegateFixture f;
    f.delegate.registerDeviceToken(QByteArray::fromHex("00ab10ff"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Settings::deviceRemoteNotificationToken().read(), QStringLiteral("00ab10ff"));
    EXPECT_EQ(f.log.calls, QStringList{"uploadPushToken(00ab10ff)"});
    // The same token again: uploaded again, nothing deleted.
    f.delegate.registerDeviceToken(QByteArray::fromHex("00ab10ff"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.log.calls, (QStringList{"uploadPushToken(00ab10ff)", "uploadPushToken(00ab10ff)"}));
    // A new one: the old row goes, the new one is uploaded.
    f.delegate.registerDeviceToken(QByteArray::fromHex("c0ffee"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.log.calls.mid(2), (QStringList{"deletePushToken(00ab10ff)", "uploadPushToken(c0ffee)"}));
    EXPECT_EQ(Settings::deviceRemoteNotificationToken().read(), QStringLiteral("c0ffee"));
}

// Works without a launch before it. The log stays at one entry after the third call, because at
// version 25 the request to recover is ignored.
TEST(AppDelegate, SceneConfigurationRecoversAWorkoutWhenAsked)
{
    DelegateFixture f;
    const SceneConfiguration configuration = f.delegate.configurationForConnecting(false);
    EXPECT_EQ(configuration.name, QStringLiteral("Default Configuration"));
    EXPECT_EQ(configuration.delegateClass, QStringLiteral("AppSceneDelegate"));
    EXPECT_TRUE(f.log.calls.isEmpty());
    f.delegate.configurationForConnecting(true);
    EXPECT_EQ(f.log.calls, QStringList{"recoverActiveWorkoutSession"});
    f.version = 25;
    f.delegate.configurationForConnecting(true);
    EXPECT_EQ(f.log.calls.size(), 1);
}

TEST(AppSceneDelegate, FeedbackQuickActionOpensTheSupportMail)
{
    QList<QUrl> opened;
    SettingsManager settings;
    ui::Appearance appearance(nullptr);
    // Records the address instead of starting a mail program, and returns true as if one had
    // opened.
    AppSceneDelegate scene(settings, appearance, QStringLiteral("help@vexlo.example"), [&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // The action can arrive with the connecting scene or later through `performQuickAction`, and
    // both ways open the mail. The unrelated action is answered with true as well but opens
    // nothing, so two addresses are expected in total.
    scene.sceneWillConnect({}, QStringLiteral("com.korvanel.Vexlo.sendFeedback"));
    EXPECT_TRUE(scene.performQuickAction(QStringLiteral("com.korvanel.Vexlo.sendFeedback")));
    EXPECT_TRUE(scene.performQuickAction(QStringLiteral("com.korvanel.Vexlo.other")));
    ASSERT_EQ(opened.size(), 2);
    // The spaces have to be encoded as %20. A plus sign would not do in a mailto address, where
    // mail programs take it literally.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@vexlo.example?subject=Vexlo%20App%20Feedback"));
    EXPECT_EQ(opened[0].query(QUrl::FullyDecoded), QStringLiteral("subject=Vexlo App Feedback"));

    AppSceneDelegate unset(settings, appearance, QString(), [&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    unset.performQuickAction(QStringLiteral("com.korvanel.Vexlo.sendFeedback"));
    EXPECT_EQ(opened.size(), 2);
}

// Needs the built defaults tool and the environment variable that says where the binaries are. A
// real second process does the writing, so the change has to travel through the stored settings
// and not through an object in memory.
TEST_F(SettingsFixture, TheWindowsFollowAnAppearanceAnotherProcessWrites)
{
    const QString tool = qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + "/platform/defaults/tool/vexlo-defaults";
    ASSERT_TRUE(QFileInfo(tool).isExecutable()) << tool.toStdString();
    ui::Appearance appearance(nullptr);
    appearance.setMode(ui::Appearance::System);
    SettingsManager settings;
    // Not used again by name, but it has to stay alive: it is what ties the stored setting to
    // `appearance`.
    AppSceneDelegate scene(settings, appearance, QString(), {});
    const struct
    {
        const char* value;
        int mode;
    } cases[] = {{"2", ui::Appearance::Dark}, {"1", ui::Appearance::Light}, {"5", ui::Appearance::System}};
    for (const auto& c : cases) {
        const auto written = test::run(tool, {"write", settingsSuite().name(), "appearanceMode", "-int", c.value});
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        // Runs the event loop while it waits and ends as soon as the mode fits, so the five
        // seconds are spent in full on failure alone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return appearance.mode() == c.mode; }, 5000))
            << "appearanceMode " << c.value << " gave mode " << appearance.mode();
    }
    // A write in this process (the settings screen's) is followed as well.
    Settings::appearanceMode().write(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return appearance.mode() == ui::Appearance::Dark; }, 5000));
    appearance.setMode(ui::Appearance::System);
}

TEST(DesktopFile, RegistersTheSchemeAndTheQuickAction)
{
    // Reads the desktop file from the source tree, in the INI format its groups and keys follow.
    QSettings desktop(QStringLiteral(VEXLO_SOURCE_DIR "/app/shell/vexlo.desktop"), QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("vexlo %u"));
    EXPECT_TRUE(desktop.value(QStringLiteral("MimeType")).toString().contains("x-scheme-handler/vexlo"));
    // The identifier of this one item has to agree in several places: the Actions entry, the name
    // of the action's group and its command line. Renaming it in the code alone breaks the desktop
    // file, and this test then fails.
    const auto items = AppDelegate::quickActionItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(desktop.value(QStringLiteral("Actions")).toString(), items[0].type);
    desktop.endGroup();
    desktop.beginGroup(QStringLiteral("Desktop Action ") + items[0].type);
    EXPECT_EQ(desktop.value(QStringLiteral("Name")).toString(), items[0].title);
    EXPECT_EQ(desktop.value(QStringLiteral("Exec")).toString(),
              QStringLiteral("vexlo --quick-action=") + items[0].type);
    // The command line takes every quick action the desktop offers.
    const auto options =
        ShellOptions::parse({QStringLiteral("vexlo"), QStringLiteral("--quick-action=") + items[0].type});
    EXPECT_TRUE(options.errors.isEmpty()) << options.errors.join(u';').toStdString();
    EXPECT_EQ(options.quickAction, items[0].type);
}

// The root view and the tab container in the harness: which face shows, the tabs of both layouts, selection by
// the navigation state, re-selection, the workout detail cover and the day change; screenshots in light and dark.
#include "app/notifications/PermissionPromptController.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/ContentViewController.h"
#include "app/shell/LaunchProcedures.h"
#include "app/shell/MainTabController.h"
#include "app/shell/NavigationManager.h"
#include "app/shell/QmlSingletons.h"
#include "app/shell/RootEnvironment.h"
#include "app/shell/ShellServices.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/Platform.h"
#include "tests/app/shell/ShellTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vexlo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ManagersPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

const QUrl contentView(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/ContentView.qml"));
const QDateTime now(QDate(2025, 6, 10), QTime(10, 0), QTimeZone::utc());

/// The managers and the root environment, as the composition root sets them up, over a health store of the test.
class RootViewTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        clock = std::make_shared<FixedClock>(now);
        Clock::install(clock);
        ui::Platform::shared()->setSystemVersion(26);
        healthStore = health::HealthStore::open(DataDirectory::platform() + QStringLiteral("/root-view-health.sqlite"));
        dataStore = std::make_unique<DataStore>(*healthStore);
        navigation = std::make_unique<NavigationManager>();
        shell::exposeToQml(*dataStore);
        shell::exposeToQml(*navigation);
        shell::exposeToQml(SettingsManager::shared());
        shell::exposeToQml(permissionPrompt);
        procedures = std::make_unique<LaunchProcedures>(LaunchProcedures::Environment{
            [this](const QString& id) { calls << QStringLiteral("identify(%1)").arg(id); },
            [this](const QString& event) { calls << QStringLiteral("capture(%1)").arg(event); },
            &services,
            [] { return QStringLiteral("install-1"); },
            [] { return Settings::hasCompletedOnboarding().read(); },
            [] { return false; },
            [] { return qint64(10000); },
            [this](int days) { calls << QStringLiteral("fetchMissingRecords(%1)").arg(days); },
            [] { return QList<StepDailyRecord>(); },
            [] { return now; },
            [] { return qint64(0); },
        });
        RootEnvironment::install({procedures.get(), navigation.get(), &services, dataStore.get(), nullptr,
                                  [this](const QString& title) { toasts << title; }});
    }

    void TearDown() override
    {
        ui::Platform::shared()->setSystemVersion(26);
        Clock::install(nullptr);
        SettingsFixture::TearDown();
    }

    /// Loads the root view; onboarding finished or not.
    bool load(QmlHarness& harness, bool onboarded)
    {
        SettingsManager::shared().setHasCompletedOnboarding(onboarded);
        if (!harness.load(contentView))
            return false;
        harness.settle(450); // the faces fade in 350 ms
        return true;
    }

    MainTabController* tabs(QmlHarness& harness)
    {
        auto* view = harness.find(QStringLiteral("mainTabView"));
        return view ? view->property("controller").value<MainTabController*>() : nullptr;
    }

    /// The navigation title of the screen on show.
    QString shownTitle(QmlHarness& harness)
    {
        QStringList shown;
        for (QObject* object : harness.findAll(QStringLiteral("navigationTitle"))) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (QmlHarness::isShown(item) && !isInsideCover(item))
                shown << item->property("text").toString();
        }
        return shown.join(u'|');
    }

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

    static void tap(QmlHarness& harness, const QString& objectName)
    {
        const QRectF rect = harness.sceneRect(objectName);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, rect.center().toPoint());
        harness.settle(50);
    }

    std::shared_ptr<FixedClock> clock;
    std::unique_ptr<health::HealthStore> healthStore;
    std::unique_ptr<DataStore> dataStore;
    std::unique_ptr<NavigationManager> navigation;
    ShellServices services;
    PermissionPromptController permissionPrompt;
    std::unique_ptr<LaunchProcedures> procedures;
    QStringList calls;
    QStringList toasts;
};

} // namespace

TEST_F(RootViewTest, ANewcomerSeesOnboardingAndReachesTheTabs)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, false));
    EXPECT_TRUE(harness.isShown(QStringLiteral("onboardingView")));
    EXPECT_EQ(harness.find(QStringLiteral("mainTabView")), nullptr);
    // The start-up task waits for the tab container.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(harness.accessibleName(QStringLiteral("getStartedButton")), QStringLiteral("Get Started"));
    harness.grabPng(QStringLiteral("RootView_onboarding"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("RootView_onboarding"));

    tap(harness, QStringLiteral("getStartedButton"));
    harness.settle(450);
    EXPECT_TRUE(Settings::hasCompletedOnboarding().read());
    EXPECT_EQ(Settings::onboardingCompletedAt().read(), now);
    EXPECT_TRUE(harness.isShown(QStringLiteral("mainTabView")));
    EXPECT_EQ(harness.find(QStringLiteral("onboardingView")), nullptr);
    // Right after onboarding: the start-up task, and the What's New sheet for the first version seen.
    EXPECT_EQ(calls, (QStringList{"identify(install-1)", "capture(app_opened)"}));
    EXPECT_TRUE(harness.find(QStringLiteral("contentView"))
                    ->property("controller")
                    .value<ContentViewController*>()
                    ->showWhatsNew());
    EXPECT_TRUE(harness.isShown(QStringLiteral("whatsNewSheet")));
    harness.grabPng(QStringLiteral("RootView_whatsNew"));
    harness.setScheme(Scheme::Light);
    harness.grabPng(QStringLiteral("RootView_whatsNew"));
}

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
    services.workoutTabLabel = [] {
        return WorkoutTabLabel{QStringLiteral("Outdoor Run"), QStringLiteral("figure.run"), QColor("#34C759")};
    };
    Q_EMIT services.workoutConfigurationChanged();
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("workoutTabCircle")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tabItem3")), QStringLiteral("Outdoor Run"));
    EXPECT_EQ(shownTitle(harness), QStringLiteral("Outdoor Run"));
    EXPECT_EQ(controller->tabTint(), QColor("#34C759"));
    harness.grabPng(QStringLiteral("MainTabView_modernWorkout"));
    harness.setScheme(Scheme::Light);
    harness.grabPng(QStringLiteral("MainTabView_modernWorkout"));

    services.workoutConfiguration = {};
    Q_EMIT services.workoutConfigurationChanged();
    harness.settle();
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutTabCircle")));
    EXPECT_EQ(controller->tabTint(), MainTabController::orange());
}

TEST_F(RootViewTest, OlderLayoutShowsFiveTabs)
{
    Settings::lastWhatsNewVersionShown().write(QStringLiteral("1.0"));
    ui::Platform::shared()->setSystemVersion(25);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    EXPECT_TRUE(harness.isShown(QStringLiteral("classicTabBar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("modernTabBar")));
    const QStringList titles{"Home", "History", "Insights", "Activity", "Settings"};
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
    navigation->setSelectedTab(0);
    harness.settle();
    harness.grabPng(QStringLiteral("MainTabView_classic"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("MainTabView_classic"));
}

TEST_F(RootViewTest, ReselectingTheHomeTabReturnsToToday)
{
    for (const int version : {26, 25}) {
        ui::Platform::shared()->setSystemVersion(version);
        QmlHarness harness;
        ASSERT_TRUE(load(harness, true));
        MainTabController* controller = tabs(harness);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->selectedDate(), now);
        const QDateTime earlier = now.addDays(-5);
        controller->setSelectedDate(earlier);
        clock->advance(60);

        // From another tab: the date stays.
        navigation->setSelectedTab(2);
        controller->select(0);
        EXPECT_EQ(controller->selectedDate(), earlier) << version;
        // While the home tab is showing: back to now.
        controller->select(0);
        EXPECT_EQ(controller->selectedDate(), now.addSecs(60)) << version;
        clock->set(now);
    }
}

TEST_F(RootViewTest, ReselectingHistoryInCalendarModeGoesToTheCurrentMonth)
{
    ui::Platform::shared()->setSystemVersion(25);
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    MainTabController* controller = tabs(harness);
    ASSERT_TRUE(controller);
    const QDateTime march = QDateTime(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());

    Settings::historyViewMode().write(HistoryViewMode::list);
    navigation->setHistorySelectedMonth(march);
    controller->select(1);
    controller->select(1);
    EXPECT_EQ(navigation->historySelectedMonth(), march);

    Settings::historyViewMode().write(HistoryViewMode::calendar);
    controller->select(1);
    EXPECT_EQ(navigation->historySelectedMonth(), now);

    // On the newer layout tab 1 is the activity list: re-selecting it moves nothing.
    ui::Platform::shared()->setSystemVersion(26);
    navigation->setHistorySelectedMonth(march);
    controller->select(1);
    controller->select(1);
    EXPECT_EQ(navigation->historySelectedMonth(), march);
}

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
    EXPECT_EQ(harness.accessibleName(QStringLiteral("workoutDetailClose")), QStringLiteral("Close"));
    harness.grabPng(QStringLiteral("MainTabView_workoutDetail"));
    harness.setScheme(Scheme::Dark);
    harness.grabPng(QStringLiteral("MainTabView_workoutDetail"));
    tap(harness, QStringLiteral("workoutDetailClose"));
    harness.settle(450);
    EXPECT_FALSE(navigation->workoutToShow());
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutDetailCover")));
    EXPECT_EQ(navigation->selectedTab(), 2);
}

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
    SettingsManager::shared().setHasCompletedOnboarding(true);
    harness.settle(450);
    calls.clear();
    controller->scenePhaseChanged(Qt::ApplicationActive);
    EXPECT_EQ(calls, QStringList{"fetchMissingRecords(14)"});
    // A return to the foreground does not capture "app_opened" again.
    EXPECT_FALSE(calls.contains("capture(app_opened)"));
}

TEST_F(RootViewTest, AFinishedFirstSyncShowsOneToastAndClearsTheFlag)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true));
    ASSERT_TRUE(harness.find(QStringLiteral("contentView")));
    dataStore->setIsSyncCompleted(true);
    EXPECT_EQ(toasts, QStringList{"Data synced"});
    EXPECT_FALSE(dataStore->isSyncCompleted()) << "set back, so a later sync shows its toast again";
    dataStore->setIsSyncCompleted(true);
    EXPECT_EQ(toasts, (QStringList{"Data synced", "Data synced"}));
}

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
    tap(harness, QStringLiteral("permissionAllow"));
    EXPECT_EQ(answer, true);
    EXPECT_FALSE(harness.isShown(QStringLiteral("permissionAlert")));
}

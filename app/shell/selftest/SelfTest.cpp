#include "app/shell/selftest/SelfTest.h"

#include "app/settings/SettingsManager.h"
#include "app/shell/launch/HeapTrim.h"
#include "app/shell/root/ContentViewController.h"
#include "app/shell/selftest/HeapCensus.h"
#include "app/shell/selftest/ProcessMemory.h"
#include "app/shell/selftest/SelfTestHand.h"
#include "app/shell/tabs/MainTabController.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/core/Log.h"
#include "platform/core/QmlWarningLog.h"
#include "platform/ui/Platform.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace vexlo {

namespace {

/// Animations and QML timers at eight times the wall clock's pace: each presentation still runs its own
/// transitions to their end, and the run stays short.
class FastAnimationDriver final : public QAnimationDriver
{
public:
    static constexpr int pace = 8;

    FastAnimationDriver()
    {
        wall_.start();
        ticks_.setInterval(16);
        ticks_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks_, &QTimer::timeout, &ticks_, [this] { advance(); });
        install();
    }
    ~FastAnimationDriver() override { uninstall(); }
    FastAnimationDriver(const FastAnimationDriver&) = delete;
    FastAnimationDriver& operator=(const FastAnimationDriver&) = delete;

    qint64 elapsed() const override { return wall_.elapsed() * pace; }

protected:
    void start() override
    {
        QAnimationDriver::start();
        ticks_.start();
    }
    void stop() override
    {
        ticks_.stop();
        QAnimationDriver::stop();
    }

private:
    QElapsedTimer wall_;
    QTimer ticks_;
};

/// One road: from the tab container to a presentation and back.
struct Road
{
    QString name;
    std::function<void(SelfTestHand&)> walk;
    /// Walked in a wide window too, where it comes up as a sheet rather than a cover, or from another layout.
    bool wide = false;
};

/// The tab values of each layout.
struct Tabs
{
    int home = 0;
    int activity = 1;
    int insights = 2;
    int history = -1;
    int settings = -1;
};

Tabs tabsOf(int systemVersion)
{
    if (systemVersion >= 26)
        return {};
    return {.home = 0, .activity = 3, .insights = 2, .history = 1, .settings = 4};
}

/// Taps `control`, waits for `shown` in the presentation on top, and closes it with Escape.
void openAndEscape(SelfTestHand& hand, const QString& control, const QString& shown)
{
    hand.tap(control);
    hand.presented(shown);
    hand.key(Qt::Key_Escape);
    hand.gone(shown);
}

/// A walk made of a tap that opens a presentation, what it shows, and Escape that closes it.
std::function<void(SelfTestHand&)> opens(const QString& control, const QString& shown)
{
    return [control, shown](SelfTestHand& hand) { openAndEscape(hand, control, shown); };
}

/// A workout the detail screen can show: a walk of this morning, with no route.
QVariant sampleWorkout()
{
    WorkoutData walk;
    walk.id = QUuid(QStringLiteral("{5e1f0000-0000-4000-8000-00000000a11c}"));
    walk.workoutType = QStringLiteral("Walking");
    walk.endDate = QDateTime::currentDateTime().addSecs(-3600);
    walk.startDate = walk.endDate.addSecs(-1800);
    walk.duration = 1800;
    walk.distance = 2400;
    walk.activeEngery = 120;
    walk.totalEngery = 150;
    return QVariant::fromValue(walk);
}

class SelfTestRun
{
public:
    explicit SelfTestRun(const SelfTestEnvironment& environment)
        : environment_(environment), hand_(environment.window, environment.warnings)
    {
    }

    int run()
    {
        environment_.window.requestActivate();
        // A newcomer's road: the onboarding, then the tabs and over them the release notes, which the start-up
        // task shows once.
        hand_.beginRoad(QStringLiteral("onboarding"));
        walkOnboarding();
        if (hand_.roadFailed()) {
            // The rest is walked in any case; the start-up task then asks the notification question itself.
            hand_.endRoad();
            hand_.beginRoad(QStringLiteral("tab container"));
            environment_.settings.setHasCompletedOnboarding(true);
            if (hand_.settle([&] { return hand_.frontmost(QStringLiteral("permissionCard")) != nullptr; }, 3000))
                hand_.tap(QStringLiteral("permissionDeny"));
        }
        hand_.presented(QStringLiteral("whatsNewSheetView"));
        hand_.key(Qt::Key_Escape);
        hand_.gone(QStringLiteral("whatsNewSheetView"));
        hand_.shows(QStringLiteral("mainTabView"));
        tabs_ = tabController();
        root_ = rootController();
        hand_.check(tabs_ && root_, QStringLiteral("the tab container has no controller"));
        hand_.endRoad();
        if (tabs_ && root_ && !hand_.stuck()) {
            for (const int version : {25, ui::Platform::defaultSystemVersion}) {
                if (hand_.stuck())
                    break;
                SystemVersion::setMajorVersion(version);
                hand_.pause(200);
                walk(version);
                Log::line(u"SelfTest", QStringLiteral("system version %1 walked").arg(version));
            }
            SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
            // A desktop window: the sheets come up as sheets, the home tab shows its dashboard and history.
            if (!hand_.stuck()) {
                environment_.window.resize(1200, 900);
                hand_.pause(300);
                walk(ui::Platform::defaultSystemVersion, true);
                Log::line(u"SelfTest", QStringLiteral("the wide window walked"));
                environment_.window.resize(393, 852);
            }
        }
        return report(QStringLiteral("every presentation opened and closed where the app opens it"));
    }

    /// A returning person's session `rounds` times over, the memory after each round.
    int runRounds(int rounds)
    {
        environment_.window.requestActivate();
        hand_.beginRoad(QStringLiteral("tab container"));
        hand_.shows(QStringLiteral("mainTabView"));
        tabs_ = tabController();
        root_ = rootController();
        hand_.check(tabs_ && root_, QStringLiteral("the tab container has no controller"));
        hand_.check(sessionFiles_.isValid(), QStringLiteral("no temporary folder for the session's files"));
        hand_.endRoad();
        const int version = ui::Platform::defaultSystemVersion;
        for (int round = 1; round <= rounds && hand_.problems().isEmpty(); ++round) {
            round_ = round;
            for (const Road& road : sessionRoads(version)) {
                hand_.beginRoad(QStringLiteral("round %1 %2").arg(round).arg(road.name));
                if (!hand_.problems().isEmpty())
                    break;
                road.walk(hand_);
                hand_.endRoad();
                if (!hand_.problems().isEmpty())
                    break;
                tabs_->select(tabsOf(version).home);
                hand_.pause(0);
            }
            if (!hand_.problems().isEmpty())
                break;
            // Read as a person pauses: the last screen has slid away, what it set off has ended, and the app has
            // handed back what was freed, as it does once its window is quiet. A window that keeps drawing is not
            // trimmed, and is read as it is.
            hand_.pause(roundSettleMs);
            if (!hand_.settle([this] { return !environment_.heapTrim.pending(); }, roundSettleMs))
                Log::line(u"SelfTest",
                          QStringLiteral("round %1: the window kept drawing, the heaps untrimmed").arg(round));
            Log::line(u"SelfTest", roundMemoryLine({round, ownResidentMemory()}));
            if (objectCensusRunning())
                takeCensus(round);
            Log::flush();
        }
        if (objectCensusRunning())
            tellGrownClasses();
        return report(QStringLiteral("%1 round(s) of the session walked").arg(rounds));
    }

private:
    /// How long the window is left alone after a round before its memory is read.
    static constexpr int roundSettleMs = 1500;
    /// How many of the classes that grew most the census names at the end.
    static constexpr int grownClassesTold = 40;

    /// After the round's memory is read: the script heap collected, what is alive counted.
    void takeCensus(int round)
    {
        if (QObject* root = hand_.object(QStringLiteral("contentView")); root && qmlEngine(root))
            qmlEngine(root)->collectGarbage();
        const QHash<QByteArray, qint64> live = liveObjectsByClass();
        CensusFigures figures{
            .sqliteKb = sqliteMemoryKb(), .arenas = mallocArenasNow(), .mappings = anonymousMappingsNow()};
        for (const qint64 count : live)
            figures.objects += count;
        Log::line(u"SelfTest", censusLine(round, figures));
        if (round == 1)
            firstCensus_ = live;
        lastCensus_ = live;
    }

    void tellGrownClasses()
    {
        for (const ClassGrowth& growth : grownClasses(firstCensus_, lastCensus_, grownClassesTold))
            Log::line(u"SelfTest", QStringLiteral("census grew ") + classGrowthLine(growth));
    }

    int report(const QString& success)
    {
        const QStringList problems = hand_.problems();
        for (const QString& problem : problems)
            Log::line(u"SelfTest", problem);
        Log::line(u"SelfTest",
                  problems.isEmpty() ? success : QStringLiteral("failed: %1 problem(s)").arg(problems.size()));
        Log::flush();
        return problems.isEmpty() ? 0 : 1;
    }

    MainTabController* tabController() const
    {
        QObject* view = hand_.object(QStringLiteral("mainTabView"));
        return view ? view->property("controller").value<MainTabController*>() : nullptr;
    }
    ContentViewController* rootController() const
    {
        QObject* view = hand_.object(QStringLiteral("contentView"));
        return view ? view->property("controller").value<ContentViewController*>() : nullptr;
    }

    /// Through the onboarding as a newcomer goes: a first answer where a step asks for one, the health and
    /// notification questions answered as they come up, on to the tabs.
    void walkOnboarding()
    {
        hand_.shows(QStringLiteral("onboardingView"));
        QStringList asked;
        const QString actionable = QStringLiteral("healthAccessPanel|permissionCard|getStartedButton|"
                                                  "healthPrimaryButton|notificationTurnOn|onboardingContinue|answer_*");
        for (int step = 0; step < 40 && !hand_.roadFailed() && !environment_.settings.hasCompletedOnboarding();
             ++step) {
            // The welcome's intro plays, a step slides in: wait for something to answer.
            hand_.settle([&] { return hand_.frontmost(actionable) != nullptr; }, 6000);
            if (hand_.frontmost(QStringLiteral("healthAccessPanel"))) {
                hand_.presented(QStringLiteral("healthAccessPanel"));
                hand_.tap(QStringLiteral("healthAccessAllow"));
                hand_.gone(QStringLiteral("healthAccessPanel"));
                asked << QStringLiteral("health");
            } else if (hand_.frontmost(QStringLiteral("permissionCard"))) {
                hand_.presented(QStringLiteral("permissionCard"));
                hand_.tap(QStringLiteral("permissionDeny"));
                hand_.gone(QStringLiteral("permissionCard"));
                asked << QStringLiteral("notifications");
            } else if (QQuickItem* next = hand_.frontmost(QStringLiteral(
                           "getStartedButton|healthPrimaryButton|notificationTurnOn|onboardingContinue"))) {
                // On to the next step: this button goes (or a question comes over it) before the next tap.
                const QPointer<QQuickItem> tapped(next);
                hand_.tap(next->objectName());
                hand_.settle([&] {
                    return environment_.settings.hasCompletedOnboarding() || !tapped ||
                           hand_.frontmost(tapped->objectName()) != tapped.data();
                });
            } else if (hand_.frontmost(QStringLiteral("answer_*"))) {
                hand_.tap(QStringLiteral("answer_*"));
            }
            hand_.pause(0);
        }
        hand_.check(environment_.settings.hasCompletedOnboarding(),
                    QStringLiteral("the onboarding did not end (questions answered: %1)").arg(asked.join(u',')));
        for (const QString& question : {QStringLiteral("health"), QStringLiteral("notifications")})
            hand_.check(asked.contains(question), QStringLiteral("the onboarding asked no %1 question").arg(question));
    }

    /// Every road of one system version, each from the tab it starts on.
    void walk(int version, bool wide = false)
    {
        const Tabs tabs = tabsOf(version);
        // A developer may walk only some roads, those whose name the expression finds.
        const QRegularExpression only(qEnvironmentVariable("VEXLO_SELF_TEST_ROADS"));
        for (const Road& road : roads(version)) {
            if (!road.name.contains(only) || (wide && !road.wide))
                continue;
            hand_.beginRoad(
                QStringLiteral("%1v%2 %3").arg(wide ? QStringLiteral("wide ") : QString()).arg(version).arg(road.name));
            if (hand_.stuck())
                return;
            road.walk(hand_);
            hand_.endRoad();
            if (hand_.stuck())
                return;
            // Every road starts from the home tab, as the app does after a launch.
            tabs_->select(tabs.home);
            hand_.pause(0);
        }
    }

    std::function<void(SelfTestHand&)> onTab(int tab, std::function<void(SelfTestHand&)> then)
    {
        return [this, tab, then = std::move(then)](SelfTestHand& hand) {
            // The tab bar's tap chooses the tab through the controller.
            tabs_->select(tab);
            hand.pause(0);
            then(hand);
        };
    }

    /// The settings screen: a tab before 26, from 26 the home toolbar's sheet.
    std::function<void(SelfTestHand&)> inSettings(int version, std::function<void(SelfTestHand&)> then)
    {
        const Tabs tabs = tabsOf(version);
        return [this, tabs, then = std::move(then)](SelfTestHand& hand) {
            if (tabs.settings >= 0) {
                tabs_->select(tabs.settings);
                hand.shows(QStringLiteral("settingsView"));
            } else {
                // The toolbar's button; in a wide window the history column's.
                tabs_->select(tabs.home);
                hand.tap(QStringLiteral("settingsButton|historySettingsButton"));
                hand.presented(QStringLiteral("settingsView"));
            }
            then(hand);
        };
    }

    std::vector<Road> roads(int version)
    {
        const Tabs tabs = tabsOf(version);
        RoadList list;
        addLaunchRoads(list);
        addSettingsRoads(list, version);
        addHomeRoads(list, version, tabs);
        addLeaderboardRoads(list, tabs);
        addTabRoads(list, version, tabs);
        addDetailRoads(list, version);
        return std::move(list.all);
    }

    /// The roads in walking order; a wide one is walked in the wide window too.
    struct RoadList
    {
        std::vector<Road> all;
        void add(const QString& name, std::function<void(SelfTestHand&)> walk)
        {
            all.push_back({name, std::move(walk)});
        }
        void addWide(const QString& name, std::function<void(SelfTestHand&)> walk)
        {
            all.push_back({name, std::move(walk), true});
        }
    };

    /// The launch presentations, raised as the launch prompt check raises them.
    void addLaunchRoads(RoadList& list)
    {
        list.add(QStringLiteral("What's New sheet"), [this](SelfTestHand& hand) {
            root_->setShowWhatsNew(true);
            hand.presented(QStringLiteral("whatsNewSheetView"));
            hand.key(Qt::Key_Escape);
            hand.gone(QStringLiteral("whatsNewSheetView"));
            hand.check(!root_->showWhatsNew(), QStringLiteral("Escape left the What's New flag up"));
        });
        list.add(QStringLiteral("attribution question"), [this](SelfTestHand& hand) {
            root_->setShowAttribution(true);
            hand.presented(QStringLiteral("onboardingAttribution"));
            hand.tap(QStringLiteral("source_friend_family"));
            hand.tap(QStringLiteral("attributionSubmit"));
            hand.gone(QStringLiteral("onboardingAttribution"));
        });
    }

    /// Each sheet a settings row opens: the row, and what the sheet shows.
    static QList<std::pair<const char*, const char*>> settingsSheets()
    {
        return {
            {"colorThemeRow", "colorThemeSettingView"},
            {"appIconRow", "appIconSelectorView"},
            {"measurementsRow", "measurementsSettingsView"},
            {"dailyGoalRow", "goalSettingView"},
            {"yearlyGoalRow", "yearlyGoalSettingView"},
            {"notificationsRow", "notificationSettingsView"},
            {"appLockRow", "appLockSettingsView"},
            {"widgetsRow", "homeScreenWidgetSettingView"},
            {"feedbackRow", "allFeatureRequestsView"},
            {"whatsNewRow", "changelogView"},
            {"creditsRow", "creditsView"},
            {"shareRow", "qrCodeShareSheet"},
        };
    }

    void addSettingsSheetRoads(RoadList& list, int version)
    {
        for (const auto& [row, sheet] : settingsSheets())
            list.addWide(QStringLiteral("settings %1").arg(QLatin1String(row)),
                         inSettings(version, opens(QLatin1String(row), QLatin1String(sheet))));
    }

    /// Settings and everything its rows open.
    void addSettingsRoads(RoadList& list, int version)
    {
        addSettingsSheetRoads(list, version);
        list.add(QStringLiteral("settings re-sync alert"), inSettings(version, [](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("resyncRow"));
                     hand.presented(QStringLiteral("resyncAlertCard"));
                     hand.tap(QStringLiteral("resyncCancelButton"));
                     hand.gone(QStringLiteral("resyncAlertCard"));
                 }));
        list.add(QStringLiteral("settings restart onboarding alert"), inSettings(version, [](SelfTestHand& hand) {
                     openAndEscape(hand, QStringLiteral("restartOnboardingRow"),
                                   QStringLiteral("restartOnboardingAlertCard"));
                 }));

        const QList<const char*> settingsMenus{"appearanceRow", "homeInsightRow", "weekStartRow",
                                               "timeframeRow",  "homeChartRow",   "languageRow"};
        for (const char* row : settingsMenus)
            list.add(QStringLiteral("settings %1 menu").arg(QLatin1String(row)),
                     inSettings(version, opens(QLatin1String(row), QStringLiteral("menuEntry_*"))));
        list.add(QStringLiteral("settings measurements unit menu"), inSettings(version, [](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("measurementsRow"));
                     hand.presented(QStringLiteral("measurementsSettingsView"));
                     openAndEscape(hand, QStringLiteral("unitSystemRow"), QStringLiteral("menuEntry_*"));
                     hand.presented(QStringLiteral("measurementsSettingsView"));
                 }));
        list.add(QStringLiteral("settings colour theme picker"), inSettings(version, [](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("colorThemeRow"));
                     hand.presented(QStringLiteral("colorThemeSettingView"));
                     hand.tap(QStringLiteral("themeRow_custom"));
                     openAndEscape(hand, QStringLiteral("inProgressPicker"), QStringLiteral("inProgressPickerGrid"));
                     hand.presented(QStringLiteral("colorThemeSettingView"));
                 }));
        list.add(QStringLiteral("settings feedback board"), inSettings(version, [](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("feedbackRow"));
                     hand.presented(QStringLiteral("allFeatureRequestsView"));
                     openAndEscape(hand, QStringLiteral("sortMenuButton"), QStringLiteral("menuEntry_*"));
                     openAndEscape(hand, QStringLiteral("newRequestButton"), QStringLiteral("newFeatureRequestView"));
                     hand.presented(QStringLiteral("allFeatureRequestsView"));
                 }));
        if (version < 26)
            // The answer is kept: the question comes once.
            list.add(QStringLiteral("settings app lock screen time question"),
                     inSettings(version, [](SelfTestHand& hand) {
                         hand.tap(QStringLiteral("appLockRow"));
                         hand.presented(QStringLiteral("appLockSettingsView"));
                         hand.tap(QStringLiteral("appLockSwitch"));
                         hand.presented(QStringLiteral("screenTimeQuestionCard"));
                         hand.tap(QStringLiteral("screenTimeDeny"));
                         hand.presented(QStringLiteral("permissionRequiredAlertCard"));
                         hand.tap(QStringLiteral("permissionRequiredOk"));
                         hand.gone(QStringLiteral("permissionRequiredAlertCard"));
                         hand.presented(QStringLiteral("appLockSettingsView"));
                     }));
        // Nobody is signed in on a fresh start: the account's card asks for the platform account.
        list.add(QStringLiteral("settings account sign-in"), inSettings(version, [](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("signInButton"));
                     hand.presented(QStringLiteral("signInSheet"));
                     hand.tap(QStringLiteral("signInCancel"));
                     hand.gone(QStringLiteral("signInSheet"));
                 }));
        if (version < 26)
            // The cover stays until the fetch is done and the workouts have had their four seconds; once is enough.
            list.add(QStringLiteral("settings re-sync cover"), inSettings(version, [](SelfTestHand& hand) {
                         hand.tap(QStringLiteral("resyncRow"));
                         hand.tap(QStringLiteral("resyncButton"));
                         hand.presented(QStringLiteral("syncProgressView"));
                         hand.gone(QStringLiteral("syncProgressView"), 10000);
                     }));
    }

    /// The home tab: the card's corners, heading and insight, the chart, and the toolbar or header.
    void addHomeRoads(RoadList& list, int version, const Tabs& tabs)
    {
        const auto onHome = [this, tabs](std::function<void(SelfTestHand&)> then) {
            return onTab(tabs.home, std::move(then));
        };
        list.addWide(QStringLiteral("home streaks"), onHome([](SelfTestHand& hand) {
                         hand.tap(QStringLiteral("cornerStreakButton|stackedStreak|streakTile"));
                         hand.presented(QStringLiteral("streakScroller"));
                         hand.tap(QStringLiteral("rulesLink"));
                         hand.presented(QStringLiteral("rulesScroller"));
                         hand.tap(QStringLiteral("rulesDone"));
                         hand.gone(QStringLiteral("rulesScroller"));
                         hand.presented(QStringLiteral("streakScroller"));
                     }));
        addHomeLeaderboardRoad(list, tabs);
        list.add(QStringLiteral("home rest day confirmation"), onHome([](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("cornerRestDayButton|stackedRestDay"));
                     hand.presented(QStringLiteral("restDayConfirmationGroup"));
                     hand.tap(QStringLiteral("restDayConfirmationCancel"));
                     hand.gone(QStringLiteral("restDayConfirmationGroup"));
                 }));
        list.addWide(QStringLiteral("home share"), onHome([firstVersion = version < 26](SelfTestHand& hand) {
                         hand.tap(QStringLiteral("cornerShareButton|stackedShareButton|dashboardShareButton"));
                         hand.presented(QStringLiteral("sharePreview"));
                         if (!firstVersion)
                             return;
                         // The first save asks for the photos, once.
                         hand.tap(QStringLiteral("glassSaveButton|drawnSaveButton"));
                         hand.presented(QStringLiteral("photoAccessCard"));
                         hand.tap(QStringLiteral("photoAccessDeny"));
                         hand.gone(QStringLiteral("photoAccessCard"));
                     }));
        list.add(QStringLiteral("home calendar mode popover"),
                 onHome(opens(QStringLiteral("cardHeader"), QStringLiteral("calendarModePicker"))));
        list.add(QStringLiteral("home chart range popover"),
                 onHome(opens(QStringLiteral("hourlyChart"), QStringLiteral("chartRangePicker"))));
        if (version >= 26) {
            list.add(QStringLiteral("home history sheet"),
                     onHome(opens(QStringLiteral("historyButton"), QStringLiteral("historyScroll"))));
        } else {
            list.add(QStringLiteral("home period menu"),
                     onHome(opens(QStringLiteral("periodMenu"), QStringLiteral("periodPicker"))));
        }
    }

    /// The leaderboard from the home tab's card, or its tile in a wide window.
    void addHomeLeaderboardRoad(RoadList& list, const Tabs& tabs)
    {
        list.addWide(QStringLiteral("home leaderboard"),
                     onTab(tabs.home, opens(QStringLiteral("cornerLeaderboardButton|stackedTrophy|leaderboardTile"),
                                            QStringLiteral("trodboardView"))));
    }

    /// The leaderboard, from the card and from links.
    void addLeaderboardRoads(RoadList& list, const Tabs& tabs)
    {
        list.add(QStringLiteral("leaderboard actions menu"), onTab(tabs.home, [](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("cornerLeaderboardButton|stackedTrophy"));
                     hand.presented(QStringLiteral("trodboardView"));
                     openAndEscape(hand, QStringLiteral("actionsMenuButton"), QStringLiteral("actionsMenu_*"));
                     hand.presented(QStringLiteral("trodboardView"));
                 }));
        list.add(QStringLiteral("leaderboard sign-in"), onTab(tabs.home, [](SelfTestHand& hand) {
                     hand.tap(QStringLiteral("cornerLeaderboardButton|stackedTrophy"));
                     hand.presented(QStringLiteral("joinView"));
                     hand.tap(QStringLiteral("signInButton"));
                     hand.presented(QStringLiteral("signInSheet"));
                     hand.tap(QStringLiteral("signInCancel"));
                     hand.gone(QStringLiteral("signInSheet"));
                     hand.presented(QStringLiteral("joinView"));
                 }));
        for (const char* link : {"vexlo://open?screen=TRODBOARD", "vexlo://open?screen=JOIN_GROUP&code=AB7K"})
            list.add(QStringLiteral("link %1").arg(QLatin1String(link)),
                     [this, link = QByteArray(link)](SelfTestHand& hand) {
                         environment_.openLink(link);
                         hand.presented(QStringLiteral("trodboardView"));
                         hand.key(Qt::Key_Escape);
                         hand.gone(QStringLiteral("trodboardView"));
                     });
    }

    /// The Activity and Insights tabs.
    void addTabRoads(RoadList& list, int version, const Tabs& tabs)
    {
        // Activity.
        list.add(QStringLiteral("activity filter menu"),
                 onTab(tabs.activity,
                       opens(QStringLiteral("filterMenuButton|headerFilterButton"), QStringLiteral("menuEntry_*"))));
        if (version >= 26)
            list.add(QStringLiteral("activity start menu"),
                     onTab(tabs.activity, opens(QStringLiteral("startMenuButton"), QStringLiteral("startEntry_*"))));
        if (version >= 26)
            list.addWide(QStringLiteral("activity settings sheet"),
                         onTab(tabs.activity, opens(QStringLiteral("profileButton"), QStringLiteral("settingsView"))));

        // The Insights tab.
        list.add(QStringLiteral("insights yearly goal sheet"),
                 onTab(tabs.insights, opens(QStringLiteral("goalStatus"), QStringLiteral("yearlyGoalSettingView"))));
        if (version >= 26)
            list.addWide(
                QStringLiteral("insights settings sheet"),
                onTab(tabs.insights, opens(QStringLiteral("insightsSettingsButton"), QStringLiteral("settingsView"))));
    }

    /// The workout detail screen, as a tap on a workout card opens it, and what its menu opens.
    void addDetailRoads(RoadList& list, int version)
    {
        const auto inDetail = [this](std::function<void(SelfTestHand&)> then) {
            return [this, then = std::move(then)](SelfTestHand& hand) {
                tabs_->showWorkout(sampleWorkout());
                hand.presented(QStringLiteral("activityDetailView"));
                then(hand);
            };
        };
        list.addWide(QStringLiteral("workout detail"), inDetail([](SelfTestHand& hand) {
                         hand.presented(QStringLiteral("statsStack"));
                         hand.tap(QStringLiteral("toolbarCloseButton|rowCloseButton"));
                         hand.gone(QStringLiteral("activityDetailView"));
                     }));
        // The effort alert's Open Health, when writing effort is refused, asks the detail screen's model for the
        // health store's access screen.
        list.add(QStringLiteral("workout detail health access screen"), inDetail([](SelfTestHand& hand) {
                     QObject* view = hand.object(QStringLiteral("activityDetailView"));
                     QObject* model = view ? view->property("model").value<QObject*>() : nullptr;
                     if (!hand.check(model && QMetaObject::invokeMethod(model, "openHealthAccess"),
                                     QStringLiteral("the detail screen offers no health access screen")))
                         return;
                     hand.presented(QStringLiteral("healthSettingsPanel"));
                     hand.key(Qt::Key_Escape);
                     hand.gone(QStringLiteral("healthSettingsPanel"));
                     hand.presented(QStringLiteral("activityDetailView"));
                 }));
        if (version >= 26)
            // A workout started by a link: the location question first, then the countdown, which Cancel ends.
            list.add(QStringLiteral("live workout link"), [this](SelfTestHand& hand) {
                environment_.openLink("vexlo://open?screen=START_WORKOUT&type=outdoorWalk");
                hand.presented(QStringLiteral("permissionCard"));
                hand.tap(QStringLiteral("permissionDeny"));
                hand.shows(QStringLiteral("countDownView"));
                hand.tap(QStringLiteral("cancelButton"));
                hand.gone(QStringLiteral("countDownView"));
            });
        const QList<std::pair<const char*, const char*>> detailMenu{
            {"share", "sharePreview"},
            {"mapSettings", "mapSettingsScroll"},
            {"delete", "deleteConfirmationCard"},
        };
        for (const auto& [action, shown] : detailMenu)
            list.add(QStringLiteral("workout detail menu %1").arg(QLatin1String(action)),
                     inDetail([action = QLatin1String(action), shown = QLatin1String(shown)](SelfTestHand& hand) {
                         hand.tap(QStringLiteral("toolbarMenuButton|rowMenuButton"));
                         openAndEscape(hand, QStringLiteral("detailMenuEntry_") + action, shown);
                         hand.presented(QStringLiteral("activityDetailView"));
                     }));
    }

    /// A person's session: a workout of theirs with a route, what its detail opens (the replay, the share sheet, the
    /// GPX export, the coach), the leaderboard and each settings sheet.
    std::vector<Road> sessionRoads(int version)
    {
        const Tabs tabs = tabsOf(version);
        RoadList list;
        list.add(QStringLiteral("workout detail"),
                 inRoutedDetail(tabs, [](SelfTestHand& hand) { hand.presented(QStringLiteral("statsStack")); }));
        list.add(QStringLiteral("workout replay"), inRoutedDetail(tabs, [](SelfTestHand& hand) {
                     // The play button plays once the route has loaded: a tap while the stats panel still rises
                     // may come before.
                     const QString play = QStringLiteral("toolbarPlayButton|rowRoundPlayButton|rowPlayButton");
                     for (int tap = 0; tap < 3 && !hand.frontmost(QStringLiteral("replayStrip")); ++tap) {
                         // The stats panel over the map takes the touches: a person puts it away first.
                         if (!hand.settle([&] { return hand.frontmost(play) != nullptr; }, 1500) &&
                             hand.frontmost(QStringLiteral("statsStack")))
                             hand.key(Qt::Key_Escape);
                         hand.tap(play);
                         hand.settle([&] { return hand.frontmost(QStringLiteral("replayStrip")) != nullptr; }, 4000);
                     }
                     hand.shows(QStringLiteral("replayStrip"));
                     hand.pause(1500);
                     hand.tap(QStringLiteral("toolbarExitReplayButton|rowExitReplayButton"));
                     hand.gone(QStringLiteral("toolbarExitReplayButton|rowExitReplayButton"));
                 }));
        list.add(QStringLiteral("share with a photo saved"),
                 inRoutedDetail(tabs, [this](SelfTestHand& hand) { shareAPhoto(hand); }));
        list.add(QStringLiteral("GPX export"), inRoutedDetail(tabs, [this](SelfTestHand& hand) { exportGpx(hand); }));
        list.add(QStringLiteral("coach chat"), inRoutedDetail(tabs, [this](SelfTestHand& hand) { askTheCoach(hand); }));
        addHomeLeaderboardRoad(list, tabs);
        addSettingsSheetRoads(list, version);
        return std::move(list.all);
    }

    QObject* detailModel() const
    {
        QObject* view = hand_.object(QStringLiteral("activityDetailView"));
        return view ? view->property("model").value<QObject*>() : nullptr;
    }

    /// Opens the detail of one of the newest workouts on the Activity tab, by a tap on its card: the first whose
    /// route loads (an indoor workout has none), found once and opened again in later rounds.
    void openWorkoutWithRoute(SelfTestHand& hand, const Tabs& tabs)
    {
        tabs_->select(tabs.activity);
        hand.pause(0);
        for (int card = routedCard_; card < routedCardsTried && !hand.roadFailed(); ++card) {
            hand.tap(QStringLiteral("monthCard%1").arg(card));
            hand.presented(QStringLiteral("activityDetailView"));
            const bool routed = hand.settle(
                [this] {
                    QObject* model = detailModel();
                    return model && model->property("hasRoute").toBool();
                },
                card == routedCard_ ? 6000 : 3000);
            if (routed) {
                routedCard_ = card;
                return;
            }
            hand.tap(QStringLiteral("toolbarCloseButton|rowCloseButton"));
            hand.gone(QStringLiteral("activityDetailView"));
        }
        hand.check(false, QStringLiteral("none of the %1 newest workouts has a route").arg(routedCardsTried));
    }

    /// A walk in the detail of a workout with a route, which the detail's close button ends.
    std::function<void(SelfTestHand&)> inRoutedDetail(const Tabs& tabs, std::function<void(SelfTestHand&)> then)
    {
        return [this, tabs, then = std::move(then)](SelfTestHand& hand) {
            openWorkoutWithRoute(hand, tabs);
            then(hand);
            hand.presented(QStringLiteral("activityDetailView"));
            hand.tap(QStringLiteral("toolbarCloseButton|rowCloseButton"));
            hand.gone(QStringLiteral("activityDetailView"));
        };
    }

    /// The detail's menu opens the share sheet.
    static void openShareSheet(SelfTestHand& hand)
    {
        hand.tap(QStringLiteral("toolbarMenuButton|rowMenuButton"));
        hand.tap(QStringLiteral("detailMenuEntry_share"));
        hand.presented(QStringLiteral("sharePreview"));
    }

    /// Answers the file chooser named `name` with `file` once it is up, as the person choosing there would.
    bool chooseFile(SelfTestHand& hand, const QString& name, const QString& file)
    {
        QObject* chooser = nullptr;
        hand.settle(
            [&] {
                // Each share sheet has a chooser of that name: the one that is up.
                const QList<QObject*> choosers = hand.objects(name);
                const auto up = std::find_if(choosers.begin(), choosers.end(),
                                             [](QObject* each) { return each->property("visible").toBool(); });
                chooser = up != choosers.end() ? *up : nullptr;
                return chooser != nullptr;
            },
            10000);
        return hand.check(chooser && chooser->property("visible").toBool() &&
                              QMetaObject::invokeMethod(chooser, "choose", Q_ARG(QUrl, QUrl::fromLocalFile(file)),
                                                        Q_ARG(bool, false)),
                          QStringLiteral("the %1 did not come up").arg(name));
    }

    /// The share sheet in its photo mode, a photo chosen behind the stats, the picture saved to the photos.
    void shareAPhoto(SelfTestHand& hand)
    {
        openShareSheet(hand);
        hand.tap(QStringLiteral("shareModePickerOption3"));
        hand.tap(QStringLiteral("photoPickerButton"));
        if (!chooseFile(hand, QStringLiteral("photoChooser"), samplePhoto()))
            return;
        QObject* controller = hand.object(QStringLiteral("shareController"));
        // Saved at once, while the picture with the photo is still drawn: the save waits for it.
        hand.tap(QStringLiteral("glassSaveButton|drawnSaveButton"));
        constexpr int imageShown = 1; // SharePreviewController::Preview::Image
        hand.check(hand.settle(
                       [&] {
                           return controller && controller->property("hasUserPhoto").toBool() &&
                                  controller->property("preview").toInt() == imageShown;
                       },
                       8000),
                   QStringLiteral("the chosen photo did not show"));
        // The first save asks for the photos, once.
        hand.settle([&] { return hand.frontmost(QStringLiteral("photoAccessAllow|alertMessage")) != nullptr; }, 6000);
        if (hand.frontmost(QStringLiteral("photoAccessAllow")))
            hand.tap(QStringLiteral("photoAccessAllow"));
        hand.shows(QStringLiteral("alertMessage"));
        const QString said = controller ? controller->property("alertMessage").toString() : QString();
        hand.check(said == QStringLiteral("Workout snapshot saved to Photos."),
                   QStringLiteral("the save said \"%1\"").arg(said));
        hand.tap(QStringLiteral("alertOkButton"));
        hand.key(Qt::Key_Escape);
        hand.gone(QStringLiteral("sharePreview"));
    }

    /// The share sheet's GPX export, saved in the session's folder under a name of this round's.
    void exportGpx(SelfTestHand& hand)
    {
        openShareSheet(hand);
        hand.tap(QStringLiteral("glassGpxButton|drawnGpxButton"));
        QObject* controller = hand.object(QStringLiteral("shareController"));
        hand.settle([&] { return controller && controller->property("alertShown").toBool(); }, 3000);
        if (!hand.check(!controller || !controller->property("alertShown").toBool(),
                        QStringLiteral("the export said \"%1\"")
                            .arg(controller ? controller->property("alertMessage").toString() : QString())))
            return;
        const QString file = sessionFiles_.filePath(QStringLiteral("route-%1.gpx").arg(round_));
        if (!chooseFile(hand, QStringLiteral("shareSaveDialog"), file))
            return;
        hand.shows(QStringLiteral("shareOutcome"));
        hand.check(QFileInfo(file).size() > 0, QStringLiteral("no GPX file was written at %1").arg(file));
        hand.tap(QStringLiteral("share_done"));
        hand.gone(QStringLiteral("shareOutcome"));
        hand.key(Qt::Key_Escape);
        hand.gone(QStringLiteral("sharePreview"));
    }

    /// One question to the workout's coach, answered; a session without a language model asks nothing.
    void askTheCoach(SelfTestHand& hand)
    {
        QObject* model = detailModel();
        if (!hand.settle([&] { return model && model->property("showsChatButton").toBool(); }, 3000)) {
            if (!coachMissingTold_)
                Log::line(u"SelfTest", QStringLiteral("no coach chat: no language model is set"));
            coachMissingTold_ = true;
            return;
        }
        hand.tap(QStringLiteral("chatButton"));
        hand.presented(QStringLiteral("workoutChatView"));
        QObject* view = hand.object(QStringLiteral("workoutChatView"));
        QObject* presenter = view ? view->property("presenter").value<QObject*>() : nullptr;
        QObject* messages = presenter ? presenter->property("messages").value<QObject*>() : nullptr;
        if (!hand.check(messages, QStringLiteral("the chat has no messages")))
            return;
        // The coach may be busy with the workout's feedback first: a person waits for the input to take text.
        hand.check(hand.settle([&] { return !presenter->property("isResponding").toBool(); }, 20000),
                   QStringLiteral("the coach stayed busy before the question"));
        const int before = messages->property("count").toInt();
        // A tap while the sheet still slides in may miss the input: the person taps again.
        const QString question = QStringLiteral("How was my pace");
        const auto typed = [&] {
            QQuickItem* input = hand.frontmost(QStringLiteral("chatInput"));
            return input && input->property("text").toString() == question;
        };
        for (int attempt = 0; attempt < 3 && !hand.roadFailed() && !typed(); ++attempt) {
            hand.pause(300);
            if (QQuickItem* input = hand.frontmost(QStringLiteral("chatInput")))
                input->setProperty("text", QString());
            hand.tap(QStringLiteral("chatInput"));
            hand.type(question);
        }
        hand.tap(QStringLiteral("chatSend"));
        hand.check(hand.settle(
                       [&] {
                           return messages->property("count").toInt() >= before + 2 &&
                                  !presenter->property("isResponding").toBool();
                       },
                       15000),
                   QStringLiteral("the coach did not answer"));
        hand.key(Qt::Key_Escape);
        hand.gone(QStringLiteral("workoutChatView"));
    }

    /// A photo of the session's own to choose: drawn once, a sunset's colours.
    QString samplePhoto()
    {
        QString path = sessionFiles_.filePath(QStringLiteral("photo.png"));
        if (!QFileInfo::exists(path)) {
            QImage photo(1200, 900, QImage::Format_RGB32);
            QPainter painter(&photo);
            QLinearGradient sky(0, 0, 0, photo.height());
            sky.setColorAt(0, QColor(255, 170, 90));
            sky.setColorAt(1, QColor(90, 60, 140));
            painter.fillRect(photo.rect(), sky);
            painter.end();
            photo.save(path);
        }
        return path;
    }

    /// How many of the newest workouts' cards are tried for one with a route.
    static constexpr int routedCardsTried = 8;

    const SelfTestEnvironment& environment_;
    SelfTestHand hand_;
    MainTabController* tabs_ = nullptr;
    ContentViewController* root_ = nullptr;
    /// The session's chosen photo.
    QTemporaryDir sessionFiles_;
    int routedCard_ = 0;
    int round_ = 0;
    QHash<QByteArray, qint64> firstCensus_;
    QHash<QByteArray, qint64> lastCensus_;
    bool coachMissingTold_ = false;
};

} // namespace

void prepareSelfTest()
{
    // A developer's count of what holds the memory: every object from the first one on.
    if (!qEnvironmentVariableIsEmpty("VEXLO_SELF_TEST_CENSUS"))
        startObjectCensus();
    // The basic loop renders on this thread and leaves the animations to the installed driver.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a display there is no OpenGL: the software scene graph draws what the app draws there.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

int runSelfTest(const SelfTestEnvironment& environment)
{
    const FastAnimationDriver driver;
    return SelfTestRun(environment).run();
}

int runSelfTestRounds(const SelfTestEnvironment& environment, int rounds)
{
    const FastAnimationDriver driver;
    return SelfTestRun(environment).runRounds(rounds);
}

} // namespace vexlo

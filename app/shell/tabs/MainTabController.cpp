/*
 * Turns the app's selected tab, the OS version and the state of the workout being set up or saved
 * into the tabs that QML shows. Signals from the navigation manager, the workout controller and
 * the platform lead to update(), which works out the layout anew and hands it to three list
 * models: bar tabs, side tabs and screens. The selection itself lives in the navigation manager,
 * so select() and the other setters write there and the result comes back through its signals.
 * Nothing is connected or filled until setEnvironment() has run; before that the getters give
 * defaults and the setters that need the environment do nothing.
 */
#include "app/shell/tabs/MainTabController.h"

#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/shell/launch/SignificantTimeChange.h"
#include "app/shell/root/NavigationManager.h"
#include "app/shell/root/RootEnvironment.h"
#include "app/shell/services/ShellServices.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/ui/Platform.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace vexlo {

namespace {

constexpr int modernLayoutVersion = 26;
// Only the newer layout gives 3 to the workout tab. In the older one 3 is the Activity tab, so a
// test against this value needs modernLayout() beside it.
constexpr int workoutTabValue = 3;
constexpr int prominentRoleVersion = 27;

} // namespace

QColor MainTabController::orange()
{
    return QColor::fromRgb(255, 149, 0);
}

MainTabController::MainTabController(QObject* parent)
    : QObject(parent), selectedDate_(Clock::now()), barTabs_(this), sideTabs_(this), screens_(this)
{
}

// The services and the navigation manager must be set in `given`, as they are used unchecked here
// and later. The platform, the time-change source and the data store may be null. The environment
// must outlive this controller, which keeps the pointer.
void MainTabController::setEnvironment(RootEnvironment* given)
{
    // Set once, as the view makes the controller.
    if (environment_ || !given)
        return;
    environment_ = given;
    const RootEnvironment& environment = *environment_;
    // The tint follows the workout's label, so the layout's signal goes out even when the tabs stay.
    const auto layoutChanged = [this] {
        update();
        Q_EMIT tabsChanged();
    };
    // hidesLiveActivityBanner() is computed from the displayed tab and the open detail screen, so
    // a change of either has to announce the rule as well.
    connect(this, &MainTabController::displayedTabChanged, this, &MainTabController::liveActivityBannerRuleChanged);
    connect(this, &MainTabController::workoutDetailChanged, this, &MainTabController::liveActivityBannerRuleChanged);
    if (environment.platform)
        connect(environment.platform, &ui::Platform::systemVersionChanged, this, layoutChanged);
    connect(&environment.services->workout, &ShellWorkout::workoutConfigurationChanged, this, layoutChanged);
    connect(environment.navigation, &NavigationManager::selectedTabChanged, this, [this] {
        Q_EMIT selectedTabChanged();
        update();
    });
    connect(environment.navigation, &NavigationManager::workoutToShowChanged, this,
            &MainTabController::workoutDetailChanged);
    connect(environment.navigation, &NavigationManager::pendingGroupInviteCodeChanged, this,
            &MainTabController::pendingGroupInviteCodeChanged);
    connect(environment.navigation, &NavigationManager::pendingTrodboardBoardChanged, this,
            &MainTabController::pendingTrodboardBoardChanged);
    connect(environment.navigation, &NavigationManager::historySelectedMonthChanged, this,
            &MainTabController::historySelectedMonthChanged);
    connect(environment.navigation, &NavigationManager::pendingSearchTermChanged, this,
            &MainTabController::pendingSearchTermChanged);
    if (environment.timeChange)
        connect(environment.timeChange, &SignificantTimeChange::significantTimeChange, this,
                &MainTabController::significantTimeChange);
    // Taken before the first update(), which would otherwise compare against a tab that was never
    // worked out from this environment. The signals below then tell the views once, after the
    // models are filled.
    lastDisplayedTab_ = displayedTab();
    Q_EMIT environmentChanged();
    update();
    // A binding that read the controller before it had its collaborators reads it again.
    Q_EMIT tabsChanged();
    Q_EMIT selectedTabChanged();
    Q_EMIT workoutDetailChanged();
    Q_EMIT liveActivityBannerRuleChanged();
    Q_EMIT pendingGroupInviteCodeChanged();
    Q_EMIT pendingTrodboardBoardChanged();
    Q_EMIT historySelectedMonthChanged();
    Q_EMIT pendingSearchTermChanged();
}

void MainTabController::update()
{
    if (!environment_)
        return;
    // A workout set up takes the screen: a workout's detail screen over the tabs (the last workout's, say) would
    // hide its countdown.
    const bool hasWorkoutConfiguration = environment_->services->workout.hasConfiguration();
    // Only the step from no configuration to one closes the detail screen. A detail opened later,
    // while the same workout is still set up, stays open.
    if (hasWorkoutConfiguration && !hadWorkoutConfiguration_ && showsWorkoutDetail())
        environment_->navigation->clearWorkoutToShow();
    hadWorkoutConfiguration_ = hasWorkoutConfiguration;
    // workoutTab() is evaluated before the exchange stores its result, and while a workout is
    // saving it returns the old lastWorkoutTab_. The label is thus handed on from update to update
    // until saving ends; then the new value is empty while hadWorkoutTab is still true, which
    // marks the tab's departure.
    const bool hadWorkoutTab = std::exchange(lastWorkoutTab_, workoutTab()).has_value();
    // The newer layout's workout tab that goes while on show (its workout saved, or abandoned) leaves the person on
    // the Activities tab, where the workout is listed, never on a tab that only happens to come first.
    if (modernLayout() && hadWorkoutTab && !lastWorkoutTab_ && lastDisplayedTab_ == workoutTabValue &&
        selectedTab() == workoutTabValue) {
        // lastWorkoutTab_ is already empty here, so the run started by this change finds
        // hadWorkoutTab false, skips this branch and goes on to fill the models.
        environment_->navigation->setSelectedTab(activitiesTab(vexlo::SystemVersion::majorVersion()));
        return; // the selection's change runs this again
    }
    const QList<TabItem> all = tabs();
    const int displayed = displayedTab();
    QList<TabItem> bar;
    QList<TabItem> side;
    // Only the workout tab of the newer layout has another role ("search" or "prominent"), so it
    // alone goes to the side list.
    for (const TabItem& tab : all)
        (tab.role == QLatin1String("tab") ? bar : side).append(tab);
    // Every screen of both layouts, in one fixed order, so that each keeps its row (and its loaded screen).
    QList<TabItem> screens;
    const auto addScreens = [&screens](const QList<TabItem>& layout) {
        for (const TabItem& tab : layout) {
            // A screen found in both layouts is added once. The placeholder value -1 matches no
            // tab, so a screen that the current layout lacks can't be taken for the displayed one.
            if (std::none_of(screens.cbegin(), screens.cend(),
                             [&tab](const TabItem& known) { return known.screen == tab.screen; }))
                screens.append(TabItem{-1, {}, {}, tab.screen, {}});
        }
    };
    // The empty label makes the workout screen part of the list even when no workout is set up.
    // The newer layout gives Home, Activity, Insights and Workout; the older one, asked for as
    // version 25, then adds History and Settings, which makes six rows.
    addScreens(tabsFor(modernLayoutVersion, WorkoutTabLabel{}));
    addScreens(tabsFor(modernLayoutVersion - 1, std::nullopt));
    for (TabItem& screen : screens) {
        const auto shown = std::find_if(all.cbegin(), all.cend(),
                                        [&screen](const TabItem& tab) { return tab.screen == screen.screen; });
        // The live item replaces the placeholder in its own row, so values and titles change with
        // the layout while the row order does not.
        if (shown != all.cend())
            screen = *shown;
    }
    barTabs_.setItems(bar, displayed);
    sideTabs_.setItems(side, displayed);
    screens_.setItems(screens, displayed);
    // Sent after the models are set, so a listener that reads them finds the new layout.
    if (displayed != lastDisplayedTab_) {
        lastDisplayedTab_ = displayed;
        Q_EMIT displayedTabChanged();
    }
}

// A tab's value has meaning only within its layout: 1 is Activities in the newer one and History
// in the older, which also ignores `workoutTab`. Code that looks for a certain screen should
// compare `screen`, not `value`.
QList<TabItem> MainTabController::tabsFor(int systemVersion, const std::optional<WorkoutTabLabel>& workoutTab)
{
    const auto tab = [](int value, const QString& title, const char* symbol, TabScreens::Screen screen) {
        return TabItem{value, title, QString::fromLatin1(symbol), screen, QStringLiteral("tab")};
    };
    if (systemVersion >= modernLayoutVersion) {
        QList<TabItem> tabs{
            //: Tab title of the step home screen
            tab(0, QCoreApplication::translate("MainTabView", "Steps"), "shoeprints.fill", TabScreens::HomeView),
            //: Tab title of the workout list
            tab(1, QCoreApplication::translate("MainTabView", "Activities"), "flame.fill", TabScreens::ActivityView),
            //: Tab title of the insights screen
            tab(2, QCoreApplication::translate("MainTabView", "Insights"), "sparkles", TabScreens::InsightsView),
        };
        if (workoutTab) {
            TabItem workout = tab(workoutTabValue, workoutTab->title, "figure.run", TabScreens::WorkoutHomeView);
            if (!workoutTab->symbol.isEmpty())
                workout.symbol = workoutTab->symbol;
            // Version 26 gives "search", 27 and later "prominent".
            workout.role =
                systemVersion >= prominentRoleVersion ? QStringLiteral("prominent") : QStringLiteral("search");
            tabs.append(workout);
        }
        return tabs;
    }
    return {
        //: Tab item of the step home screen
        tab(0, QCoreApplication::translate("MainTabView", "Home"), "house.fill", TabScreens::HomeView),
        //: Tab item of the step history
        tab(1, QCoreApplication::translate("MainTabView", "History"), "calendar", TabScreens::HistoryView),
        //: Tab item of the insights screen
        tab(2, QCoreApplication::translate("MainTabView", "Insights"), "sparkles", TabScreens::InsightsView),
        //: Tab item of the workout list
        tab(3, QCoreApplication::translate("MainTabView", "Activity"), "flame.fill", TabScreens::ActivityView),
        //: Tab item of the settings
        tab(4, QCoreApplication::translate("MainTabView", "Settings"), "gearshape.fill", TabScreens::SettingsView),
    };
}

// Looks the value up by screen, as it differs between layouts: 1 from version 26 on, 3 before.
int MainTabController::activitiesTab(int systemVersion)
{
    for (const TabItem& item : tabsFor(systemVersion, std::nullopt)) {
        if (item.screen == TabScreens::ActivityView)
            return item.value;
    }
    return 1;
}

TrodboardBoardSelector* MainTabController::boardSelector() const
{
    return environment_ ? environment_->boardSelector : nullptr;
}

bool MainTabController::modernLayout() const
{
    return vexlo::SystemVersion::majorVersion() >= modernLayoutVersion;
}

std::optional<WorkoutTabLabel> MainTabController::workoutTab() const
{
    if (!environment_)
        return std::nullopt;
    const ShellWorkout& workout = environment_->services->workout;
    // A configuration is enough for the tab to exist. Without a label it has an empty title, the
    // default running symbol and, through tabTint(), the orange tint.
    if (workout.hasConfiguration())
        return workout.tabLabel().value_or(WorkoutTabLabel{});
    // The workout has ended and is being saved: its tab stays as it was, with the saving cover over it.
    if (workout.isSaving() && lastWorkoutTab_)
        return lastWorkoutTab_;
    return std::nullopt;
}

QList<TabItem> MainTabController::tabs() const
{
    return tabsFor(vexlo::SystemVersion::majorVersion(), workoutTab());
}

int MainTabController::selectedTab() const
{
    return environment_ ? static_cast<int>(environment_->navigation->selectedTab()) : 0;
}

// Falls back to the first tab without touching the stored selection. With 4 (Settings) selected,
// the newer layout shows 0; should the older layout return, 4 is shown again.
int MainTabController::displayedTab() const
{
    const auto all = tabs();
    const int selected = selectedTab();
    for (const auto& tab : all) {
        if (tab.value == selected)
            return selected;
    }
    return all.isEmpty() ? 0 : all.first().value;
}

bool MainTabController::hidesLiveActivityBanner() const
{
    if (showsWorkoutDetail())
        return true;
    const int displayed = displayedTab();
    for (const auto& tab : tabs()) {
        // Compared by screen, since the displayed value 3 may equally be the older layout's
        // Activity tab.
        if (tab.value == displayed)
            return tab.screen == TabScreens::WorkoutHomeView;
    }
    return false;
}

void MainTabController::setSelectedDate(const QDateTime& date)
{
    if (selectedDate_ == date)
        return;
    selectedDate_ = date;
    Q_EMIT selectedDateChanged();
}

QColor MainTabController::tabTint() const
{
    if (!modernLayout())
        return orange();
    // A label with no colour set holds an invalid QColor, which falls through to orange.
    if (const auto label = workoutTab(); label && label->tint.isValid())
        return label->tint;
    return orange();
}

void MainTabController::showWorkout(const QVariant& workout)
{
    // The type must match exactly; a variant holding anything else, or nothing, is ignored without
    // conversion.
    if (environment_ && workout.metaType() == QMetaType::fromType<WorkoutData>())
        environment_->navigation->showWorkout(workout.value<WorkoutData>());
}

bool MainTabController::showsWorkoutDetail() const
{
    return environment_ && environment_->navigation->hasWorkoutToShow();
}

QVariant MainTabController::workoutToShow() const
{
    if (!environment_)
        return {};
    const auto& workout = environment_->navigation->workoutToShow();
    return workout ? activity::workoutValue(*workout) : QVariant();
}

// Choosing the tab already on show resets its date: Home goes back to today in both layouts, and
// History to the current month in the older layout if it is in calendar mode. This is judged by
// the displayed tab, so with a stale selection of 3 that shows Home, choosing 0 counts as choosing
// it again.
void MainTabController::select(int value)
{
    if (!environment_)
        return;
    NavigationManager& navigation = *environment_->navigation;
    // The tab on show, which the bar marks: a selection that names no tab of this layout shows the first one.
    const qint64 current = displayedTab();
    if (modernLayout()) {
        if (value == 0 && current == 0)
            setSelectedDate(Clock::now());
    } else if (value == current) {
        if (value == 0)
            setSelectedDate(Clock::now());
        else if (value == 1 && Settings::historyViewMode().read() == HistoryViewMode::calendar)
            navigation.setHistorySelectedMonth(Clock::now());
    }
    // Written even when the tab is already on show, so that a stale selection is replaced by the
    // real value.
    navigation.setSelectedTab(value);
}

void MainTabController::dismissWorkoutDetail()
{
    if (environment_)
        environment_->navigation->clearWorkoutToShow();
}

QVariant MainTabController::pendingGroupInviteCode() const
{
    return environment_ ? environment_->navigation->pendingGroupInviteCodeValue() : QVariant();
}

QVariant MainTabController::pendingTrodboardBoard() const
{
    return environment_ ? environment_->navigation->pendingTrodboardBoardValue() : QVariant();
}

QDateTime MainTabController::historySelectedMonth() const
{
    return environment_ ? environment_->navigation->historySelectedMonth() : QDateTime();
}

void MainTabController::setHistorySelectedMonth(const QDateTime& month)
{
    if (environment_)
        environment_->navigation->setHistorySelectedMonth(month);
}

QVariant MainTabController::pendingSearchTerm() const
{
    return environment_ ? environment_->navigation->pendingSearchTermValue() : QVariant();
}

void MainTabController::clearPendingSearchTerm()
{
    if (environment_)
        environment_->navigation->setPendingSearchTerm(std::nullopt);
}

void MainTabController::clearPendingTrodboardBoard()
{
    if (environment_)
        environment_->navigation->setPendingTrodboardBoard(std::nullopt);
}

// The date moves to now before the signal goes out, so listeners read the new day. Without a data
// store only the welcome message is left as it was.
void MainTabController::significantTimeChange()
{
    setSelectedDate(Clock::now());
    if (DataStore* store = environment_ ? environment_->dataStore : nullptr)
        store->updateWelcomeMessage(false);
    Q_EMIT significantTimeChanged();
}

} // namespace vexlo

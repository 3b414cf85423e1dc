/*
 * Turns the navigation state, the system version and the workout configuration into the list of
 * tabs, the tab on display and its tint. The selection lives in the navigation manager: select()
 * writes it there, and the manager's change signal is relayed to the views by the constructor's
 * connections. Kept here are the selected date and the last displayed tab. The same number can
 * stand for different screens in the two layouts, and a selection can name a tab the present
 * layout lacks, so selectedTab() and displayedTab() may differ.
 */
#include "app/shell/MainTabController.h"

#include "app/settings/Settings.h"
#include "app/shell/NavigationManager.h"
#include "app/shell/RootEnvironment.h"
#include "app/shell/ShellServices.h"
#include "app/shell/SignificantTimeChange.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/ui/Platform.h"

#include <QCoreApplication>

namespace vexlo {

namespace {

// From this version on there are three fixed tabs and an optional workout tab; below it there are
// five fixed ones.
constexpr int modernLayoutVersion = 26;
constexpr int prominentRoleVersion = 27;

} // namespace

QColor MainTabController::orange()
{
    return QColor::fromRgb(255, 149, 0);
}

MainTabController::MainTabController(QObject* parent) : QObject(parent), selectedDate_(Clock::now())
{
    const RootEnvironment& environment = RootEnvironment::current();
    // The version decides which tabs exist, so the displayed tab can change while the selection
    // stays the same.
    connect(ui::Platform::shared(), &ui::Platform::systemVersionChanged, this, [this] {
        Q_EMIT tabsChanged();
        Q_EMIT displayedTabChanged();
    });
    connect(environment.services, &ShellServices::workoutConfigurationChanged, this, [this] {
        Q_EMIT tabsChanged();
        Q_EMIT displayedTabChanged();
    });
    connect(environment.navigation, &NavigationManager::selectedTabChanged, this, [this] {
        Q_EMIT selectedTabChanged();
        // Different selections can display the same tab: with tabs 0 to 2, going from selection 3
        // to 4 displays 0 both times, so only selectedTabChanged is emitted.
        if (displayedTab() != lastDisplayedTab_) {
            lastDisplayedTab_ = displayedTab();
            Q_EMIT displayedTabChanged();
        }
    });
    connect(environment.navigation, &NavigationManager::workoutToShowChanged, this,
            &MainTabController::workoutDetailChanged);
    // The time change source is optional; navigation and services are dereferenced without a check
    // and must be set.
    if (environment.timeChange)
        connect(environment.timeChange, &SignificantTimeChange::significantTimeChange, this,
                &MainTabController::significantTimeChange);
    // Takes the starting tab as the baseline that the first selection change is compared with.
    lastDisplayedTab_ = displayedTab();
}

QList<TabItem> MainTabController::tabsFor(int systemVersion, const std::optional<WorkoutTabLabel>& workoutTab)
{
    const auto tab = [](int value, const QString& title, const char* symbol, const char* screen) {
        return TabItem{value, title, QString::fromLatin1(symbol), QString::fromLatin1(screen), QStringLiteral("tab")};
    };
    if (systemVersion >= modernLayoutVersion) {
        QList<TabItem> tabs{
            //: Tab title of the step home screen
            tab(0, QCoreApplication::translate("MainTabView", "Steps"), "shoeprints.fill", "HomeView"),
            //: Tab title of the workout list
            tab(1, QCoreApplication::translate("MainTabView", "Activities"), "flame.fill", "ActivityView"),
            //: Tab title of the insights screen
            tab(2, QCoreApplication::translate("MainTabView", "Insights"), "sparkles", "InsightsView"),
        };
        if (workoutTab) {
            TabItem workout = tab(3, workoutTab->title, "figure.run", "WorkoutHomeView");
            // A label without a symbol keeps the running figure.
            if (!workoutTab->symbol.isEmpty())
                workout.symbol = workoutTab->symbol;
            // Version 26 gives the workout tab the role "search", version 27 and later
            // "prominent".
            workout.role =
                systemVersion >= prominentRoleVersion ? QStringLiteral("prominent") : QStringLiteral("search");
            tabs.append(workout);
        }
        return tabs;
    }
    return {
        //: Tab item of the step home screen
        tab(0, QCoreApplication::translate("MainTabView", "Home"), "house.fill", "HomeView"),
        //: Tab item of the step history
        tab(1, QCoreApplication::translate("MainTabView", "History"), "calendar", "HistoryView"),
        //: Tab item of the insights screen
        tab(2, QCoreApplication::translate("MainTabView", "Insights"), "sparkles", "InsightsView"),
        //: Tab item of the workout list
        tab(3, QCoreApplication::translate("MainTabView", "Activity"), "flame.fill", "ActivityView"),
        //: Tab item of the settings
        tab(4, QCoreApplication::translate("MainTabView", "Settings"), "gearshape.fill", "SettingsView"),
    };
}

bool MainTabController::modernLayout() const
{
    return ui::Platform::shared()->systemVersion() >= modernLayoutVersion;
}

QList<TabItem> MainTabController::tabs() const
{
    const ShellServices& services = *RootEnvironment::current().services;
    std::optional<WorkoutTabLabel> workoutTab;
    if (services.hasWorkoutConfiguration()) {
        workoutTab = services.workoutTabLabel ? services.workoutTabLabel() : std::nullopt;
        // A configured workout keeps its tab even when the callback is unset or returns nothing;
        // passing no label on would make tabsFor() leave the tab out.
        if (!workoutTab)
            workoutTab = WorkoutTabLabel{};
    }
    return tabsFor(ui::Platform::shared()->systemVersion(), workoutTab);
}

QVariantList MainTabController::tabsForQml() const
{
    QVariantList list;
    for (const auto& tab : tabs())
        list.append(QVariantMap{{QStringLiteral("value"), tab.value},
                                {QStringLiteral("title"), tab.title},
                                {QStringLiteral("symbol"), tab.symbol},
                                {QStringLiteral("screen"), tab.screen},
                                {QStringLiteral("role"), tab.role}});
    return list;
}

int MainTabController::selectedTab() const
{
    return static_cast<int>(RootEnvironment::current().navigation->selectedTab());
}

// Falls back to the first tab when the selection is not in the list: selection 4 with tabs 0 to 2
// gives 0. The stored selection is left alone, so it is displayed again once a layout has that
// tab.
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

void MainTabController::setSelectedDate(const QDateTime& date)
{
    if (selectedDate_ == date)
        return;
    selectedDate_ = date;
    Q_EMIT selectedDateChanged();
}

// The label's tint is used only in the modern layout, with a workout configured and a valid
// colour; every other case ends in orange. The displayed tab plays no part.
QColor MainTabController::tabTint() const
{
    if (!modernLayout())
        return orange();
    const ShellServices& services = *RootEnvironment::current().services;
    if (services.hasWorkoutConfiguration() && services.workoutTabLabel) {
        if (const auto label = services.workoutTabLabel(); label && label->tint.isValid())
            return label->tint;
    }
    return orange();
}

bool MainTabController::showsWorkoutDetail() const
{
    return RootEnvironment::current().navigation->hasWorkoutToShow();
}

QString MainTabController::workoutDetailTitle() const
{
    return RootEnvironment::current().navigation->workoutToShowType();
}

void MainTabController::select(int value)
{
    NavigationManager& navigation = *RootEnvironment::current().navigation;
    // Read before the selection is written below, because choosing the tab that is already
    // selected has an effect of its own.
    const qint64 current = navigation.selectedTab();
    // In this layout tab 1 is the activities list, not the history, so only choosing the home tab
    // again does something: it returns the date to now.
    if (modernLayout()) {
        if (value == 0 && current == 0)
            setSelectedDate(Clock::now());
    } else if (value == current) {
        if (value == 0)
            setSelectedDate(Clock::now());
        else if (value == 1 && Settings::historyViewMode().read() == HistoryViewMode::calendar)
            navigation.setHistorySelectedMonth(Clock::now());
    }
    navigation.setSelectedTab(value);
}

void MainTabController::dismissWorkoutDetail()
{
    RootEnvironment::current().navigation->clearWorkoutToShow();
}

// Moves the selected date to now, whatever day was chosen before, and refreshes the welcome
// message if there is a data store.
void MainTabController::significantTimeChange()
{
    setSelectedDate(Clock::now());
    if (DataStore* store = RootEnvironment::current().dataStore)
        store->updateWelcomeMessage(false);
}

} // namespace vexlo

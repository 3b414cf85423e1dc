#pragma once

#include "app/home/TrodboardBoardSelector.h"
#include "app/shell/root/RootEnvironment.h"
#include "app/shell/services/ShellServices.h"
#include "app/shell/tabs/TabItemModel.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// The tab container's logic: the tabs of the layout in force (the newer one from system version 26: Steps,
/// Activities, Insights and, while a workout is set up, the workout tab; five fixed tabs before), the selection
/// bound to the navigation manager with the re-selection rule, the date the step screens share, the workout
/// detail screen and the day change. The tab bar and the screens follow one tab, the one on show.
class MainTabController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The collaborators, set once by the view (RootEnvironment of Vexlo.Managers).
    Q_PROPERTY(
        vexlo::RootEnvironment* environment READ environment WRITE setEnvironment NOTIFY environmentChanged REQUIRED)
    Q_PROPERTY(bool modernLayout READ modernLayout NOTIFY tabsChanged)
    /// Selects the board a link names before the home tab's leaderboard sheet opens; none without a leaderboard.
    Q_PROPERTY(vexlo::TrodboardBoardSelector* boardSelector READ boardSelector NOTIFY environmentChanged)
    /// The tabs along the bar: all five in the older layout, the three fixed ones in the newer.
    Q_PROPERTY(vexlo::TabItemModel* barTabs READ barTabs CONSTANT)
    /// The newer layout's workout tab, in a circle of its own beside the bar: one row while it exists.
    Q_PROPERTY(vexlo::TabItemModel* sideTabs READ sideTabs CONSTANT)
    /// Every screen either layout shows, always in the same rows, each with the tab of this layout that shows
    /// it (value -1 and no title when none does).
    Q_PROPERTY(vexlo::TabItemModel* screens READ screens CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    /// The tab whose screen is on show: the selected one, or the first when no tab has the selected value.
    Q_PROPERTY(int displayedTab READ displayedTab NOTIFY displayedTabChanged)
    /// The workout tab or a workout's detail screen is on show: both show the workout's own numbers, so the live
    /// activity's banner stays out of their way.
    Q_PROPERTY(bool hidesLiveActivityBanner READ hidesLiveActivityBanner NOTIFY liveActivityBannerRuleChanged)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    /// The tab items' tint: the set-up workout's colour in the newer layout, else orange.
    Q_PROPERTY(QColor tabTint READ tabTint NOTIFY tabsChanged)
    Q_PROPERTY(bool showsWorkoutDetail READ showsWorkoutDetail NOTIFY workoutDetailChanged)
    /// The workout the detail screen shows, as a `workoutValue`; undefined when none is to be shown.
    // QVariant: a `workoutValue` is itself a QVariant, and none reads as undefined.
    Q_PROPERTY(QVariant workoutToShow READ workoutToShow NOTIFY workoutDetailChanged)
    /// The navigation state's pending leaderboard requests, for the home tab: text or undefined, a board key or
    /// undefined (QVariant: "none waits" is told from an empty text).
    Q_PROPERTY(QVariant pendingGroupInviteCode READ pendingGroupInviteCode NOTIFY pendingGroupInviteCodeChanged)
    Q_PROPERTY(QVariant pendingTrodboardBoard READ pendingTrodboardBoard NOTIFY pendingTrodboardBoardChanged)
    /// The navigation state's pending search term, for the Activity tab: text or undefined (a QVariant for that).
    Q_PROPERTY(QVariant pendingSearchTerm READ pendingSearchTerm NOTIFY pendingSearchTermChanged)
    /// The month the history shows, both ways.
    Q_PROPERTY(QDateTime historySelectedMonth READ historySelectedMonth WRITE setHistorySelectedMonth NOTIFY
                   historySelectedMonthChanged)

public:
    /// The tabs' and the container's orange.
    static QColor orange();

    explicit MainTabController(QObject* parent = nullptr);

    /// The tabs of a layout; the workout tab only when `workoutTab` is given.
    static QList<TabItem> tabsFor(int systemVersion, const std::optional<WorkoutTabLabel>& workoutTab);
    /// The number of the tab that lists the workouts in the layout of `systemVersion`.
    static int activitiesTab(int systemVersion);
    /// The workout tab's label while the tab is there: while a workout is set up, and while it is being saved.
    std::optional<WorkoutTabLabel> workoutTab() const;

    RootEnvironment* environment() const { return environment_; }
    void setEnvironment(RootEnvironment* environment);
    bool modernLayout() const;
    TrodboardBoardSelector* boardSelector() const;
    QList<TabItem> tabs() const;
    TabItemModel* barTabs() { return &barTabs_; }
    TabItemModel* sideTabs() { return &sideTabs_; }
    TabItemModel* screens() { return &screens_; }
    int selectedTab() const;
    int displayedTab() const;
    bool hidesLiveActivityBanner() const;
    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    QColor tabTint() const;
    bool showsWorkoutDetail() const;
    QVariant workoutToShow() const;

    /// The user chose the tab `value`: the layout's re-selection rule runs (against the tab on show), then the
    /// value is stored.
    Q_INVOKABLE void select(int value);
    QVariant pendingGroupInviteCode() const;
    QVariant pendingTrodboardBoard() const;
    QDateTime historySelectedMonth() const;
    void setHistorySelectedMonth(const QDateTime& month);
    QVariant pendingSearchTerm() const;
    /// The Activity tab took the pending search term.
    Q_INVOKABLE void clearPendingSearchTerm();
    /// The home tab opened the pending board: it is taken.
    Q_INVOKABLE void clearPendingTrodboardBoard();

    /// The workout detail screen was closed.
    Q_INVOKABLE void dismissWorkoutDetail();
    /// Opens the detail screen of a workout a tab hands over (a WorkoutData value; anything else does nothing).
    Q_INVOKABLE void showWorkout(const QVariant& workout);
    /// The day changed or the clock or time zone was set: back to today, and a fresh welcome line.
    void significantTimeChange();

Q_SIGNALS:
    void environmentChanged();
    void tabsChanged();
    void selectedTabChanged();
    void displayedTabChanged();
    void selectedDateChanged();
    void workoutDetailChanged();
    void liveActivityBannerRuleChanged();
    /// After a significant time change reset the date: screens that list days rebuild around the new today.
    void significantTimeChanged();
    void pendingGroupInviteCodeChanged();
    void pendingTrodboardBoardChanged();
    void historySelectedMonthChanged();
    void pendingSearchTermChanged();

private:
    /// The tabs, the selection or the layout changed: the models and `displayedTab` follow.
    void update();

    RootEnvironment* environment_ = nullptr;
    QDateTime selectedDate_;
    int lastDisplayedTab_ = 0;
    /// The workout tab as it was last shown, kept for the saving that follows the workout.
    std::optional<WorkoutTabLabel> lastWorkoutTab_;
    bool hadWorkoutConfiguration_ = false;
    TabItemModel barTabs_;
    TabItemModel sideTabs_;
    TabItemModel screens_;
};

} // namespace vexlo

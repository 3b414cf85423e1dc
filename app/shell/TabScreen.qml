// One tab's screen, made when the tab is first shown and kept from then on, as tabs keep their screens.
import QtQuick
import Vexlo.Activity
import Vexlo.AppLock
import Vexlo.History
import Vexlo.Home
import Vexlo.Leaderboard
import Vexlo.Insights
import Vexlo.LiveWorkout
import Vexlo.Managers
import Vexlo.Presentation
import Vexlo.Preferences
import Vexlo.Profile
import Vexlo.Shell

Loader {
    id: tabScreen

    /// The screen it holds ("HomeView", ...), the title of the tab that shows it in this layout ("" when none
    /// does) and whether that tab is on show.
    required property string screen
    required property string title
    required property bool selected
    property bool visited: false
    /// The tab container's state: the home tab's date is its selected date, both ways.
    property MainTabController tabController: null

    objectName: "tab_" + screen
    visible: selected
    active: visited || selected
    onSelectedChanged: if (selected)
        visited = true
    Component.onCompleted: if (selected)
        visited = true

    /// The tab bar folds while this screen, on show, scrolls down.
    readonly property bool minimizesTabBar: selected && homeScreen !== null && homeScreen.minimizesTabBar === true

    // Screens without a view of their own yet show their navigation title.
    sourceComponent: screen === "HomeView" ? homeView : screen === "ActivityView" ? activityView
                   : screen === "HistoryView" ? historyView
                   : screen === "WorkoutHomeView" ? workoutHomeView : screen === "InsightsView" ? insightsView
                   : screen === "SettingsView" ? settingsView : placeholder

    Component {
        id: homeView
        HomeView {
            // The history screen, on the app's store, settings and workouts.
            historyScreen: Component {
                HistoryView {
                    dataStore: DataStore
                    settings: SettingsManager
                    workouts: HistoryScreenWorkouts
                    accountSignedIn: Profile.isSignedIn
                    accountAvatarUrl: Profile.userProfile.avatarUrl
                }
            }
            // The leaderboard screen takes the invite code the navigation state holds, and clears it.
            leaderboardScreen: Component {
                TrodboardView {
                    services: LeaderboardScreens
                    pendingInviteCode: NavigationManager.pendingGroupInviteCode
                    onInviteCodeTaken: NavigationManager.pendingGroupInviteCode = undefined
                }
            }
            settingsScreen: Component {
                ToolbarSettings {}
            }
            services: HomeTabServices
            dataStore: DataStore
            settings: SettingsManager
            accountSignedIn: Profile.isSignedIn
            accountAvatarUrl: Profile.userProfile.avatarUrl
        }
    }
    Component {
        id: activityView
        ActivityView {
            workouts: ActivityTabWorkouts
            workoutStarter: ActivityWorkoutStarter
            searchModels: SearchModels
            dataStore: DataStore
            settings: SettingsManager
            accountSignedIn: Profile.isSignedIn
            accountAvatarUrl: Profile.userProfile.avatarUrl
            settingsSheet: Component {
                ToolbarSettings {}
            }
        }
    }
    // The older layout's history tab: the screen on the navigation state's month, without a column selection or
    // a settings button.
    Component {
        id: historyView
        HistoryView {
            dataStore: DataStore
            settings: SettingsManager
            workouts: HistoryScreenWorkouts
            dismissible: false
        }
    }
    readonly property var historyScreen: screen === "HistoryView" && status === Loader.Ready ? item : null
    Binding {
        target: tabScreen.historyScreen
        property: "selectedMonth"
        value: tabScreen.tabController ? tabScreen.tabController.historySelectedMonth : undefined
        when: tabScreen.historyScreen !== null && tabScreen.tabController !== null
    }
    Connections {
        target: tabScreen.historyScreen
        function onSelectedMonthEdited(month) {
            if (tabScreen.tabController && tabScreen.tabController.historySelectedMonth.getTime() !== month.getTime())
                tabScreen.tabController.historySelectedMonth = month
        }
    }
    Component {
        id: insightsView
        InsightsView {
            dataStore: DataStore
            settings: SettingsManager
            workouts: InsightsScreenWorkouts
            accountSignedIn: Profile.isSignedIn
            accountAvatarUrl: Profile.userProfile.avatarUrl
            settingsSheet: Component {
                ToolbarSettings {}
            }
            yearlyGoalSheet: Component {
                YearlyGoalSettingView {
                    services: SettingsScreenServices
                }
            }
            onWorkoutOpened: workout => {
                if (tabScreen.tabController)
                    tabScreen.tabController.showWorkout(workout)
            }
        }
    }
    // The settings screen with the account's card and sheets.
    component AppSettings: SettingsView {
        services: SettingsScreenServices
        settings: SettingsManager
        selectedDate: DataStore.selectedDate
        appLockSheet: Component {
            AppLockSheet {}
        }
        profileCard: Component {
            ProfileCardView {
                profileManager: Profile
            }
        }
        profileEditorSheet: Component {
            ProfileEditorView {
                profileManager: Profile
            }
        }
        featureRequestSheet: Component {
            AllFeatureRequestsView {
                board: FeedbackBoard
                profileManager: Profile
                onReviewRequested: SettingsScreenServices.openExternal(FeedbackBoard.reviewPage)
            }
        }
        appIconSheet: Component {
            AppIconSelectorView {
                switcher: AppIcons
            }
        }
    }
    // The settings screen as the tabs' toolbars open it: a sheet with its close button.
    component ToolbarSettings: AppSettings {
        closable: true
    }
    // The app lock sheet, which the settings screen presents.
    component AppLockSheet: AppLockSettingsView {
        manager: AppLockManager
        settings: SettingsManager
    }
    Component {
        id: settingsView
        AppSettings {
            // Room for the tab bar.
            bottomPadding: 100
        }
    }
    Component {
        id: workoutHomeView
        WorkoutHomeView {
            workoutManager: WorkoutManager
            locationManager: LocationManager
            regular: AdaptiveSheetPresenter.isRegularWidth(width)
            // Room for the tab bar, as the home tab leaves it.
            bottomInset: 100
        }
    }
    // The home tab's date and the tab container's are one, both ways.
    readonly property var homeScreen: screen === "HomeView" && status === Loader.Ready ? item : null
    readonly property var homeModel: homeScreen ? homeScreen.model : null
    Binding {
        target: tabScreen.homeModel
        property: "selectedDate"
        value: tabScreen.tabController ? tabScreen.tabController.selectedDate : undefined
        when: tabScreen.homeModel !== null && tabScreen.tabController !== null
    }
    Connections {
        target: tabScreen.homeModel
        function onSelectedDateChanged() {
            if (tabScreen.tabController)
                tabScreen.tabController.selectedDate = tabScreen.homeModel.selectedDate
        }
    }
    Connections {
        target: tabScreen.homeModel ? tabScreen.tabController : null
        function onSignificantTimeChanged() {
            tabScreen.homeModel.significantTimeChange()
        }
    }
    readonly property InsightsView insightsScreen: screen === "InsightsView" && status === Loader.Ready
                                                   ? item as InsightsView : null
    Connections {
        target: tabScreen.insightsScreen ? tabScreen.tabController : null
        function onSignificantTimeChanged() {
            tabScreen.insightsScreen.dayChanged()
        }
    }
    // The board is cleared after the change that opened it has run its course, not from inside it.
    Timer {
        id: clearBoard
        interval: 0
        onTriggered: if (tabScreen.tabController)
            tabScreen.tabController.clearPendingTrodboardBoard()
    }
    // The home tab's share of the navigation state: the pending leaderboard requests and the history's month.
    Binding {
        target: tabScreen.homeScreen
        property: "pendingGroupInviteCode"
        value: tabScreen.tabController ? tabScreen.tabController.pendingGroupInviteCode : undefined
        when: tabScreen.homeScreen !== null && tabScreen.tabController !== null
    }
    Binding {
        target: tabScreen.homeScreen
        property: "boardSelector"
        value: tabScreen.tabController ? tabScreen.tabController.boardSelector : null
        when: tabScreen.homeScreen !== null && tabScreen.tabController !== null
    }
    Binding {
        target: tabScreen.homeScreen
        property: "pendingTrodboardBoard"
        value: tabScreen.tabController ? tabScreen.tabController.pendingTrodboardBoard : undefined
        when: tabScreen.homeScreen !== null && tabScreen.tabController !== null
    }
    Binding {
        target: tabScreen.homeScreen
        property: "historySelectedMonth"
        value: tabScreen.tabController ? tabScreen.tabController.historySelectedMonth : undefined
        when: tabScreen.homeScreen !== null && tabScreen.tabController !== null
    }
    Connections {
        target: tabScreen.homeScreen
        function onTrodboardBoardOpened() {
            clearBoard.start()
        }
        function onHistorySelectedMonthEdited(month) {
            if (tabScreen.tabController)
                tabScreen.tabController.historySelectedMonth = month
        }
    }
    // The Activity tab's share of the navigation state: the app's date (for its settings sheet) and the pending
    // search term, which it takes and the container then clears.
    readonly property ActivityView activityScreen: screen === "ActivityView" && status === Loader.Ready
                                                   ? item as ActivityView : null
    readonly property ActivityModel activityModel: activityScreen ? activityScreen.model : null
    Binding {
        target: tabScreen.activityScreen
        property: "selectedDate"
        value: tabScreen.tabController ? tabScreen.tabController.selectedDate : undefined
        when: tabScreen.activityScreen !== null && tabScreen.tabController !== null
    }
    Binding {
        target: tabScreen.activityModel
        property: "pendingSearchTerm"
        value: tabScreen.tabController ? tabScreen.tabController.pendingSearchTerm : undefined
        when: tabScreen.activityModel !== null && tabScreen.tabController !== null
    }
    Connections {
        target: tabScreen.activityModel
        function onPendingSearchTermConsumed() {
            clearSearchTerm.start()
        }
    }
    // Cleared after the change that handed the term in has run its course, not from inside it.
    Timer {
        id: clearSearchTerm
        interval: 0
        onTriggered: if (tabScreen.tabController)
            tabScreen.tabController.clearPendingSearchTerm()
    }
    Component {
        id: placeholder
        PlaceholderScreen {}
    }

    // The workout tab's screens show the workout's own title, the history and settings screens their own.
    Binding {
        target: tabScreen.item
        property: "title"
        value: tabScreen.title
        when: tabScreen.status === Loader.Ready && tabScreen.screen !== "WorkoutHomeView"
              && tabScreen.screen !== "HistoryView" && tabScreen.screen !== "SettingsView"
    }
}

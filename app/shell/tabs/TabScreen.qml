// One tab's screen, made when the tab is first shown and kept from then on, as tabs keep their screens. The
// screens other than home are named by address, so that a start compiles only the screen it shows; the home tab's
// sheets are compiled when first opened.
import QtQuick
import Vexlo.Home
import Vexlo.Managers
import Vexlo.Shell

Loader {
    id: tabScreen

    /// The screen it holds (a `TabScreens.Screen`), its name and the address of the file that shows it ("" for
    /// the home screen, made here), the title of the tab that shows it in this layout ("" when none does) and
    /// whether that tab is on show.
    required property int screen
    required property string screenName
    required property string screenAddress
    required property string title
    required property bool selected
    property bool visited: false
    /// The tab container's state: the home tab's date is its selected date, both ways.
    property MainTabController tabController: null

    objectName: "tab_" + screenName
    visible: selected
    active: visited || selected
    onSelectedChanged: if (selected)
        visited = true
    Component.onCompleted: if (selected)
        visited = true

    /// The tab bar folds while this screen, on show, scrolls down.
    readonly property bool minimizesTabBar: selected && homeScreen !== null && homeScreen.minimizesTabBar === true

    // Screens without a view of their own yet show their navigation title.
    sourceComponent: screen === TabScreens.HomeView ? homeView : screenAddress.length > 0 ? null : placeholder
    source: screenAddress

    // The home view's component reads this screen's ids.
    // qmllint disable unqualified
    Component {
        id: homeView
        HomeView {
            historyScreen: tabScreen.homeHistoryScreen
            leaderboardScreen: tabScreen.homeLeaderboardScreen
            settingsScreen: tabScreen.homeSettingsScreen
            services: HomeTabServices
            dataStore: DataStore
            settings: SettingsManager
            accountSignedIn: Profile.isSignedIn
            accountAvatarUrl: Profile.userProfile.avatarUrl
            onSheetScreenWanted: sheet => tabScreen.makeHomeScreen(sheet)
        }
    }
    // qmllint enable unqualified

    // The home tab's history, leaderboard and settings screens, each compiled once, when first needed: the
    // history as soon as the regular layout shows it beside the dashboard, each sheet's screen as its sheet opens.
    property Component homeHistoryScreen: null
    property Component homeLeaderboardScreen: null
    property Component homeSettingsScreen: null
    function makeHomeScreen(sheet: int) {
        const shell = "qrc:/qt/qml/Vexlo/Shell/"
        if (sheet === HomeSheet.History && !homeHistoryScreen)
            homeHistoryScreen = Qt.createComponent(shell + "HomeHistoryScreen.qml", Component.PreferSynchronous,
                                                   tabScreen)
        else if (sheet === HomeSheet.Leaderboard && !homeLeaderboardScreen)
            homeLeaderboardScreen = Qt.createComponent(shell + "HomeLeaderboardScreen.qml",
                                                       Component.PreferSynchronous, tabScreen)
        else if (sheet === HomeSheet.Settings && !homeSettingsScreen)
            homeSettingsScreen = Qt.createComponent(shell + "ToolbarSettingsScreen.qml", Component.PreferSynchronous,
                                                    tabScreen)
    }
    readonly property bool homeShowsHistoryColumn: homeScreen !== null && homeScreen.layout === HomeModel.Split
    onHomeShowsHistoryColumnChanged: if (homeShowsHistoryColumn)
        makeHomeScreen(HomeSheet.History)

    readonly property var historyScreen: screen === TabScreens.HistoryView && status === Loader.Ready ? item : null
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
    // The home tab's date and the tab container's are one, both ways.
    readonly property var homeScreen: screen === TabScreens.HomeView && status === Loader.Ready ? item : null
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
    readonly property var insightsScreen: screen === TabScreens.InsightsView && status === Loader.Ready ? item : null
    Connections {
        target: tabScreen.insightsScreen ? tabScreen.tabController : null
        function onSignificantTimeChanged() {
            tabScreen.insightsScreen.dayChanged()
        }
    }
    Connections {
        target: tabScreen.insightsScreen
        function onWorkoutOpened(workout) {
            if (tabScreen.tabController)
                tabScreen.tabController.showWorkout(workout)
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
    readonly property var activityScreen: screen === TabScreens.ActivityView && status === Loader.Ready ? item : null
    readonly property var activityModel: activityScreen ? activityScreen.model : null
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
        when: tabScreen.status === Loader.Ready && tabScreen.screen !== TabScreens.WorkoutHomeView
              && tabScreen.screen !== TabScreens.HistoryView && tabScreen.screen !== TabScreens.SettingsView
    }
}

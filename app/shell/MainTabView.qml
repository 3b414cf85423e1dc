// The tab container: the tabs of the layout in force, the selection bound to the navigation state, the workout
// detail cover over everything and the goal celebration above it.
import QtQuick
import Vexlo.Managers
import Vexlo.Presentation
import Vexlo.Shell

Item {
    id: root
    objectName: "mainTabView"

    readonly property MainTabController controller: tabController

    MainTabController {
        id: tabController
    }

    // One screen a loader, so that a screen keeps its state across tab switches and layout changes.
    TabScreen {
        anchors.fill: parent
        screen: "HomeView"
        tabs: tabController.tabs
        displayedTab: tabController.displayedTab
    }

    TabScreen {
        anchors.fill: parent
        screen: "ActivityView"
        tabs: tabController.tabs
        displayedTab: tabController.displayedTab
    }

    TabScreen {
        anchors.fill: parent
        screen: "InsightsView"
        tabs: tabController.tabs
        displayedTab: tabController.displayedTab
    }

    TabScreen {
        anchors.fill: parent
        screen: "WorkoutHomeView"
        tabs: tabController.tabs
        displayedTab: tabController.displayedTab
    }

    TabScreen {
        anchors.fill: parent
        screen: "HistoryView"
        tabs: tabController.tabs
        displayedTab: tabController.displayedTab
    }

    TabScreen {
        anchors.fill: parent
        screen: "SettingsView"
        tabs: tabController.tabs
        displayedTab: tabController.displayedTab
    }

    ModernTabBar {
        objectName: "modernTabBar"
        visible: tabController.modernLayout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        tabs: tabController.tabs
        selected: tabController.selectedTab
        tint: tabController.tabTint
        onChosen: value => tabController.select(value)
    }

    ClassicTabBar {
        objectName: "classicTabBar"
        visible: !tabController.modernLayout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        tabs: tabController.tabs
        selected: tabController.selectedTab
        tint: tabController.tabTint
        onChosen: value => tabController.select(value)
    }

    // Over the tabs, under the workout detail cover; it takes no touches.
    GoalCelebrationEffect {
        objectName: "goalCelebration"
        anchors.fill: parent
        trigger: DataStore.celebrationTrigger
    }

    WorkoutDetailCover {
        objectName: "workoutDetailCover"
        anchors.fill: parent
        open: tabController.showsWorkoutDetail
        title: tabController.workoutDetailTitle
        onClosed: tabController.dismissWorkoutDetail()
    }
}

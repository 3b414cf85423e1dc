// The tab container: the tabs of the layout in force, the selection bound to the navigation state, the workout
// detail screen over everything (it covers the tab bar while it is up) and the goal celebration under it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Managers
import Vexlo.Presentation
import Vexlo.Activity
import Vexlo.Coach
import Vexlo.Shell

Item {
    id: root
    objectName: "mainTabView"

    readonly property MainTabController controller: tabController
    /// The screen on show scrolls down: the newer layout's tab bar folds.
    property bool tabBarMinimized: false

    MainTabController {
        id: tabController
        environment: RootEnvironment
    }

    // The screens and the bars; the presentation stack keeps their touches away while the detail screen is up.
    Item {
        anchors.fill: parent

        // One screen a loader, so that a screen keeps its state across tab switches and layout changes.
        Repeater {
            model: tabController.screens

            delegate: TabScreen {
                id: tabScreen
                anchors.fill: parent
                tabController: root.controller

                Binding {
                    target: root
                    property: "tabBarMinimized"
                    value: tabScreen.minimizesTabBar
                    when: tabScreen.selected
                }
            }
        }

        ModernTabBar {
            objectName: "modernTabBar"
            visible: tabController.modernLayout
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            tabs: tabController.barTabs
            sideTabs: tabController.sideTabs
            tint: tabController.tabTint
            minimized: root.tabBarMinimized
            onChosen: value => tabController.select(value)
        }

        ClassicTabBar {
            objectName: "classicTabBar"
            visible: !tabController.modernLayout
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            tabs: tabController.barTabs
            tint: tabController.tabTint
            onChosen: value => tabController.select(value)
        }
    }

    // Over the tabs, under the workout detail cover; it takes no touches.
    GoalCelebrationEffect {
        objectName: "goalCelebration"
        anchors.fill: parent
        trigger: DataStore.celebrationTrigger
    }

    // The workout detail screen slides up over the tabs; the screen is made anew for each workout and stays
    // with the workout it was made for while the cover slides away.
    FullScreenCover {
        id: detailCover
        contentName: "workoutDetailCover"
        open: tabController.showsWorkoutDetail
        // Escape closes it as its close button does; a sheet or alert of its own takes Escape first.
        dismissible: open
        onDismissRequested: tabController.dismissWorkoutDetail()
        onVisibleChanged: if (!visible)
            detailLoader.clear()

        ScreenLoader {
            id: detailLoader
            objectName: "workoutDetailLoader"
            readonly property ActivityDetailView view: item as ActivityDetailView
            anchors.fill: parent

            function show() {
                if (!tabController.showsWorkoutDetail)
                    return
                clear()
                setSource(detailView, { workout: tabController.workoutToShow, services: WorkoutDetailServices,
                                        settings: SettingsManager })
            }
            Component {
                id: detailView
                ActivityDetailView {
                    chatScreen: Component {
                        WorkoutDetailChatSheet {}
                    }
                }
            }
            Component.onCompleted: show()
            Connections {
                target: tabController
                function onWorkoutDetailChanged() {
                    detailLoader.show()
                }
            }
            Binding {
                target: detailLoader.view
                property: "presented"
                value: tabController.showsWorkoutDetail
                when: detailLoader.view !== null
            }
            Connections {
                target: detailLoader.view
                function onDismiss() {
                    tabController.dismissWorkoutDetail()
                }
            }
            // "Open Health" in the effort alert: the health store's access screen, over everything.
            Connections {
                target: detailLoader.view ? detailLoader.view.model : null
                function onHealthAccessRequested() {
                    HealthAccessSettings.show()
                }
            }
        }
    }
}

// The tab container: the tabs of the layout in force, the selection bound to the navigation state, the workout
// detail screen over everything (it covers the tab bar while it is up) and the goal celebration under it.
import QtQuick
import Vexlo.Managers
import Vexlo.Presentation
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

        // One screen a loader, so that a screen keeps its state across tab switches and layout changes. The
        // delegate, and the bars' components below, read this view's ids.
        // qmllint disable unqualified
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

        // Only the bar of the layout in force is made.
        Loader {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            active: tabController.modernLayout
            sourceComponent: ModernTabBar {
                objectName: "modernTabBar"
                tabs: tabController.barTabs
                sideTabs: tabController.sideTabs
                tint: tabController.tabTint
                minimized: root.tabBarMinimized
                onChosen: value => tabController.select(value)
            }
        }

        Loader {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            active: !tabController.modernLayout
            sourceComponent: ClassicTabBar {
                objectName: "classicTabBar"
                tabs: tabController.barTabs
                tint: tabController.tabTint
                onChosen: value => tabController.select(value)
            }
        }
        // qmllint enable unqualified
    }

    // What the first frame does not show is made once it is on screen.
    FirstFrameGate {
        id: firstFrame
    }

    // Over the tabs, under the workout detail cover; it takes no touches.
    GoalCelebrationEffect {
        objectName: "goalCelebration"
        anchors.fill: parent
        trigger: DataStore.celebrationTrigger
    }

    // The workout detail screen over everything; made, with the types it needs, the first time a workout is shown
    // (not before the first frame is out), and kept.
    property bool detailWanted: false
    readonly property bool showsWorkoutDetail: tabController.showsWorkoutDetail
    onShowsWorkoutDetailChanged: if (showsWorkoutDetail)
        detailWanted = true
    Component.onCompleted: if (showsWorkoutDetail)
        detailWanted = true
    Loader {
        id: detailCover
        anchors.fill: parent
        active: firstFrame.open && root.detailWanted
        Component.onCompleted: setSource("qrc:/qt/qml/Vexlo/Shell/WorkoutDetailCover.qml",
                                         { tabController: root.controller })
    }
}

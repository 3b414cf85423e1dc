// The workout detail screen over the tabs: it slides up while the tab container's controller shows a workout, is
// made anew for each workout and stays with the one it was made for while it slides away.
import QtQuick
import Vexlo.Managers
import Vexlo.Presentation
import Vexlo.Activity
import Vexlo.Coach
import Vexlo.Shell

FullScreenCover {
    id: root

    required property MainTabController tabController

    contentName: "workoutDetailCover"
    // Made for its first workout: closed at first, so that it slides up as it does each later time.
    property bool made: false
    open: made && root.tabController.showsWorkoutDetail
    Component.onCompleted: made = true
    // Escape closes it as its close button does; a sheet or alert of its own takes Escape first.
    dismissible: open
    onDismissRequested: root.tabController.dismissWorkoutDetail()
    onVisibleChanged: if (!visible)
        detailLoader.clear()

    ScreenLoader {
        id: detailLoader
        objectName: "workoutDetailLoader"
        readonly property ActivityDetailView view: item as ActivityDetailView
        anchors.fill: parent

        function show() {
            if (!root.tabController.showsWorkoutDetail)
                return
            clear()
            setSource(detailView, { workout: root.tabController.workoutToShow, services: WorkoutDetailServices,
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
            target: root.tabController
            function onWorkoutDetailChanged() {
                detailLoader.show()
            }
        }
        Binding {
            target: detailLoader.view
            property: "presented"
            value: root.tabController.showsWorkoutDetail
            when: detailLoader.view !== null
        }
        Connections {
            target: detailLoader.view
            function onDismiss() {
                root.tabController.dismissWorkoutDetail()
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

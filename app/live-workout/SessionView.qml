// The screen of a running or mirrored workout: the map with the route so far and the card of live tiles. Compact
// (phone width): the top bar holds End (while paused), the title with the weather and Pause/Resume (or "Live"
// while the watch runs the workout), over the map and the card. Regular (wide): the card, with its header and
// controls, beside the map.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.LiveWorkout

Rectangle {
    id: root

    property LiveWorkoutSource workoutManager: null
    /// The app's location manager; the map follows its current location.
    property QtObject locationManager: null
    /// The wide layout (regular width).
    property bool regular: false
    /// The space the status bar takes, and the space the tab bar takes below.
    property real topInset: 54
    property real bottomInset: 0

    readonly property SessionPresenter presenter: sessionPresenter

    color: Colors.appBackground

    SessionPresenter {
        id: sessionPresenter
        workoutManager: root.workoutManager
        locationManager: root.locationManager
        regular: root.regular
    }
    WorkoutTitlePresenter {
        id: titlePresenter
        workoutManager: root.workoutManager
    }

    // Compact ------------------------------------------------------------------------------------------------
    Item {
        objectName: "compactBody"
        visible: !root.regular
        anchors.fill: parent

        WorkoutTopBar {
            id: topBar
            objectName: "sessionTopBar"
            width: parent.width
            topInset: root.topInset
            leadingContent: [
                SessionEndButton {
                    objectName: "endButton"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 40
                    leftPadding: 14
                    rightPadding: 14
                    textStyle: Typography.Subheadline
                    presenter: sessionPresenter
                }
            ]
            principalContent: [
                WorkoutTitleColumn {
                    objectName: "sessionTitleColumn"
                    anchors.centerIn: parent
                    width: parent.width
                    presenter: titlePresenter
                }
            ]
            trailingContent: [
                SessionPauseButton {
                    objectName: "pauseButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: sessionPresenter.showsControls
                    height: 40
                    leftPadding: 14
                    rightPadding: 14
                    textStyle: Typography.Subheadline
                    presenter: sessionPresenter
                },
                SessionLiveLabel {
                    objectName: "liveLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !sessionPresenter.showsControls
                    presenter: sessionPresenter
                }
            ]
        }

        SessionMap {
            objectName: "compactMap"
            x: 16
            y: topBar.height + 8
            width: parent.width - 32
            height: Math.max(120, compactCard.y - 16 - y)
            presenter: sessionPresenter
        }

        SessionMetricsCard {
            id: compactCard
            objectName: "compactCard"
            x: 16
            y: parent.height - root.bottomInset - 16 - height
            width: parent.width - 32
            height: implicitHeight
            presenter: sessionPresenter
            titlePresenter: titlePresenter
        }
    }

    // Regular ------------------------------------------------------------------------------------------------
    Item {
        objectName: "regularBody"
        visible: root.regular
        anchors.fill: parent
        anchors.topMargin: root.topInset
        anchors.bottomMargin: root.bottomInset

        SessionMetricsCard {
            id: regularCard
            objectName: "regularCard"
            x: 16
            y: 16
            width: Math.min(380, (parent.width - 48) / 2)
            height: parent.height - 32
            presenter: sessionPresenter
            titlePresenter: titlePresenter
        }
        SessionMap {
            objectName: "regularMap"
            x: regularCard.x + regularCard.width + 16
            y: 16
            width: parent.width - x - 16
            height: parent.height - 32
            presenter: sessionPresenter
        }
    }
}

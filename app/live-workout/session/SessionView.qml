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
    objectName: "sessionView"

    property LiveWorkoutSource workoutManager: null
    /// The app's location manager; the map follows its current location.
    property QtObject locationManager: null
    /// The settings whose unit and weather changes the tiles and the title follow.
    property QtObject settings: null
    /// The wide layout (regular width).
    property bool regular: false
    /// The space the status bar takes, and the space the tab bar takes below.
    property real topInset: 54
    property real bottomInset: 0

    readonly property SessionPresenter presenter: sessionModel

    color: Colors.appBackground

    SessionPresenter {
        id: sessionModel
        haptics: Haptics
        settings: root.settings
        workoutManager: root.workoutManager
        locationManager: root.locationManager
        regular: root.regular
    }
    WorkoutTitlePresenter {
        id: workoutTitle
        settings: root.settings
        workoutManager: root.workoutManager
    }

    // Compact ------------------------------------------------------------------------------------------------
    Item {
        objectName: "compactBody"
        anchors.fill: parent
        visible: !root.regular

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
                    presenter: sessionModel
                }
            ]
            principalContent: [
                WorkoutTitleColumn {
                    objectName: "sessionTitleColumn"
                    anchors.centerIn: parent
                    width: parent.width
                    presenter: workoutTitle
                }
            ]
            trailingContent: [
                SessionPauseButton {
                    objectName: "pauseButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: sessionModel.showsControls
                    height: 40
                    leftPadding: 14
                    rightPadding: 14
                    textStyle: Typography.Subheadline
                    presenter: sessionModel
                },
                SessionLiveLabel {
                    objectName: "liveLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !sessionModel.showsControls
                    presenter: sessionModel
                }
            ]
        }

        SessionMap {
            objectName: "compactMap"
            x: 16
            y: topBar.height + 8
            width: parent.width - 32
            height: Math.max(120, compactCard.y - 16 - y)
            presenter: sessionModel
        }

        SessionMetricsCard {
            id: compactCard
            objectName: "compactCard"
            x: 16
            y: parent.height - root.bottomInset - 16 - height
            width: parent.width - 32
            height: implicitHeight
            presenter: sessionModel
            titlePresenter: workoutTitle
        }
    }

    // Regular ------------------------------------------------------------------------------------------------
    Item {
        objectName: "regularBody"
        anchors.fill: parent
        visible: root.regular

        SessionMetricsCard {
            id: regularCard
            objectName: "regularCard"
            x: 16
            y: root.topInset
            width: Math.min(380, (parent.width - 48) / 2)
            height: parent.height - y - 16 - root.bottomInset
            presenter: sessionModel
            titlePresenter: workoutTitle
        }
        SessionMap {
            objectName: "regularMap"
            x: regularCard.x + regularCard.width + 16
            y: regularCard.y
            width: parent.width - x - 16
            height: regularCard.height
            presenter: sessionModel
        }
    }
}

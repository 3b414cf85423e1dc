// The workout tab: the countdown until the workout runs, then the session screen, each faded in and out; while
// the finished workout is saved, glass over everything with a "Saving workout" indicator in the accent colour.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.LiveWorkout

Item {
    id: root

    property LiveWorkoutSource workoutManager: null
    property QtObject locationManager: null
    property bool regular: false
    property real topInset: 54
    property real bottomInset: 0

    readonly property WorkoutNavigationModel navigationModel: model
    readonly property bool showsSession: model.viewState === WorkoutNavigationModel.SessionView

    WorkoutNavigationModel {
        id: model
    }
    Component.onCompleted: model.observeWorkoutManager(root.workoutManager)
    onWorkoutManagerChanged: model.observeWorkoutManager(root.workoutManager)

    Loader {
        id: countdown
        objectName: "countdownLoader"
        anchors.fill: parent
        active: !root.showsSession || opacity > 0
        opacity: root.showsSession ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: Motion.easeDuration } }
        sourceComponent: CountDownView {
            objectName: "countDownView"
            workoutManager: root.workoutManager
            topInset: root.topInset
        }
    }
    Loader {
        id: session
        objectName: "sessionLoader"
        anchors.fill: parent
        active: root.showsSession || opacity > 0
        opacity: root.showsSession ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.easeDuration } }
        sourceComponent: SessionView {
            objectName: "sessionView"
            workoutManager: root.workoutManager
            locationManager: root.locationManager
            regular: root.regular
            topInset: root.topInset
            bottomInset: root.bottomInset
        }
    }

    // The saving cover: glass over everything, the indicator centred.
    Item {
        objectName: "savingOverlay"
        anchors.fill: parent
        visible: model.showsSavingOverlay

        GlassSurface {
            anchors.fill: parent
            fallbackThickness: MaterialSurface.Regular
            fallbackStroke: false
        }
        // The glass takes the touches meant for the screen below.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }
        Column {
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                id: busy
                objectName: "savingIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                running: model.showsSavingOverlay
                palette.dark: Colors.accentOrange
                Accessible.name: model.savingTitle
            }
            StyledText {
                objectName: "savingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: model.savingTitle
                textFormat: Text.PlainText
                textStyle: Typography.Subheadline
                color: Colors.accentOrange
                Accessible.ignored: true
            }
        }
    }
}

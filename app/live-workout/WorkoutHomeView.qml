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
    /// The settings the countdown's and the session's texts follow.
    property QtObject settings: null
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

    // Each screen is made when it is to show and released once it has faded out: the countdown starts on being
    // made, and its manager goes with it.
    Loader {
        id: countdown
        objectName: "countdownLoader"
        anchors.fill: parent
        active: !root.showsSession || opacity > 0
        opacity: root.showsSession ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: Motion.easeDuration } }
        source: "CountDownView.qml"
    }
    Binding { target: countdown.item; property: "workoutManager"; value: root.workoutManager; when: countdown.item !== null }
    Binding { target: countdown.item; property: "topInset"; value: root.topInset; when: countdown.item !== null }
    Binding { target: countdown.item; property: "settings"; value: root.settings; when: countdown.item !== null }

    Loader {
        id: session
        objectName: "sessionLoader"
        anchors.fill: parent
        active: root.showsSession || opacity > 0
        opacity: root.showsSession ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.easeDuration } }
        source: "SessionView.qml"
    }
    Binding { target: session.item; property: "workoutManager"; value: root.workoutManager; when: session.item !== null }
    Binding { target: session.item; property: "locationManager"; value: root.locationManager; when: session.item !== null }
    Binding { target: session.item; property: "settings"; value: root.settings; when: session.item !== null }
    Binding { target: session.item; property: "regular"; value: root.regular; when: session.item !== null }
    Binding { target: session.item; property: "topInset"; value: root.topInset; when: session.item !== null }
    Binding { target: session.item; property: "bottomInset"; value: root.bottomInset; when: session.item !== null }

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

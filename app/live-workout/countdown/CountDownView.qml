// The three-second countdown before a workout: the count in large rounded digits of the accent colour, shown
// full size and shrinking to half during its second, over its word ("Ready", "Set", "Go"). The top bar holds the
// workout's title and weather and a Cancel button. One countdown runs per appearance of the screen, once nothing
// is presented over it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.LiveWorkout

Rectangle {
    id: root
    objectName: "countDownView"

    property LiveWorkoutSource workoutManager: null
    /// The settings whose weather and unit changes the title's weather row follows.
    property QtObject settings: null
    /// The space the status bar takes.
    property real topInset: 54

    readonly property CountDownController controller: countDown
    /// The count's display scale: 1 when a number appears, easing to 0.5 over its second.
    property real countScale: 1.0

    color: Colors.appBackground

    readonly property bool onScreen: ScreenAppearance.shown
    readonly property bool frontmost: Presentation.frontmost

    CountDownController {
        id: countDown
        haptics: Haptics
        workoutManager: root.workoutManager
        shown: root.onScreen
        frontmost: root.frontmost
        onCountChanged: root.shrinkFromFullSize()
        onStarted: root.shrinkFromFullSize()
    }

    function shrinkFromFullSize() {
        shrink.stop()
        root.countScale = 1.0
        shrink.start()
    }
    WorkoutTitlePresenter {
        id: titlePresenter
        settings: root.settings
        workoutManager: root.workoutManager
    }

    NumberAnimation {
        id: shrink
        target: root
        property: "countScale"
        to: 0.5
        duration: 1000
        easing.type: Easing.OutCubic
    }

    // The countdown block, centred on the screen.
    Item {
        objectName: "countdownBlock"
        anchors.centerIn: parent
        width: 250
        height: 250

        Column {
            anchors.centerIn: parent
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: countDown.accessibleCount

            StyledText {
                objectName: "countText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: countDown.countText
                textFormat: Text.PlainText
                fixedSize: 140
                weight: Font.Bold
                design: Typography.Rounded
                monospacedDigits: true
                color: Colors.accentOrange
                scale: root.countScale
                transformOrigin: Item.Center
                Accessible.ignored: true
            }
            StyledText {
                id: wordText
                objectName: "countWord"
                anchors.horizontalCenter: parent.horizontalCenter
                text: countDown.word
                textFormat: Text.PlainText
                textStyle: Typography.LargeTitle
                weight: Font.Medium
                color: Colors.secondary
                Accessible.ignored: true
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: wordText; property: "opacity"; to: 0; duration: Motion.quickDuration / 2 }
                        PropertyAction {}
                        NumberAnimation { target: wordText; property: "opacity"; to: 1; duration: Motion.quickDuration / 2 }
                    }
                }
            }
        }
    }

    WorkoutTopBar {
        objectName: "countdownTopBar"
        width: parent.width
        topInset: root.topInset
        principalContent: [
            WorkoutTitleColumn {
                objectName: "countdownTitleColumn"
                anchors.centerIn: parent
                width: parent.width
                presenter: titlePresenter
            }
        ]
        trailingContent: [
            GlassButton {
                objectName: "cancelButton"
                anchors.verticalCenter: parent.verticalCenter
                height: 40
                leftPadding: 14
                rightPadding: 14
                symbol: "stop.circle.fill"
                text: countDown.cancelTitle
                textStyle: Typography.Subheadline
                foreground: Colors.primary
                onClicked: countDown.cancel()
            }
        ]
    }
}

// Today against the goal: the steps to go over a bar that grows once after the screen's load, or, once today's
// goal is done, the day locked in.
import QtQuick
import Vexlo.UI
import Vexlo.Home

Item {
    id: root

    required property StreakModel model
    readonly property bool completed: model.showCompletedState
    readonly property color formColor: completed ? model.completedColor : model.inProgressColor

    implicitHeight: (completed ? completedForm.implicitHeight : progressForm.implicitHeight) + 36

    LinearGradientFill {
        anchors.fill: parent
        radius: 20
        colors: [Colors.withOpacity(root.formColor, 0.08), Colors.withOpacity(root.formColor, 0.03)]
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(1, 1)
        strokeColor: Colors.withOpacity(root.formColor, 0.15)
        strokeWidth: 1
    }

    Column {
        id: progressForm
        objectName: "todayProgress"
        visible: !root.completed
        x: 18
        y: 18
        width: root.width - 36
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(remaining.implicitHeight, ratio.implicitHeight)
            StyledText {
                id: remaining
                objectName: "todayRemaining"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.remainingText
                fixedSize: 16
                weight: Font.Bold
            }
            StyledText {
                id: ratio
                objectName: "todayRatio"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.progressText
                fixedSize: 13
                weight: Font.Medium
                color: root.model.inProgressColor
                monospacedDigits: true
            }
        }
        Item {
            id: bar
            width: parent.width
            height: 8
            property bool grown: false

            ContinuousRectangle {
                anchors.fill: parent
                radius: 4
                fillColor: Colors.withOpacity(root.model.inProgressColor, 0.15)
            }
            LinearGradientFill {
                id: fill
                objectName: "todayBarFill"
                height: parent.height
                width: Math.max(root.model.animateProgress ? bar.width * root.model.progress : 0, 0)
                visible: width > 0
                radius: 4
                colors: [Colors.withOpacity(root.model.inProgressColor, 0.7), root.model.inProgressColor]
                startPoint: Qt.point(0, 0.5)
                endPoint: Qt.point(1, 0.5)
                Behavior on width {
                    enabled: !bar.grown
                    NumberAnimation {
                        duration: 800
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
                        onRunningChanged: if (!running && root.model.animateProgress) bar.grown = true
                    }
                }

                LinearGradientFill {
                    anchors.right: parent.right
                    width: Math.min(20, parent.width)
                    height: parent.height
                    radius: 4
                    colors: ["transparent", Qt.rgba(1, 1, 1, 0.3)]
                    startPoint: Qt.point(0, 0.5)
                    endPoint: Qt.point(1, 0.5)
                }
            }
        }
    }

    Row {
        id: completedForm
        objectName: "todayCompleted"
        visible: root.completed
        x: 18
        y: 18
        width: root.width - 36
        spacing: 14

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 18
            color: root.model.completedColor
            Symbol {
                anchors.centerIn: parent
                name: "checkmark"
                size: 16
                weight: Font.Bold
                color: "white"
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            StyledText {
                objectName: "todayLockedIn"
                text: root.model.completedTitle
                fixedSize: 16
                weight: Font.Bold
            }
            StyledText {
                objectName: "todayCompletedSteps"
                text: root.model.completedSubtitle
                fixedSize: 13
                weight: Font.Medium
                color: root.model.completedColor
            }
        }
    }
}

// The stored record of the tapped heat-map day: a ring of the day's steps against the goal of that day around the
// day of the month, the month's name, the steps, distance and calories.
import QtQuick
import QtQuick.Shapes
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property StreakScreenModel model
    readonly property var record: model.selectedRecord
    readonly property color ringColor: record.goalReached ? model.completedColor : model.inProgressColor

    implicitHeight: content.implicitHeight + 32
    height: implicitHeight

    // Opaque under the card surface, also where that is glass: the row lies over the grid.
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Colors.cardBackground
    }
    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }

    Row {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44
                height: 44

                Rectangle {
                    anchors.fill: parent
                    radius: 22
                    color: "transparent"
                    border.width: 3
                    border.color: Colors.quaternaryLabel
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 22
                    visible: root.record.goalReached
                    color: Colors.withOpacity(root.ringColor, 0.1)
                }
                Shape {
                    anchors.fill: parent
                    antialiasing: true
                    ShapePath {
                        strokeColor: root.ringColor
                        strokeWidth: 3
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        PathAngleArc {
                            centerX: 22
                            centerY: 22
                            radiusX: 20.5
                            radiusY: 20.5
                            startAngle: -90
                            sweepAngle: 360 * Math.min(Math.max(root.record.goalProgress, 0), 1)
                        }
                    }
                }
                StyledText {
                    objectName: "selectedDayNumber"
                    anchors.centerIn: parent
                    text: root.record.dayNumber
                    textStyle: Typography.Title3
                    weight: Font.Bold
                }
            }
            StyledText {
                objectName: "selectedDayMonth"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.record.monthName
                textStyle: Typography.Caption
                weight: Font.Medium
                color: Colors.secondaryLabel
            }
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 40
            color: Colors.withOpacity(Colors.secondaryLabel, 0.3)
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - x
            spacing: 8

            Item {
                width: parent.width
                height: stepsLine.implicitHeight
                Row {
                    id: stepsLine
                    spacing: 6
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        name: "shoeprints.fill"
                        size: 15
                    }
                    StyledText {
                        objectName: "selectedDaySteps"
                        text: root.record.stepsText
                        weight: Font.DemiBold
                        monospacedDigits: true
                    }
                    StyledText {
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 2
                        text: root.model.stepsUnitText
                        textStyle: Typography.Caption
                        weight: Font.Medium
                        color: Colors.secondaryLabel
                    }
                }
                Rectangle {
                    objectName: "selectedDayToday"
                    visible: root.record.isToday
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: todayText.implicitWidth + 16
                    height: todayText.implicitHeight + 8
                    radius: 8
                    color: Colors.withOpacity(Colors.label, 0.1)
                    StyledText {
                        id: todayText
                        anchors.centerIn: parent
                        text: root.model.todayBadgeText
                        textStyle: Typography.Caption
                        weight: Font.Medium
                    }
                }
            }
            Row {
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    name: "point.bottomleft.forward.to.point.topright.scurvepath"
                    size: 15
                }
                StyledText {
                    objectName: "selectedDayDistance"
                    text: root.record.distanceText
                    weight: Font.DemiBold
                    monospacedDigits: true
                }
                StyledText {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 2
                    text: root.record.distanceUnit
                    textStyle: Typography.Caption
                    weight: Font.Medium
                    color: Colors.secondaryLabel
                }
                Item { width: 10; height: 1 }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    name: "flame"
                    size: 15
                }
                StyledText {
                    objectName: "selectedDayCalories"
                    text: root.record.caloriesText
                    weight: Font.DemiBold
                    monospacedDigits: true
                }
                StyledText {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 2
                    text: root.model.caloriesUnitText
                    textStyle: Typography.Caption
                    weight: Font.Medium
                    color: Colors.secondaryLabel
                }
            }
        }
    }
}

// One day of step data as a card: a ring of the day's goal progress around its number with the weekday (or the
// month) under it, then the steps with a "Today" badge, and the distance and calories. The whole card is its tap
// target; it has no controls of its own.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    /// A moment in the day shown.
    property date date
    property real stepCount: 0
    /// The goal in force on the day; 0 looks it up in the goal change log.
    property real goal: 0
    property bool isRestDay: false
    property bool hasWorkout: false
    /// Steps over the goal when the creator has them; below 0 the row divides by the goal itself.
    property real progress: -1
    /// Kilometres.
    property real distance: 0
    property real calories: 0
    /// The label under the ring names the month instead of the weekday.
    property bool showMonth: false

    signal tapped()

    readonly property DailyRecordRowPresenter presenter: rowPresenter

    implicitWidth: 361
    implicitHeight: surface.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: rowPresenter.accessibilityLabel
    Accessible.onPressAction: root.tapped()

    DailyRecordRowPresenter {
        id: rowPresenter
        settings: root.settings
        date: root.date
        stepCount: root.stepCount
        goal: root.goal
        progress: root.progress
        isRestDay: root.isRestDay
        hasWorkout: root.hasWorkout
        distance: root.distance
        calories: root.calories
        showMonth: root.showMonth
    }

    AdaptiveGlassSurface {
        id: surface
        anchors.fill: parent
        cornerRadius: 20

        Item {
            implicitHeight: layout.implicitHeight + 32

            Row {
                id: layout
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 16
                spacing: 16

                Column {
                    id: dayColumn
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Item {
                        objectName: "dayRing"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44
                        height: 44

                        Rectangle {
                            objectName: "dayRingFill"
                            anchors.fill: parent
                            radius: width / 2
                            visible: rowPresenter.isGoalReached
                            color: Colors.withOpacity(rowPresenter.ringColor, 0.1)
                        }
                        TrimmedStroke {
                            anchors.fill: parent
                            inset: 1.5
                            lineWidth: 3
                            color: Colors.quaternary
                        }
                        TrimmedStroke {
                            objectName: "dayRingArc"
                            anchors.fill: parent
                            rotation: -90
                            inset: 1.5
                            lineWidth: 3
                            roundCaps: true
                            color: rowPresenter.ringColor
                            visible: to > 0
                            to: rowPresenter.ringProgress
                            Behavior on to {
                                NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
                            }
                        }
                        StyledText {
                            objectName: "dayNumber"
                            anchors.centerIn: parent
                            text: rowPresenter.dayNumberText
                            textStyle: Typography.Title3
                            weight: Font.Bold
                        }
                    }

                    StyledText {
                        objectName: "dayLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: rowPresenter.dayLabel
                        textStyle: Typography.Caption
                        weight: Font.Medium
                        color: Colors.secondary
                    }
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 40
                    color: Colors.withOpacity(Colors.secondary, 0.3)
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: layout.width - dayColumn.width - 1 - 2 * layout.spacing
                    spacing: 8

                    Item {
                        width: parent.width
                        height: Math.max(stepLine.implicitHeight, todayBadge.visible ? todayBadge.height : 0)

                        Row {
                            id: stepLine
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6

                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                name: "shoeprints.fill"
                                size: 15
                            }
                            StyledText {
                                id: stepsText
                                objectName: "stepCountText"
                                text: rowPresenter.stepCountText
                                weight: Font.DemiBold
                            }
                            StyledText {
                                objectName: "stepsUnit"
                                anchors.baseline: stepsText.baseline
                                //: steps unit label
                                text: qsTr("steps")
                                textStyle: Typography.Caption
                                weight: Font.Medium
                                color: Colors.secondary
                            }
                        }

                        Rectangle {
                            id: todayBadge
                            objectName: "todayBadge"
                            anchors.right: parent.right
                            anchors.rightMargin: root.showMonth ? 16 : 0
                            anchors.verticalCenter: parent.verticalCenter
                            visible: rowPresenter.isToday
                            width: todayText.implicitWidth + 16
                            height: todayText.implicitHeight + 8
                            radius: 8
                            color: Colors.withOpacity(Colors.primary, 0.1)

                            StyledText {
                                id: todayText
                                anchors.centerIn: parent
                                //: today indicator
                                text: qsTr("Today")
                                textStyle: Typography.Caption
                                weight: Font.Medium
                            }
                        }
                    }

                    Item {
                        width: parent.width
                        height: distanceLine.implicitHeight

                        Row {
                            id: distanceLine
                            anchors.left: parent.left
                            spacing: 6

                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                name: "point.bottomleft.forward.to.point.topright.scurvepath"
                                size: 15
                            }
                            StyledText {
                                id: distanceText
                                objectName: "distanceText"
                                text: rowPresenter.distanceText
                                weight: Font.DemiBold
                            }
                            StyledText {
                                objectName: "distanceUnit"
                                anchors.baseline: distanceText.baseline
                                text: rowPresenter.distanceUnit
                                textStyle: Typography.Caption
                                weight: Font.Medium
                                color: Colors.secondary
                            }
                        }

                        // The calories line starts halfway, as the two flexible spacers of the line share its
                        // room after the distance.
                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: Math.max(distanceLine.width + 8,
                                                         (parent.width - distanceLine.width - width) / 2
                                                         + distanceLine.width)
                            spacing: 6

                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                name: "flame"
                                size: 15
                            }
                            StyledText {
                                id: caloriesText
                                objectName: "caloriesText"
                                text: rowPresenter.caloriesText
                                weight: Font.DemiBold
                            }
                            StyledText {
                                objectName: "caloriesUnit"
                                anchors.baseline: caloriesText.baseline
                                //: calories unit abbreviation
                                text: qsTr("cal")
                                textStyle: Typography.Caption
                                weight: Font.Medium
                                color: Colors.secondary
                            }
                        }
                    }
                }
            }
        }
    }

    MouseArea {
        objectName: "dailyRecordRowTapArea"
        anchors.fill: parent
        onClicked: root.tapped()
    }
}

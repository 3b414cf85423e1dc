// The daily goal sheet: the goal, a wheel of goals from 1,000 to 20,000, the distance it comes to, a milestone card
// in the goal's band colour and, once the goal has changed, its history. Every turn of the wheel is stored at
// once; the rest follows when the sheet goes away.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

SettingsSheetFrame {
    id: sheet

    required property PreferencesServices services
    required property QtObject settings

    objectName: "goalSettingView"
    spacing: 24

    readonly property GoalSettingController controller: GoalSettingController {
        services: sheet.services
        settings: sheet.settings
    }
    readonly property color bandColor: sheet.namedColor(controller.goalColorName)

    function namedColor(name) {
        switch (name) {
        case "green": return Colors.systemGreen
        case "blue": return Colors.blue
        case "purple": return Colors.purple
        case "orange": return Colors.orange
        case "yellow": return Colors.yellow
        case "pink": return Colors.pink
        case "red": return Colors.red
        }
        return Colors.label
    }

    Component.onCompleted: {
        controller.appear()
        // The keys turn the wheel from the start, as it is the sheet's one control.
        wheel.forceActiveFocus()
    }
    Component.onDestruction: controller.disappear()

    // The goal.
    Item {
        width: parent.width
        height: goalColumn.height + 48
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: goalColumn
            y: 24
            width: parent.width
            spacing: 8
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Label above step goal number
                text: qsTr("Your Goal")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
            StyledText {
                objectName: "goalNumber"
                anchors.horizontalCenter: parent.horizontalCenter
                text: sheet.controller.goalText
                textStyle: Typography.Title
                weight: Font.Bold
                design: Typography.Rounded
                monospacedDigits: true
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Label below step goal number
                text: qsTr("steps per day")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
    }

    // The wheel and the distance.
    Item {
        width: parent.width
        height: pickerColumn.height + 32
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: pickerColumn
            y: 16
            x: 16
            width: parent.width - 32
            spacing: 16
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Header for goal picker section
                text: qsTr("Adjust Your Goal")
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            Tumbler {
                id: wheel
                objectName: "goalWheel"
                width: parent.width
                height: 150
                visibleItemCount: 5
                wrap: false
                model: sheet.controller.goalRange
                focus: true
                activeFocusOnTab: true
                Accessible.name: qsTr("Step Goal")
                currentIndex: Math.max(0, sheet.controller.selectedIndex)
                onMovingChanged: if (!moving)
                    sheet.controller.selectedGoal = sheet.controller.goalRange[currentIndex]
                // The arrows turn it a row, Page Up and Page Down a wheelful, Home and End to either end.
                Keys.onPressed: event => {
                    const page = visibleItemCount - 1
                    const by = event.key === Qt.Key_Up ? -1 : event.key === Qt.Key_Down ? 1
                             : event.key === Qt.Key_PageUp ? -page : event.key === Qt.Key_PageDown ? page
                             : event.key === Qt.Key_Home ? -count : event.key === Qt.Key_End ? count : 0
                    if (by === 0)
                        return
                    event.accepted = true
                    turnBy(by)
                }
                function turnBy(rows) {
                    const next = Math.max(0, Math.min(count - 1, currentIndex + rows))
                    if (next === currentIndex)
                        return
                    currentIndex = next
                    sheet.controller.selectedGoal = sheet.controller.goalRange[currentIndex]
                }
                /// Rows turned but not yet stepped: a notch of the wheel is one row, a touchpad moves a row a
                /// row-height on.
                property real pendingRows: 0
                // Over the wheel's own list, which would fling rows away on a notch: one notch, one row.
                Item {
                    anchors.fill: parent
                    z: 1
                    WheelHandler {
                        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                        onWheel: event => {
                            const rowHeight = wheel.height / wheel.visibleItemCount
                            wheel.pendingRows += event.pixelDelta.y !== 0 ? -event.pixelDelta.y / rowHeight
                                                                         : -event.angleDelta.y / 120
                            // Whole rows, a rounding error short counting as one.
                            const whole = Math.trunc(wheel.pendingRows + Math.sign(wheel.pendingRows) * 1e-6)
                            if (whole !== 0) {
                                wheel.pendingRows -= whole
                                wheel.turnBy(whole)
                            }
                        }
                    }
                }
                background: Rectangle {
                    anchors.centerIn: parent
                    width: parent.width
                    height: 34
                    radius: 8
                    color: Colors.withOpacity(Colors.label, 0.07)
                    // Around the middle band, where the keys' choice is.
                    FocusRing {
                        target: wheel
                        shown: wheel.visualFocus
                        cornerRadius: 8
                    }
                }
                delegate: StyledText {
                    required property var modelData
                    required property int index
                    text: sheet.controller.goalRowTexts[index] ?? ""
                    textStyle: Typography.Title3
                    weight: Font.Medium
                    design: Typography.Rounded
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 2.5
                }
            }
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 8
                spacing: 4
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    //: Label for calculated distance
                    text: qsTr("Estimated Distance")
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
                StyledText {
                    objectName: "estimatedDistance"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: sheet.controller.distanceText
                    textStyle: Typography.Subheadline
                    weight: Font.Medium
                    design: Typography.Rounded
                    monospacedDigits: true
                }
            }
        }
    }

    // The milestone of the goal's band.
    Item {
        objectName: "milestoneCard"
        width: parent.width
        height: milestoneColumn.height + 40
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Colors.withOpacity(sheet.bandColor, 0.1)
            border.width: 1
            border.color: Colors.withOpacity(sheet.bandColor, 0.3)
            Behavior on color { ColorAnimation { duration: 250 } }
        }
        Column {
            id: milestoneColumn
            y: 20
            x: 16
            width: parent.width - 32
            spacing: 12
            Symbol {
                objectName: "milestoneSymbol"
                anchors.horizontalCenter: parent.horizontalCenter
                name: sheet.controller.goalSymbol
                size: 28
                color: sheet.bandColor
            }
            StyledText {
                objectName: "milestoneTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: sheet.controller.milestoneTitle
                textStyle: Typography.Title3
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            StyledText {
                objectName: "milestoneDescription"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: sheet.controller.milestoneDescription
                textStyle: Typography.Body
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
    }

    // The goal's history, once there is one.
    Item {
        objectName: "goalHistoryCard"
        visible: !chart.model.isEmpty
        width: parent.width
        height: historyColumn.height + 32
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: historyColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            StyledText {
                //: Section header for goal change history chart
                text: qsTr("Goal History")
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
                Accessible.role: Accessible.Heading
            }
            GoalStaircaseChartView {
                id: chart
                width: parent.width
                settings: sheet.settings
            }
        }
    }
}

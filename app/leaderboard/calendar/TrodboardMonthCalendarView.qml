// One month of daily winners on the shown board: a grid of day tiles with each winner's picture; a tap on a past
// day or today shows that day's board. The next-month button stops at the current month.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

Item {
    id: root

    required property TrodboardScreenServices services
    property date selectedDate
    readonly property TrodboardMonthCalendarModel model: TrodboardMonthCalendarModel {
        services: root.services
        selectedDate: root.selectedDate
    }

    signal select(date date)

    objectName: "monthCalendar"
    implicitHeight: column.implicitHeight
    Component.onCompleted: model.appeared()

    component MonthButton: PlainButton {
        id: button
        property string symbolName
        width: 32
        height: 32
        opacity: enabled ? 1 : 0.3
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Appearance.isDark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)
        }
        Symbol {
            anchors.centerIn: parent
            name: button.symbolName
            size: 14
            weight: Font.Bold
            color: Colors.label
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 0

        Item {
            width: parent.width
            height: 48
            MonthButton {
                objectName: "previousMonthButton"
                x: 16
                y: 8
                symbolName: "chevron.backward"
                //: Previous month
                Accessible.name: qsTr("Previous month")
                onTriggered: {
                    Haptics.impact(Haptics.Light)
                    root.model.previousMonth()
                }
            }
            StyledText {
                objectName: "monthTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 14
                text: root.model.monthTitle
                textStyle: Typography.Headline
                weight: Font.DemiBold
            }
            MonthButton {
                objectName: "nextMonthButton"
                x: parent.width - width - 16
                y: 8
                symbolName: "chevron.forward"
                enabled: root.model.canShowNextMonth
                //: Next month
                Accessible.name: qsTr("Next month")
                onTriggered: {
                    Haptics.impact(Haptics.Light)
                    root.model.nextMonth()
                }
            }
        }
        Row {
            x: 16
            width: parent.width - 32
            topPadding: 8
            spacing: 6
            Repeater {
                model: root.model.weekdaySymbols
                delegate: StyledText {
                    required property string modelData
                    width: (parent.width - 36) / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textStyle: Typography.Caption
                    weight: Font.Bold
                    color: Colors.secondaryLabel
                }
            }
        }
        Grid {
            id: grid
            objectName: "calendarGrid"
            x: 16
            topPadding: 8
            bottomPadding: 16
            columns: 7
            columnSpacing: 6
            rowSpacing: 6
            readonly property real side: (root.width - 32 - 36) / 7
            Repeater {
                id: cells
                model: root.model.cells
                delegate: Item {
                    id: slot
                    required property int index
                    required property bool isDay
                    required property int day
                    required property date date
                    required property bool hasWinner
                    required property string winnerName
                    required property string winnerInitial
                    required property url winnerAvatar
                    required property bool isToday
                    required property bool isSelected
                    required property bool isFuture
                    required property bool isLoading
                    required property string label
                    width: grid.side
                    height: grid.side
                    PlainButton {
                        id: dayButton
                        objectName: "dayButton"
                        anchors.fill: parent
                        visible: slot.isDay
                        enabled: !slot.isFuture
                        focusCornerRadius: 14
                        focusOutset: 3
                        Accessible.name: slot.hasWinner ? slot.label + ", " + slot.winnerName : slot.label
                        Accessible.checked: slot.isSelected
                        onTriggered: {
                            Haptics.impact(Haptics.Light)
                            root.select(slot.date)
                        }
                        // The arrows move a day or a week, within the month's days that can be chosen.
                        Keys.onLeftPressed: slot.moveFocus(-1)
                        Keys.onRightPressed: slot.moveFocus(1)
                        Keys.onUpPressed: slot.moveFocus(-7)
                        Keys.onDownPressed: slot.moveFocus(7)
                        TrodboardDayCell {
                            anchors.fill: parent
                            services: root.services
                            day: slot.day
                            hasWinner: slot.hasWinner
                            winnerInitial: slot.winnerInitial
                            winnerAvatar: slot.winnerAvatar
                            isToday: slot.isToday
                            isSelected: slot.isSelected
                            isFuture: slot.isFuture
                            isLoading: slot.isLoading
                        }
                    }
                    function moveFocus(delta: int) {
                        const next = cells.itemAt(slot.index + delta) as Item
                        const button = next ? next.children[0] as PlainButton : null
                        if (button && button.visible && button.enabled)
                            button.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }
        }
    }
}

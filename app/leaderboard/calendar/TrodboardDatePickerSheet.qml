// The day picker of the leaderboard: a month grid under its weekday header that offers no day after today, titled
// "Select Date", with Done. Tab reaches the month steps, the days and Done; the arrows move between days.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

Rectangle {
    id: root

    property date selectedDate
    readonly property TrodboardDatePickerModel model: TrodboardDatePickerModel {
        selectedDate: root.selectedDate
    }

    signal picked(date date)
    signal done()

    objectName: "datePickerSheet"
    // The presentation's own ground shows, rounded as a sheet or whole as a cover.
    color: "transparent"

    // A text button of the bar or a round symbol button of the month row.
    component BarButton: PlainButton {
        id: barButton
        property string text
        property string symbol
        height: 44
        width: symbol.length > 0 ? 44 : label.implicitWidth + 16
        opacity: enabled ? 1 : 0.3
        focusCornerRadius: symbol.length > 0 ? 22 : 10
        focusOutset: 0
        Accessible.name: text
        StyledText {
            id: label
            anchors.centerIn: parent
            visible: barButton.symbol.length === 0
            text: barButton.text
            weight: Font.DemiBold
            color: Colors.appAccent
        }
        Symbol {
            anchors.centerIn: parent
            visible: barButton.symbol.length > 0
            name: barButton.symbol
            size: 16
            weight: Font.DemiBold
            color: Colors.appAccent
        }
    }

    Item {
        id: bar
        width: parent.width
        height: 56
        StyledText {
            anchors.centerIn: parent
            //: Date picker title
            text: qsTr("Select Date")
            textStyle: Typography.Headline
        }
        BarButton {
            objectName: "datePickerDone"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            //: Done button
            text: qsTr("Done")
            onTriggered: root.done()
        }
    }
    Column {
        id: content
        anchors.top: bar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 420)
        spacing: 8
        Item {
            width: parent.width
            height: 44
            BarButton {
                objectName: "pickerPreviousMonth"
                symbol: "chevron.backward"
                //: Previous month
                text: qsTr("Previous month")
                onTriggered: root.model.previousMonth()
            }
            StyledText {
                objectName: "pickerMonthTitle"
                anchors.centerIn: parent
                text: root.model.monthTitle
                weight: Font.DemiBold
            }
            BarButton {
                objectName: "pickerNextMonth"
                anchors.right: parent.right
                symbol: "chevron.forward"
                enabled: root.model.canShowNextMonth
                //: Next month
                text: qsTr("Next month")
                onTriggered: root.model.nextMonth()
            }
        }
        Row {
            objectName: "pickerWeekdays"
            width: parent.width
            Repeater {
                model: root.model.weekdaySymbols
                delegate: StyledText {
                    required property string modelData
                    objectName: "pickerWeekday"
                    width: content.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textStyle: Typography.Caption
                    weight: Font.DemiBold
                    color: Colors.secondaryLabel
                }
            }
        }
        Grid {
            id: days
            objectName: "pickerGrid"
            columns: 7
            Repeater {
                id: cells
                model: root.model.cells
                // A blank keeps its column: the days after it fall under their weekdays.
                delegate: Item {
                    id: cell
                    required property int index
                    required property bool isDay
                    required property int day
                    required property date date
                    required property bool isToday
                    required property bool isSelected
                    required property bool isFuture
                    required property string label
                    width: content.width / 7
                    height: 44
                    PlainButton {
                        id: dayButton
                        objectName: "pickerDay"
                        anchors.fill: parent
                        visible: cell.isDay
                        enabled: cell.isDay && !cell.isFuture
                        focusCornerRadius: 18
                        focusOutset: -2
                        Accessible.name: cell.label
                        Accessible.checked: cell.isSelected
                        onTriggered: root.picked(cell.date)
                        // The arrows move a day or a week, within the month's days that can be picked.
                        Keys.onLeftPressed: cell.moveFocus(-1)
                        Keys.onRightPressed: cell.moveFocus(1)
                        Keys.onUpPressed: cell.moveFocus(-7)
                        Keys.onDownPressed: cell.moveFocus(7)
                        Rectangle {
                            anchors.centerIn: parent
                            width: 36
                            height: 36
                            radius: 18
                            color: cell.isSelected ? Colors.appAccent
                                                   : dayButton.pressed ? Colors.tertiarySystemFill : "transparent"
                        }
                        StyledText {
                            objectName: "pickerDayNumber"
                            anchors.centerIn: parent
                            text: cell.day
                            color: cell.isSelected ? "white"
                                                   : cell.isFuture ? Colors.tertiaryLabel
                                                                   : cell.isToday ? Colors.appAccent : Colors.label
                            weight: cell.isSelected || cell.isToday ? Font.DemiBold : Font.Normal
                        }
                    }
                    function moveFocus(delta: int) {
                        const next = cells.itemAt(cell.index + delta) as Item
                        const button = next ? next.children[0] as PlainButton : null
                        if (button && button.visible && button.enabled)
                            button.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }
        }
    }
}

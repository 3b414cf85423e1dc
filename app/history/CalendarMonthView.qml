// One month of the history's calendar: its name and year, the weekday letters in the user's week order and a
// seven-column grid of day cells. A tap on a past or present day asks for a new selection through `dayTapped`.
// Built for a long scrolling column of months: the cells come ready from one model, and one tap area serves them.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.History

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    /// A moment in the month shown; the history passes its first day.
    property date date
    /// Day of month -> share of the day's goal, 0 to 1.
    property var dayProgresses: ({})
    property var dayGoals: ({})
    /// Days of the month marked as rest days.
    property var restDays: []
    /// Day of month -> steps.
    property var dayStepCounts: ({})
    /// Days of the month with a workout; each draws a workout symbol unless `dayWorkoutTypes` names its kinds.
    property var workoutDays: []
    /// Day of month -> raw texts of the day's distinct workout kinds, in order of their first start.
    property var dayWorkoutTypes: ({})
    /// The selected date or moment; an invalid date or undefined is no selection.
    property var selectedDate
    /// "daily", "weekly" or "monthly": how far the selection reaches.
    property string selectionGranularity: "daily"

    /// The selection a tap asks for: the start of the tapped day, or an invalid date when a tap on the selected
    /// day of a daily selection clears it. Blank positions and future days emit nothing.
    signal dayTapped(date date)

    readonly property real cellWidth: Math.max(0, Math.min(100, (width - 6 * 6) / 7))
    readonly property real cellHeight: cellWidth / 0.75

    /// The width at which a month of six weeks is `height` tall: an owner narrows its months to it so that one
    /// month fits the height it shows.
    function widthForHeight(height: real): real {
        const fixed = titleRow.height + weekdayRow.height + 2 * content.spacing
        const cell = Math.max(0, (height - fixed + 6) / 6 - 6)
        return 7 * cell * 0.75 + 6 * 6
    }

    implicitWidth: 361
    // Known at once from the week count, before the grid lays its cells out, so a list of months places each
    // month where it ends up.
    readonly property real gridHeight: Math.max(0, monthModel.weekCount * (cellHeight + 6) - 6)
    implicitHeight: titleRow.height + weekdayRow.height + gridHeight + 2 * content.spacing

    Accessible.role: Accessible.Table
    Accessible.name: monthModel.accessibilityLabel
    // From the keyboard each month is one stop of Tab: the arrows move over its days and pick them as taps do,
    // ringed, and Space or Return tap the day the keys are on.
    activeFocusOnTab: true
    onActiveFocusChanged: activeFocus ? monthModel.enterKeys() : monthModel.leaveKeys()
    Keys.onPressed: event => event.accepted = monthModel.keyPressed(event.key)

    CalendarMonthModel {
        id: monthModel
        settings: root.settings
        objectName: "calendarMonthModel"
        month: root.date
        dayProgresses: root.dayProgresses
        dayGoals: root.dayGoals
        stepCounts: root.dayStepCounts
        dayWorkoutTypes: root.dayWorkoutTypes
        restDays: root.restDays
        workoutDays: root.workoutDays
        selectedDate: root.selectedDate
        calendarViewMode: root.selectionGranularity
        onDayTapped: date => root.dayTapped(date)
    }

    Column {
        id: content
        width: parent.width
        spacing: 12

        Item {
            id: titleRow
            width: parent.width
            height: Math.max(monthTitle.implicitHeight, yearTitle.implicitHeight)

            StyledText {
                id: monthTitle
                objectName: "calendarMonthTitle"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: monthModel.monthTitle
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
            }

            StyledText {
                id: yearTitle
                objectName: "calendarYearTitle"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: monthModel.yearText
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
            }
        }

        Item {
            id: weekdayRow
            objectName: "calendarWeekdayRow"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 7 * root.cellWidth + 6 * 6
            height: letterProbe.implicitHeight

            // The row's height before its letters exist (and when the locale gives none).
            StyledText {
                id: letterProbe
                visible: false
                text: "M"
                textStyle: Typography.Caption
                weight: Font.Bold
            }

            Repeater {
                model: monthModel.weekdaySymbols

                StyledText {
                    required property string modelData
                    required property int index
                    objectName: "calendarWeekday" + index
                    x: index * (root.cellWidth + 6)
                    width: root.cellWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textStyle: Typography.Caption
                    weight: Font.Bold
                    color: Colors.secondary
                }
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 7 * root.cellWidth + 6 * 6
            height: root.gridHeight

            Grid {
                id: grid
                objectName: "calendarDayGrid"
                columns: 7
                columnSpacing: 6
                rowSpacing: 6

                Repeater {
                    model: monthModel

                    CalendarDayCell {
                        required property int index
                        required property string identity
                        required property var model
                        objectName: "calendarDay-" + identity
                        width: root.cellWidth
                        height: root.cellHeight
                        values: model.values
                        Accessible.onPressAction: monthModel.tap(index)
                    }
                }
            }

            // The day the keys are on.
            Item {
                id: keyCell
                objectName: "calendarKeyCell"
                readonly property int position: monthModel.keyPosition
                visible: position >= 0
                x: grid.x + (position % 7) * (root.cellWidth + grid.columnSpacing)
                y: grid.y + Math.floor(position / 7) * (root.cellHeight + grid.rowSpacing)
                width: root.cellWidth
                height: root.cellHeight
                // It scrolls the whole month into view.
                FocusRing {
                    target: root
                    shown: root.activeFocus && keyCell.position >= 0
                    cornerRadius: 10
                }
            }

            // One tap area over the whole grid instead of one a cell.
            MouseArea {
                objectName: "calendarTapArea"
                anchors.fill: grid
                onClicked: mouse => {
                    const column = Math.floor(mouse.x / (root.cellWidth + grid.columnSpacing));
                    const row = Math.floor(mouse.y / (root.cellHeight + grid.rowSpacing));
                    const inCell = mouse.x - column * (root.cellWidth + grid.columnSpacing) <= root.cellWidth
                                   && mouse.y - row * (root.cellHeight + grid.rowSpacing) <= root.cellHeight;
                    if (inCell && column >= 0 && column < 7 && row >= 0)
                        monthModel.tap(row * 7 + column);
                }
            }
        }
    }
}

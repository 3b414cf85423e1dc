// One month as rounded squares, seven to a row, coloured by each day's goal progress, today outlined, under an
// optional month-and-year header. The squares carry no numbers: colour alone tells the month.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

Column {
    id: root

    /// The month as the entry gives it: `cells` (fill, fillDark, isToday), `rows`, `monthText`, `yearText`.
    required property var calendar
    property bool showHeader: true
    /// The gap between squares, across and down.
    property real cellSpacing: 4

    Row {
        id: header
        objectName: "calendarHeader"
        visible: root.showHeader
        width: root.width
        StyledText {
            id: month
            objectName: "calendarMonth"
            text: root.calendar.monthText
            textStyle: Typography.Body
            weight: Font.DemiBold
            design: Typography.Rounded
        }
        Item {
            width: header.width - month.width - year.width
            height: 1
        }
        StyledText {
            id: year
            objectName: "calendarYear"
            text: root.calendar.yearText
            textStyle: Typography.Body
            weight: Font.DemiBold
            design: Typography.Rounded
        }
    }
    Item {
        id: headerGap
        visible: root.showHeader
        width: 1
        height: 8
    }
    Grid {
        id: grid
        objectName: "calendarGrid"
        readonly property int rowCount: root.calendar.rows
        readonly property real above: root.showHeader ? header.height + headerGap.height : 0
        // Square cells as wide as the columns allow, smaller where the rows would not fit the height.
        readonly property real cell: Math.max(0, Math.min((root.width - 6 * spacing) / 7,
                                                          (root.height - above - (rowCount - 1) * spacing) / rowCount))
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 7
        spacing: root.cellSpacing

        Repeater {
            model: root.calendar.cells
            delegate: Item {
                id: cell
                required property var modelData
                objectName: "calendarCell"
                width: grid.cell
                height: grid.cell

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: Math.min(6, parent.width / 3)
                    fillColor: Appearance.isDark ? cell.modelData.fillDark : cell.modelData.fill
                }
                ContinuousRectangle {
                    objectName: "todayOutline"
                    anchors.fill: parent
                    radius: Math.min(6, parent.width / 3)
                    strokeColor: "#EB4726"
                    strokeWidth: 1
                    strokeInside: false
                    opacity: cell.modelData.isToday ? 0.5 : 0
                }
            }
        }
    }
}

// A table of an answer: a semibold header row, then the rows, with hairlines between cells and rows, in a rounded
// border. Cells are styled inline but never revealed character by character. Columns never get narrower than a
// short figure needs: a table wider than the answer scrolls sideways (drag, Shift with the wheel, a touchpad, or
// the arrow keys once it has the focus). A long table is built a few rows a frame.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Coach

Item {
    id: table

    required property int index
    required property var headerMarkups
    required property var alignments
    required property var rowMarkups
    property color textColor: Colors.label
    property color borderColor: Colors.withOpacity(Colors.secondaryLabel, 0.35)

    readonly property int columns: headerMarkups.length
    readonly property real minimumCellWidth: 96
    readonly property real cellWidth: Math.max(minimumCellWidth,
                                               (width - Math.max(0, columns - 1)) / Math.max(1, columns))
    readonly property real tableWidth: columns * cellWidth + Math.max(0, columns - 1)
    readonly property bool scrolls: tableWidth > width + 0.5
    /// Data rows made so far; they catch up with the rows given a batch a frame.
    property int builtRows: 0
    readonly property int rowBatch: 2

    objectName: "markdownBlock" + index
    implicitHeight: scroller.height

    Component.onCompleted: builtRows = Math.min(rowMarkups.length, rowBatch)
    onRowMarkupsChanged: if (builtRows > rowMarkups.length) builtRows = rowMarkups.length
    Timer {
        interval: 16
        repeat: true
        running: table.builtRows < table.rowMarkups.length
        onTriggered: table.builtRows = Math.min(table.rowMarkups.length, table.builtRows + table.rowBatch)
    }

    component TableRow: Item {
        id: tableRow
        required property var cells
        property bool header: false
        width: table.tableWidth
        // Data rows carry the hairline above them.
        readonly property real lineHeight: header ? 0 : 1
        implicitHeight: cellRow.implicitHeight + lineHeight
        height: implicitHeight
        Rectangle {
            visible: !tableRow.header
            width: table.tableWidth
            height: 1
            color: table.borderColor
        }
        Row {
            id: cellRow
            y: tableRow.lineHeight
            spacing: 1 // the vertical hairlines, drawn below at the row's full height
            Repeater {
                model: table.columns
                StyledText {
                    id: cellText
                    required property int index
                    objectName: tableRow.header ? "markdownHeaderCell" : "markdownCell"
                    width: table.cellWidth
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 6
                    bottomPadding: 6
                    text: tableRow.cells[cellText.index] ?? ""
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    textStyle: Typography.Subheadline
                    weight: tableRow.header ? Font.DemiBold : Font.Normal
                    color: table.textColor
                    horizontalAlignment: {
                        const alignment = table.alignments[cellText.index];
                        return alignment === 1 ? Text.AlignHCenter : alignment === 2 ? Text.AlignRight : Text.AlignLeft;
                    }
                    onLinkActivated: link => CoachViewPresenter.openLink(link, WebLinks)
                }
            }
        }
        Repeater {
            model: Math.max(0, table.columns - 1)
            Rectangle {
                required property int index
                x: (index + 1) * (table.cellWidth + 1) - 1
                y: tableRow.lineHeight
                width: 1
                height: cellRow.height
                color: table.borderColor
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "markdownTableScroller"
        width: Math.min(table.width, table.tableWidth)
        height: tableColumn.implicitHeight
        contentWidth: table.tableWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: table.scrolls
        clip: table.scrolls
        activeFocusOnTab: table.scrolls
        Accessible.role: Accessible.Table
        ScrollBar.horizontal: ScrollBar {
            objectName: "markdownTableScrollBar"
            policy: table.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        readonly property real maxX: Math.max(0, contentWidth - width)
        function scrollTo(x: real) {
            cancelFlick();
            contentX = Math.max(0, Math.min(maxX, x));
        }
        Keys.onPressed: event => {
            if (!table.scrolls || event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                return;
            switch (event.key) {
            case Qt.Key_Left:
                scrollTo(contentX - table.cellWidth);
                break;
            case Qt.Key_Right:
                scrollTo(contentX + table.cellWidth);
                break;
            case Qt.Key_Home:
                scrollTo(0);
                break;
            case Qt.Key_End:
                scrollTo(maxX);
                break;
            default:
                return;
            }
            event.accepted = true;
        }
        // The wheel scrolls the conversation; with Shift held it scrolls the table sideways.
        WheelHandler {
            enabled: table.scrolls
            acceptedModifiers: Qt.ShiftModifier
            orientation: Qt.Vertical
            target: null
            onWheel: event => scroller.scrollTo(scroller.contentX - (event.pixelDelta.y !== 0 ? event.pixelDelta.y
                                                                                               : event.angleDelta.y / 120 * 48))
        }

        Column {
            id: tableColumn
            width: table.tableWidth
            TableRow {
                cells: table.headerMarkups
                header: true
            }
            // A count for a model: a token that only lengthens the last row rebinds the cells and makes no rows.
            Repeater {
                model: table.builtRows
                TableRow {
                    required property int index
                    cells: table.rowMarkups[index] ?? []
                }
            }
        }
    }
    ContinuousRectangle {
        width: scroller.width
        height: scroller.height
        radius: 8
        strokeWidth: 1
        strokeColor: table.borderColor
    }
    Item {
        width: scroller.width
        height: scroller.height
        FocusRing {
            target: scroller
            cornerRadius: 8
        }
    }
}

// A table of an answer: a semibold header row, then the rows, with hairlines between cells and rows, in a rounded
// border. Cells are styled inline but never revealed character by character.
pragma ComponentBehavior: Bound
import QtQuick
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
    readonly property real cellWidth: (width - Math.max(0, columns - 1)) / Math.max(1, columns)

    objectName: "markdownBlock" + index
    implicitHeight: tableColumn.implicitHeight

    component TableRow: Item {
        id: tableRow
        required property var cells
        property bool header: false
        width: table.width
        // Data rows carry the hairline above them.
        readonly property real lineHeight: header ? 0 : 1
        implicitHeight: cellRow.implicitHeight + lineHeight
        height: implicitHeight
        Rectangle {
            visible: !tableRow.header
            width: table.width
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

    Column {
        id: tableColumn
        width: parent.width
        TableRow {
            cells: table.headerMarkups
            header: true
        }
        // A count for a model: a token that only lengthens the last row rebinds the cells and makes no rows.
        Repeater {
            model: table.rowMarkups.length
            TableRow {
                required property int index
                cells: table.rowMarkups[index] ?? []
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 8
        strokeWidth: 1
        strokeColor: table.borderColor
    }
}

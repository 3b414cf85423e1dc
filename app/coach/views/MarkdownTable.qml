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
        implicitHeight: cellRow.implicitHeight
        height: implicitHeight
        Row {
            id: cellRow
            spacing: 1 // the vertical hairlines, drawn below at the row's full height
            Repeater {
                model: table.columns
                Item {
                    id: cellItem
                    required property int index
                    width: table.cellWidth
                    implicitHeight: cellText.implicitHeight + 12
                    height: implicitHeight
                    StyledText {
                        id: cellText
                        objectName: tableRow.header ? "markdownHeaderCell" : "markdownCell"
                        x: 10
                        y: 6
                        width: parent.width - 20
                        text: tableRow.cells[cellItem.index] ?? ""
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        textStyle: Typography.Subheadline
                        weight: tableRow.header ? Font.DemiBold : Font.Normal
                        color: table.textColor
                        horizontalAlignment: {
                            const alignment = table.alignments[cellItem.index];
                            return alignment === 1 ? Text.AlignHCenter : alignment === 2 ? Text.AlignRight : Text.AlignLeft;
                        }
                        onLinkActivated: link => CoachViewRules.openLink(link)
                    }
                }
            }
        }
        Repeater {
            model: Math.max(0, table.columns - 1)
            Rectangle {
                required property int index
                x: (index + 1) * (table.cellWidth + 1) - 1
                width: 1
                height: tableRow.height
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
        Repeater {
            model: table.rowMarkups
            Column {
                id: dataRow
                required property var modelData
                width: table.width
                Rectangle {
                    width: table.width
                    height: 1
                    color: table.borderColor
                }
                TableRow {
                    cells: dataRow.modelData
                }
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

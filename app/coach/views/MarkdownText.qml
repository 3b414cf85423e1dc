// The coach's answer as a column of blocks: paragraphs, headings, lists, code, quotes and tables. While it
// streams, text blocks reveal their new characters as they arrive.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Coach

Column {
    id: root

    property string text
    property bool isStreaming: false
    property color textColor: Colors.label
    /// Blocks drawn: the number of rows of the parse.
    readonly property int blockCount: document.count
    readonly property color tableBorderColor: Colors.withOpacity(Colors.secondaryLabel, 0.35)

    spacing: 8

    MarkdownDocument {
        id: document
        text: root.text
        isStreaming: root.isStreaming
        textColor: root.textColor
        codeBackground: Colors.withOpacity(Colors.systemGray, 0.2)
        linkColor: Colors.systemBlue
    }

    Repeater {
        model: document
        delegate: Item {
            id: block
            required property int index
            required property string kind
            required property int level
            required property string source
            required property string markup
            required property string plain
            required property string code
            required property var itemSources
            required property var itemMarkups
            required property var itemPlains
            required property var headerMarkups
            required property var alignments
            required property var rowMarkups

            objectName: "markdownBlock" + index
            width: root.width
            height: loader.implicitHeight

            Loader {
                id: loader
                width: parent.width
                sourceComponent: {
                    switch (block.kind) {
                    case "heading": return headingBlock;
                    case "bulletList":
                    case "orderedList": return listBlock;
                    case "codeBlock": return codeBlock;
                    case "blockquote": return quoteBlock;
                    case "table": return tableBlock;
                    default: return paragraphBlock;
                    }
                }
            }

            Component {
                id: paragraphBlock
                InlineText {
                    objectName: "markdownParagraph"
                    width: block.width
                    source: block.source
                    markup: block.markup
                    plain: block.plain
                    streaming: root.isStreaming
                    color: root.textColor
                }
            }
            Component {
                id: headingBlock
                InlineText {
                    objectName: "markdownHeading"
                    width: block.width
                    source: block.source
                    markup: block.markup
                    plain: block.plain
                    streaming: root.isStreaming
                    color: root.textColor
                    textStyle: block.level === 1 ? Typography.Title2 : block.level === 2 ? Typography.Title3
                                                                                          : Typography.Headline
                    weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                }
            }
            Component {
                id: listBlock
                Column {
                    objectName: block.kind === "orderedList" ? "markdownOrderedList" : "markdownBulletList"
                    width: block.width
                    spacing: 4
                    Repeater {
                        model: block.itemMarkups.length
                        Row {
                            id: itemRow
                            required property int index
                            spacing: 8
                            StyledText {
                                id: marker
                                objectName: "markdownListMarker"
                                text: block.kind === "orderedList" ? qsTr("%1.", "Number of an item in a numbered list").arg(itemRow.index + 1) : "\u2022"
                                color: root.textColor
                                monospacedDigits: true
                                Accessible.ignored: true
                            }
                            InlineText {
                                objectName: "markdownListItem"
                                width: block.width - marker.width - 8
                                source: block.itemSources[itemRow.index]
                                markup: block.itemMarkups[itemRow.index]
                                plain: block.itemPlains[itemRow.index]
                                streaming: root.isStreaming
                                color: root.textColor
                            }
                        }
                    }
                }
            }
            Component {
                id: codeBlock
                Item {
                    implicitHeight: codeText.implicitHeight + 20
                    width: block.width
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 8
                        fillColor: Colors.quaternarySystemFill
                    }
                    StyledText {
                        id: codeText
                        objectName: "markdownCode"
                        x: 10
                        y: 10
                        width: parent.width - 20
                        text: block.code
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        textStyle: Typography.Callout
                        design: Typography.Monospaced
                        color: root.textColor
                    }
                }
            }
            Component {
                id: quoteBlock
                Item {
                    implicitHeight: quoteText.implicitHeight
                    width: block.width
                    Rectangle {
                        width: 3
                        height: parent.height
                        radius: 1.5
                        color: Colors.withOpacity(Colors.secondaryLabel, 0.5)
                    }
                    InlineText {
                        id: quoteText
                        objectName: "markdownQuote"
                        x: 11
                        width: parent.width - 11
                        source: block.source
                        markup: block.markup
                        plain: block.plain
                        streaming: root.isStreaming
                        color: Colors.secondaryLabel
                    }
                }
            }
            Component {
                id: tableBlock
                Item {
                    id: table
                    objectName: "markdownTable"
                    width: block.width
                    implicitHeight: tableColumn.implicitHeight
                    readonly property int columns: block.headerMarkups.length
                    readonly property real cellWidth: (width - Math.max(0, columns - 1)) / Math.max(1, columns)

                    component TableRow: Item {
                        id: tableRow
                        required property var cells
                        property bool header: false
                        width: table.width
                        implicitHeight: cellRow.implicitHeight
                        Row {
                            id: cellRow
                            Repeater {
                                model: table.columns
                                Row {
                                    id: cellItem
                                    required property int index
                                    Rectangle {
                                        visible: cellItem.index > 0
                                        width: 1
                                        height: tableRow.height
                                        color: root.tableBorderColor
                                    }
                                    Item {
                                        width: table.cellWidth
                                        implicitHeight: cellText.implicitHeight + 12
                                        height: tableRow.height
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
                                            color: root.textColor
                                            horizontalAlignment: {
                                                const alignment = block.alignments[cellItem.index];
                                                return alignment === 1 ? Text.AlignHCenter : alignment === 2 ? Text.AlignRight : Text.AlignLeft;
                                            }
                                            onLinkActivated: link => CoachViewRules.openLink(link)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Column {
                        id: tableColumn
                        width: parent.width
                        TableRow {
                            cells: block.headerMarkups
                            header: true
                        }
                        Repeater {
                            model: block.rowMarkups
                            Column {
                                id: dataRow
                                required property var modelData
                                width: table.width
                                Rectangle {
                                    width: table.width
                                    height: 1
                                    color: root.tableBorderColor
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
                        strokeColor: root.tableBorderColor
                    }
                }
            }
        }
    }
}

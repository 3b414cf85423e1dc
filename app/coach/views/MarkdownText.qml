// The coach's answer as a column of blocks: paragraphs, headings, lists, code, quotes and tables. While it
// streams, text blocks reveal their new characters as they arrive.
pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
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
    /// The part of the column on screen, in its own coordinates. Blocks wholly outside it are not drawn, so a
    /// long answer costs the renderer only what is in view.
    property real viewportTop: -1e9
    property real viewportBottom: 1e9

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
        delegate: DelegateChooser {
            role: "kind"

            DelegateChoice {
                roleValue: "heading"
                Item {
                    id: heading
                    required property int index
                    required property int level
                    required property string source
                    required property string markup
                    required property string plain
                    objectName: "markdownBlock" + index
                    opacity: y + height >= root.viewportTop && y <= root.viewportBottom ? 1 : 0
                    width: root.width
                    height: headingText.implicitHeight
                    InlineText {
                        id: headingText
                        objectName: "markdownHeading"
                        width: root.width
                        source: heading.source
                        markup: heading.markup
                        plain: heading.plain
                        streaming: root.isStreaming
                        color: root.textColor
                        textStyle: heading.level === 1 ? Typography.Title2 : heading.level === 2 ? Typography.Title3
                                                                                                  : Typography.Headline
                        weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                    }
                }
            }

            DelegateChoice {
                roleValue: "bulletList"
                MarkdownList {
                    opacity: y + height >= root.viewportTop && y <= root.viewportBottom ? 1 : 0
                    width: root.width
                    streaming: root.isStreaming
                    textColor: root.textColor
                }
            }
            DelegateChoice {
                roleValue: "orderedList"
                MarkdownList {
                    opacity: y + height >= root.viewportTop && y <= root.viewportBottom ? 1 : 0
                    width: root.width
                    ordered: true
                    streaming: root.isStreaming
                    textColor: root.textColor
                }
            }

            DelegateChoice {
                roleValue: "codeBlock"
                Item {
                    id: codeBlock
                    required property int index
                    required property string code
                    objectName: "markdownBlock" + index
                    opacity: y + height >= root.viewportTop && y <= root.viewportBottom ? 1 : 0
                    width: root.width
                    height: codeText.implicitHeight + 20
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
                        text: codeBlock.code
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        textStyle: Typography.Callout
                        design: Typography.Monospaced
                        color: root.textColor
                    }
                }
            }

            DelegateChoice {
                roleValue: "blockquote"
                Item {
                    id: quote
                    required property int index
                    required property string source
                    required property string markup
                    required property string plain
                    objectName: "markdownBlock" + index
                    opacity: y + height >= root.viewportTop && y <= root.viewportBottom ? 1 : 0
                    width: root.width
                    height: quoteText.implicitHeight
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
                        source: quote.source
                        markup: quote.markup
                        plain: quote.plain
                        streaming: root.isStreaming
                        color: Colors.secondaryLabel
                    }
                }
            }

            DelegateChoice {
                roleValue: "table"
                MarkdownTable {
                    opacity: y + height >= root.viewportTop && y <= root.viewportBottom ? 1 : 0
                    width: root.width
                    textColor: root.textColor
                    borderColor: root.tableBorderColor
                }
            }

            DelegateChoice {
                roleValue: "paragraph"
                Item {
                    id: paragraph
                    required property int index
                    required property string source
                    required property string markup
                    required property string plain
                    objectName: "markdownBlock" + index
                    opacity: y + height >= root.viewportTop && y <= root.viewportBottom ? 1 : 0
                    width: root.width
                    height: paragraphText.implicitHeight
                    InlineText {
                        id: paragraphText
                        objectName: "markdownParagraph"
                        width: root.width
                        source: paragraph.source
                        markup: paragraph.markup
                        plain: paragraph.plain
                        streaming: root.isStreaming
                        color: root.textColor
                    }
                }
            }
        }
    }
}

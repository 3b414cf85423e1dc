// This workout beside the average of its recent predecessors: a small header, then per metric its name, the
// recent average, a badge saying how far this workout lies above or below it, and a strip of bars (the recent
// values, then this workout in the accent colour). No background of its own: the host places it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Column {
    id: root

    property string title
    property string subtitle
    property color color: Colors.systemBlue
    /// `comparisonRowValue`s in order.
    property var rows: []
    property real barMaxHeight: 28
    property real barWidth: 6

    spacing: 14

    // Read through the properties, so the badge follows a change of appearance.
    function badgeColor(name: string): color {
        switch (name) {
        case "green":
            return Colors.green;
        case "orange":
            return Colors.orange;
        default:
            return Colors.secondary;
        }
    }

    Column {
        objectName: "comparisonHeader"
        width: root.width
        spacing: 2

        Row {
            spacing: 4
            Symbol {
                objectName: "comparisonSymbol"
                anchors.verticalCenter: parent.verticalCenter
                name: "chart.bar.xaxis"
                size: 12
                color: root.color
            }
            StyledText {
                objectName: "comparisonTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                textStyle: Typography.Caption
                color: Colors.secondary
            }
        }
        StyledText {
            objectName: "comparisonSubtitle"
            width: root.width
            elide: Text.ElideRight
            text: root.subtitle
            textFormat: Text.PlainText
            textStyle: Typography.Caption2
            color: Colors.tertiary
        }
    }

    Repeater {
        model: root.rows

        delegate: Item {
            id: line
            required property var modelData
            readonly property color deltaColor: root.badgeColor(line.modelData.deltaColorName)

            objectName: "comparisonRow"
            width: root.width
            height: Math.max(texts.implicitHeight, badge.height, root.barMaxHeight)

            Accessible.role: Accessible.StaticText
            Accessible.name: line.modelData.accessibilityLabel

            Column {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, badge.x - 8)
                spacing: 1
                StyledText {
                    objectName: "comparisonLabel"
                    width: parent.width
                    elide: Text.ElideRight
                    text: line.modelData.label
                    textFormat: Text.PlainText
                    textStyle: Typography.Caption2
                    color: Colors.secondary
                    Accessible.ignored: true
                }
                Item {
                    width: parent.width
                    height: average.implicitHeight
                    StyledText {
                        id: average
                        objectName: "comparisonAverage"
                        text: line.modelData.averageValue
                        textFormat: Text.PlainText
                        textStyle: Typography.Title3
                        weight: Font.DemiBold
                        monospacedDigits: true
                        color: Colors.primary
                        Accessible.ignored: true
                    }
                    StyledText {
                        objectName: "comparisonUnit"
                        visible: line.modelData.unit.length > 0
                        x: average.implicitWidth + 2
                        y: average.baselineOffset - baselineOffset
                        text: line.modelData.unit
                        textFormat: Text.PlainText
                        textStyle: Typography.Caption2
                        color: Colors.secondary
                        Accessible.ignored: true
                    }
                }
            }

            // The difference: a capsule of the badge colour at 15 %, with its arrow (or "equal") and size.
            Rectangle {
                id: badge
                objectName: "comparisonBadge"
                anchors.verticalCenter: parent.verticalCenter
                x: bars.x - 12 - width
                width: badgeContent.implicitWidth + 14
                height: badgeContent.implicitHeight + 6
                radius: height / 2
                color: Colors.withOpacity(line.deltaColor, 0.15)
                Accessible.ignored: true

                Row {
                    id: badgeContent
                    anchors.centerIn: parent
                    spacing: 2
                    Symbol {
                        objectName: "comparisonBadgeSymbol"
                        anchors.verticalCenter: parent.verticalCenter
                        name: line.modelData.isNegligible ? "equal" : line.modelData.isIncrease ? "arrow.up" : "arrow.down"
                        size: 9
                        weight: Font.Bold
                        color: line.deltaColor
                        Accessible.ignored: true
                    }
                    StyledText {
                        objectName: "comparisonDelta"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !line.modelData.isNegligible
                        text: line.modelData.delta
                        textFormat: Text.PlainText
                        textStyle: Typography.Caption
                        weight: Font.DemiBold
                        monospacedDigits: true
                        color: line.deltaColor
                        Accessible.ignored: true
                    }
                }
            }

            Row {
                id: bars
                objectName: "comparisonBars"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: root.barMaxHeight
                spacing: 3
                Accessible.ignored: true

                Repeater {
                    id: barRepeater
                    model: line.modelData.barHeights
                    delegate: Capsule {
                        required property int index
                        required property real modelData
                        objectName: "comparisonBar"
                        y: bars.height - height
                        width: root.barWidth
                        height: Math.max(2, modelData * root.barMaxHeight)
                        fillColor: index === barRepeater.count - 1 ? root.color
                                                                    : Colors.withOpacity(Colors.secondary, 0.3)
                    }
                }
            }
        }
    }
}

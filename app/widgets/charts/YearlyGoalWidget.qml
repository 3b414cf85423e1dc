// The yearly goal widget: the year's steps against the goal, the bar with today's pace, the status and, in the
// medium size, two stat tiles.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI

Item {
    id: root

    required property string family
    required property var entry

    readonly property bool medium: family === "systemMedium"
    readonly property color statusColor: entry.statusColor

    component HeaderRow: RowLayout {
        id: headerRow
        property int textStyle: Typography.Caption
        spacing: root.medium ? 6 : 4
        Symbol {
            name: "target"
            size: root.medium ? 15 : 12
            color: Colors.secondaryLabel
        }
        StyledText {
            objectName: "goalHeader"
            Layout.fillWidth: true
            text: root.entry.header
            textStyle: headerRow.textStyle
            weight: Font.DemiBold
            design: Typography.Rounded
            color: Colors.secondaryLabel
            elide: Text.ElideRight
        }
    }

    WidgetSurface {
        id: surface
        anchors.fill: parent
        padding: root.medium ? 14 : 16
        glow: root.medium ? "radial" : "linear"
        glowBase: root.statusColor
        glowOpacity: root.medium ? 0.18 : 0.12
        glowCenter: Qt.point(0.5, 1)
        glowRadius: 250
    }

    ColumnLayout {
        visible: !root.medium
        anchors.fill: parent
        anchors.margins: surface.padding
        spacing: 8
        HeaderRow {
            Layout.fillWidth: true
        }
        ColumnLayout {
            spacing: 0
            StyledText {
                objectName: "goalSteps"
                text: root.entry.stepsText
                fixedSize: 22
                weight: Font.Bold
                design: Typography.Rounded
                monospacedDigits: true
            }
            StyledText {
                objectName: "goalSubtitle"
                text: root.entry.compactSubtitle
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
        YearlyGoalBar {
            Layout.fillWidth: true
            entry: root.entry
            barHeight: 10
        }
        RowLayout {
            spacing: 4
            Symbol {
                objectName: "statusSymbol"
                name: root.entry.statusSymbol
                size: 11
                color: root.statusColor
            }
            StyledText {
                objectName: "goalStatus"
                Layout.fillWidth: true
                text: root.entry.shortStatus
                textStyle: Typography.Caption
                weight: Font.DemiBold
                design: Typography.Rounded
                color: root.statusColor
                elide: Text.ElideRight
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }

    RowLayout {
        visible: root.medium
        anchors.fill: parent
        anchors.margins: surface.padding
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 8
            HeaderRow {
                Layout.fillWidth: true
                textStyle: Typography.Subheadline
            }
            ColumnLayout {
                spacing: 0
                StyledText {
                    objectName: "goalSteps"
                    text: root.entry.stepsText
                    fixedSize: 24
                    weight: Font.Bold
                    design: Typography.Rounded
                    monospacedDigits: true
                }
                StyledText {
                    objectName: "goalSubtitle"
                    text: root.entry.subtitle
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
            }
            YearlyGoalBar {
                Layout.fillWidth: true
                entry: root.entry
                barHeight: 12
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 5
                Symbol {
                    objectName: "statusSymbol"
                    name: root.entry.statusSymbol
                    size: 11
                    color: root.statusColor
                }
                StyledText {
                    objectName: "goalStatus"
                    Layout.fillWidth: true
                    text: root.entry.longStatus
                    textStyle: Typography.Caption
                    weight: Font.DemiBold
                    design: Typography.Rounded
                    color: root.statusColor
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    maximumLineCount: 1
                }
            }
        }
        ColumnLayout {
            Layout.preferredWidth: 108
            Layout.maximumWidth: 108
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Repeater {
                model: root.entry.tiles
                delegate: Item {
                    id: tile
                    required property var modelData
                    objectName: "statTile"
                    Layout.fillWidth: true
                    implicitHeight: tileColumn.implicitHeight + 16
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 10
                        fillColor: Colors.withOpacity(Colors.secondaryLabel, 0.12)
                    }
                    Column {
                        id: tileColumn
                        x: 10
                        y: 8
                        width: parent.width - 20
                        spacing: 2
                        StyledText {
                            objectName: "tileValue"
                            width: parent.width
                            text: tile.modelData.value
                            textStyle: Typography.Subheadline
                            weight: Font.Bold
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                        }
                        StyledText {
                            width: parent.width
                            text: tile.modelData.label
                            textStyle: Typography.Caption2
                            color: Colors.secondaryLabel
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 8
                        }
                    }
                }
            }
        }
    }
}

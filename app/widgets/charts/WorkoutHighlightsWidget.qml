// The workout highlights widget: a highlight's title chip, the workout's symbol, name and day, and its metrics
// two to a row; without workouts, an empty state.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI

Item {
    id: root

    required property string family
    required property var entry

    readonly property color accent: Appearance.isDark ? entry.accentDark : entry.accent
    readonly property color chip: Appearance.isDark ? entry.chipDark : entry.chip

    component GradientDisc: LinearGradientFill {
        property color tint
        radius: width / 2
        colors: [Qt.lighter(tint, 1.2), tint]
    }

    WidgetSurface {
        id: surface
        anchors.fill: parent
        glow: WidgetSurface.Radial
        glowBase: root.accent
        glowOpacity: 0.3
        glowCenter: Qt.point(0.5, 0)
        glowRadius: 180
    }

    ColumnLayout {
        visible: root.entry.hasWorkout
        anchors.fill: parent
        anchors.margins: surface.padding
        spacing: 0
        Item {
            Layout.fillWidth: true
            implicitHeight: chipText.implicitHeight + 4
            LinearGradientFill {
                width: chipText.implicitWidth + 16
                height: parent.height
                radius: 8
                colors: [Qt.lighter(root.chip, 1.15), root.chip]
            }
            StyledText {
                id: chipText
                objectName: "highlightTitle"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.entry.highlightTitle
                textStyle: Typography.Caption2
                weight: Font.DemiBold
                color: "white"
            }
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 4
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                implicitWidth: 32
                implicitHeight: 32
                GradientDisc {
                    anchors.fill: parent
                    tint: root.accent
                }
                Symbol {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: root.entry.iconName
                    color: "white"
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                StyledText {
                    objectName: "workoutName"
                    Layout.fillWidth: true
                    text: root.entry.workoutName
                    textStyle: Typography.Caption
                    weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                StyledText {
                    objectName: "whenLine"
                    Layout.fillWidth: true
                    text: root.entry.whenLine
                    textStyle: Typography.Caption2
                    color: Colors.secondaryLabel
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 4
        }
        GridLayout {
            objectName: "metricsGrid"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 0
            rowSpacing: 4
            Repeater {
                model: root.entry.metrics
                delegate: ColumnLayout {
                    id: metric
                    required property var modelData
                    objectName: "metric"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 0
                    StyledText {
                        Layout.fillWidth: true
                        text: metric.modelData.label
                        textStyle: Typography.Caption2
                        weight: Font.DemiBold
                        color: Colors.secondaryLabel
                        elide: Text.ElideRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 6
                    }
                    StyledText {
                        objectName: "metricValue"
                        Layout.fillWidth: true
                        text: metric.modelData.value
                        textStyle: Typography.Caption
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    Item {
        visible: !root.entry.hasWorkout
        anchors.fill: parent
        anchors.margins: surface.padding
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 8
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 38
                height: 38
                GradientDisc {
                    anchors.fill: parent
                    tint: root.accent
                }
                Symbol {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: root.entry.iconName
                    color: "white"
                }
            }
            StyledText {
                objectName: "emptyHeading"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.entry.workoutName
                textStyle: Typography.Subheadline
                weight: Font.DemiBold
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
            StyledText {
                objectName: "emptyMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.entry.dateLine
                textStyle: Typography.Caption2
                color: Colors.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }
    }
}

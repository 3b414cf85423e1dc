// The year's way to the yearly step goal: a thin bar with the on-pace marker, and two tiles that show what is
// left while the goal is open and what was done once it is reached.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// A YearlyGoalProgress value.
    property var progress
    /// Animate the bar when the progress changes.
    property bool enableAnimation: true
    /// The settings whose colour theme changes recolour it; none in a view that needs no redraw.
    property QtObject settings: null

    readonly property alias presenter: insight

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    YearlyGoalInsightPresenter {
        id: insight
        settings: root.settings
        progress: root.progress
    }

    component Tile: Rectangle {
        id: tile
        property string value
        property string label
        property string tileName
        property bool animated

        implicitHeight: tileColumn.implicitHeight + 12
        radius: 8
        color: Colors.withOpacity(Colors.secondaryLabel, 0.12)

        Column {
            id: tileColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            StyledText {
                id: valueText
                objectName: tile.tileName + "Value"
                width: parent.width
                text: tile.value
                transform: Translate { id: valueShift }
                // A new number counts up: the old one leaves upwards, the new one comes in from below.
                Behavior on text {
                    enabled: tile.animated
                    SequentialAnimation {
                        ParallelAnimation {
                            NumberAnimation { target: valueText; property: "opacity"; to: 0; duration: 110 }
                            NumberAnimation { target: valueShift; property: "y"; to: -6; duration: 110 }
                        }
                        PropertyAction {}
                        PropertyAction { target: valueShift; property: "y"; value: 6 }
                        ParallelAnimation {
                            NumberAnimation { target: valueText; property: "opacity"; to: 1; duration: 170 }
                            NumberAnimation {
                                target: valueShift; property: "y"; to: 0; duration: 170; easing.type: Easing.OutCubic
                            }
                        }
                    }
                }
                textStyle: Typography.Title3
                weight: Font.Bold
                maximumLineCount: 1
                elide: Text.ElideNone
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(font.pixelSize * 0.8)
            }
            StyledText {
                objectName: tile.tileName + "Label"
                width: parent.width
                text: tile.label
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(font.pixelSize * 0.7)
            }
        }
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 16

        Item {
            id: bar
            objectName: "yearlyGoalBar"
            width: parent.width
            height: 6

            Rectangle {
                objectName: "yearlyGoalTrack"
                anchors.fill: parent
                radius: height / 2
                color: Colors.withOpacity(Colors.secondaryLabel, 0.18)
            }
            Rectangle {
                objectName: "yearlyGoalFill"
                height: parent.height
                width: bar.width * insight.fillFraction
                radius: height / 2
                // The colour's own soft gradient: a little lighter at the top.
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.lighter(insight.accentColor, 1.15) }
                    GradientStop { position: 1; color: insight.accentColor }
                }
                Behavior on width {
                    enabled: root.enableAnimation
                    NumberAnimation {
                        duration: Motion.defaultSpringDuration
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: Motion.defaultSpringCurve
                    }
                }
            }
            Rectangle {
                objectName: "yearlyGoalMarker"
                visible: !insight.isReached
                x: insight.markerOffset(bar.width)
                anchors.verticalCenter: parent.verticalCenter
                width: 2
                height: 10
                color: Colors.secondaryLabel
            }
        }

        Row {
            id: tiles
            width: parent.width
            spacing: 10

            Tile {
                tileName: "firstTile"
                animated: root.enableAnimation
                width: (tiles.width - tiles.spacing) / 2
                value: insight.firstValue
                label: insight.firstLabel
            }
            Tile {
                tileName: "secondTile"
                animated: root.enableAnimation
                width: (tiles.width - tiles.spacing) / 2
                value: insight.secondValue
                label: insight.secondLabel
            }
        }
    }
}

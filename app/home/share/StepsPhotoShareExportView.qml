// The step summary over the user's photo on the canvas of a ratio: the photo covers the canvas, the figures sit
// on a dark gradient panel along the bottom, the watermark in the bottom trailing corner.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    /// The photo, already cropped to the canvas (an image from C++).
    required property var backgroundPhoto
    required property string periodLabel
    required property int stepCount
    required property string distanceValue
    required property string distanceUnit
    required property string caloriesValue
    /// Absent (undefined) when there is no flights figure.
    property var flightsValue
    /// A ShareOptions ratio.
    required property int aspectRatio

    readonly property bool hasFlights: flightsValue !== undefined && flightsValue !== null
    readonly property size canvas: ShareOptions.canvasSize(aspectRatio)
    readonly property font labelFont: StepShareExport.imageTextStyle(Typography.Title, Font.Normal, Typography.Monospaced)
    readonly property font valueFont: StepShareExport.imageTextStyle(Typography.LargeTitle, Font.Bold, Typography.Monospaced)

    implicitWidth: canvas.width
    implicitHeight: canvas.height
    width: canvas.width
    height: canvas.height
    clip: true

    ShareImageView {
        objectName: "backgroundPhoto"
        anchors.fill: parent
        fill: true
        image: root.backgroundPhoto
    }

    Item {
        id: panel
        objectName: "figurePanel"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: panelColumn.implicitHeight + 16 + 16 + 16

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
            }
        }

        Column {
            id: panelColumn
            x: 16
            y: 32
            width: parent.width - 32
            spacing: 8

            Item {
                width: 1
                height: 100
            }
            Text {
                objectName: "photoPeriodLabel"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: root.periodLabel
                color: "white"
                font: StepShareExport.imageTextStyle(Typography.Title2, Font.Bold, Typography.Monospaced)
            }
            Item {
                width: parent.width
                height: grid.implicitHeight + 16

                Grid {
                    id: grid
                    objectName: "figureGrid"
                    y: 16
                    width: parent.width
                    columns: 2
                    columnSpacing: 24
                    rowSpacing: 24
                    readonly property real cellWidth: (width - columnSpacing) / 2

                    StepsPhotoShareCell {
                        objectName: "stepsCell"
                        width: grid.cellWidth
                        //: Workout stat label: steps
                        label: qsTr("Steps")
                        value: StepShareExport.stepCountText(root.stepCount)
                        labelFont: root.labelFont
                        valueFont: root.valueFont
                    }
                    StepsPhotoShareCell {
                        objectName: "distanceCell"
                        width: grid.cellWidth
                        //: Workout stat label: distance
                        label: qsTr("Distance")
                        value: root.distanceValue + " " + root.distanceUnit
                        labelFont: root.labelFont
                        valueFont: root.valueFont
                    }
                    StepsPhotoShareCell {
                        objectName: "caloriesCell"
                        width: grid.cellWidth
                        //: Workout stat label: calories
                        label: qsTr("Calories")
                        value: root.caloriesValue
                        labelFont: root.labelFont
                        valueFont: root.valueFont
                    }
                    StepsPhotoShareCell {
                        objectName: "flightsCell"
                        visible: root.hasFlights
                        width: grid.cellWidth
                        //: Workout stat label: flights climbed
                        label: qsTr("Flights")
                        value: root.hasFlights ? root.flightsValue : ""
                        labelFont: root.labelFont
                        valueFont: root.valueFont
                    }
                }
            }
        }
    }

    Row {
        objectName: "photoWatermark"
        anchors { right: parent.right; bottom: parent.bottom; margins: 4 }
        spacing: 8

        ShareAppIcon {
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: StepShareExport.webDomain
            color: "white"
            font: StepShareExport.imageTextStyle(Typography.Body, Font.Bold, Typography.Monospaced)
        }
    }
}

pragma ComponentBehavior: Bound
// A workout over its picture (the route map, or the user's photo): the name and three figures on a dark
// gradient along the bottom, the watermark in the bottom trailing corner. Exactly the picture's size.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: root

    required property string workoutName
    /// The picture, a QImage; its size in points is the layout's size.
    required property var mapImage
    required property string distanceValue
    required property string distanceUnit
    required property string paceOrElevationValue
    required property string paceOrElevationLabel
    required property string paceOrElevationUnit
    required property string durationValue

    readonly property font labelFont: ShareImageStyle.imageTextStyle(Typography.Title, Font.Normal, Typography.Monospaced)
    readonly property font valueFont: ShareImageStyle.imageTextStyle(Typography.LargeTitle, Font.Bold, Typography.Monospaced)

    implicitWidth: presenter.mapSize.width
    implicitHeight: presenter.mapSize.height
    clip: true

    MapSharePresenter {
        id: presenter
        mapImage: root.mapImage
        distanceValue: root.distanceValue
        distanceUnit: root.distanceUnit
        paceOrElevationValue: root.paceOrElevationValue
        paceOrElevationUnit: root.paceOrElevationUnit
    }

    ShareImageView {
        objectName: "mapImage"
        anchors.fill: parent
        image: root.mapImage
    }

    // The panel's padding: 16 around, another 16 on top; the grid's own 16 inside it; a 100-point zone above the
    // figures in which the gradient fades in.
    Item {
        objectName: "statsPanel"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 32 + 100 + 8 + 16 + grid.height + 16 + 16

        Rectangle {
            objectName: "statsGradient"
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
            }
        }

        Column {
            id: grid
            objectName: "statsGrid"
            readonly property real cellWidth: Math.max(10, (width - 24) / 2)
            x: 32
            y: 32 + 100 + 8 + 16
            width: parent.width - 64
            spacing: 24

            Item {
                width: grid.width
                height: Math.max(nameCell.implicitHeight, distanceCell.implicitHeight)

                Text {
                    id: nameCell
                    objectName: "workoutName"
                    y: (parent.height - implicitHeight) / 2
                    width: grid.cellWidth
                    wrapMode: Text.Wrap
                    text: root.workoutName
                    color: "white"
                    font: root.valueFont
                }
                MapShareStatCell {
                    id: distanceCell
                    objectName: "distanceCell"
                    x: grid.cellWidth + 24
                    y: (parent.height - implicitHeight) / 2
                    width: grid.cellWidth
                    label: presenter.distanceLabel
                    value: presenter.distanceText
                    labelFont: root.labelFont
                    valueFont: root.valueFont
                }
            }
            Item {
                width: grid.width
                height: Math.max(timeCell.implicitHeight, paceCell.implicitHeight)

                MapShareStatCell {
                    id: timeCell
                    objectName: "timeCell"
                    y: (parent.height - implicitHeight) / 2
                    width: grid.cellWidth
                    label: presenter.timeLabel
                    value: root.durationValue
                    labelFont: root.labelFont
                    valueFont: root.valueFont
                }
                MapShareStatCell {
                    id: paceCell
                    objectName: "paceOrElevationCell"
                    x: grid.cellWidth + 24
                    y: (parent.height - implicitHeight) / 2
                    width: grid.cellWidth
                    label: root.paceOrElevationLabel
                    value: presenter.paceOrElevationText
                    labelFont: root.labelFont
                    valueFont: root.valueFont
                }
            }
        }
    }

    Row {
        objectName: "watermark"
        anchors { right: parent.right; bottom: parent.bottom; margins: 4 }
        spacing: 8

        ShareAppIcon {
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "watermarkDomain"
            anchors.verticalCenter: parent.verticalCenter
            text: presenter.overlayWatermarkText
            color: "white"
            font: ShareImageStyle.imageTextStyle(Typography.Body, Font.Bold, Typography.Monospaced)
        }
    }
}

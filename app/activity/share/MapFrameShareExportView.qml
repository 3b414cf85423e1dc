pragma ComponentBehavior: Bound
// The route map framed on the system background: the date above it, one line of figures and the watermark
// below it. Its size is the map's plus the date line, the footer and 16 points around.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Rectangle {
    id: root

    required property string workoutDate
    /// The route map, a QImage, drawn at its own size.
    required property var mapImage
    required property string distanceValue
    required property string distanceUnit
    required property string paceOrElevationValue
    /// Not drawn in this layout.
    required property string paceOrElevationLabel
    required property string paceOrElevationUnit
    required property string durationValue

    readonly property font lineFont: ShareImageStyle.imageTextStyle(Typography.Headline, -1, Typography.Monospaced)
    /// The column between the outer padding: the map's width, or the footer's when its texts need more.
    readonly property real contentWidth: Math.max(presenter.mapSize.width, header.implicitWidth, footer.implicitWidth)

    implicitWidth: contentWidth + 32
    implicitHeight: 16 + header.height + map.height + footer.height + 16
    color: Colors.systemBackground

    MapSharePresenter {
        id: presenter
        mapImage: root.mapImage
        mapCornerRadius: 16
        distanceValue: root.distanceValue
        distanceUnit: root.distanceUnit
        paceOrElevationValue: root.paceOrElevationValue
        paceOrElevationUnit: root.paceOrElevationUnit
    }

    Item {
        id: header
        objectName: "dateHeader"
        x: 16
        y: 16
        implicitWidth: dateText.implicitWidth + 32
        width: root.contentWidth
        height: dateText.implicitHeight + 16

        Text {
            id: dateText
            objectName: "workoutDate"
            x: 16
            width: parent.width - 32
            elide: Text.ElideRight
            text: root.workoutDate
            color: Colors.label
            font: root.lineFont
        }
    }

    ShareImageView {
        id: map
        objectName: "mapImage"
        x: 16 + (root.contentWidth - width) / 2
        y: header.y + header.height
        width: presenter.mapSize.width
        height: presenter.mapSize.height
        image: presenter.shownMapImage
    }

    Item {
        id: footer
        objectName: "footer"
        x: 16
        y: map.y + map.height
        // The flexible space between the figures and the watermark keeps the standard gap when nothing is left.
        implicitWidth: figures.implicitWidth + 8 + watermark.implicitWidth + 32
        width: root.contentWidth
        height: 16 + Math.max(figures.height, watermark.height)

        Row {
            id: figures
            objectName: "footerFigures"
            x: 16
            y: 16 + (parent.height - 16 - height) / 2

            Text {
                objectName: "durationText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.durationValue
                color: Colors.label
                font: root.lineFont
            }
            Text {
                objectName: "separator"
                anchors.verticalCenter: parent.verticalCenter
                text: presenter.separator
                color: Colors.label
                font: root.lineFont
            }
            Text {
                objectName: "distanceText"
                anchors.verticalCenter: parent.verticalCenter
                text: presenter.distanceText
                color: Colors.label
                font: root.lineFont
            }
            Text {
                objectName: "separator"
                anchors.verticalCenter: parent.verticalCenter
                text: presenter.separator
                color: Colors.label
                font: root.lineFont
            }
            Text {
                objectName: "paceOrElevationText"
                anchors.verticalCenter: parent.verticalCenter
                text: presenter.paceOrElevationText
                color: Colors.label
                font: root.lineFont
            }
        }

        Row {
            id: watermark
            objectName: "watermark"
            x: parent.width - 16 - width
            y: 16 + (parent.height - 16 - height) / 2

            ShareAppIcon {
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "watermarkDomain"
                anchors.verticalCenter: parent.verticalCenter
                text: presenter.frameWatermarkText
                color: Colors.label
                font: root.lineFont
            }
        }
    }
}

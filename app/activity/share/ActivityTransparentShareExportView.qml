pragma ComponentBehavior: Bound
// A workout as a sticker on a clear background: distance, pace or elevation and time, the route drawn as a
// line when there is one, and the watermark, in dark or light ink. It takes its own size.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: root

    /// Not drawn here; the share sheet passes every workout text to each of its pictures.
    required property string workoutName
    required property string distanceValue
    required property string distanceUnit
    required property string paceOrElevationValue
    required property string paceOrElevationLabel
    required property string paceOrElevationUnit
    required property string durationValue
    /// A list of `coordinate` values in recorded order.
    required property var routeCoordinates
    required property color routeColor
    /// ShareOptions.Light (white ink) or ShareOptions.Dark (black ink).
    required property int appearance

    implicitWidth: column.implicitWidth + 80
    implicitHeight: column.implicitHeight + 80

    TransparentSharePresenter {
        id: presenter
        distanceValue: root.distanceValue
        distanceUnit: root.distanceUnit
        paceOrElevationValue: root.paceOrElevationValue
        paceOrElevationLabel: root.paceOrElevationLabel
        paceOrElevationUnit: root.paceOrElevationUnit
        durationValue: root.durationValue
        routeCoordinates: root.routeCoordinates
        appearance: root.appearance
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 8

        // Side by side and top-aligned over the route; without one, one below the other at the stack's spacing.
        Grid {
            objectName: "statisticRows"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: presenter.showsRoute ? 3 : 1
            columnSpacing: 24
            rowSpacing: 8
            horizontalItemAlignment: Grid.AlignHCenter

            TransparentShareStatisticRow {
                objectName: "distanceRow"
                label: presenter.distanceLabel
                value: presenter.distanceText
                primaryInk: presenter.primaryInk
                secondaryInk: presenter.secondaryInk
                isCompact: presenter.showsRoute
            }
            TransparentShareStatisticRow {
                objectName: "paceOrElevationRow"
                label: presenter.paceOrElevationCapitalLabel
                value: presenter.paceOrElevationText
                primaryInk: presenter.primaryInk
                secondaryInk: presenter.secondaryInk
                isCompact: presenter.showsRoute
            }
            TransparentShareStatisticRow {
                objectName: "timeRow"
                label: presenter.timeLabel
                value: root.durationValue
                primaryInk: presenter.primaryInk
                secondaryInk: presenter.secondaryInk
                isCompact: presenter.showsRoute
            }
        }

        TransparentShareRoutePreview {
            objectName: "routePreview"
            visible: presenter.showsRoute
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300
            height: 300
            coordinates: root.routeCoordinates
            lineColor: root.routeColor
        }

        Item {
            objectName: "watermarkFooter"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: watermark.implicitWidth
            implicitHeight: watermark.implicitHeight + 16
            width: implicitWidth
            height: implicitHeight

            Row {
                id: watermark
                y: 16
                spacing: 8

                ShareAppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "watermarkDomain"
                    anchors.verticalCenter: parent.verticalCenter
                    text: presenter.watermarkText
                    color: presenter.primaryInk
                    opacity: presenter.secondaryInk.a
                    style: Text.Outline
                    styleColor: "transparent"
                    font: ShareImageStyle.imageFont(18, Font.Bold, Typography.Rounded)
                }
            }
        }
    }
}

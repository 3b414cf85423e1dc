// The strip under the map during a replay: the elevation profile (120 points tall with usable altitudes, a 40-point
// progress card without) and below it the app's icon with the product's web address.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: root

    property var altitudes: []
    property real progress: 0
    property color color: "steelblue"
    property bool hasUsableAltitudes: false
    /// The settings whose unit system the altitudes are told in.
    property QtObject settings: null
    /// What the profile's card blurs; without one it is a translucent tint.
    property Backdrop backdrop: null

    implicitWidth: 393
    implicitHeight: profile.height + 6 + brand.height + 8

    ElevationProfileView {
        id: profile
        objectName: "replayProfile"
        x: 16
        width: Math.max(0, root.width - 32)
        height: root.hasUsableAltitudes ? 120 : 40
        altitudes: root.altitudes
        progress: root.progress
        color: root.color
        hasValidData: root.hasUsableAltitudes
        settings: root.settings
        backdrop: root.backdrop
    }

    Row {
        id: brand
        objectName: "brandRow"
        anchors.horizontalCenter: parent.horizontalCenter
        y: profile.height + 6
        spacing: 6

        // The watermark's icon, drawn for 24 points with corners of 6, so at 20 points they are 5.
        ShareImageView {
            objectName: "brandIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            image: ShareImageStyle.appIconImage
        }
        StyledText {
            objectName: "brandText"
            anchors.verticalCenter: parent.verticalCenter
            text: ShareImageStyle.webDomain
            fixedSize: 15
            weight: Font.Bold
            design: Typography.Rounded
            color: Colors.secondary
            opacity: 0.75
        }
    }
}

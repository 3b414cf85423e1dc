// The showcase block: an optional "FEATURED IN" line over a black card holding a small looping clip of the
// app and its caption.
import QtQuick
import Vexlo.UI

Column {
    id: root

    property bool showsHeader: true

    spacing: 8

    StyledText {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.showsHeader
        textStyle: Typography.Subheadline
        weight: Font.Medium
        design: Typography.Rounded
        font.letterSpacing: 5
        color: "white"
        //: Line over the showcase block
        text: qsTr("FEATURED IN")
    }

    Rectangle {
        id: card
        objectName: "featuredCard"
        width: root.width
        height: clip.height + caption.height + 8
        radius: 20
        color: "black"
        clip: true

        LoopingVideoPlayer {
            id: clip
            objectName: "showcaseClip"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
            resourceName: "wwdc26"
            resourceExtension: "mp4"
        }
        Column {
            id: caption
            anchors.top: clip.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            transform: Translate { y: -16 }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                textStyle: Typography.Subheadline
                weight: Font.DemiBold
                design: Typography.Rounded
                font.letterSpacing: 5
                color: Qt.rgba(1, 1, 1, 0.75)
                //: Title of the showcase clip
                text: qsTr("APPRECIATION")
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                textStyle: Typography.Caption
                weight: Font.Medium
                design: Typography.Rounded
                color: Qt.rgba(1, 1, 1, 0.5)
                //: Caption of the showcase clip
                text: qsTr("starring Orrin the Mapmaker")
            }
        }
    }
}

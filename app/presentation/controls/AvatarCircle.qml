// A round avatar picture: the picture at `source` filling the circle, the "person" artwork until it has loaded
// and whenever there is none (no address, or one that does not load).
import QtQuick
import Vexlo.UI

Item {
    id: avatar

    property string source
    property real size: 56
    readonly property bool hasImage: picture.status === Image.Ready

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        objectName: "avatarPlaceholder"
        anchors.fill: parent
        radius: width / 2
        visible: !avatar.hasImage
        color: Colors.tertiarySystemFill
        clip: true
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -parent.height * 0.06
            name: "person.fill"
            size: parent.height * 0.78
            color: Colors.secondaryLabel
        }
    }
    Image {
        id: picture
        objectName: "avatarImage"
        anchors.fill: parent
        visible: avatar.hasImage
        source: avatar.source
        sourceSize.width: avatar.size * 2
        sourceSize.height: avatar.size * 2
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ShaderEffect {
            property size itemSize: Qt.size(width, height)
            property real radius: width / 2
            fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/roundedmask.frag.qsb"
        }
    }
}

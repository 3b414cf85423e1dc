// An image drawn as a template: only its shape shows, in one colour. Without shaders nothing can mask, and the
// image shows as drawn.
import QtQuick

Item {
    id: root

    required property url source
    property color color: "white"
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software

    implicitHeight: image.implicitHeight
    implicitWidth: height > 0 && image.implicitHeight > 0 ? height * image.implicitWidth / image.implicitHeight : 0

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        sourceSize.height: Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: !root.shadersWork
    }
    ShaderEffect {
        anchors.fill: parent
        visible: root.shadersWork
        readonly property Item source: image
        property color topColor: root.color
        property color middleColor: root.color
        property color bottomColor: root.color
        fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/tiermask.frag.qsb"
    }
}

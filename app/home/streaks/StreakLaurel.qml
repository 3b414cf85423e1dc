// One laurel branch of the streak hero, drawn as a template: only its shape shows, filled top to bottom with the
// given colours (the earned tier's gradient, or one grey).
import QtQuick
import Vexlo.UI
import Vexlo.Home

Item {
    id: root

    property bool trailing: false
    /// Three colours top to bottom, or one plain colour.
    property var colors: []
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property color fallbackColor: colors.length > 0 ? colors[Math.min(1, colors.length - 1)] : Colors.gray

    implicitHeight: 80
    implicitWidth: image.width

    Image {
        id: image
        source: root.trailing ? "qrc:/qt/qml/Vexlo/Presentation/images/laurel-right.svg"
                              : "qrc:/qt/qml/Vexlo/Presentation/images/laurel-left.svg"
        height: root.height
        width: implicitHeight > 0 ? height * implicitWidth / implicitHeight : 0
        sourceSize.height: Math.max(1, Math.ceil(height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: false
    }
    ShaderEffect {
        anchors.fill: image
        visible: root.shadersWork
        readonly property Item source: ShaderEffectSource {
            sourceItem: image
            hideSource: true
        }
        property color topColor: root.colors.length > 0 ? root.colors[0] : root.fallbackColor
        property color middleColor: root.fallbackColor
        property color bottomColor: root.colors.length > 0 ? root.colors[root.colors.length - 1] : root.fallbackColor
        fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/tiermask.frag.qsb"
    }
    // Without shaders nothing can mask: the branch shows in its own drawing.
    Image {
        anchors.fill: image
        visible: !root.shadersWork
        source: image.source
        sourceSize: image.sourceSize
        fillMode: Image.PreserveAspectFit
    }
}

// Glass in a capsule from version 26; before it a material background, the whole clipped to a capsule.
// `onMaterial` draws the fallback material as a capsule shape behind the content instead of clipping it.
// Give `backdrop` the screen's Backdrop so the glass and the material blur what lies behind; without one
// they are a translucent tint.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

ContentModifier {
    id: root

    property bool onMaterial: false
    /// The fallback material's thickness (0 ultra thin .. 3 thick).
    property int materialThickness: 2
    property Backdrop backdrop: null
    readonly property bool glass: Platform.hasGlass
    /// Only the clipping fallback needs the layer; the software renderer cannot run the mask, and its tint
    /// already stays inside the capsule.
    readonly property bool clipsToCapsule: !glass && !onMaterial && GraphicsInfo.api !== GraphicsInfo.Software

    behind: [
        GlassSurface {
            objectName: "capsuleGlass"
            anchors.fill: parent
            visible: root.glass
            cornerRadius: height / 2
            backdrop: root.backdrop
        },
        MaterialSurface {
            objectName: "capsuleMaterial"
            anchors.fill: parent
            visible: !root.glass
            cornerRadius: height / 2
            thickness: root.materialThickness
            backdrop: root.backdrop
        }
    ]

    layer.enabled: clipsToCapsule
    layer.effect: ShaderEffect {
        property size itemSize: Qt.size(width, height)
        property real radius: height / 2
        fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/roundedmask.frag.qsb"
    }
}

// The shader behind MaterialSurface and GlassSurface: the part of a Backdrop's blur under the item, tinted, in a rounded shape.
import QtQuick
import Vexlo.UI

ShaderEffect {
    id: root

    property Backdrop backdrop: null
    property real cornerRadius: 0
    property real saturationAmount: 1.8
    property real liftAmount: 0
    property color tintColor: "transparent"
    property real rimAmount: 0
    property real pressAmount: 0

    RelativeGeometry {
        id: geometry
        item: root
        reference: root.backdrop ? root.backdrop.sourceItem : null
    }

    property variant source: backdrop ? backdrop.texture : null
    readonly property size backdropSize: backdrop ? backdrop.sourceSize : Qt.size(1, 1)
    property rect sourceRect: Qt.rect(geometry.rect.x / backdropSize.width, geometry.rect.y / backdropSize.height,
                                      geometry.rect.width / backdropSize.width, geometry.rect.height / backdropSize.height)
    property size itemSize: Qt.size(width, height)
    property real radius: cornerRadius
    property real saturation: saturationAmount
    property real lift: liftAmount
    property vector4d tint: Qt.vector4d(tintColor.r, tintColor.g, tintColor.b, tintColor.a)
    property real rim: rimAmount
    property real press: pressAmount
    fragmentShader: "qrc:/qt/qml/Vexlo/UI/shaders/surface.frag.qsb"
}

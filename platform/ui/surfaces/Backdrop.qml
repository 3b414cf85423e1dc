// A blurred, small copy of what lies behind the surfaces: made once per frame at most, shared by every material and glass over it.
import QtQuick

Item {
    id: root

    /// The content behind the surfaces (a background, a scrolling list). It must not contain the surfaces
    /// themselves, or they would blur their own picture. Give it an opaque background: transparent parts blur
    /// to black.
    property Item sourceItem: null
    /// The copy is this many times smaller than the content; the blur's sigma is 3.5 of its pixels.
    property int downsample: 4
    /// Off for content that does not change: the blur is then made once.
    property bool live: true

    /// False where shaders cannot run (the software renderer) or without content: surfaces then draw a tint.
    readonly property bool ready: sourceItem !== null && GraphicsInfo.api !== GraphicsInfo.Software
    /// The blurred texture, for the surfaces' shader.
    readonly property alias texture: vertical
    readonly property size sourceSize: sourceItem ? Qt.size(sourceItem.width, sourceItem.height) : Qt.size(1, 1)
    readonly property size textureSize: Qt.size(Math.max(1, Math.ceil(sourceSize.width / Math.max(1, downsample))),
                                                Math.max(1, Math.ceil(sourceSize.height / Math.max(1, downsample))))

    /// Renders the content again now (for content that is not live but changed).
    function refresh() {
        small.scheduleUpdate();
    }

    width: 0
    height: 0

    ShaderEffectSource {
        id: small
        visible: false
        sourceItem: root.ready ? root.sourceItem : null
        textureSize.width: root.textureSize.width
        textureSize.height: root.textureSize.height
        live: root.live
        smooth: true
    }

    ShaderEffect {
        id: horizontalPass
        visible: root.ready
        width: root.textureSize.width
        height: root.textureSize.height
        property variant source: small
        property vector2d texelStep: Qt.vector2d(1 / width, 0)
        fragmentShader: "qrc:/qt/qml/Vexlo/UI/shaders/blur.frag.qsb"
    }

    ShaderEffectSource {
        id: horizontal
        visible: false
        sourceItem: root.ready ? horizontalPass : null
        hideSource: true
        smooth: true
    }

    ShaderEffect {
        id: verticalPass
        visible: root.ready
        width: root.textureSize.width
        height: root.textureSize.height
        property variant source: horizontal
        property vector2d texelStep: Qt.vector2d(0, 1 / height)
        fragmentShader: "qrc:/qt/qml/Vexlo/UI/shaders/blur.frag.qsb"
    }

    ShaderEffectSource {
        id: vertical
        visible: false
        sourceItem: root.ready ? verticalPass : null
        hideSource: true
        smooth: true
    }
}

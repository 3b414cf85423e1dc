// The coach's colours as a fill, top to bottom: blue, purple, pink, orange. Give `source` to fill the shape of
// another item (a symbol or a text) with it; where shaders cannot run the source shows as it is, so colour it
// `fallbackColor` (the purple). The source is hidden while the gradient draws it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    /// The item whose shape the gradient fills; hide it (visible: false) and lay this over it. None: a plain fill.
    property Item source: null
    /// Corner radius of the plain fill.
    property real radius: 0
    readonly property var stops: AdaptiveSheetPresenter.coachGradientStops
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property color fallbackColor: stops[1]

    Rectangle {
        anchors.fill: parent
        visible: root.source === null
        radius: root.radius
        gradient: gradient
    }
    ShaderEffect {
        objectName: "coachGradientMask"
        anchors.fill: parent
        visible: root.source !== null && root.shadersWork
        readonly property Item source: ShaderEffectSource {
            sourceItem: root.source
            hideSource: true
        }
        property color stop0: root.stops[0]
        property color stop1: root.stops[1]
        property color stop2: root.stops[2]
        property color stop3: root.stops[3]
        fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/gradientmask.frag.qsb"
    }
    ShaderEffectSource {
        // Without shaders nothing can mask: the source shows in its own colour.
        anchors.fill: parent
        visible: root.source !== null && !root.shadersWork
        sourceItem: root.source
        hideSource: visible
    }

    Gradient {
        id: gradient
        GradientStop { position: 0; color: root.stops[0] }
        GradientStop { position: 1 / 3; color: root.stops[1] }
        GradientStop { position: 2 / 3; color: root.stops[2] }
        GradientStop { position: 1; color: root.stops[3] }
    }
}

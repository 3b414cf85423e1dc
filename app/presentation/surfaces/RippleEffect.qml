// A water ripple that runs once across the content from `origin` each time `trigger` changes (a tap): 3 s of
// decaying radial waves through the "Ripple" layer shader. Outside the wave's time window, and where the scene
// graph cannot run shaders, the content is drawn untouched.
import QtQuick
import Vexlo.Presentation

ContentModifier {
    id: root

    property point origin: Qt.point(width / 2, height / 2)
    /// Any value; each change starts one ripple from the beginning.
    property var trigger
    property real amplitude: 12
    property real frequency: 15
    property real decay: 8
    property real speed: 1200
    readonly property real duration: 3.0
    property real elapsedTime: 0
    readonly property bool active: AdaptiveSheetPresenter.rippleActive(elapsedTime, duration)
                                   && amplitude !== 0 && GraphicsInfo.api !== GraphicsInfo.Software
    /// The largest distance a sample moves: the amplitude.
    readonly property size maxSampleOffset: Qt.size(amplitude, amplitude)

    property bool ready: false
    Component.onCompleted: ready = true
    // Each change, not the first value, starts one ripple from the beginning.
    onTriggerChanged: {
        if (!ready)
            return
        clock.stop()
        elapsedTime = 0
        clock.start()
    }

    NumberAnimation {
        id: clock
        target: root
        property: "elapsedTime"
        from: 0
        to: root.duration
        duration: root.duration * 1000
        easing.type: Easing.Linear
    }

    over: ShaderEffect {
        objectName: "rippleShader"
        anchors.fill: parent
        visible: root.active
        readonly property Item source: ShaderEffectSource {
            sourceItem: root.contentItem
            hideSource: root.active
            live: true
        }
        property point origin: root.origin
        property size viewSize: Qt.size(width, height)
        property real elapsedTime: root.elapsedTime
        property real amplitude: root.amplitude
        property real frequency: root.frequency
        property real decay: root.decay
        property real speed: root.speed
        fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/ripple.frag.qsb"
    }
}

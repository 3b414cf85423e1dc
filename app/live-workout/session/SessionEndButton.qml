// End, offered while the workout is paused: a glass button that comes in blurred-looking from below (fading and
// growing as it rises) and leaves the same way.
import QtQuick
import Vexlo.UI
import Vexlo.LiveWorkout

GlassButton {
    id: root

    required property SessionPresenter presenter
    readonly property bool shown: root.presenter.showsEndButton

    symbol: "stop.fill"
    text: root.presenter.endTitle
    foreground: Colors.red
    enabled: root.shown
    visible: opacity > 0
    opacity: root.shown ? 1 : 0
    scale: root.shown ? 1 : 0.8
    transform: Translate { y: root.shown ? 0 : 10; Behavior on y { NumberAnimation { duration: Motion.quickDuration; easing.type: Easing.OutCubic } } }
    Behavior on opacity { NumberAnimation { duration: Motion.quickDuration; easing.type: Easing.OutCubic } }
    Behavior on scale { NumberAnimation { duration: Motion.quickDuration; easing.type: Easing.OutCubic } }
    contentItem: SessionButtonLabel {
        symbol: root.symbol
        text: root.text
        textStyle: root.textStyle
        color: root.labelColor
    }
    onClicked: root.presenter.endWorkout()
}

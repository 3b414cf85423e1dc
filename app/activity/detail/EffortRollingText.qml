// A text that rolls when it changes on screen: the old value slides up and fades out while the new one rises into
// place, as numbers counting up do. A first value, or one that arrives while the text is hidden or just coming
// into view, is simply there.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    property string text
    property int textStyle: Typography.Body
    property int weight: -1
    property color color: Colors.label

    // The shown text's baseline, for aligning texts beside it.
    baselineOffset: current.baselineOffset

    implicitWidth: Math.max(current.implicitWidth, rolling.running ? previous.implicitWidth : 0)
    implicitHeight: current.implicitHeight
    clip: false

    /// True once the text has been on show for a moment; only then does a change roll.
    property bool onShow: false

    onTextChanged: {
        const rolls = onShow && current.text !== "";
        previous.text = current.text;
        current.text = root.text;
        if (rolls) {
            rolling.restart();
        } else {
            rolling.stop();
            previous.opacity = 0;
            current.y = 0;
            current.opacity = 1;
        }
    }
    onVisibleChanged: {
        if (visible) {
            showing.restart();
        } else {
            onShow = false;
            rolling.complete();
        }
    }
    Component.onCompleted: if (visible)
        showing.restart()

    // What changes in the turn the text comes into view belongs to its first look.
    Timer {
        id: showing
        interval: 0
        onTriggered: root.onShow = root.visible
    }

    StyledText {
        id: previous
        objectName: "rollingPrevious"
        opacity: 0
        textStyle: root.textStyle
        weight: root.weight
        color: root.color
        textFormat: Text.PlainText
        Accessible.ignored: true
    }
    StyledText {
        id: current
        objectName: "rollingCurrent"
        text: root.text
        textStyle: root.textStyle
        weight: root.weight
        color: root.color
        textFormat: Text.PlainText
    }

    ParallelAnimation {
        id: rolling
        readonly property int duration: Motion.defaultSpringDuration
        NumberAnimation { target: previous; property: "y"; from: 0; to: -previous.height * 0.45; duration: rolling.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: previous; property: "opacity"; from: 1; to: 0; duration: rolling.duration * 0.6 }
        NumberAnimation { target: current; property: "y"; from: current.height * 0.45; to: 0; duration: rolling.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: rolling.duration * 0.8 }
    }
}

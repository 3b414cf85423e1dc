// A text that rolls when it changes: the old value slides up and fades out while the new one rises into place,
// as numbers counting up do.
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

    onTextChanged: {
        previous.text = current.text;
        current.text = root.text;
        rolling.restart();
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

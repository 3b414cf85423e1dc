// The showcase's clip: the day's step ring filling to its goal, over and over, while it is on screen; it
// starts from the same empty ring it ends on, so the loop has no seam.
import QtQuick
import Vexlo.UI

Item {
    id: root

    property real progress: 0

    Accessible.ignored: true

    Canvas {
        id: ring
        anchors.centerIn: parent
        width: 110
        height: 110
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = 12;
            ctx.lineCap = "round";
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.15);
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, width / 2 - 8, 0, Math.PI * 2);
            ctx.stroke();
            if (root.progress > 0.001) {
                ctx.strokeStyle = Colors.accentOrange;
                ctx.beginPath();
                ctx.arc(width / 2, height / 2, width / 2 - 8, -Math.PI / 2, -Math.PI / 2 + Math.PI * 2 * root.progress);
                ctx.stroke();
            }
        }
    }
    Connections {
        target: root
        function onProgressChanged() { ring.requestPaint(); }
    }
    StyledText {
        anchors.centerIn: parent
        textStyle: Typography.Title3
        weight: Font.Bold
        design: Typography.Rounded
        monospacedDigits: true
        color: "white"
        text: Number(Math.round(root.progress * 10000)).toLocaleString(Qt.locale(), "f", 0)
    }

    SequentialAnimation {
        running: root.visible
        loops: Animation.Infinite
        NumberAnimation { target: root; property: "progress"; from: 0; to: 1; duration: 2400; easing.type: Easing.InOutQuad }
        PauseAnimation { duration: 600 }
        NumberAnimation { target: root; property: "progress"; to: 0; duration: 600; easing.type: Easing.InOutQuad }
    }
}

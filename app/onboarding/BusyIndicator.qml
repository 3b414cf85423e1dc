// A small spinning arc: work under way.
import QtQuick
import Vexlo.UI

Item {
    id: root

    property bool running: true
    property color color: "white"

    implicitWidth: 22
    implicitHeight: 22
    Accessible.role: Accessible.Animation
    //: Read out while a request runs
    Accessible.name: qsTr("In progress")

    Canvas {
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = 2.5;
            ctx.lineCap = "round";
            ctx.strokeStyle = root.color;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, width / 2 - 2, 0, Math.PI * 1.5);
            ctx.stroke();
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.running && root.visible
        }
    }
}

// The layer of one transient toast: the toast slides in from the top edge with a fade, stays `duration`
// seconds, slides out, then asks the manager to remove the layer. The layer itself takes no touches.
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    required property string title
    required property string systemImage
    required property color tintColor
    required property real duration
    property bool isVisible: false

    ToastView {
        id: toast
        objectName: "toast"
        anchors.horizontalCenter: parent.horizontalCenter
        maximumWidth: root.width - 32
        y: root.isVisible ? 24 + ToastWindowManager.topInset : -height
        opacity: root.isVisible ? 1 : 0
        title: root.title
        systemImage: root.systemImage
        tintColor: root.tintColor

        // The platform's spring: response 0.4 s, damping 0.8 (a touch of overshoot).
        Behavior on y {
            NumberAnimation { duration: 400; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
        }
        Behavior on opacity {
            NumberAnimation { id: fade; duration: 300; easing.type: Easing.OutQuad }
        }
    }

    Timer {
        id: stay
        interval: Math.max(0, root.duration * 1000)
        onTriggered: {
            root.isVisible = false
            leave.start()
        }
    }
    Timer {
        id: leave
        // The spring settles: the toast is gone, the layer goes.
        interval: 420
        onTriggered: ToastWindowManager.dismiss(root)
    }

    Component.onCompleted: {
        isVisible = true
        stay.start()
    }
}

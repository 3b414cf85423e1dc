// The layer of the persistent toast: a spinner (or, in its success state, a green check mark) with the title.
// It never hides itself; the manager removes it.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    required property string title
    required property color tintColor
    required property bool showSuccess
    property bool initiallyVisible: false
    property bool isVisible: initiallyVisible

    ToastView {
        objectName: "persistentToast"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.isVisible ? 24 + ToastWindowManager.topInset : -height
        opacity: root.isVisible ? 1 : 0
        title: root.title
        busy: !root.showSuccess
        systemImage: "checkmark.circle.fill"
        tintColor: root.showSuccess ? Colors.green : root.tintColor

        Behavior on y {
            NumberAnimation { duration: 400; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
        }
        Behavior on opacity {
            NumberAnimation { duration: 300; easing.type: Easing.OutQuad }
        }
    }

    Component.onCompleted: isVisible = true
}

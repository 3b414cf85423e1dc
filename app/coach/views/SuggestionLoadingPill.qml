// Stands in for the suggestions while they are made: one of `messages`, picked at random each time it is built.
import QtQuick
import Vexlo.UI
import Vexlo.Coach

CoachPill {
    id: root

    property var messages: []

    glassId: "loading"
    tappable: false
    textColor: Colors.secondaryLabel
    function pick() {
        root.text = root.messages.length > 0 ? root.messages[Math.floor(Math.random() * root.messages.length)] : "";
    }
    // A new status text whenever the row shows the pill again.
    onVisibleChanged: if (visible) pick()
    onMessagesChanged: pick()
    Component.onCompleted: pick()
}

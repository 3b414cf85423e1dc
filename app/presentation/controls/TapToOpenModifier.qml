// Makes its content a tap target: a tap anywhere in its frame, transparent parts too, plays a selection haptic and
// then runs `action`. Without an action it adds no hit area, so taps reach what lies below.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// A function run on tap; null for none.
    property var action: null
    default property alias content: holder.data
    readonly property bool isTapTarget: typeof root.action === "function"

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    // A tap target is a button to the keyboard too: Tab reaches it, ringed, and Space or Return run the action.
    activeFocusOnTab: isTapTarget
    Accessible.role: isTapTarget ? Accessible.Button : Accessible.Grouping
    Accessible.onPressAction: open()
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = root.isTapTarget
        open()
    }

    function open() {
        if (!root.isTapTarget)
            return
        Haptics.selection()
        const run = root.action
        run()
    }

    Item {
        id: holder
        anchors.fill: parent
    }
    FocusRing {
        target: root
        cornerRadius: 8
    }
    TapHandler {
        objectName: "tapToOpenHandler"
        enabled: root.isTapTarget
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.open()
    }
}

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

    Item {
        id: holder
        anchors.fill: parent
    }
    TapHandler {
        objectName: "tapToOpenHandler"
        enabled: root.isTapTarget
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: {
            Haptics.selection()
            const run = root.action
            run()
        }
    }
}

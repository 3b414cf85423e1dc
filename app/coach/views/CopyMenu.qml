// The long-press menu of a chat message with its one "Copy" item; laid over the message it copies. Disabled, it
// takes no presses at all.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI

Item {
    id: root

    /// Exactly what "Copy" puts on the pasteboard.
    property string text
    property bool isEnabled: true
    /// The menu is up.
    readonly property bool menuShown: menu.visible

    function copy() {
        Pasteboard.string = root.text;
        Haptics.impact(Haptics.Light);
    }
    function openMenu(x: real, y: real) {
        if (root.isEnabled)
            menu.popup(root, x, y);
    }

    TapHandler {
        enabled: root.isEnabled
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onLongPressed: root.openMenu(point.position.x, point.position.y)
        onTapped: (eventPoint, button) => {
            if (button === Qt.RightButton)
                root.openMenu(eventPoint.position.x, eventPoint.position.y);
        }
    }

    Menu {
        id: menu
        objectName: "copyMenu"
        MenuItem {
            id: copyItem
            objectName: "copyMenuItem"
            text: qsTr("Copy", "Copy chat message context menu item")
            onTriggered: root.copy()
            contentItem: Row {
                spacing: 8
                Symbol {
                    name: "square.on.square"
                    size: 15
                    anchors.verticalCenter: parent.verticalCenter
                }
                StyledText {
                    text: copyItem.text
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}

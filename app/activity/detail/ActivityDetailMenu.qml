// The workout detail screen's menu: "Share", "Map Settings" and the destructive "Delete", with dividers between
// them, hanging from the button that opens it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

MenuPopup {
    id: menu

    /// ActivityDetailChrome.menuEntries; var because Qt 6.4 has no list property of a value type.
    property var entries: []

    signal chosen(int action)

    width: 250
    height: list.implicitHeight + topPadding + bottomPadding

    Column {
        id: list
        width: menu.availableWidth

        Repeater {
            model: menu.entries
            delegate: Column {
                id: entry
                required property detailMenuEntry modelData
                readonly property color tint: Colors.red
                width: list.width

                Rectangle {
                    objectName: "detailMenuDivider_" + entry.modelData.name
                    visible: entry.modelData.dividerBefore
                    x: -menu.padding
                    width: list.width + 2 * menu.padding
                    height: visible ? 6 : 0
                    color: Colors.withOpacity(Colors.separator, 0.35)
                }
                MenuEntry {
                    objectName: "detailMenuEntry_" + entry.modelData.name
                    width: parent.width
                    Accessible.name: entry.modelData.text
                    onActivated: menu.choose(entry.modelData.action)

                    StyledText {
                        objectName: "detailMenuText_" + entry.modelData.name
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.right: symbol.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.text
                        textStyle: Typography.Body
                        elide: Text.ElideRight
                        color: entry.modelData.tintsText ? entry.tint : Colors.label
                    }
                    Symbol {
                        id: symbol
                        objectName: "detailMenuSymbol_" + entry.modelData.name
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: entry.modelData.symbol
                        size: 17
                        color: entry.modelData.destructive ? entry.tint : Colors.label
                    }
                }
            }
        }
    }

    function choose(action: int) {
        menu.close();
        menu.chosen(action);
    }
}

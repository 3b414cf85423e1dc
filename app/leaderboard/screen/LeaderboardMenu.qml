// A pull-down menu of the leaderboard's toolbar: entries with a symbol, a checkmark on the chosen one, a line
// between sections and the destructive ones in red. The arrows, Return and Space choose as in every menu of the
// app, and the keys go back to the menu's button when it closes.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

MenuPopup {
    id: menu

    /// {text, symbol, checked, destructive, section, value, name}: an entry's object name ends in its name, else
    /// its value.
    property var entries: []
    property string name
    /// What had the keys when the menu opened (its button): they go back to it when the menu closes.
    property Item returnFocusTo: null

    signal chosen(var value)

    width: 250
    height: list.implicitHeight + topPadding + bottomPadding
    enter: null
    exit: null
    onAboutToShow: returnFocusTo = contentItem.Window.activeFocusItem
    onClosed: {
        if (returnFocusTo !== null && returnFocusTo.visible && returnFocusTo.enabled)
            returnFocusTo.forceActiveFocus(Qt.PopupFocusReason)
        returnFocusTo = null
    }

    background: Rectangle {
        radius: 14
        color: Appearance.isDark ? "#2c2c2e" : "#fbfbfb"
        border.width: 0.5
        border.color: Colors.separator
    }
    Column {
        id: list
        objectName: menu.name
        width: menu.availableWidth
        Repeater {
            model: menu.entries
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: menu.availableWidth
                Rectangle {
                    visible: entry.index > 0 && menu.entries[entry.index - 1].section !== entry.modelData.section
                    width: parent.width
                    height: visible ? 6 : 0
                    color: "transparent"
                    Rectangle { anchors.centerIn: parent; width: parent.width; height: 0.5; color: Colors.separator }
                }
                MenuEntry {
                    objectName: menu.name + "_" + (entry.modelData.name ?? entry.modelData.value ?? entry.index)
                    width: parent.width
                    radius: 8
                    fill: Colors.tertiarySystemFill
                    Accessible.name: entry.modelData.text
                    Accessible.checked: entry.modelData.checked === true
                    onActivated: {
                        menu.close()
                        menu.chosen(entry.modelData.value)
                    }

                    Symbol {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.modelData.checked === true
                        name: "checkmark"
                        size: 14
                        weight: Font.DemiBold
                    }
                    StyledText {
                        x: 30
                        width: parent.width - 64
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: entry.modelData.destructive === true ? Colors.systemRed : Colors.label
                    }
                    Symbol {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: (entry.modelData.symbol ?? "").length > 0
                        name: entry.modelData.symbol ?? ""
                        size: 16
                        color: entry.modelData.destructive === true ? Colors.systemRed : Colors.label
                    }
                }
            }
        }
    }
}

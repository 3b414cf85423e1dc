// A menu of sections, each with an optional title, each entry a text with an optional leading symbol and a
// checkmark on the selected one. A long list scrolls inside the menu.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

MenuPopup {
    id: menu

    /// A list of `menuSection` values (title, items of `menuEntry`), as the screen model gives them.
    property var sections: []

    signal chosen(var value)

    width: 230
    height: Math.min(list.implicitHeight + topPadding + bottomPadding, maximumHeight)
    property real maximumHeight: 420

    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: list.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: list
            width: menu.availableWidth

            Repeater {
                model: menu.sections
                delegate: Column {
                    id: section
                    required property var modelData
                    required property int index
                    width: menu.availableWidth

                    Rectangle {
                        visible: section.index > 0
                        width: parent.width
                        height: 1
                        color: Colors.separator
                    }
                    StyledText {
                        visible: text.length > 0
                        width: parent.width
                        leftPadding: 12
                        topPadding: 8
                        bottomPadding: 4
                        text: section.modelData.title
                        textStyle: Typography.Footnote
                        weight: Font.DemiBold
                        color: Colors.secondaryLabel
                        Accessible.role: Accessible.Heading
                    }
                    Repeater {
                        model: section.modelData.items
                        delegate: MenuEntry {
                            id: entry
                            required property var modelData
                            objectName: "menuEntry_" + modelData.value
                            width: section.width
                            Accessible.name: modelData.text
                            Accessible.checked: modelData.selected
                            onActivated: menu.choose(modelData.value)

                            Row {
                                anchors.left: parent.left
                                anchors.leftMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 10
                                Repeater {
                                    // An entry without a symbol draws none.
                                    model: entry.modelData.symbol.length > 0 ? [entry.modelData.symbol] : []
                                    delegate: Symbol {
                                        required property string modelData
                                        name: modelData
                                        size: 17
                                    }
                                }
                                StyledText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: entry.modelData.text
                                    textStyle: Typography.Body
                                }
                            }
                            Symbol {
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                visible: entry.modelData.selected
                                name: "checkmark"
                                size: 16
                                weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }
    }

    function choose(value) {
        menu.close();
        menu.chosen(value);
    }
}

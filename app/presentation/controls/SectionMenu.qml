// A menu of sections, each with an optional title, each entry a text with an optional leading symbol and a
// checkmark on the selected one. A long list scrolls inside the menu.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation

Popup {
    id: menu

    /// A list of `menuSection` values (title, items of `menuEntry`), as the screen model gives them.
    property var sections: []

    signal chosen(var value)

    width: 230
    height: Math.min(list.implicitHeight + topPadding + bottomPadding, maximumHeight)
    property real maximumHeight: 420
    padding: 6
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.quickDuration }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: Motion.quickDuration; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.quickDuration }
    }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            cornerRadius: 16
            color: Qt.rgba(0, 0, 0, 0.18)
            radius: 24
            offsetY: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            antialiasing: true
            color: Colors.cardBackground
            border.width: 1
            border.color: Colors.withOpacity(Colors.separator, 0.6)
        }
    }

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
                        delegate: Rectangle {
                            id: entry
                            required property var modelData
                            objectName: "menuEntry_" + modelData.value
                            width: section.width
                            height: 44
                            radius: 10
                            color: entryTap.pressed ? Colors.withOpacity(Colors.label, 0.1) : "transparent"
                            Accessible.role: Accessible.MenuItem
                            Accessible.name: modelData.text
                            Accessible.checked: modelData.selected
                            Accessible.onPressAction: menu.choose(modelData.value)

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
                            TapHandler {
                                id: entryTap
                                onTapped: menu.choose(entry.modelData.value)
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

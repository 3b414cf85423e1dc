// The start menu's list: under its header, one entry a workout configuration, each with its kind's symbol in
// the kind's colour and its name.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Activity

Popup {
    id: menu

    property string title
    /// [{name, symbol, colorName, index}]
    property var entries: []

    signal chosen(int index)

    width: 320
    height: Math.min(list.implicitHeight + topPadding + bottomPadding, maximumHeight)
    property real maximumHeight: 560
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

            StyledText {
                objectName: "startMenuHeader"
                width: parent.width
                leftPadding: 12
                topPadding: 8
                bottomPadding: 4
                text: menu.title
                textStyle: Typography.Footnote
                weight: Font.DemiBold
                color: Colors.secondaryLabel
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: menu.entries
                delegate: Rectangle {
                    id: entry
                    required property startMenuEntry modelData
                    objectName: "startEntry_" + modelData.index
                    width: list.width
                    height: 44
                    radius: 10
                    color: entryTap.pressed ? Colors.withOpacity(Colors.label, 0.1) : "transparent"
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData.name
                    Accessible.onPressAction: menu.choose(modelData.index)

                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.modelData.symbol
                            size: 20
                            color: Colors.named(entry.modelData.colorName)
                        }
                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.name
                            textStyle: Typography.Body
                        }
                    }
                    TapHandler {
                        id: entryTap
                        onTapped: menu.choose(entry.modelData.index)
                    }
                }
            }
        }
    }

    function choose(index: int) {
        menu.close();
        menu.chosen(index);
    }
}

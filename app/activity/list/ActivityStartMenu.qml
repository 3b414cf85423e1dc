// The start menu's list: under its header, one entry a workout configuration, each with its kind's symbol in
// the kind's colour and its name.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

MenuPopup {
    id: menu

    property string title
    /// [{name, symbol, colorName, index}]
    property var entries: []

    signal chosen(int index)

    width: 320
    height: Math.min(list.implicitHeight + topPadding + bottomPadding, maximumHeight)
    property real maximumHeight: 560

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
                delegate: MenuEntry {
                    id: entry
                    required property startMenuEntry modelData
                    objectName: "startEntry_" + modelData.index
                    width: list.width
                    Accessible.name: modelData.name
                    onActivated: menu.choose(modelData.index)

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
                }
            }
        }
    }

    function choose(index: int) {
        menu.close();
        menu.chosen(index);
    }
}

// One tab: its symbol over its title, tinted while selected; Tab reaches it, and Space or Return chooses it.
import QtQuick
import Vexlo.UI

PlainButton {
    id: item

    required property string title
    required property string symbol
    required property bool selected
    required property color tint
    property color idleColor: Colors.label
    property real symbolSize: 21
    property bool showsTitle: true

    signal chosen

    Accessible.role: Accessible.PageTab
    Accessible.name: title
    Accessible.selected: selected
    onTriggered: item.chosen()

    Column {
        anchors.centerIn: parent
        spacing: 2

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: item.symbol
            size: item.symbolSize
            color: item.selected ? item.tint : item.idleColor
        }

        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: item.showsTitle
            fixedSize: 10
            weight: Font.DemiBold
            design: Typography.Rounded
            color: item.selected ? item.tint : item.idleColor
            text: item.title
        }
    }
}

// A workout control's label, centred in its button however wide the button is: the symbol, then the text.
import QtQuick
import Vexlo.UI

Item {
    id: root

    required property string symbol
    required property string text
    required property int textStyle
    required property color color

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: Typography.font(root.textStyle).pixelSize
            weight: Font.DemiBold
            color: root.color
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            textStyle: root.textStyle
            color: root.color
        }
    }
}

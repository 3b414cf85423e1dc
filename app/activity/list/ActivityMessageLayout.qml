// The layout the empty state and the search messages share: a large symbol over a title and a centred message.
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Column {
    id: layout

    property string icon
    property string title
    property string message
    /// The names tests find the title and the message by.
    property string titleName: "messageTitle"
    property string messageName: "messageText"

    spacing: 16
    topPadding: 32
    bottomPadding: 32
    leftPadding: 48
    rightPadding: 48

    Symbol {
        objectName: "messageSymbol"
        anchors.horizontalCenter: parent.horizontalCenter
        name: layout.icon
        size: 60
        color: Colors.secondaryLabel
    }
    Column {
        width: layout.width - layout.leftPadding - layout.rightPadding
        spacing: 8

        StyledText {
            objectName: layout.titleName
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: layout.title
            textStyle: Typography.Title2
            weight: Font.DemiBold
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
        StyledText {
            objectName: layout.messageName
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: layout.message
            textStyle: Typography.Body
            color: Colors.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }
}

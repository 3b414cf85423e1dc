// The last line of the stats sheet: the symbol and name of the device that recorded the workout, centred.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    required property string text
    required property string symbolName

    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        Symbol {
            objectName: "recordedBySymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbolName
            size: 12 * Typography.scale
            color: Colors.secondary
        }
        StyledText {
            objectName: "recordedByText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - x)
            text: root.text
            textFormat: Text.PlainText
            textStyle: Typography.Caption
            color: Colors.secondary
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}

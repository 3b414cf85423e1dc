// The label of a small round leaderboard button: a candy disc with a white bold symbol in its middle. It has
// no state of its own; the button around it gives the pressed and disabled looks. Long content overflows.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    required property candyTint tint
    property real size: 28
    /// The symbol's name ("chevron.backward"); `text` shows a text instead when set.
    property string symbolName
    property string text

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    CandyDisc {
        anchors.centerIn: parent
        tint: root.tint
        size: root.size
    }
    Item {
        anchors.centerIn: parent
        width: symbol.visible ? symbol.width : label.implicitWidth
        height: symbol.visible ? symbol.height : label.implicitHeight

        // The symbol's shadow: black at a quarter opacity half a point below (its 0.5-point blur is below a pixel).
        Symbol {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 0.5
            visible: symbol.visible
            name: visible ? root.symbolName : "circle"
            size: symbol.size
            weight: Font.Bold
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        Text {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 0.5
            visible: label.visible
            text: root.text
            color: Qt.rgba(0, 0, 0, 0.25)
            font: label.font
        }
        Symbol {
            id: symbol
            objectName: "candySymbol"
            anchors.centerIn: parent
            visible: root.text.length === 0
            name: visible ? root.symbolName : "circle"
            size: CandyTints.symbolPointSize(root.size)
            weight: Font.Bold
            color: "white"
        }
        Text {
            id: label
            objectName: "candyText"
            anchors.centerIn: parent
            visible: root.text.length > 0
            text: root.text
            color: "white"
            font.pixelSize: CandyTints.symbolPointSize(root.size)
            font.weight: Font.Bold
        }
    }
}

// A workout control's label, centred in its button however wide the button is: the symbol, then the text. A new
// label (Pause to Resume) cross-fades in place.
import QtQuick
import Vexlo.UI

Item {
    id: root

    required property string symbol
    required property string text
    required property int textStyle
    required property color color

    // The shown texts trail the given ones by a fade: out, swap, back in.
    property string shownSymbol: root.symbol
    property string shownText: root.text
    function showGiven() {
        root.shownSymbol = root.symbol
        root.shownText = root.text
    }
    onSymbolChanged: swap.restart()
    onTextChanged: swap.restart()
    SequentialAnimation {
        id: swap
        NumberAnimation { target: row; property: "opacity"; to: 0; duration: Motion.quickDuration / 2 }
        ScriptAction { script: root.showGiven() }
        NumberAnimation { target: row; property: "opacity"; to: 1; duration: Motion.quickDuration / 2 }
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: root.shownSymbol
            size: Typography.font(root.textStyle).pixelSize
            weight: Font.DemiBold
            color: root.color
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.shownText
            textFormat: Text.PlainText
            textStyle: root.textStyle
            color: root.color
        }
    }
}

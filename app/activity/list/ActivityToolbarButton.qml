// One symbol button of the Activity toolbar's glass group, 44 points square. The symbol is its glyph alone,
// centred in its box as `Symbol` draws a known name.
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: button

    property string symbol
    /// The point size of the text the symbol stands with.
    property real symbolSize: 20
    property color tint: Colors.label
    signal clicked()

    width: 44
    height: 44
    opacity: enabled ? 1 : 0.35
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (button.enabled)
        button.clicked()
    activeFocusOnTab: enabled
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()

    /// Where an item `inner` long stands centred in `outer`, on the whole pixel a centring anchor picks.
    function centred(outer: real, inner: real): real {
        return (Math.floor(outer) % 2 ? (outer + 1) / 2 : outer / 2)
               - (Math.floor(inner) % 2 ? (inner + 1) / 2 : inner / 2);
    }

    Rectangle {
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: Colors.withOpacity(Colors.label, tap.pressed ? 0.12 : 0)

        FocusRing {
            target: button
            cornerRadius: 18
        }
    }
    // A button whose label is a view of its own (the avatar) names no symbol.
    Text {
        objectName: "toolbarSymbol"
        readonly property real box: Math.round(button.symbolSize * 1.2)
        visible: text.length > 0
        x: button.centred(button.width, box) + button.centred(box, implicitWidth)
        y: button.centred(button.height, box) + button.centred(box, implicitHeight)
        text: SymbolTable.glyph(button.symbol)
        color: button.tint
        font.family: SymbolTable.fontFamily
        font.pixelSize: Math.max(1, box)
        rotation: SymbolTable.rotation(button.symbol)
        renderType: Text.QtRendering
    }
    TapHandler {
        id: tap
        enabled: button.enabled
        onTapped: button.clicked()
    }
}

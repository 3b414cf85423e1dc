// A symbol by its name ("figure.walk"), drawn from the icon font at a text size; an unknown name shows a placeholder.
import QtQuick
import Vexlo.UI

Item {
    id: root

    /// The symbol's name as the screens give it.
    property string name
    /// The point size of the text the symbol stands with; the glyph box is 1.2 times that, as symbols are.
    property real size: 17
    /// A QFont weight; the icon font has one weight, so semibold and heavier draw the glyph with a thin outline.
    property int weight: Font.Normal
    property color color: Colors.label
    /// Palette rendering's second colour; the icon font's glyphs are one layer, so they take `color` alone.
    property color secondaryColor: color

    readonly property string glyph: SymbolTable.glyph(name)
    readonly property bool known: glyph.length > 0

    implicitWidth: Math.round(size * 1.2)
    implicitHeight: Math.round(size * 1.2)

    Text {
        objectName: "symbolGlyph"
        anchors.centerIn: parent
        visible: root.known
        text: root.glyph
        color: root.color
        font.family: SymbolTable.fontFamily
        font.pixelSize: Math.max(1, Math.min(root.width, root.height))
        rotation: SymbolTable.rotation(root.name)
        style: root.weight >= Font.DemiBold ? Text.Outline : Text.Normal
        styleColor: root.color
        renderType: Text.QtRendering
    }

    // Made only for a name the table lacks: a screen holds many symbols, nearly all known.
    // The placeholder's component reads this symbol's ids.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: !root.known
        sourceComponent: Rectangle {
            objectName: "symbolPlaceholder"
            color: "transparent"
            radius: width / 5
            border.width: Math.max(1, root.width / 12)
            border.color: root.color

            Text {
                anchors.centerIn: parent
                text: "?"
                color: root.color
                font.pixelSize: Math.max(1, parent.height * 0.6)
                font.weight: Font.Bold
            }
        }
    }
    // qmllint enable unqualified
}

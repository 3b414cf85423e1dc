// Every symbol of the table with its name, for the gallery screenshots.
import QtQuick
import Vexlo.UI

Rectangle {
    color: Colors.systemBackground

    Grid {
        x: 8
        y: 8
        columns: 8
        spacing: 2

        Repeater {
            model: SymbolTable.names()
            Item {
                id: cell
                required property string modelData
                width: 96
                height: 52
                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 2
                    name: cell.modelData
                    size: 22
                    color: cell.modelData.endsWith(".fill") ? Colors.accentOrange : Colors.label
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 32
                    width: parent.width - 2
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    text: cell.modelData
                    font.pixelSize: 9
                    color: Colors.secondaryLabel
                }
            }
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        x: 12
        spacing: 16
        Symbol { name: "flame.fill"; size: 17; weight: Font.Normal; color: Colors.systemRed }
        Symbol { name: "flame.fill"; size: 17; weight: Font.Bold; color: Colors.systemRed }
        Symbol { name: "xmark"; size: 14; weight: Font.DemiBold; color: Colors.secondaryLabel }
        Symbol { name: "no.such.symbol"; size: 17; color: Colors.systemPink }
        StyledText { text: "weights, an unknown name"; textStyle: Typography.Footnote; color: Colors.secondaryLabel }
    }
}

// Swatches of every colour with its name, for the gallery screenshots.
import QtQuick
import Vexlo.UI

Rectangle {
    color: Colors.systemBackground

    Grid {
        x: 8
        y: 8
        columns: 4
        spacing: 6

        Repeater {
            model: ["label", "secondaryLabel", "tertiaryLabel", "quaternaryLabel", "systemBackground",
                "secondarySystemBackground", "tertiarySystemBackground", "systemGroupedBackground",
                "secondarySystemGroupedBackground", "tertiarySystemGroupedBackground", "separator", "opaqueSeparator",
                "systemFill", "secondarySystemFill", "tertiarySystemFill", "quaternarySystemFill", "systemRed",
                "systemOrange", "systemYellow", "systemGreen", "systemMint", "systemTeal", "systemCyan", "systemBlue",
                "systemIndigo", "systemPurple", "systemPink", "systemBrown", "systemGray", "systemGray2", "systemGray3",
                "systemGray4", "systemGray5", "systemGray6", "accentOrange", "appBackground", "cardBackground"]
            Item {
                id: swatch
                required property string modelData
                width: 92
                height: 62
                Rectangle {
                    width: parent.width
                    height: 40
                    radius: 8
                    color: Colors.named(swatch.modelData)
                    border.width: 0.5
                    border.color: Colors.opaqueSeparator
                }
                Text {
                    y: 43
                    width: parent.width
                    elide: Text.ElideRight
                    text: swatch.modelData
                    font.pixelSize: 9
                    color: Colors.label
                }
            }
        }
    }
}

// One column heading of the splits table: small, semibold, subdued, right-aligned in its column.
import QtQuick
import Vexlo.UI
import Vexlo.Activity

StyledText {
    textFormat: Text.PlainText
    fixedSize: 10
    weight: Font.DemiBold
    color: Colors.tertiary
    horizontalAlignment: Text.AlignRight
    elide: Text.ElideLeft
}

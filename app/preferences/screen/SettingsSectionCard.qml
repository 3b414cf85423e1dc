// A settings section: its header (title 2, bold, secondary) over one card of rows, which the section lays out
// in `rows` with dividers of their own.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Column {
    id: section

    property string title
    default property alias rows: rowColumn.data

    width: parent ? parent.width : 0
    spacing: 8

    StyledText {
        objectName: "sectionHeader"
        text: section.title
        textStyle: Typography.Title2
        weight: Font.Bold
        design: Typography.Rounded
        color: Colors.secondaryLabel
        Accessible.role: Accessible.Heading
    }
    Item {
        width: section.width
        height: rowColumn.height

        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: rowColumn
            width: parent.width
            clip: true
        }
    }
}

// One release on the app's card: "Version" and its number above the notes, then what the card is given.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: card

    property string version
    property string notes
    property real spacing: 12
    default property alias extra: column.data

    implicitHeight: column.height + 32

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }
    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: card.spacing
        StyledText {
            objectName: "releaseVersion"
            text: qsTr("Version %1").arg(card.version)
            textStyle: Typography.Headline
            weight: Font.DemiBold
            design: Typography.Rounded
        }
        StyledText {
            objectName: "releaseNotes"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.notes
            textStyle: Typography.Body
            design: Typography.Rounded
            color: Colors.secondaryLabel
        }
    }
}

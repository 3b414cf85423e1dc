// One point on a card: an emoji in a 28-point column and its text.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: card

    property string emoji
    property string text
    property real cornerRadius: 14

    implicitHeight: Math.max(emojiText.implicitHeight, bodyText.implicitHeight) + 32
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    AdaptiveGlassSurface {
        anchors.fill: parent
        cornerRadius: card.cornerRadius
        Item {}
    }
    StyledText {
        id: emojiText
        x: 16
        y: 16
        width: 28
        horizontalAlignment: Text.AlignHCenter
        textStyle: Typography.Title3
        text: card.emoji
    }
    StyledText {
        id: bodyText
        objectName: "bulletText"
        x: 16 + 28 + 12
        y: 16
        width: card.width - x - 16
        wrapMode: Text.WordWrap
        textStyle: Typography.Subheadline
        design: Typography.Rounded
        text: card.text
    }
}

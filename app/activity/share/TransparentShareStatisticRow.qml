pragma ComponentBehavior: Bound
// One label over its value on the transparent workout image; the compact form sits three to a line above the
// route preview.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Column {
    id: root

    required property string label
    required property string value
    required property color primaryInk
    required property color secondaryInk
    required property bool isCompact

    spacing: isCompact ? 4 : 6

    Text {
        objectName: "statisticLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.label
        // The secondary ink as opacity: the outline style below draws its colour without the colour's alpha.
        color: root.primaryInk
        opacity: root.secondaryInk.a
        // A clear outline keeps the glyphs to greyscale antialiasing, which a sticker over a photo needs.
        style: Text.Outline
        styleColor: "transparent"
        font: ShareImageStyle.imageFont(root.isCompact ? 10 : 12, Font.Medium, Typography.Rounded)
    }
    Text {
        objectName: "statisticValue"
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.value
        color: root.primaryInk
        style: Text.Outline
        styleColor: "transparent"
        font: ShareImageStyle.imageFont(root.isCompact ? 18 : 28, Font.Bold, Typography.Rounded)
    }
}

// The person's own message: their text as written, white on the workout's colour, at the trailing edge and
// never closer than 40 points to the leading one.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Coach

Item {
    id: root

    property string text
    property color accent: Colors.systemBlue
    property bool canCopy: false

    implicitHeight: bubble.height

    Item {
        id: bubble
        objectName: "userBubble"
        readonly property real maxTextWidth: root.width - 40 - 28
        width: Math.min(root.width - 40, label.implicitWidth + 28)
        height: label.implicitHeight + 20
        anchors.right: parent.right

        ContinuousRectangle {
            anchors.fill: parent
            radius: 18
            fillColor: root.accent
        }
        StyledText {
            id: label
            objectName: "userBubbleText"
            x: 14
            y: 10
            width: Math.min(implicitWidth, bubble.maxTextWidth)
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
        }
        CopyMenu {
            objectName: "userBubbleCopy"
            anchors.fill: parent
            text: root.text
            isEnabled: root.canCopy
        }
    }
}

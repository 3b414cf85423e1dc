// Three rows of sport emoji in circles that drift sideways for ever: the first and third to the left (the third
// two and a half times as fast), the second to the right. Each row repeats its ten emoji to fill the width and
// jumps back by one copy when it has moved a full copy, which cannot be seen. The rows take no input.
// Each row is drawn once into a texture of its own and moved on the render thread, so a frame of the drift draws
// three moved images and runs no binding.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

Column {
    id: root

    property bool running: true
    property real entranceOffset: 0
    readonly property WelcomeEmojiRows emojis: WelcomeEmojiRows {}
    // Points a second; a positive speed moves the content leftwards.
    readonly property var rows: [
        { emoji: root.emojis.emojis1, speed: 20 },
        { emoji: root.emojis.emojis2, speed: -20 },
        { emoji: root.emojis.emojis3, speed: 50 }
    ]
    readonly property real cellSpacing: 10
    // A circle fits the emoji in the title style with 8 points all round.
    readonly property real cellDiameter: Math.max(measure.implicitWidth, measure.implicitHeight) + 16

    spacing: 0
    Behavior on entranceOffset {
        NumberAnimation { duration: 700; easing.type: Easing.OutCubic }
    }
    Accessible.ignored: true

    // The title style's size, in the emoji font alone: a joined sequence split over two fonts falls apart into
    // its pieces.
    readonly property font emojiFont: Qt.font({
        family: "Noto Color Emoji",
        pointSize: Typography.scaledFont(Typography.Title, Typography.scale).pointSize
    })

    Text {
        id: measure
        visible: false
        font: root.emojiFont
        text: "\u{1F3C3}"
    }

    Repeater {
        model: root.rows

        Item {
            id: band
            objectName: "emojiRow" + index
            required property var modelData
            required property int index
            readonly property real pitch: root.cellDiameter + root.cellSpacing
            readonly property real period: pitch * modelData.emoji.length
            // Points a second; a positive speed moves the content leftwards.
            readonly property real speed: modelData.speed

            width: root.width
            height: 48
            transform: Translate { y: root.entranceOffset * (1 + band.index * 0.15) }

            Row {
                id: strip
                objectName: "emojiStrip"
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.cellSpacing
                layer.enabled: true
                Repeater {
                    model: band.modelData.emoji.length * (Math.ceil(root.width / Math.max(1, band.period)) + 2)
                    Rectangle {
                        id: cell
                        required property int index
                        readonly property string emoji: band.modelData.emoji[index % band.modelData.emoji.length]
                        objectName: "emojiCell"
                        width: root.cellDiameter
                        height: root.cellDiameter
                        radius: width / 2
                        color: "transparent"
                        border.width: 1
                        border.color: Colors.secondaryLabel
                        // Inside the circle's padding: a sequence this desktop's text engine draws as its pieces
                        // shrinks to fit rather than spill over its neighbours.
                        Text {
                            anchors.centerIn: parent
                            width: root.cellDiameter - 16
                            height: width
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            fontSizeMode: Text.Fit
                            minimumPointSize: 6
                            font: root.emojiFont
                            text: cell.emoji
                        }
                    }
                }
            }
            // A copy to the left of its place and back, or the other way; started once the cells are measured, as
            // an animator reads its distance and time when it starts.
            XAnimator {
                objectName: "emojiRowMotion"
                target: strip
                running: root.running && root.visible && band.period > 0
                from: band.speed < 0 ? -band.period : 0
                to: band.speed < 0 ? 0 : -band.period
                duration: band.period / Math.abs(band.speed) * 1000
                loops: Animation.Infinite
            }
        }
    }
}

// Three rows of sport emoji in circles that drift sideways for ever: the first and third to the left (the third
// two and a half times as fast), the second to the right. Each row repeats its ten emoji to fill the width and
// jumps back by one copy when it has moved a full copy, which cannot be seen. The rows take no input.
// The cells of all three rows are drawn once, one row above the other, into one texture, and each row shows its
// part of it moved on the render thread: a frame of the drift draws three moved images and runs no binding. One
// texture, not one a row: a software renderer finishes its pass over the window each time a frame goes from one
// texture it drew itself to another.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

Item {
    id: root

    property bool running: true
    property real entranceOffset: 0
    /// What lies under the rows, drawn with them: with an opaque colour the rows cover what lies below.
    property color backgroundColor: "transparent"
    readonly property WelcomeEmojiRows emojis: WelcomeEmojiRows {}
    // Points a second; a positive speed moves the content leftwards.
    readonly property var rows: [
        { emoji: root.emojis.emojis1, speed: 20 },
        { emoji: root.emojis.emojis2, speed: -20 },
        { emoji: root.emojis.emojis3, speed: 50 }
    ]
    readonly property real rowHeight: 48
    readonly property real cellSpacing: 10
    // A circle fits the emoji in the title style with 8 points all round.
    readonly property real cellDiameter: Math.max(measure.implicitWidth, measure.implicitHeight) + 16
    readonly property real pitch: cellDiameter + cellSpacing
    // Every row holds as many emoji (ten), repeated to fill the width and one copy more on either side.
    readonly property real period: pitch * rows[0].emoji.length
    readonly property int copies: Math.ceil(width / Math.max(1, period)) + 2

    implicitHeight: rows.length * rowHeight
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

    // Where the cells are drawn, never on screen themselves; each row over the colour under the rows.
    Column {
        id: cells
        Repeater {
            model: root.rows

            Rectangle {
                id: source
                objectName: "emojiCells" + index
                required property var modelData
                required property int index
                width: strip.width
                height: root.rowHeight
                color: root.backgroundColor

                Row {
                    id: strip
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: root.cellSpacing
                    Repeater {
                        model: source.modelData.emoji.length * root.copies
                        Rectangle {
                            id: cell
                            required property int index
                            readonly property string emoji:
                                source.modelData.emoji[index % source.modelData.emoji.length]
                            objectName: "emojiCell"
                            width: root.cellDiameter
                            height: root.cellDiameter
                            radius: width / 2
                            color: "transparent"
                            border.width: 1
                            border.color: Colors.secondaryLabel
                            // Inside the circle's padding: a sequence this desktop's text engine draws as its
                            // pieces shrinks to fit rather than spill over its neighbours.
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
            }
        }
    }
    ShaderEffectSource {
        id: cellsTexture
        visible: false
        sourceItem: cells
        hideSource: true
        // Moved by fractions of a point, drawn from its own pixels as a layer is.
        smooth: false
    }

    Repeater {
        model: root.rows

        Item {
            id: band
            objectName: "emojiRow" + index
            required property var modelData
            required property int index
            readonly property real period: root.period
            // Points a second; a positive speed moves the content leftwards.
            readonly property real speed: modelData.speed

            y: index * root.rowHeight
            width: root.width
            height: root.rowHeight
            transform: Translate { y: root.entranceOffset * (1 + band.index * 0.15) }

            ShaderEffect {
                id: image
                objectName: "emojiRowImage"
                width: cells.width
                height: root.rowHeight
                // A software renderer copies an opaque image at a fraction of a blended one's cost.
                blending: root.backgroundColor.a < 1
                readonly property var source: cellsTexture
                readonly property real row: band.index
                readonly property real rows: root.rows.length
                vertexShader: "qrc:/qt/qml/Vexlo/Onboarding/shaders/emojirow.vert.qsb"
                fragmentShader: "qrc:/qt/qml/Vexlo/Onboarding/shaders/emojirow.frag.qsb"
            }
            // A copy to the left of its place and back, or the other way; started once the cells are measured, as
            // an animator reads its distance and time when it starts.
            XAnimator {
                objectName: "emojiRowMotion"
                target: image
                running: root.running && root.visible && band.period > 0
                from: band.speed < 0 ? -band.period : 0
                to: band.speed < 0 ? 0 : -band.period
                duration: band.period / Math.abs(band.speed) * 1000
                loops: Animation.Infinite
            }
        }
    }
}

// Three rows of sport emoji that drift sideways for ever: the first and third to the left (the third two and a
// half times as fast), the second to the right. Each row is one copy of its ten emoji repeated to fill the width;
// it jumps back by one copy when it has moved a full copy, which cannot be seen.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

Column {
    id: root

    property bool running: true
    property real entranceOffset: 0
    readonly property var rows: [
        { emoji: ["🏃", "🚶", "🚴", "🏊", "⛹️", "🧗", "🤸", "🏋️", "🥾", "⛷️"], speed: 20 },
        { emoji: ["👟", "⚽", "🏀", "🎾", "🏐", "🏈", "⚾", "🏓", "🏸", "🥊"], speed: -20 },
        { emoji: ["🔥", "💪", "❤️", "⚡", "🏆", "🥇", "🎯", "🌄", "🌊", "⛰️"], speed: 50 }
    ]

    spacing: 0
    Behavior on entranceOffset {
        NumberAnimation { duration: 700; easing.type: Easing.OutCubic }
    }
    Accessible.ignored: true

    Repeater {
        model: root.rows

        Item {
            id: band
            required property var modelData
            required property int index
            readonly property real cell: 56
            readonly property real period: cell * modelData.emoji.length
            property real offset: modelData.speed < 0 ? period : 0

            width: root.width
            height: 48
            clip: true
            transform: Translate { y: root.entranceOffset * (1 + band.index * 0.15) }

            Row {
                x: -band.offset
                Repeater {
                    model: band.modelData.emoji.length * (Math.ceil(root.width / band.period) + 2)
                    StyledText {
                        required property int index
                        width: band.cell
                        height: 48
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fixedSize: 30
                        text: band.modelData.emoji[index % band.modelData.emoji.length]
                    }
                }
            }
            NumberAnimation on offset {
                running: root.running && root.visible
                from: band.modelData.speed < 0 ? band.period : 0
                to: band.modelData.speed < 0 ? 0 : band.period
                duration: band.period / Math.abs(band.modelData.speed) * 1000
                loops: Animation.Infinite
            }
        }
    }
}

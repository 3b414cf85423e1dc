// Five of ten sample leaderboard rows; every 1.5 seconds the top one slides away and the next walker joins
// at the bottom, round and round.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    readonly property var walkers: [
        { name: "Ysel", region: "US", steps: 12450 }, { name: "Dorvo", region: "JP", steps: 11832 },
        { name: "Nerith", region: "BR", steps: 10567 }, { name: "Tarn", region: "GB", steps: 9421 },
        { name: "Tolla", region: "NG", steps: 8903 }, { name: "Ilvar", region: "IT", steps: 8245 },
        { name: "Fenn", region: "JP", steps: 7610 }, { name: "Sunel", region: "IN", steps: 6998 },
        { name: "Gavrel", region: "SE", steps: 6340 }, { name: "Vosk", region: "VN", steps: 5712 }
    ]
    readonly property int maxVisible: 5
    property int currentIndex: 0
    property real departure: 0
    readonly property real rowHeight: 52

    implicitHeight: maxVisible * rowHeight + 16
    clip: true
    Accessible.ignored: true

    AdaptiveGlassSurface {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }

    Repeater {
        model: root.maxVisible + 1
        Item {
            id: slot
            required property int index
            readonly property int rank: (root.currentIndex + index) % root.walkers.length
            readonly property var walker: root.walkers[rank]
            x: 12
            width: root.width - 24
            height: root.rowHeight
            y: 8 + (index - root.departure) * root.rowHeight
            opacity: index === 0 ? 1 - root.departure : (index === root.maxVisible ? root.departure : 1)

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                StyledText {
                    width: 28
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: Typography.Headline
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                    text: String(slot.rank + 1)
                }
                Rectangle {
                    width: 34
                    height: 34
                    radius: 17
                    anchors.verticalCenter: parent.verticalCenter
                    color: Colors.withOpacity(Colors.accentOrange, 0.25)
                    StyledText {
                        anchors.centerIn: parent
                        textStyle: Typography.Headline
                        design: Typography.Rounded
                        color: Colors.accentOrange
                        text: slot.walker.name.charAt(0)
                    }
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: Typography.Body
                    weight: Font.DemiBold
                    design: Typography.Rounded
                    text: slot.walker.name
                }
            }
            StyledText {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textStyle: Typography.Body
                design: Typography.Rounded
                monospacedDigits: true
                text: Number(slot.walker.steps).toLocaleString(Qt.locale(), "f", 0)
            }
        }
    }

    SequentialAnimation {
        running: root.visible
        loops: Animation.Infinite
        PauseAnimation { duration: 900 }
        NumberAnimation { target: root; property: "departure"; from: 0; to: 1; duration: 600; easing.type: Easing.InOutQuad }
        ScriptAction {
            script: {
                root.currentIndex = (root.currentIndex + 1) % root.walkers.length;
                root.departure = 0;
            }
        }
    }
}

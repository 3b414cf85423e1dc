// A self-running demo of the leaderboard: five stacked cards of ten sample rows; every 1.5 seconds the front card
// leaves upwards and the others move forward.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Leaderboard

Item {
    id: root

    property int currentIndex: 0
    readonly property int maxVisible: 5
    readonly property var samples: [
        { name: "Emma", country: "🇺🇸", steps: 12450, image: "Memoji_Ysel" },
        { name: "Kenji", country: "🇯🇵", steps: 11832, image: "Memoji_Dorvo" },
        { name: "Sofia", country: "🇧🇷", steps: 10567, image: "Memoji_Nerith" },
        { name: "Liam", country: "🇬🇧", steps: 9421, image: "Memoji_Tarn" },
        { name: "Aisha", country: "🇳🇬", steps: 8903, image: "Memoji_Tolla" },
        { name: "Marco", country: "🇮🇹", steps: 8245, image: "Memoji_Ilvar" },
        { name: "Yuki", country: "🇯🇵", steps: 7610, image: "Memoji_Fenn" },
        { name: "Priya", country: "🇮🇳", steps: 6998, image: "Memoji_Sunel" },
        { name: "Oscar", country: "🇸🇪", steps: 6340, image: "Memoji_Pell" },
        { name: "Lumo", country: "🇻🇳", steps: 5712, image: "Memoji_Lumo" }
    ]

    objectName: "onboardingAnimation"
    implicitWidth: 320
    implicitHeight: 52 + (maxVisible - 1) * 32 + 16

    Timer {
        interval: 1500
        repeat: true
        running: root.visible
        onTriggered: root.currentIndex = (root.currentIndex + 1) % 10
    }

    Repeater {
        model: 10
        delegate: LeaderboardCard {
            id: card
            required property int index
            readonly property int position: (index - root.currentIndex + 10) % 10
            readonly property bool shown: position < root.maxVisible
            objectName: "onboardingCard"
            x: 8
            width: root.width - 16
            y: 8 + (position === 9 ? -40 : Math.min(position, root.maxVisible - 1) * 32)
            z: position === 9 ? 6 : root.maxVisible - position
            scale: 1 - 0.05 * Math.min(position, root.maxVisible)
            opacity: position === 9 ? 0 : !shown ? 0 : position === root.maxVisible - 1 ? 0.6 : 1
            Behavior on y { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }
            Behavior on scale { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }
            Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }
            TrodboardEntryView {
                width: card.width
                rank: card.index + 1
                medal: ["🥇", "🥈", "🥉"][card.index] ?? ""
                rankText: String(card.index + 1)
                name: root.samples[card.index].name
                flag: root.samples[card.index].country
                figure: Number(root.samples[card.index].steps).toLocaleString(Qt.locale(), "f", 0)
                initial: root.samples[card.index].name.charAt(0)
                localImage: root.samples[card.index].image
                isCurrentUser: false
                avatarUrl: ""
                streak: 0
                isLast: true
                index: -1
            }
        }
    }
}

// One ranked row of a board: the rank or a medal, the avatar with the champion's flame, the flag and the name, and
// the steps or the distance. It fades and slides in once, staggered by its place in the list.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Leaderboard

// Its lazily made parts read the row's properties.
// qmllint disable unqualified
Item {
    id: row

    property TrodboardScreenServices services: null
    property int rank: 0
    property string medal
    property string rankText
    property string name
    property bool isCurrentUser: false
    property string flag
    property string figure
    property string initial
    property url avatarUrl
    property string localImage
    /// The champion's streak on this row; below 2 no badge.
    property int streak: 0
    property bool isLoading: false
    /// Position in the list; below 0 no entrance.
    property int index: 0
    /// When the list appeared (ms since the epoch; 0 for none).
    property real listAppearTime: 0
    /// The row is the first or the last of its card.
    property bool roundsTop: false
    property bool roundsBottom: false

    // The texts' fonts; a list of rows hands them all the same ones, made once.
    property font rankFont: Typography.fixedFont(16, Font.DemiBold)
    property font initialFont: Typography.fixedFont(14, Font.Medium)
    property font nameFont: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.Normal)
    property font ownNameFont: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.DemiBold)
    property font figureFont: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.DemiBold,
                                                    Typography.Default, true)

    property bool isVisible: false
    /// 0 before the entrance, 1 after it.
    property real shown: 0

    objectName: "entryRow"
    implicitHeight: 52
    opacity: shown
    transform: Translate { y: (1 - row.shown) * 20 }
    Accessible.role: Accessible.StaticText
    Accessible.name: (medal.length > 0 ? medal : rankText) + ", " + name + ", " + (isLoading ? "" : figure)

    Component.onCompleted: {
        const elapsed = (Date.now() - listAppearTime) / 1000
        const delay = index * 0.05
        // Rows that come into view after the list's entrance, and rows without a list to enter with, show at once.
        if (index < 0 || listAppearTime <= 0 || elapsed >= delay + 0.35) {
            isVisible = true
            shown = 1
            return
        }
        entrance.delay = delay * 1000
        entrance.start()
    }
    SequentialAnimation {
        id: entrance
        property real delay: 0
        PauseAnimation { duration: entrance.delay }
        PropertyAction { target: row; property: "isVisible"; value: true }
        NumberAnimation { target: row; property: "shown"; to: 1; duration: 350; easing.type: Easing.OutCubic }
    }

    // The signed-in user's row glows from its leading edge; at the card's top or bottom the glow takes its corners.
    Loader {
        active: row.isCurrentUser
        anchors.fill: parent
        sourceComponent: Item {
        clip: true
        Rectangle {
            readonly property real corner: (row.roundsTop || row.roundsBottom) ? 20 : 0
            y: row.roundsTop ? 0 : -corner
            width: parent.width
            height: parent.height + (row.roundsTop && row.roundsBottom ? 0 : corner)
            radius: corner
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0.93, 0.47, 0.18, 0.18) }
                GradientStop { position: Math.min(1, 220 / Math.max(1, row.width)); color: Qt.rgba(0.93, 0.47, 0.18, 0) }
            }
        }
        }
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Item {
            width: 32
            height: parent.height
            TrodboardEmoji {
                objectName: "entryMedal"
                visible: row.medal.length > 0
                anchors.centerIn: parent
                text: row.medal
                pixelSize: 22
            }
            Text {
                objectName: "entryRank"
                visible: row.medal.length === 0
                anchors.centerIn: parent
                text: row.rankText
                font: row.rankFont
                color: Colors.secondaryLabel
            }
        }
        Item {
            width: 36
            height: 36
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(0.56, 0.56, 0.58, 0.3)
                visible: !(avatar.item && (avatar.item as TrodboardAvatar).hasImage)
                Text {
                    objectName: "entryInitial"
                    anchors.centerIn: parent
                    text: row.initial
                    textFormat: Text.PlainText
                    font: row.initialFont
                    color: Colors.secondaryLabel
                }
            }
            // Made only for a row with a picture to show.
            Loader {
                id: avatar
                anchors.fill: parent
                active: row.localImage.length > 0 || String(row.avatarUrl).length > 0
                sourceComponent: TrodboardAvatar {
                    services: row.services
                    url: row.avatarUrl
                    localImage: row.localImage
                }
            }
            Loader {
                active: row.streak >= 2
                x: parent.width - width / 2
                y: -4
                sourceComponent: Rectangle {
                objectName: "championBadge"
                width: badgeRow.implicitWidth + 8
                height: badgeRow.implicitHeight + 2
                radius: height / 2
                border.width: 1.5
                border.color: Colors.systemBackground
                gradient: Gradient {
                    GradientStop { position: 0; color: Colors.systemOrange }
                    GradientStop { position: 1; color: Colors.systemRed }
                }
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 1
                    Symbol { name: "flame.fill"; size: 8; weight: Font.Bold; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    StyledText {
                        objectName: "championStreak"
                        text: row.streak
                        fixedSize: 10
                        weight: Font.Bold
                        design: Typography.Rounded
                        color: "white"
                    }
                }
                }
            }
        }
        Row {
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32 - 36 - figureBox.width - 36
            TrodboardEmoji {
                objectName: "entryFlag"
                visible: row.flag.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: row.flag
                pixelSize: 15
            }
            Text {
                objectName: "entryName"
                width: parent.width - (row.flag.length > 0 ? 24 : 0)
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: row.isCurrentUser ? row.ownNameFont : row.nameFont
                color: Colors.label
            }
        }
        Item {
            id: figureBox
            width: Math.max(figureText.implicitWidth, 24)
            height: parent.height
            Text {
                id: figureText
                objectName: "entryFigure"
                visible: !row.isLoading
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.figure
                font: row.figureFont
                color: Colors.label
            }
            Loader {
                active: row.isLoading
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                sourceComponent: BusyIndicator {
                    objectName: "entrySpinner"
                    running: true
                }
            }
        }
    }
}

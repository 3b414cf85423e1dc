// One ranked row of a board: the rank or a medal, the avatar with the champion's flame, the flag and the name, and
// the steps or the distance. In a list it is the list's row itself and draws its slice of the rows card; it fades
// and slides in once, staggered by its place in the list, on the list's one entrance clock.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Leaderboard

// Its lazily made parts read the row's properties.
// qmllint disable unqualified
Item {
    id: row

    property TrodboardScreenServices services: null
    /// Position in the list; below 0 no entrance.
    required property int index
    required property int rank
    required property string medal
    required property string rankText
    required property string name
    required property bool isCurrentUser
    required property string flag
    required property string figure
    required property string initial
    required property url avatarUrl
    required property string localImage
    /// The champion's streak on this row; below 2 no badge.
    required property int streak
    /// The last row of the card.
    required property bool isLast
    property bool isLoading: false
    /// When the list appeared (ms since the epoch; 0 for none).
    property real listAppearTime: 0
    /// The list's entrance clock, in ms since the list appeared; it runs while a row enters.
    property real entranceClock: 0
    /// The row draws its slice of one rounded, bordered card; a row on a card of its own draws none.
    property bool drawsCard: false

    /// The texts' fonts, {rank, initial, name, ownName, figure}; a list of rows hands them all the same ones, made once.
    property var fonts: ({
        rank: Typography.fixedFont(16, Font.DemiBold),
        initial: Typography.fixedFont(14, Font.Medium),
        name: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.Normal),
        ownName: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.DemiBold),
        figure: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.DemiBold, Typography.Default, true)
    })

    /// 0 before the entrance, 1 after it.
    property real shown: 1

    /// Asks the list's entrance clock to run at least until `until` (ms since the list appeared).
    signal entering(real until)

    objectName: "entryRow"
    implicitHeight: 52 + (drawsCard && isLast ? 6 : 0)
    Accessible.role: Accessible.StaticText
    Accessible.name: (medal.length > 0 ? medal : rankText) + ", " + name + ", " + (isLoading ? "" : figure)

    Component.onCompleted: {
        const elapsed = Date.now() - listAppearTime
        const delay = index * 50
        // Rows that come into view after the list's entrance, and rows without a list to enter with, show at once.
        if (index < 0 || listAppearTime <= 0 || elapsed >= delay + 350)
            return
        // Eased out, cubic.
        shown = Qt.binding(() => 1 - Math.pow(1 - Math.max(0, Math.min(1, (row.entranceClock - delay) / 350)), 3))
        entering(delay + 350)
    }

    // The card, drawn row by row: each row shows its part of one rounded, bordered panel (the list draws the
    // shadow under its last row).
    Item {
        visible: row.drawsCard
        width: parent.width
        height: 52
        clip: true
        Rectangle {
            readonly property real over: 20
            y: row.index === 0 ? 0 : -over
            width: parent.width
            height: parent.height + (row.index === 0 ? 0 : over) + (row.isLast ? 0 : over)
            radius: 20
            color: Appearance.isDark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
            border.width: 0.5
            border.color: Appearance.isDark ? Qt.rgba(0.92, 0.92, 0.96, 0.3) : Qt.rgba(0, 0, 0, 0.1)
        }
    }
    Item {
        width: parent.width
        height: 52
        y: (1 - row.shown) * 20
        opacity: row.shown

        // The signed-in user's row glows from its leading edge; at the card's top or bottom the glow takes its
        // corners.
        Loader {
            active: row.isCurrentUser
            anchors.fill: parent
            sourceComponent: Item {
            clip: true
            Rectangle {
                readonly property bool roundsTop: row.drawsCard && row.index === 0
                readonly property bool roundsBottom: row.drawsCard && row.isLast
                readonly property real corner: (roundsTop || roundsBottom) ? 20 : 0
                y: roundsTop ? 0 : -corner
                width: parent.width
                height: parent.height + (roundsTop && roundsBottom ? 0 : corner)
                radius: corner
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(0.93, 0.47, 0.18, 0.18) }
                    GradientStop { position: Math.min(1, 220 / Math.max(1, row.width)); color: Qt.rgba(0.93, 0.47, 0.18, 0) }
                }
            }
            }
        }

        // Laid out by hand, as a row of 12 apart with 12 at both ends: the rank, the avatar, the name, the figure.
        Item {
            x: 12
            width: 32
            height: 52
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
                font: row.fonts.rank
                color: Colors.secondaryLabel
            }
        }
        Item {
            x: 56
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
                    font: row.fonts.initial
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
            x: 104
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 128 - figureBox.width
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
                font: row.isCurrentUser ? row.fonts.ownName : row.fonts.name
                color: Colors.label
            }
        }
        Item {
            id: figureBox
            x: parent.width - 12 - width
            width: Math.max(figureText.implicitWidth, 24)
            height: 52
            Text {
                id: figureText
                objectName: "entryFigure"
                visible: !row.isLoading
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.figure
                font: row.fonts.figure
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

    Rectangle {
        objectName: "rowDivider"
        visible: row.drawsCard && !row.isLast
        x: 60
        y: 51
        width: parent.width - 60
        height: 1
        color: Colors.separator
    }
}

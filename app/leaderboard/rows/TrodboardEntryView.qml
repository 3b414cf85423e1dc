// One ranked row of a board: the rank or a medal, the avatar with the champion's flame, the flag and the name, and
// the steps or the distance. In a list it is the list's row itself and draws its slice of the rows card; it fades
// and slides in once, staggered by its place in the list, on the list's one entrance clock.
import QtQuick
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

    /// Half of a length as a centring anchor takes it (whole points for the centred item), for the texts
    /// laid out by hand where anchors used to centre them.
    function half(length: real): real {
        return Math.trunc(length) % 2 !== 0 ? (length + 1) / 2 : length / 2
    }

    // The card's slice, the divider, the glow, the initial's circle, the medal and the flag: pictures drawn once for
    // every row.
    TrodboardEntryPlate {
        id: plate
        width: parent.width
        height: 52
        drawsCard: row.drawsCard
        isFirst: row.index === 0
        isLast: row.isLast
        cardColor: Appearance.isDark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
        cardBorderColor: Appearance.isDark ? Qt.rgba(0.92, 0.92, 0.96, 0.3) : Qt.rgba(0, 0, 0, 0.1)
        dividerColor: Colors.separator
        glows: row.isCurrentUser
        showsCircle: !(pictures.item && (pictures.item as TrodboardAvatar).hasImage)
        medal: row.medal
        flag: row.flag
        contentOffset: content.y
        contentOpacity: content.opacity
    }
    // Laid out by hand where a row of 12 apart, with 12 at both ends, put them: the rank, the avatar, the name and
    // the figure, each centred on the row's height.
    Item {
        id: content
        width: parent.width
        height: 52
        y: (1 - row.shown) * 20
        opacity: row.shown

        Text {
            objectName: "entryRank"
            visible: row.medal.length === 0
            x: 28 - row.half(implicitWidth)
            y: 26 - row.half(implicitHeight)
            text: row.rankText
            font: row.fonts.rank
            color: Colors.secondaryLabel
        }
        Text {
            objectName: "entryInitial"
            visible: plate.showsCircle
            x: 74 - row.half(implicitWidth)
            y: 26 - row.half(implicitHeight)
            text: row.initial
            textFormat: Text.PlainText
            font: row.fonts.initial
            color: Colors.secondaryLabel
        }
        // The picture and the champion's flame, on the few rows that have them.
        Loader {
            id: pictures
            x: 56
            y: 8
            width: 36
            height: 36
            active: row.localImage.length > 0 || String(row.avatarUrl).length > 0 || row.streak >= 2
            sourceComponent: TrodboardAvatar {
                services: row.services
                url: row.avatarUrl
                localImage: row.localImage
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
        }
        Text {
            objectName: "entryName"
            x: plate.nameX
            y: 26 - row.half(row.flag.length > 0 ? Math.max(implicitHeight, plate.flagHeight) : implicitHeight)
            // The figure's room is at least 24 wide.
            width: row.width - 128 - Math.max(figureText.implicitWidth, 24) - (row.flag.length > 0 ? 24 : 0)
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: row.isCurrentUser ? row.fonts.ownName : row.fonts.name
            color: Colors.label
        }
        Text {
            id: figureText
            objectName: "entryFigure"
            visible: !row.isLoading
            x: row.width - 12 - implicitWidth
            y: 26 - row.half(implicitHeight)
            text: row.figure
            font: row.fonts.figure
            color: Colors.label
        }
        TrodboardSpinner {
            objectName: "entrySpinner"
            visible: row.isLoading
            x: row.width - 32
            y: 16
            width: 20
            height: 20
            color: Colors.secondaryLabel
        }
    }
}

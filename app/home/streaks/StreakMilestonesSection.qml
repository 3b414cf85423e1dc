// Every badge tier in order, each drawn in its colours once the current streak has earned it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property StreakModel model

    implicitHeight: column.implicitHeight + 32

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }

    Column {
        id: column
        y: 16
        width: root.width
        spacing: 14

        StyledText {
            x: 20
            text: root.model.milestonesTitle
            fixedSize: 11
            weight: Font.DemiBold
            color: Colors.secondaryLabel
            Accessible.role: Accessible.Heading
        }

        // Badges stand in cells of one width. The cells fill the visible width, so at rest the strip never cuts a
        // badge or its name at the card's edge: all seven in one row when they fit, else as many whole ones as fit,
        // and a flick comes to rest on a cell.
        Flickable {
            id: strip
            objectName: "milestonesStrip"
            readonly property real minimumSpacing: 8
            readonly property real cellWidth: {
                let widest = 0
                for (let i = 0; i < cells.count; ++i) {
                    const cell = cells.itemAt(i)
                    if (cell)
                        widest = Math.max(widest, cell.implicitWidth)
                }
                return Math.ceil(widest)
            }
            readonly property real room: width
            readonly property int shownCells: cellWidth > 0
                ? Math.max(1, Math.min(cells.count, Math.floor((room + minimumSpacing) / (cellWidth + minimumSpacing))))
                : 1
            readonly property real cellSpacing: shownCells > 1
                ? Math.max(minimumSpacing, (room - shownCells * cellWidth) / (shownCells - 1))
                : minimumSpacing
            readonly property real step: cellWidth + cellSpacing

            // Inside the card's padding, so no part of a next badge peeks into the margin.
            x: 20
            width: parent.width - 40
            height: badges.implicitHeight
            contentWidth: badges.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            function restingX() {
                return Math.max(0, Math.min(contentWidth - width, Math.round(contentX / step) * step))
            }
            onMovementEnded: {
                const target = restingX()
                if (Math.abs(target - contentX) > 0.5) {
                    settle.to = target
                    settle.restart()
                }
            }
            // A new width makes new cells: rest on one of them at once.
            onStepChanged: if (!moving) contentX = restingX()
            NumberAnimation {
                id: settle
                target: strip
                property: "contentX"
                duration: 180
                easing.type: Easing.OutCubic
            }

            Row {
                id: badges
                spacing: strip.cellSpacing

                Repeater {
                    id: cells
                    model: root.model.milestones
                    delegate: Column {
                        id: badge
                        required property int tier
                        required property bool earned
                        required property string name
                        objectName: "milestone_" + name
                        width: Math.max(implicitWidth, strip.cellWidth)
                        spacing: 6
                        Accessible.role: Accessible.StaticText
                        Accessible.name: name + " " + laurel.Accessible.name

                        LaurelBadge {
                            id: laurel
                            anchors.horizontalCenter: parent.horizontalCenter
                            height: 48
                            tier: badge.tier
                            earned: badge.earned
                        }
                        StyledText {
                            objectName: "milestoneName"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: badge.name
                            fixedSize: 10
                            weight: badge.earned ? Font.DemiBold : Font.Normal
                            color: badge.earned ? Colors.secondaryLabel : Colors.tertiaryLabel
                        }
                    }
                }
            }
        }
    }
}

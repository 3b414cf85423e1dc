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

        Flickable {
            objectName: "milestonesStrip"
            width: parent.width
            height: badges.implicitHeight
            contentWidth: badges.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: badges
                leftPadding: 20
                rightPadding: 20
                spacing: 12

                Repeater {
                    model: root.model.milestones
                    delegate: Column {
                        id: badge
                        required property int tier
                        required property bool earned
                        required property string name
                        objectName: "milestone_" + name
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

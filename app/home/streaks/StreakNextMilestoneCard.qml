// The next badge tier ahead of the current streak and the days still to go.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property StreakModel model

    implicitHeight: row.implicitHeight + 32

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }

    Row {
        id: row
        x: 20
        y: 16
        width: root.width - 40
        spacing: 14

        LaurelBadge {
            anchors.verticalCenter: parent.verticalCenter
            height: 36
            tier: Math.max(root.model.nextTier, 0)
            earned: true
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            StyledText {
                objectName: "nextMilestoneTitle"
                text: root.model.nextMilestoneTitle
                fixedSize: 14
                weight: Font.Bold
            }
            StyledText {
                objectName: "nextMilestoneSubtitle"
                text: root.model.nextMilestoneSubtitle
                fixedSize: 12
                color: Colors.tertiaryLabel
            }
        }
    }
}

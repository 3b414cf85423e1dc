// Two figures about the whole community, members and steps walked; nothing until both are known.
import QtQuick
import Vexlo.UI
import Vexlo.Leaderboard

Item {
    id: root

    required property TrodboardScreenModel model

    objectName: "communityStats"
    implicitWidth: grid.implicitWidth
    implicitHeight: root.model.hasCommunityStats ? grid.implicitHeight : 0

    Grid {
        id: grid
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.model.hasCommunityStats
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
        columns: 2
        columnSpacing: 8
        rowSpacing: 6
        horizontalItemAlignment: Grid.AlignLeft
        StyledText {
            objectName: "communityMembers"
            width: Math.max(implicitWidth, steps.implicitWidth)
            horizontalAlignment: Text.AlignRight
            text: root.model.communityMembers
            textStyle: Typography.Title3
            weight: Font.Bold
        }
        StyledText {
            anchors.verticalCenter: undefined
            //: Trodboard community stats: member count label, reads as '206 members'
            text: qsTr("members")
            textStyle: Typography.Subheadline
            color: Colors.secondaryLabel
        }
        StyledText {
            id: steps
            objectName: "communitySteps"
            width: Math.max(implicitWidth, parent.children[0].implicitWidth)
            horizontalAlignment: Text.AlignRight
            text: root.model.communitySteps
            textStyle: Typography.Title3
            weight: Font.Bold
        }
        StyledText {
            //: Trodboard community stats: total steps label, reads as '76 million steps walked'
            text: qsTr("steps walked")
            textStyle: Typography.Subheadline
            color: Colors.secondaryLabel
        }
    }
}

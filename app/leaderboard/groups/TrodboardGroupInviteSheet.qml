// The invite a link brought: the group's name, its size and who invited, with Join (signing in first when needed)
// and Cancel. The coordinator behind the screen model does the work; a failed join shows its text in red.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

Rectangle {
    id: root

    required property TrodboardScreenModel model

    objectName: "groupInviteSheet"
    color: Colors.appBackground

    Column {
        width: Math.min(parent.width - 40, 480)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20

        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            //: Preview sheet caption
            text: qsTr("Trodboard group invite").toUpperCase()
            textStyle: Typography.Footnote
            color: Colors.secondaryLabel
            design: Typography.Rounded
        }
        StyledText {
            objectName: "inviteGroupName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.model.previewName
            textFormat: Text.PlainText
            textStyle: Typography.LargeTitle
            weight: Font.Bold
            design: Typography.Rounded
        }
        Column {
            width: parent.width
            spacing: 4
            StyledText {
                objectName: "inviteMembers"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.model.previewMembers
                textFormat: Text.PlainText
            }
            StyledText {
                objectName: "inviteInviter"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.model.previewInviter
                textFormat: Text.PlainText
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
            }
        }
        StyledText {
            objectName: "inviteError"
            visible: root.model.inviteError.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.model.inviteError
            textFormat: Text.PlainText
            textStyle: Typography.Footnote
            color: Colors.systemRed
        }
        Item { width: 1; height: 12 }
        TrodboardCallToAction {
            objectName: "inviteJoinButton"
            width: parent.width
            enabled: !root.model.inviteJoining
            tint: Colors.systemOrange
            fallbackFill: Colors.systemOrange
            fallbackHeight: 48
            //: Primary join button / Primary button when signed out
            text: root.model.inviteJoining ? "" : root.model.isSignedIn ? qsTr("Join") : qsTr("Sign in to join")
            onClicked: root.model.acceptInvite()
            BusyIndicator {
                anchors.centerIn: parent
                visible: root.model.inviteJoining
                running: visible
            }
        }
        PlainButton {
            id: cancelButton
            objectName: "inviteCancelButton"
            width: parent.width
            height: 44
            focusCornerRadius: 12
            focusOutset: 0
            //: Cancel button
            Accessible.name: qsTr("Cancel")
            StyledText {
                anchors.centerIn: parent
                //: Cancel button
                text: qsTr("Cancel")
                color: Colors.appAccent
                opacity: cancelButton.pressed ? 0.5 : 1
            }
            onTriggered: root.model.dismissInvite()
        }
    }
}

// One group's screen: its name (renamed by its admin), its invite code with copy and share, its members (removed by
// the admin), and the button that deletes the group (admin) or leaves it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

Rectangle {
    id: root

    required property TrodboardScreenServices services
    /// The group (UUID text) and the day the leaderboard showed.
    required property string groupId
    property date selectedDate
    readonly property TrodboardManageGroupModel model: TrodboardManageGroupModel {
        services: root.services
        groupId: root.groupId
        selectedDate: root.selectedDate
        onFinished: root.dismiss()
    }
    property string pendingRemoval
    property bool showRenameAlert: false
    property bool showLeaveConfirmation: false
    property bool showDeleteConfirmation: false

    signal dismiss()

    objectName: "manageGroupView"
    color: Appearance.isDark ? Qt.rgba(0.102, 0.102, 0.102, 1) : "#F2F0EF"
    Component.onCompleted: model.loadMembers()

    component CardText: Column {
        property string label
        property string value
        property bool code: false
        spacing: 2
        StyledText {
            text: parent.label
            textStyle: Typography.Footnote
            color: Colors.secondaryLabel
        }
        StyledText {
            objectName: parent.code ? "inviteCodeText" : "groupNameText"
            width: parent.width
            text: parent.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            textStyle: Typography.Title3
            weight: parent.code ? Font.Bold : Font.DemiBold
            design: parent.code ? Typography.Monospaced : Typography.Rounded
        }
    }
    component TextButton: PlainButton {
        id: textButton
        property string text
        property color tint: Colors.appAccent
        height: 36
        width: buttonLabel.implicitWidth + 12
        focusCornerRadius: 8
        focusOutset: 0
        Accessible.name: text
        StyledText {
            id: buttonLabel
            objectName: textButton.objectName.length > 0 ? textButton.objectName + "Label" : ""
            anchors.centerIn: parent
            text: textButton.text
            weight: Font.Medium
            color: textButton.tint
            opacity: textButton.pressed ? 0.5 : 1
        }
    }

    Item {
        id: bar
        width: parent.width
        height: 56
        z: 2
        TextButton {
            objectName: "manageDoneButton"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            //: Done button
            text: qsTr("Done")
            onTriggered: root.dismiss()
        }
        StyledText {
            anchors.centerIn: parent
            //: Manage group screen title
            text: qsTr("Manage group")
            textStyle: Typography.Headline
        }
    }

    Flickable {
        objectName: "manageScroll"
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentHeight: content.implicitHeight + 32
        clip: true
        onDragEnded: if (contentY < -70)
            root.model.loadMembers()

        Column {
            id: content
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 16

            LeaderboardCard {
                visible: root.model.hasGroup
                width: parent.width
                Item {
                    width: parent.width
                    height: 76
                    CardText {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 32 - (renameButton.visible ? renameButton.width + 12 : 0)
                        //: Group name label
                        label: qsTr("Group name")
                        value: root.model.name
                    }
                    TextButton {
                        id: renameButton
                        objectName: "renameButton"
                        visible: root.model.isAdmin
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        //: Rename group button
                        text: qsTr("Rename")
                        onTriggered: {
                            renameAlert.text = root.model.name
                            root.showRenameAlert = true
                        }
                    }
                }
            }
            LeaderboardCard {
                visible: root.model.hasGroup
                width: parent.width
                Item {
                    width: parent.width
                    height: 76
                    CardText {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 32 - buttons.width - 12
                        //: Invite code label
                        label: qsTr("Invite code")
                        value: root.model.inviteCode
                        code: true
                    }
                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        TextButton {
                            objectName: "copyCodeButton"
                            text: root.model.copyButtonText
                            tint: root.model.inviteCodeCopied ? Colors.systemGreen : Colors.appAccent
                            onTriggered: {
                                Pasteboard.string = root.model.inviteCode
                                root.model.noteInviteCodeCopied()
                                //: Toast after copying invite code
                                ToastWindowManager.show(qsTr("Invite code copied"), "doc.on.doc.fill", Colors.systemGreen, 2)
                            }
                        }
                        TextButton {
                            objectName: "shareLinkButton"
                            visible: root.model.inviteLink.length > 0
                            //: Share invite link button
                            text: qsTr("Share link")
                            onTriggered: {
                                shareSheet.item = root.model.shareMessage + "\n" + root.model.inviteLink
                                shareSheet.share()
                            }
                        }
                    }
                }
            }
            Column {
                width: parent.width
                spacing: 8
                StyledText {
                    leftPadding: 4
                    //: Members section header
                    text: qsTr("Members").toUpperCase()
                    textStyle: Typography.Footnote
                    color: Colors.secondaryLabel
                }
                LeaderboardCard {
                    width: parent.width
                    Column {
                        width: parent.width
                        Repeater {
                            model: root.model.members
                            delegate: Column {
                                id: member
                                required property string userId
                                required property string name
                                required property string initial
                                required property string flag
                                required property url avatarUrl
                                required property bool isAdmin
                                required property bool isLast
                                required property string removeLabel
                                objectName: "memberRow"
                                width: parent.width
                                Item {
                                    width: parent.width
                                    height: 56
                                    Item {
                                        id: memberAvatar
                                        x: 16
                                        width: 36
                                        height: 36
                                        anchors.verticalCenter: parent.verticalCenter
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 18
                                            color: Qt.rgba(0.56, 0.56, 0.58, 0.3)
                                            visible: !picture.hasImage
                                            StyledText {
                                                objectName: "memberInitial"
                                                anchors.centerIn: parent
                                                text: member.initial
                                                textFormat: Text.PlainText
                                                fixedSize: 14
                                                weight: Font.Medium
                                                color: Colors.secondaryLabel
                                            }
                                        }
                                        TrodboardAvatar {
                                            id: picture
                                            anchors.fill: parent
                                            services: root.services
                                            url: member.avatarUrl
                                        }
                                    }
                                    Row {
                                        x: 64
                                        spacing: 6
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - 64 - 16 - (removeButton.visible ? removeButton.width + 8 : 0)
                                        StyledText {
                                            visible: member.flag.length > 0
                                            text: member.flag
                                            textStyle: Typography.Subheadline
                                        }
                                        StyledText {
                                            objectName: "memberName"
                                            width: Math.min(implicitWidth, parent.width - 80)
                                            text: member.name
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            textStyle: Typography.Subheadline
                                            weight: Font.Medium
                                        }
                                        Rectangle {
                                            objectName: "adminBadge"
                                            visible: member.isAdmin
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: adminText.implicitWidth + 12
                                            height: adminText.implicitHeight + 4
                                            radius: height / 2
                                            color: Qt.rgba(0.56, 0.56, 0.58, 0.15)
                                            StyledText {
                                                id: adminText
                                                anchors.centerIn: parent
                                                //: Admin badge next to member name
                                                text: qsTr("Admin")
                                                textStyle: Typography.Caption2
                                                weight: Font.DemiBold
                                                color: Colors.secondaryLabel
                                            }
                                        }
                                    }
                                    PlainButton {
                                        id: removeButton
                                        objectName: "removeMemberButton"
                                        visible: root.model.isAdmin && !member.isAdmin
                                        anchors.right: parent.right
                                        anchors.rightMargin: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: removeLabel.implicitWidth + 20
                                        height: 28
                                        focusCornerRadius: 8
                                        Accessible.name: member.removeLabel
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 8
                                            color: Qt.rgba(1, 0.23, 0.19, removeButton.pressed ? 0.25 : 0.15)
                                        }
                                        StyledText {
                                            id: removeLabel
                                            anchors.centerIn: parent
                                            //: Remove member button
                                            text: qsTr("Remove")
                                            textStyle: Typography.Footnote
                                            weight: Font.Medium
                                            color: Colors.systemRed
                                        }
                                        onTriggered: root.pendingRemoval = member.userId
                                    }
                                }
                                Rectangle {
                                    objectName: "memberDivider"
                                    visible: !member.isLast
                                    x: 64
                                    width: parent.width - 64
                                    height: 1
                                    color: Colors.separator
                                }
                            }
                        }
                    }
                }
            }
            PlainButton {
                id: finalButton
                objectName: root.model.isAdmin ? "deleteGroupButton" : "leaveGroupButton"
                visible: root.model.hasGroup
                width: parent.width
                height: 50
                focusCornerRadius: 14
                //: Delete group button / Leave group button
                Accessible.name: root.model.isAdmin ? qsTr("Delete group") : qsTr("Leave group")
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Qt.rgba(1, 0.23, 0.19, finalButton.pressed ? 0.25 : 0.15)
                }
                Row {
                    spacing: 6
                    anchors.centerIn: parent
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.model.isAdmin ? "trash" : "rectangle.portrait.and.arrow.right"
                        size: 16
                        color: Colors.systemRed
                    }
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.isAdmin ? qsTr("Delete group") : qsTr("Leave group")
                        weight: Font.Medium
                        color: Colors.systemRed
                    }
                }
                onTriggered: if (root.model.isAdmin)
                    root.showDeleteConfirmation = true
                else
                    root.showLeaveConfirmation = true
            }
        }
    }

    ShareSheet {
        id: shareSheet
        suggestedName: "Vexlo"
    }
    SystemAlert {
        name: "removeMemberAlert"
        shown: root.pendingRemoval.length > 0
        //: Remove member confirmation title
        title: qsTr("Remove member")
        //: Remove member confirmation message
        message: qsTr("Remove %1 from the group?").arg(root.model.memberName(root.pendingRemoval))
        buttons: [{ text: qsTr("Remove"), role: AlertLayout.Destructive, name: "removeMemberConfirm" },
                  { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "removeMemberCancel" }]
        onButtonClicked: index => {
            const user = root.pendingRemoval
            root.pendingRemoval = ""
            if (index === 0)
                root.model.removeMember(user)
        }
    }
    TextFieldAlert {
        id: renameAlert
        name: "renameGroupAlert"
        shown: root.showRenameAlert
        //: Rename group alert title
        title: qsTr("Rename group")
        message: qsTr("Enter a new name for your group.")
        placeholder: qsTr("Group name")
        //: Save rename group button
        confirmText: qsTr("Save")
        onConfirmed: text => {
            root.showRenameAlert = false
            root.model.rename(text)
        }
        onCancelled: root.showRenameAlert = false
    }
    SystemAlert {
        name: "manageErrorAlert"
        shown: root.model.localErrorMessage.length > 0
        title: qsTr("Error")
        message: root.model.localErrorMessage
        buttons: [{ text: qsTr("OK"), role: AlertLayout.Default, name: "manageErrorOk" }]
        onButtonClicked: root.model.dismissError()
    }
    SystemAlert {
        name: "manageLeaveAlert"
        shown: root.showLeaveConfirmation
        title: qsTr("Leave group")
        message: qsTr("Leave this group? You can rejoin later with the invite code.")
        buttons: [{ text: qsTr("Leave"), role: AlertLayout.Destructive, name: "manageLeaveConfirm" },
                  { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "manageLeaveCancel" }]
        onButtonClicked: index => {
            root.showLeaveConfirmation = false
            if (index === 0)
                root.model.leave()
        }
    }
    SystemAlert {
        name: "manageDeleteAlert"
        shown: root.showDeleteConfirmation
        title: qsTr("Delete group")
        message: qsTr("Delete this group? All members will be removed.")
        buttons: [{ text: qsTr("Delete"), role: AlertLayout.Destructive, name: "manageDeleteConfirm" },
                  { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "manageDeleteCancel" }]
        onButtonClicked: index => {
            root.showDeleteConfirmation = false
            if (index === 0)
                root.model.deleteGroup()
        }
    }
}

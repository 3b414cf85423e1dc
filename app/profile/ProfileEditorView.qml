// The profile editor: the photo (chosen from a file, or removed), the name and the country, the account's e-mail,
// signing out and deleting the account. Every change goes through the profile manager; the form is filled from
// the stored profile once, so a save that fails keeps the edits. While it saves the sheet cannot be closed.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Photos
import Vexlo.Profile

FocusScope {
    id: root

    required property ProfileManager profileManager
    signal dismiss()

    readonly property ProfileEditorModel model: ProfileEditorModel {
        manager: root.profileManager
        onDismissRequested: root.dismiss()
    }
    readonly property var profile: root.profileManager.userProfile
    property bool showPhotoOptions: false
    property bool showSignOutConfirmation: false
    property bool showDeleteConfirmation: false
    property bool showCountryPicker: false

    objectName: "profileEditorView"
    Component.onCompleted: root.model.applyInitialProfileValues()

    function save() {
        root.model.save();
    }

    PhotoPicker {
        id: picker
        onPhotoChanged: if (picker.hasPhoto)
            root.model.uploadPickedPhoto(picker)
    }
    PhotoPickerDialog {
        id: pickerDialog
        picker: picker
        //: Title of the file dialog that picks a profile photo
        title: qsTr("Choose a Photo")
    }

    component CardDivider: Rectangle {
        x: 16
        width: parent ? parent.width - 32 : 0
        height: 1
        color: Colors.separator
    }
    component AccountRow: Item {
        id: accountRow
        property string text
        property color textColor: Colors.label
        signal tapped()
        width: parent ? parent.width : 0
        height: 52
        opacity: enabled ? 1 : 0.4
        activeFocusOnTab: enabled
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: accountRow.tapped()
        Keys.onReturnPressed: accountRow.tapped()
        Keys.onEnterPressed: accountRow.tapped()
        Keys.onSpacePressed: accountRow.tapped()
        // Inside the row: the card clips what lies beyond its edge.
        FocusRing {
            cornerRadius: 12
            outset: -3
        }
        StyledText {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: accountRow.text
            textStyle: Typography.Body
            design: Typography.Rounded
            color: accountRow.textColor
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: accountRow.tapped()
        }
    }

    ProfileSheetFrame {
        id: frame
        anchors.fill: parent
        //: Profile editor title
        title: qsTr("Profile")
        closable: !root.model.isSaving
        onDismiss: root.dismiss()
        trailing: [
            Row {
                objectName: "savingIndicator"
                visible: root.model.isSaving
                height: 44
                spacing: 8
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    running: parent.visible
                    width: 22
                    height: 22
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    //: Profile editor: saving in progress
                    text: qsTr("Saving…")
                    weight: Font.DemiBold
                    design: Typography.Rounded
                }
            },
            PlainButton {
                objectName: "saveButton"
                visible: !root.model.isSaving
                width: saveLabel.implicitWidth + 32
                height: 44
                focusCornerRadius: height / 2
                Accessible.name: saveLabel.text
                onTriggered: root.save()
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Colors.blue
                    opacity: parent.pressed ? 0.8 : 1
                }
                StyledText {
                    id: saveLabel
                    anchors.centerIn: parent
                    //: Save button
                    text: qsTr("Save")
                    weight: Font.DemiBold
                    design: Typography.Rounded
                    color: "white"
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
        ]

        // The avatar: a tap offers the photo options.
        Item {
            width: parent.width
            height: 96 + 40
            Item {
                id: avatarButton
                objectName: "editorAvatar"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                width: 96
                height: 96
                enabled: !root.model.isBusy
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                //: Photo options title
                Accessible.name: qsTr("Change Photo")
                Accessible.onPressAction: root.showPhotoOptions = true
                Keys.onReturnPressed: root.showPhotoOptions = true
                Keys.onEnterPressed: root.showPhotoOptions = true
                Keys.onSpacePressed: root.showPhotoOptions = true
                FocusRing {
                    cornerRadius: width / 2
                }
                AvatarCircle {
                    anchors.fill: parent
                    size: 96
                    source: root.profile.avatarUrl
                }
                Rectangle {
                    objectName: "avatarProgress"
                    anchors.fill: parent
                    radius: width / 2
                    visible: root.profileManager.isLoading
                    color: Qt.rgba(0, 0, 0, 0.4)
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: parent.visible
                        palette.dark: "white"
                    }
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: 30
                    height: 30
                    radius: 15
                    color: Colors.blue
                    border.color: Colors.screenBackgroundColor
                    border.width: 2
                    Symbol {
                        anchors.centerIn: parent
                        name: "photo"
                        size: 14
                        color: "white"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.showPhotoOptions = true
                }
            }
        }

        Column {
            width: parent.width
            spacing: 8
            StyledText {
                //: Profile section header
                text: qsTr("Profile")
                textStyle: Typography.Title2
                weight: Font.Bold
                design: Typography.Rounded
                color: Colors.secondaryLabel
                Accessible.role: Accessible.Heading
            }
            Item {
                width: parent.width
                height: profileRows.height
                RoundedGlassCard {
                    anchors.fill: parent
                    cornerRadius: 20
                    Item {}
                }
                Column {
                    id: profileRows
                    width: parent.width

                    Item {
                        width: parent.width
                        height: 52
                        StyledText {
                            id: nameLabel
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            //: Profile editor: name label
                            text: qsTr("Name")
                            design: Typography.Rounded
                        }
                        TextField {
                            id: nameField
                            objectName: "nameField"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - nameLabel.width - 56
                            enabled: !root.model.isBusy
                            text: root.model.displayName
                            onTextEdited: root.model.displayName = text
                            //: Profile editor: name placeholder
                            placeholderText: qsTr("Enter your name")
                            placeholderTextColor: Colors.tertiaryLabel
                            horizontalAlignment: TextInput.AlignRight
                            color: Colors.label
                            font.family: Typography.font(Typography.Body, -1, Typography.Rounded).family
                            font.pixelSize: 17
                            font.capitalization: Font.MixedCase
                            // A text field shows its focus however it got it, round the whole row.
                            background: Item {
                                FocusRing {
                                    parent: nameField.parent
                                    target: nameField
                                    cornerRadius: 12
                                    outset: -3
                                }
                            }
                            Accessible.name: nameLabel.text
                            onAccepted: root.save()
                        }
                    }
                    CardDivider {}
                    Item {
                        width: parent.width
                        height: 52
                        StyledText {
                            id: emailLabel
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            //: Profile editor: email label
                            text: qsTr("Email")
                            design: Typography.Rounded
                        }
                        StyledText {
                            objectName: "emailValue"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - emailLabel.width - 56)
                            horizontalAlignment: Text.AlignRight
                            elide: Text.ElideMiddle
                            text: root.profileManager.userEmail
                            textFormat: Text.PlainText
                            design: Typography.Rounded
                            color: Colors.secondaryLabel
                        }
                    }
                    CardDivider {}
                    Item {
                        id: countryRow
                        objectName: "countryRow"
                        width: parent.width
                        height: 52
                        enabled: !root.model.isBusy
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: countryLabel.text + " " + countryValue.text
                        Accessible.onPressAction: root.showCountryPicker = true
                        Keys.onReturnPressed: root.showCountryPicker = true
                        Keys.onEnterPressed: root.showCountryPicker = true
                        Keys.onSpacePressed: root.showCountryPicker = true
                        FocusRing {
                            cornerRadius: 12
                            outset: -3
                        }
                        StyledText {
                            id: countryLabel
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            //: Profile editor: country label
                            text: qsTr("Country")
                            design: Typography.Rounded
                        }
                        StyledText {
                            id: countryValue
                            objectName: "countryValue"
                            anchors.right: chevron.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property bool chosen: root.model.selectedCountryCode.length > 0
                            //: Profile editor: country placeholder
                            text: chosen ? CountryList.label(root.model.selectedCountryCode) : qsTr("Select Country")
                            textFormat: Text.PlainText
                            design: Typography.Rounded
                            color: chosen ? Colors.label : Colors.secondaryLabel
                        }
                        Symbol {
                            id: chevron
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 14
                            weight: Font.DemiBold
                            color: Colors.tertiaryLabel
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.showCountryPicker = true
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: accountRows.height
            RoundedGlassCard {
                anchors.fill: parent
                cornerRadius: 20
                Item {}
            }
            Column {
                id: accountRows
                width: parent.width
                AccountRow {
                    objectName: "signOutRow"
                    //: Profile editor: sign out button
                    text: qsTr("Sign Out")
                    enabled: !root.model.isSaving && !root.model.isDeleting
                    onTapped: root.showSignOutConfirmation = true
                }
                CardDivider {}
                AccountRow {
                    objectName: "deleteAccountRow"
                    //: Profile editor: delete account button
                    text: qsTr("Delete Account")
                    textColor: Colors.red
                    enabled: !root.model.isSaving && !root.model.isDeleting
                    onTapped: root.showDeleteConfirmation = true
                }
            }
        }
    }

    // The country picker, pushed over the editor as a navigation link would.
    Loader {
        objectName: "countryPickerHost"
        anchors.fill: parent
        active: root.showCountryPicker
        // The picker is made here, in this file's context.
        // qmllint disable unqualified
        sourceComponent: CountryPickerView {
            selectedCountryCode: root.model.selectedCountryCode
            onChosen: code => {
                root.model.selectedCountryCode = code;
                root.showCountryPicker = false;
            }
            onDismiss: root.showCountryPicker = false
        }
        // qmllint enable unqualified
        onLoaded: (item as Item).forceActiveFocus()
        onActiveChanged: if (!active)
            frame.forceActiveFocus()
    }

    AlertCard {
        name: "photoOptions"
        shown: root.showPhotoOptions
        //: Photo options title
        title: qsTr("Change Photo")
        buttons: {
            //: Photo option: library
            const list = [{ text: qsTr("Choose from Library"), role: AlertLayout.Default, preferred: true,
                            name: "chooseLibrary" }];
            if (root.profile.avatarUrl.length > 0)
                //: Photo option: remove
                list.push({ text: qsTr("Remove Photo"), role: AlertLayout.Destructive, name: "removePhoto" });
            //: Cancel button
            list.push({ text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "photoCancel" });
            return list;
        }
        onButtonClicked: index => {
            root.showPhotoOptions = false;
            const chosen = buttons[index].name;
            if (chosen === "chooseLibrary")
                pickerDialog.open();
            else if (chosen === "removePhoto")
                root.model.removePhoto();
        }
    }
    AlertCard {
        name: "signOutAlert"
        shown: root.showSignOutConfirmation
        //: Sign out confirmation title
        title: qsTr("Sign Out?")
        buttons: [
            //: Cancel button
            { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "signOutCancel" },
            //: Sign out button
            { text: qsTr("Sign Out"), role: AlertLayout.Destructive, preferred: true, name: "signOutConfirm" }
        ]
        onButtonClicked: index => {
            root.showSignOutConfirmation = false;
            if (index === 1)
                root.model.signOut();
        }
    }
    AlertCard {
        name: "deleteAccountAlert"
        shown: root.showDeleteConfirmation
        //: Delete account confirmation title
        title: qsTr("Delete Account?")
        //: Delete account warning message
        message: qsTr("This will permanently delete your account and profile. This action cannot be undone.")
        buttons: [
            //: Cancel button
            { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "deleteCancel" },
            //: Delete account button
            { text: qsTr("Delete Account"), role: AlertLayout.Destructive, preferred: true, name: "deleteConfirm" }
        ]
        onButtonClicked: index => {
            root.showDeleteConfirmation = false;
            if (index === 1)
                root.model.deleteAccount();
        }
    }
    AlertCard {
        name: "profileErrorAlert"
        shown: root.profileManager.errorMessage.length > 0
        //: Error alert title
        title: qsTr("Error")
        message: root.profileManager.errorMessage
        //: OK button
        buttons: [{ text: qsTr("OK"), role: AlertLayout.Default, preferred: true, name: "profileErrorOk" }]
        onButtonClicked: root.model.clearError()
    }
}

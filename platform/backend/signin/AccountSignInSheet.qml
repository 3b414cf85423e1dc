// The platform account's sign-in sheet: the app's name, "Continue as …" for each account on this machine, a new
// account with a name, and Cancel. A presentation of its own while the controller has a request, above whatever
// asked for the sign-in.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Backend

PresentationLayer {
    id: root

    required property AccountSignInController controller

    active: controller.presented
    // Escape dismisses the sheet as a swipe down would; the name field passes it on.
    dismissible: true
    onDismissRequested: root.controller.cancel()

    Rectangle {
        objectName: "signInDim"
        anchors.fill: parent
        color: "black"
        opacity: 0.4

        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.cancel()
        }
    }

    Rectangle {
        id: sheet
        objectName: "signInSheet"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(parent.height - 48, content.implicitHeight + 56 + 34)
        radius: 16
        color: Colors.systemGroupedBackground

        // Only the top corners are round: the sheet meets the screen's bottom edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: sheet.radius
            color: sheet.color
        }

        MouseArea {
            anchors.fill: parent // keeps taps on the sheet from reaching the dim behind it
        }

        Capsule {
            anchors.top: parent.top
            anchors.topMargin: 6
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 5
            fillColor: Colors.tertiaryLabel
        }

        AbstractButton {
            id: cancelButton
            objectName: "signInCancel"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.topMargin: 14
            anchors.leftMargin: 8
            padding: 8
            //: Button that closes the account sign-in sheet without signing in
            text: qsTr("Cancel")
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: root.controller.cancel()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            FocusRing {
                target: cancelButton
                shown: cancelButton.visualFocus
                cornerRadius: 8
                outset: 0
            }
            contentItem: StyledText {
                text: cancelButton.text
                color: Colors.systemBlue
                opacity: cancelButton.pressed ? 0.5 : 1
            }
            background: Item {}
        }

        Flickable {
            anchors.fill: parent
            anchors.topMargin: 56
            contentHeight: content.implicitHeight + 34
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: content
                x: 20
                width: sheet.width - 40
                spacing: 16

                ContinuousRectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 72
                    implicitHeight: 72
                    radius: 16
                    fillColor: Colors.accentOrange

                    Symbol {
                        anchors.centerIn: parent
                        name: "figure.walk"
                        size: 38
                        color: "white"
                    }
                }

                StyledText {
                    objectName: "signInTitle"
                    Layout.fillWidth: true
                    text: root.controller.title
                    textStyle: Typography.Title2
                    weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.Heading
                }

                StyledText {
                    Layout.fillWidth: true
                    text: root.controller.subtitle
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                Rectangle {
                    objectName: "signInAccounts"
                    Layout.fillWidth: true
                    visible: root.controller.hasAccounts
                    implicitHeight: accountColumn.implicitHeight
                    radius: 12
                    color: Colors.secondarySystemGroupedBackground

                    Column {
                        id: accountColumn
                        width: parent.width

                        Repeater {
                            model: root.controller.accounts

                            delegate: AbstractButton {
                                id: row
                                required property int index
                                required property string accountId
                                required property string initials
                                required property string continueText

                                objectName: "signInAccount_" + index
                                width: accountColumn.width
                                height: 60
                                enabled: !root.controller.working
                                text: continueText
                                Accessible.role: Accessible.Button
                                Accessible.name: continueText
                                onClicked: root.controller.continueAs(row.accountId)
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()

                                FocusRing {
                                    target: row
                                    shown: row.visualFocus
                                    cornerRadius: 12
                                    outset: -2
                                }

                                background: Rectangle {
                                    radius: 12
                                    color: row.pressed ? Colors.tertiarySystemFill : "transparent"
                                }

                                contentItem: RowLayout {
                                    spacing: 12

                                    Rectangle {
                                        Layout.leftMargin: 16
                                        implicitWidth: 36
                                        implicitHeight: 36
                                        radius: 18
                                        color: Colors.systemGray

                                        StyledText {
                                            anchors.centerIn: parent
                                            text: row.initials
                                            textStyle: Typography.Subheadline
                                            weight: Font.DemiBold
                                            color: "white"
                                        }
                                    }

                                    StyledText {
                                        Layout.fillWidth: true
                                        text: row.continueText
                                        elide: Text.ElideRight
                                    }

                                    Symbol {
                                        Layout.rightMargin: 16
                                        name: "chevron.right"
                                        size: 14
                                        color: Colors.tertiaryLabel
                                    }
                                }

                                Rectangle {
                                    visible: row.index > 0
                                    x: 64
                                    width: parent.width - 64
                                    height: 1 / Screen.devicePixelRatio
                                    color: Colors.separator
                                }
                            }
                        }
                    }
                }

                StyledText {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.bottomMargin: -8
                    //: Heading above the field that names a new account on the sign-in sheet
                    text: qsTr("NEW ACCOUNT")
                    textStyle: Typography.Footnote
                    color: Colors.secondaryLabel
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 50
                    radius: 12
                    color: Colors.secondarySystemGroupedBackground

                    TextField {
                        id: nameField
                        objectName: "signInName"
                        anchors.fill: parent
                        leftPadding: 16
                        rightPadding: 16
                        enabled: !root.controller.working
                        //: Placeholder of the name field of a new account on the sign-in sheet
                        placeholderText: qsTr("Your name")
                        placeholderTextColor: Colors.tertiaryLabel
                        color: Colors.label
                        font: Typography.scaledFont(Typography.Body, Typography.scale, -1, Typography.Default, false)
                        background: Item {}
                        Accessible.name: placeholderText
                        onAccepted: root.controller.createAccount(text, emailField.text)

                        FocusRing {
                            target: nameField
                            cornerRadius: 12
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 50
                    radius: 12
                    color: Colors.secondarySystemGroupedBackground

                    TextField {
                        id: emailField
                        objectName: "signInEmail"
                        anchors.fill: parent
                        leftPadding: 16
                        rightPadding: 16
                        enabled: !root.controller.working
                        //: Placeholder of the optional e-mail field of a new account on the sign-in sheet
                        placeholderText: qsTr("Email (optional)")
                        placeholderTextColor: Colors.tertiaryLabel
                        color: Colors.label
                        font: Typography.scaledFont(Typography.Body, Typography.scale, -1, Typography.Default, false)
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        background: Item {}
                        Accessible.name: placeholderText
                        onAccepted: root.controller.createAccount(nameField.text, text)

                        FocusRing {
                            target: emailField
                            cornerRadius: 12
                        }
                    }
                }

                AbstractButton {
                    id: createButton
                    objectName: "signInCreate"
                    Layout.fillWidth: true
                    implicitHeight: 50
                    enabled: !root.controller.working && root.controller.isValidName(nameField.text)
                             && root.controller.isValidEmail(emailField.text)
                    //: Button that creates a new account with the typed name and signs in with it
                    text: qsTr("Create Account and Continue")
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    onClicked: root.controller.createAccount(nameField.text, emailField.text)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()

                    FocusRing {
                        target: createButton
                        shown: createButton.visualFocus
                        cornerRadius: createButton.height / 2
                    }

                    background: Capsule {
                        fillColor: Colors.label
                        opacity: createButton.enabled ? (createButton.pressed ? 0.7 : 1) : 0.3
                    }
                    contentItem: Item {
                        StyledText {
                            anchors.centerIn: parent
                            visible: !root.controller.working
                            text: createButton.text
                            textStyle: Typography.Headline
                            color: Colors.systemBackground
                        }
                        BusyIndicator {
                            objectName: "signInBusy"
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            running: root.controller.working
                            visible: running
                        }
                    }
                }

                StyledText {
                    objectName: "signInError"
                    Layout.fillWidth: true
                    visible: root.controller.errorText.length > 0
                    text: root.controller.errorText
                    textStyle: Typography.Footnote
                    color: Colors.systemRed
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                StyledText {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: root.controller.footnote
                    textStyle: Typography.Caption
                    color: Colors.tertiaryLabel
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}

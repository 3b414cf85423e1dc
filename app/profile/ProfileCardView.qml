// The card at the top of the settings screen. Signed out it asks the person to sign in and carries the account
// button; signed in the whole card shows the avatar, the name and the e-mail and opens the profile editor. While
// the stored session could not be checked it says so: still signed in, but offline.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Profile

Item {
    id: card

    required property ProfileManager profileManager
    signal profileTapped()

    readonly property bool signedIn: card.profileManager.isSignedIn
    readonly property var profile: card.profileManager.userProfile

    objectName: "profileCard"
    width: parent ? parent.width : 0
    implicitHeight: signedIn ? signedInCard.height : signedOutCard.height
    height: implicitHeight

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }

    // Signed out: the invitation and the sign-in button.
    Column {
        id: signedOutCard
        objectName: "signedOutCard"
        visible: !card.signedIn
        width: parent.width
        topPadding: 16
        bottomPadding: 16
        spacing: 12

        Row {
            x: 16
            width: parent.width - 32
            spacing: 14
            AvatarCircle {
                size: 56
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                StyledText {
                    //: Sign in prompt
                    text: qsTr("Sign In")
                    textStyle: Typography.Body
                    weight: Font.DemiBold
                    design: Typography.Rounded
                }
                StyledText {
                    //: Sign in subtitle
                    text: qsTr("Set up your profile")
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
            }
        }
        Rectangle {
            id: signInButton
            objectName: "signInButton"
            x: 16
            width: parent.width - 32
            height: 44
            radius: 22
            color: Appearance.isDark ? "white" : "black"
            opacity: card.profileManager.isLoading ? 0.6 : (signInTap.pressed ? 0.8 : 1)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: signInLabel.text
            Accessible.onPressAction: card.signIn()
            Keys.onReturnPressed: card.signIn()
            Keys.onEnterPressed: card.signIn()
            Keys.onSpacePressed: card.signIn()
            FocusRing {
                cornerRadius: signInButton.radius
            }
            Row {
                anchors.centerIn: parent
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "person.crop.circle"
                    size: 18
                    color: Appearance.isDark ? "black" : "white"
                }
                StyledText {
                    id: signInLabel
                    anchors.verticalCenter: parent.verticalCenter
                    //: The platform account's sign-in button
                    text: qsTr("Sign in with your account")
                    textStyle: Typography.Body
                    weight: Font.DemiBold
                    color: Appearance.isDark ? "black" : "white"
                }
            }
            MouseArea {
                id: signInTap
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.signIn()
            }
        }
    }

    // Signed in: the whole card is a button that opens the editor.
    Item {
        id: signedInCard
        objectName: "signedInCard"
        visible: card.signedIn
        width: parent.width
        height: 88
        activeFocusOnTab: card.signedIn
        Accessible.role: Accessible.Button
        Accessible.name: nameText.text
        Accessible.onPressAction: card.profileTapped()
        Keys.onReturnPressed: card.profileTapped()
        Keys.onEnterPressed: card.profileTapped()
        Keys.onSpacePressed: card.profileTapped()
        FocusRing {
            cornerRadius: 16
            outset: -3
        }

        Row {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32
            spacing: 14
            AvatarCircle {
                objectName: "profileCardAvatar"
                size: 56
                source: card.profile.avatarUrl
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 56 - 14 - 24
                spacing: 2
                StyledText {
                    id: nameText
                    objectName: "profileCardName"
                    width: parent.width
                    // An empty name is shown as it is; only a missing profile reads "Set Up Profile".
                    //: No name set
                    text: card.profile.hasDisplayName ? card.profile.displayName : qsTr("Set Up Profile")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    textStyle: Typography.Body
                    weight: Font.DemiBold
                    design: Typography.Rounded
                }
                StyledText {
                    objectName: "profileCardEmail"
                    visible: text.length > 0
                    width: parent.width
                    text: card.profileManager.userEmail
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
                Row {
                    objectName: "profileCardOffline"
                    visible: card.profileManager.isOffline
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "wifi.slash"
                        size: 12
                        color: Colors.orange
                    }
                    StyledText {
                        //: Under the profile card while the account could not be reached
                        text: qsTr("Offline: changes wait for the connection")
                        textStyle: Typography.Caption
                        design: Typography.Rounded
                        color: Colors.orange
                    }
                }
            }
        }
        Symbol {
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
            onClicked: card.profileTapped()
        }
    }

    function signIn() {
        if (!card.profileManager.isLoading)
            card.profileManager.signIn();
    }
}

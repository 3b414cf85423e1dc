// The way onto the world board: what it is, the community's figures, the demo of cards, then the account's
// sign-in or the join button.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

Item {
    id: root

    required property TrodboardScreenModel model

    objectName: "joinView"

    Flickable {
        objectName: "joinScroll"
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 32)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(parent.width - 32, 520)
            x: (parent.width - width) / 2
            y: Math.max(16, (parent.height - implicitHeight) / 2)
            spacing: 24

            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "🏆"
                fixedSize: 32
            }
            StyledText {
                objectName: "joinTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                //: Join view title
                text: qsTr("Join the Trodboard")
                textStyle: Typography.Title2
                weight: Font.Bold
            }
            StyledText {
                objectName: "joinDescription"
                width: parent.width - 64
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                //: Join view description
                text: qsTr("Compete on a daily leaderboard, see how your steps stack up, and keep each other moving. Steps sync automatically. Leave anytime.")
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
            }
            TrodboardCommunityStatsView {
                anchors.horizontalCenter: parent.horizontalCenter
                model: root.model
            }
            TrodboardOnboardingAnimationView {
                width: Math.min(parent.width, 360)
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Item {
                width: parent.width
                height: 48
                BusyIndicator {
                    objectName: "joinStepSpinner"
                    anchors.centerIn: parent
                    visible: root.model.joinStep === TrodboardScreenModel.Initial
                    running: visible
                }
                PlainButton {
                    id: signInButton
                    objectName: "signInButton"
                    visible: root.model.joinStep === TrodboardScreenModel.NeedsSignIn
                    anchors.fill: parent
                    anchors.leftMargin: 32
                    anchors.rightMargin: 32
                    focusCornerRadius: height / 2
                    // The sheet it opens is the app's own account sign-in, as the profile's button says.
                    //: Sign-in button of the join screen
                    Accessible.name: qsTr("Sign in with your account")
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Appearance.isDark ? "white" : "black"
                        opacity: signInButton.pressed ? 0.8 : 1
                    }
                    Row {
                        spacing: 6
                        anchors.centerIn: parent
                        Symbol {
                            objectName: "signInSymbol"
                            anchors.verticalCenter: parent.verticalCenter
                            name: "person.crop.circle"
                            size: 17
                            color: Appearance.isDark ? "black" : "white"
                        }
                        StyledText {
                            objectName: "signInLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            //: Sign-in button of the join screen
                            text: qsTr("Sign in with your account")
                            weight: Font.DemiBold
                            color: Appearance.isDark ? "black" : "white"
                        }
                    }
                    onTriggered: root.model.signIn()
                }
                TrodboardCallToAction {
                    objectName: "joinButton"
                    visible: root.model.joinStep === TrodboardScreenModel.Ready
                    anchors.fill: parent
                    enabled: !root.model.isJoining
                    tint: Colors.systemOrange
                    fallbackFill: Colors.systemOrange
                    fallbackHeight: 48
                    //: Join trodboard confirmation button
                    text: root.model.isJoining ? "" : qsTr("Join Trodboard")
                    onClicked: root.model.join()
                    BusyIndicator {
                        objectName: "joiningSpinner"
                        anchors.centerIn: parent
                        visible: root.model.isJoining
                        running: visible
                    }
                }
            }
        }
    }
}

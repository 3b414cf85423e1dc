// The onboarding as one screen: its button asks for health access and then finishes onboarding, so a newcomer
// reaches the tabs.
import QtQuick
import Vexlo.UI

Rectangle {
    id: root
    objectName: "onboardingView"
    color: Colors.appBackground

    signal finished

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -60
        width: parent.width - 64
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 26
            color: Colors.accentOrange

            Symbol {
                anchors.centerIn: parent
                name: "figure.walk"
                size: 48
                color: "white"
            }
        }

        StyledText {
            objectName: "onboardingTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: Typography.LargeTitle
            weight: Font.Bold
            design: Typography.Rounded
            wrapMode: Text.WordWrap
            //: Title of the welcome screen shown before the first launch
            text: qsTr("Welcome to Vexlo")
        }

        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: Typography.Body
            color: Colors.secondaryLabel
            wrapMode: Text.WordWrap
            //: Line under the title of the welcome screen
            text: qsTr("Your steps, walks and workouts in one place.")
        }
    }

    // Return and Enter press the button, as a dialog's default button; not while a presentation covers the screen.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.enabled
        onActivated: root.finished()
    }

    CapsuleButton {
        objectName: "getStartedButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 58
        width: parent.width - 48
        //: Button that finishes the welcome screen and opens the app
        text: qsTr("Get Started")
        onClicked: root.finished()
    }
}

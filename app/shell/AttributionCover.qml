// The attribution questionnaire, raised once by the launch prompt check; its advance action lowers it.
import QtQuick

FullScreenCover {
    id: cover

    signal advance

    PlaceholderScreen {
        anchors.fill: parent
        //: Title of the question how the person found the app
        title: qsTr("How did you find us?")
    }

    CapsuleButton {
        objectName: "attributionContinue"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 58
        width: parent.width - 48
        //: Button that leaves the attribution question
        text: qsTr("Continue")
        onClicked: cover.advance()
    }
}

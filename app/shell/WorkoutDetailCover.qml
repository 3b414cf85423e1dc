// The detail screen of the workout the navigation state names, over whatever tab is shown.
import QtQuick

FullScreenCover {
    id: cover

    property string title
    signal closed

    PlaceholderScreen {
        anchors.fill: parent
        title: cover.title
    }

    CloseButton {
        objectName: "workoutDetailClose"
        x: parent.width - width - 16
        y: 54
        onClicked: cover.closed()
    }
}

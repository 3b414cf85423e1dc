// How far the flow is: an orange capsule over a faint track, 4 points high.
import QtQuick
import Vexlo.UI

Item {
    id: bar

    property real progress: 0

    height: 4
    Accessible.role: Accessible.ProgressBar
    //: Read out for the onboarding's progress bar
    Accessible.name: qsTr("Onboarding progress")
    Accessible.description: Math.round(progress * 100) + "%"

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: Colors.withOpacity(Colors.secondaryLabel, 0.2)
    }
    Rectangle {
        objectName: "progressFill"
        height: parent.height
        radius: 2
        width: bar.width * bar.progress
        color: Colors.accentOrange
        Behavior on width {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }
    }
}

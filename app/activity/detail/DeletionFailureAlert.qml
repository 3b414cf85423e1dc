// A deletion that failed (the health store refused or was unavailable, or the database failed): the workout is
// kept, and the alert says why with one "OK".
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

AlertCard {
    id: root

    /// Up while not empty.
    property string text
    signal closed

    name: "deletionFailureAlert"
    shown: text.length > 0
    //: Alert title when deleting a workout fails and the workout is kept
    title: qsTr("Couldn't Delete Workout")
    message: root.text
    buttons: [
        //: OK button
        { text: qsTr("OK"), role: AlertLayout.Cancel, name: "deletionFailureOkButton" }
    ]
    onButtonClicked: root.closed()
}

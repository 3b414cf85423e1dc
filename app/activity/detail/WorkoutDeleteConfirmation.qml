// Asks before a workout is deleted: "Delete" removes it from the app and the health store, "Cancel" leaves the
// screen and the workout as they are.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

AlertCard {
    id: root

    property bool open: false
    signal confirmed
    signal cancelled

    name: "deleteConfirmation"
    shown: open
    //: Alert title when deleting a workout
    title: qsTr("Delete Workout?")
    //: Explanation shown before confirming workout deletion
    message: qsTr("This will remove the workout from Vexlo and from Vexlo's health store.")
    buttons: [
        //: Confirm delete workout button
        { text: qsTr("Delete"), role: AlertLayout.Destructive, name: "deleteConfirmButton" },
        //: Cancel delete workout button
        { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "deleteCancelButton" }
    ]
    onButtonClicked: index => index === 0 ? root.confirmed() : root.cancelled()
}

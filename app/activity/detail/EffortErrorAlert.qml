// Why saving the effort rating failed, in the error's own words. Refused health access also offers "Open Health",
// the health store's access screen; every button closes the alert.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

AlertCard {
    id: root

    /// The alert is up while it holds an error.
    property effortErrorValue error
    signal openHealthRequested
    signal closed

    readonly property bool holdsError: root.error.hasError
    readonly property bool offersOpenHealth: root.error.offersOpenHealth

    name: "effortErrorAlert"
    shown: holdsError
    //: Alert title when saving the workout effort rating to the health store fails
    title: qsTr("Couldn't Save Effort")
    message: holdsError ? root.error.message : ""
    buttons: offersOpenHealth
             ? [
                   //: Button that opens the Health app to change data permissions
                   { text: qsTr("Open Health"), role: AlertLayout.Default, name: "effortOpenHealthButton" },
                   //: OK button
                   { text: qsTr("OK"), role: AlertLayout.Cancel, name: "effortOkButton" }
               ]
             : [
                   //: OK button
                   { text: qsTr("OK"), role: AlertLayout.Cancel, name: "effortOkButton" }
               ]
    onButtonClicked: index => {
        if (root.offersOpenHealth && index === 0)
            root.openHealthRequested()
        root.closed()
    }
}

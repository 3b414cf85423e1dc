// The platform's alert, wherever it is declared: a title, a message and its buttons over the dimmed window, above
// whatever was presented before it (see SystemAlert for the layout and the keys). Taps beside the card do
// nothing: a button is the only way on.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property string title
    property string message
    /// The buttons in the order the alert lists them: {text, role: AlertLayout.Role (Default if none),
    /// preferred: true for the one Return presses, name: the objectName of the button}.
    property var buttons: []
    /// Names the alert's parts for tests and tools: "<name>Card", "<name>Title", "<name>Message".
    property string name
    /// Up while true.
    property bool shown: false
    readonly property bool alertShown: alert.visible

    /// The button at `index` of `buttons` was tapped.
    signal buttonClicked(int index)

    SystemAlert {
        id: alert
        name: root.name
        shown: root.shown
        title: root.title
        message: root.message
        buttons: root.buttons
        onButtonClicked: index => root.buttonClicked(index)
    }
}

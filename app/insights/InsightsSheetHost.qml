// Presents one of the insights screen's sheets (the yearly goal editor, the settings) while the view asks for it,
// and reports when it closes, also through the sheet's own `dismiss`.
// The presentation makes the content in its own file, so this file is not a bound component.
import QtQuick
import Vexlo.Presentation

AdaptivePresentation {
    id: host

    /// The sheet's content (its `dismiss` signal closes it), made with `sheetProperties`; set them first.
    property Component sheet: null
    property var sheetProperties: ({})
    signal closed

    // qmllint disable unqualified
    content: Item {
        ScreenLoader {
            id: sheetLoader
            anchors.fill: parent
            sourceComponent: host.sheet
            initialProperties: host.sheetProperties
        }
        Connections {
            target: sheetLoader.item
            ignoreUnknownSignals: true
            function onDismiss() {
                host.isPresented = false
            }
        }
    }
    // qmllint enable unqualified
    onIsPresentedChanged: if (!isPresented)
        closed()
    onDismissed: closed()
    Component.onCompleted: isPresented = true
}

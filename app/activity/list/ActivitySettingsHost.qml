// Presents the settings sheet while the screen model asks for it (a sheet on regular widths, a cover on compact
// ones) and tells the model when it closes, also when the sheet's own close button (its `dismiss`) closes it.
// The presentation makes the content in its own file, so this file is not a bound component.
import QtQuick
import Vexlo.Presentation
import Vexlo.Activity

AdaptivePresentation {
    id: host

    required property ActivityModel screen
    /// The sheet's content (its `dismiss` signal closes it); none shows an empty sheet.
    property Component sheet: null

    objectName: "settingsPresentation"
    // qmllint disable unqualified
    content: Item {
        Loader {
            id: sheetLoader
            anchors.fill: parent
            sourceComponent: host.sheet
        }
        Connections {
            target: sheetLoader.item
            ignoreUnknownSignals: true
            function onDismiss() {
                host.screen.showSettings = false
            }
        }
    }
    // qmllint enable unqualified
    onIsPresentedChanged: if (!isPresented)
        screen.showSettings = false
    onDismissed: screen.showSettings = false

    Component.onCompleted: isPresented = screen.showSettings
    Connections {
        target: host.screen
        function onShowSettingsChanged() {
            host.isPresented = host.screen.showSettings
        }
    }
}

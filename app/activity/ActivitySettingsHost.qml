// Presents the settings sheet while the screen model asks for it (a sheet on regular widths, a cover on compact
// ones) and tells the model when it closes. The presentation makes the content in its own file, so this file
// is not a bound component.
import QtQuick
import Vexlo.Presentation
import Vexlo.Activity

AdaptivePresentation {
    id: host

    required property ActivityScreenModel screen
    /// The sheet's content; none shows an empty sheet.
    property Component sheet: null

    objectName: "settingsPresentation"
    content: sheet !== null ? sheet : emptySheet
    onIsPresentedChanged: if (!isPresented)
        screen.showSettings = false
    onDismissed: screen.showSettings = false

    Connections {
        target: host.screen
        function onShowSettingsChanged() {
            host.isPresented = host.screen.showSettings
        }
    }
    Component {
        id: emptySheet
        Item {}
    }
}

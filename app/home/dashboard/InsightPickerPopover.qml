// An insight's mode picker in a popover at the insight. Compiled the first time it opens: most starts never open
// it.
import QtQuick
import Vexlo.Home

ModePopover {
    id: root

    /// The insight that opened it: its modes, its mode and its services; a pick is reported through it.
    required property InsightPickerButton button

    objectName: "insightPopover"
    onClosed: root.button.showPicker = false

    // Made each time the popover opens, from the popover's own properties.
    // qmllint disable unqualified
    content: ModePickerList {
        objectName: "insightPicker"
        options: root.button.insight.pickerOptions
        selection: root.button.mode
        services: root.button.services
        onChosen: mode => {
            root.button.modePicked(mode)
            root.button.showPicker = false
        }
    }
    // qmllint enable unqualified
}

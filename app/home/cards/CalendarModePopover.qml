// The step card's calendar mode picker in a popover at the card's heading. Compiled the first time it opens: most
// starts never open it.
import QtQuick
import Vexlo.Home

ModePopover {
    id: root

    /// The card's content view: its mode is read and written here, and its flag closes the picker.
    required property StepCountContentView view

    objectName: "calendarModePopover"
    onClosed: root.view.showCalendarModePicker = false

    // Made each time the popover opens, from the popover's own properties.
    // qmllint disable unqualified
    content: CalendarModePickerList {
        objectName: "calendarModePicker"
        selection: root.view.content.calendarViewMode
        onChosen: mode => {
            root.view.content.calendarViewMode = mode
            root.view.showCalendarModePicker = false
        }
    }
    // qmllint enable unqualified
}

// The home chart's range picker in a popover at the chart section. Compiled the first time it opens: most starts
// never open it.
import QtQuick
import Vexlo.Home

ModePopover {
    id: root

    required property HomeModel model

    objectName: "chartRangePopover"
    onClosed: root.model.showChartRangePicker = false

    // Made each time the popover opens, from the popover's own properties.
    // qmllint disable unqualified
    content: CalendarModePickerList {
        objectName: "chartRangePicker"
        selection: root.model.homeChartRange
        onChosen: mode => root.model.chooseChartRange(mode)
    }
    // qmllint enable unqualified
}

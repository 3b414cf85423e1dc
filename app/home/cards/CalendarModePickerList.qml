// The calendar modes (Day, Week, Month) with a checkmark at `selection`; a tap reports the mode through `chosen`
// (also for the mode already selected) and leaves storing it to the owner. Sits in a ModePopover.
import Vexlo.Home

ModePickerList {
    options: ModePickerModel.CalendarModes
    // The calendar's owner reloads what the mode changes.
    services: null
}

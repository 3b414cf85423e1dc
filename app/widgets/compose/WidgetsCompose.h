#pragma once
// The widget centre's wiring to the stores: the timelines reload whenever what a widget shows changed.

namespace vexlo {

class DataStore;
class DataStoreWorkouts;

namespace widgets {
class WidgetCenter;
}

/// Every step widget reloads after a change of the stored days, the workout calendar after an import; `center`
/// outlives both stores.
void composeWidgetReloads(DataStore& store, DataStoreWorkouts& workouts, widgets::WidgetCenter& center);

} // namespace vexlo

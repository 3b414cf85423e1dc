#include "app/widgets/compose/WidgetsCompose.h"

#include "app/steps/DataStore.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "platform/widgets/WidgetCenter.h"

namespace vexlo {

void composeWidgetReloads(DataStore& store, DataStoreWorkouts& workouts, widgets::WidgetCenter& center)
{
    // The centre is no QObject: it outlives the stores, whose connections go with them.
    QObject::connect(&store, &DataStore::widgetTimelinesOutdated, &store, [&center] { center.reloadAllTimelines(); });
    QObject::connect(&workouts, &DataStoreWorkouts::widgetTimelinesOutdated, &workouts,
                     [&center](const QString& kind) { center.reloadTimelines(kind); });
}

} // namespace vexlo

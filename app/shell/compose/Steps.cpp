#include "app/shell/compose/Steps.h"

namespace vexlo::compose {

std::unique_ptr<Steps> makeSteps(HealthServices& health, const health::AccessRequest& healthTypes,
                                 AbsentManagers& absent, widgets::WidgetCenter& widgetCenter)
{
    auto steps = std::make_unique<Steps>(*health.store, healthTypes, absent, widgetCenter);
    steps->watchInputs.attach(steps->dataStore, steps->dataStoreWorkouts);
    QObject::connect(&steps->dataStore, &DataStore::todayLoaded, &steps->watchLink,
                     &WatchConnectivityManager::sendStepData);
    steps->later.workouts = &steps->dataStoreWorkouts;
    return steps;
}

} // namespace vexlo::compose

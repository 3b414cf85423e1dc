/*
 * Connects the stores' signals straight to the manager's sends, so signal and send parameters must
 * stay compatible; each connection ends when either of its two objects is destroyed.
 */
#include "app/watch/compose/WatchCompose.h"

#include "app/steps/DataStore.h"
#include "app/watch/WatchConnectivityManager.h"
#include "app/workouts/store/DataStoreWorkouts.h"

namespace vexlo {

void composeWatch(DataStore& store, DataStoreWorkouts& workouts, WatchConnectivityManager& watch)
{
    QObject::connect(&store, &DataStore::todayLoaded, &watch, &WatchConnectivityManager::sendStepData);
    QObject::connect(&workouts, &DataStoreWorkouts::recentWorkoutsChanged, &watch,
                     &WatchConnectivityManager::sendRecentWorkouts);
}

} // namespace vexlo

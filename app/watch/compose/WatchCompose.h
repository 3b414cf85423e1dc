#pragma once
// The watch link's wiring to the stores: what the paired watch shows follows the day and the workouts.

namespace vexlo {

class DataStore;
class DataStoreWorkouts;
class WatchConnectivityManager;

/// Today's load sends the week's, the month's and today's figures; a change of the newest workouts sends them.
void composeWatch(DataStore& store, DataStoreWorkouts& workouts, WatchConnectivityManager& watch);

} // namespace vexlo

#pragma once
// The step store and its workout side put together.

namespace vexlo {

class DataStore;
class DataStoreWorkouts;
class NewWorkoutFollowUp;

/// A deletion raises the store's `workoutDataVersion`, which the workout screens follow; each import that the
/// health store's workout changes started runs the follow-up of a workout that has just ended.
void composeWorkoutStore(DataStore& store, DataStoreWorkouts& workouts, NewWorkoutFollowUp& followUp);

} // namespace vexlo

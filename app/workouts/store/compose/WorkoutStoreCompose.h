#pragma once
// The step store and its workout side put together, and the follow-up of a workout that has just ended.

namespace vexlo {

class DataStore;
class DataStoreWorkouts;
class NewWorkoutFollowUp;

/// A deletion raises the store's `workoutDataVersion`, which the workout screens follow.
void composeWorkoutStore(DataStore& store, DataStoreWorkouts& workouts);

/// Each import that the health store's workout changes started runs the follow-up.
void composeWorkoutFollowUp(DataStore& store, NewWorkoutFollowUp& followUp);

} // namespace vexlo

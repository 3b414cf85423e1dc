/*
 * Joins the stores and the follow-up by Qt signals alone; with the receiver as context, each
 * connection ends when either side is destroyed.
 */
#include "app/workouts/store/compose/WorkoutStoreCompose.h"

#include "app/steps/DataStore.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/NewWorkoutFollowUp.h"

namespace vexlo {

void composeWorkoutStore(DataStore& store, DataStoreWorkouts& workouts)
{
    // Every call adds a connection: composed twice, one deletion would raise the version by 2.
    QObject::connect(&workouts, &DataStoreWorkouts::workoutDeleted, &store,
                     [&store] { store.setWorkoutDataVersion(store.workoutDataVersion() + 1); });
}

void composeWorkoutFollowUp(DataStore& store, NewWorkoutFollowUp& followUp)
{
    QObject::connect(&store, &DataStore::newWorkoutCheckDue, &followUp, &NewWorkoutFollowUp::handleNewWorkout);
}

} // namespace vexlo

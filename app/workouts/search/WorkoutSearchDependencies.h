#pragma once
// What the activity list's search state runs on in the app: the shared parser and the shared workout database.

#include "app/workouts/search/WorkoutSearchState.h"

namespace vexlo {

WorkoutSearchState::Dependencies liveWorkoutSearchDependencies();

} // namespace vexlo

#pragma once
// What the activity list's search state runs on in the app: the search parser and the workout database.

#include "app/workouts/search/WorkoutSearchState.h"

namespace vexlo {

class WorkoutRepository;
class WorkoutSearchParser;

/// Both are read at each call and must outlive the dependencies.
WorkoutSearchState::Dependencies workoutSearchDependencies(WorkoutRepository& repository, WorkoutSearchParser& parser);

} // namespace vexlo

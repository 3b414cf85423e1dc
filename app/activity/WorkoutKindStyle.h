#pragma once
// How the activity views draw a stored workout kind: its colour on the screen's appearance.
#include "app/workouts/model/WorkoutType.h"

#include <QColor>

namespace vexlo::activity {

/// The kind's colour in the light or the dark appearance; the one kind given by components keeps them in both.
QColor workoutKindColor(WorkoutType type, bool dark);

} // namespace vexlo::activity

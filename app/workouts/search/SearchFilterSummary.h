#pragma once
// The one line under the workout search field that says how the text was understood, and the names of the
// workout kinds a query refers to.

#include "app/foundation/Units.h"
#include "app/workouts/store/WorkoutSearchQuery.h"
#include "platform/core/Clock.h"

#include <QString>
#include <QStringList>

namespace vexlo::SearchFilterSummary {

/// The short names of the searchable kinds that the query's entries refer to (either text containing the other,
/// ignoring case), each once, in the order the entries name them.
QStringList matchedWorkoutTypeNames(const WorkoutSearchQuery& query);

/// Up to eight parts joined by " · ": kinds, dates, hours, weekdays, distance, duration, order, limit. Empty when
/// none applies.
QString filterSummary(const WorkoutSearchQuery& query, UnitSystem unitSystem, const CalendarSettings& calendar);
/// With the unit setting and the calendar in force.
QString filterSummary(const WorkoutSearchQuery& query);

} // namespace vexlo::SearchFilterSummary

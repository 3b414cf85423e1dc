#pragma once
// What the search index holds of a workout and of a leaderboard board: the entities' titles, descriptions,
// keywords and texts, and the links that open them. No place goes in: a workout's start coordinate stays in the
// workout database.

#include "app/searchindex/BoardListSource.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/searchindex/SearchableItem.h"

#include <QString>
#include <QStringList>

namespace vexlo::searchindex {

inline QString workoutEntityType()
{
    return QStringLiteral("WorkoutEntity");
}
inline QString boardEntityType()
{
    return QStringLiteral("TrodboardBoardEntity");
}

/// "hot" from 28 °C, "cold" up to 5 °C (and for a value that is no number), "mild" between.
QString temperatureWord(double celsius);
/// A run of at least 10 km or 70 minutes.
bool isLongRun(const WorkoutData& workout);

/// The activity name, the stored type, indoor or outdoor, the month, the year, "long run", the temperature word.
QStringList spotlightKeywords(const WorkoutData& workout);
/// The workout in words, parts joined by ". ": activity, indoor or outdoor, date and time, distance, pace,
/// elevation, temperature, humidity, "long run".
QString spotlightBody(const WorkoutData& workout);

SearchableItem workoutSearchableItem(const WorkoutData& workout);
SearchableItem boardSearchableItem(const IndexedBoard& board);

/// vexlo://open?screen=WORKOUT_DETAIL&workoutId=<UUID>.
QString workoutLink(const QUuid& id);
/// vexlo://open?screen=TRODBOARD&board=<board id>.
QString boardLink(const QString& boardId);

} // namespace vexlo::searchindex

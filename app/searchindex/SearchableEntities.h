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

/// The workout's entity texts (keywords and body) without its place.
SearchableItem workoutSearchableItem(const WorkoutData& workout);
SearchableItem boardSearchableItem(const IndexedBoard& board);

/// vexlo://open?screen=WORKOUT_DETAIL&workoutId=<UUID>.
QString workoutLink(const QUuid& id);
/// vexlo://open?screen=TRODBOARD&board=<board id>.
QString boardLink(const QString& boardId);

} // namespace vexlo::searchindex

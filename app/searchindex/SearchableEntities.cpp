/*
 * Turns a workout or a board into the item that the search index stores, and builds the link that
 * opens it. The entity type and identifier name the entry, and the link carries the same id.
 */
#include "app/searchindex/SearchableEntities.h"

#include "app/foundation/BoardSearchAttributes.h"
#include "app/workouts/model/WorkoutEntity.h"
#include "app/workouts/model/WorkoutType.h"

#include <QUrl>

namespace vexlo::searchindex {

QString workoutLink(const QUuid& id)
{
    return QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") +
           id.toString(QUuid::WithoutBraces).toUpper();
}

// The colon is exempt from percent-encoding, so "group:" stays as it is, while a character such as
// & cannot end the parameter early.
QString boardLink(const QString& boardId)
{
    return QStringLiteral("vexlo://open?screen=TRODBOARD&board=") +
           QString::fromLatin1(QUrl::toPercentEncoding(boardId, ":"));
}

SearchableItem workoutSearchableItem(const WorkoutData& workout)
{
    const QString body = WorkoutEntityTexts::body(workout, std::nullopt);
    SearchableItem item;
    item.entityType = workoutEntityType();
    // Must match the form in which `SpotlightEntityIndex` names deleted workouts, upper case
    // without braces; otherwise their entries would not be found.
    item.identifier = workout.id.toString(QUuid::WithoutBraces).toUpper();
    item.title = localizedName(workoutTypeOrOther(workout.workoutType));
    // The entity's display subtitle: the abbreviated date with the short time.
    item.subtitle = WorkoutEntityTexts::startText(workout.startDate);
    item.contentDescription = body;
    item.keywords = WorkoutEntityTexts::keywords(workout);
    item.textContent = body;
    item.startDate = workout.startDate;
    item.link = workoutLink(workout.id);
    return item;
}

SearchableItem boardSearchableItem(const IndexedBoard& board)
{
    const BoardSearchAttributes attributes = boardSearchAttributes(board.name);
    SearchableItem item;
    item.entityType = boardEntityType();
    item.identifier = board.id;
    item.title = attributes.title;
    item.contentDescription = attributes.contentDescription;
    // A board has no date to show, so its description doubles as the subtitle.
    item.subtitle = item.contentDescription;
    item.keywords = attributes.keywords;
    item.textContent = attributes.textContent;
    item.link = boardLink(board.id);
    return item;
}

} // namespace vexlo::searchindex

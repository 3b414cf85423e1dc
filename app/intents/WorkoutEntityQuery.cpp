/*
 * Finds stored workouts by identifier, recency or text and turns them into entities, picker rows
 * or JSON. Text goes to the parser first; a usable query is run by the repository, and otherwise
 * the words are matched against recent workouts. Searches work on plain workout data, and the
 * place is looked up only when an entity is built from a result.
 */
#include "app/intents/WorkoutEntityQuery.h"

#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/store/WorkoutRepository.h"

#include <QJsonArray>

namespace vexlo::intents {

namespace {

/// Case- and diacritic-insensitive form, as the platform's localized standard comparison treats text.
QString folded(const QString& text)
{
    QString plain;
    // Decomposition has to come first: it splits "é" into "e" and a combining accent, which the
    // loop then drops, so "Café" ends as "cafe".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    }
    return plain.toCaseFolded();
}

QJsonValue optionalNumber(const std::optional<double>& value)
{
    // An absent value becomes an explicit null, which keeps it distinct from a measured 0.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

// The activity name is written twice, as `activityName` and as `title`. The start date is given in
// UTC.
QJsonObject workoutEntityJson(const WorkoutEntity& entity)
{
    return {
        {QStringLiteral("id"), entity.id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("activityName"), entity.activityName},
        {QStringLiteral("symbol"), entity.symbol},
        {QStringLiteral("startDate"), entity.startDate.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("distance"), entity.distanceMeters},
        {QStringLiteral("duration"), entity.durationSeconds},
        {QStringLiteral("activeEnergy"), entity.activeEnergyKilocalories},
        {QStringLiteral("pace"), optionalNumber(entity.paceMetersPerSecond)},
        {QStringLiteral("elevation"), optionalNumber(entity.elevationMeters)},
        {QStringLiteral("temperature"), optionalNumber(entity.temperatureCelsius)},
        {QStringLiteral("humidity"), optionalNumber(entity.humidity)},
        {QStringLiteral("title"), entity.activityName},
        {QStringLiteral("subtitle"), entity.subtitle()},
        {QStringLiteral("text"), entity.plainText()},
    };
}

WorkoutEntityQuery::WorkoutEntityQuery(WorkoutRepository& workouts, WorkoutTextParsing& parser)
    : workouts_(workouts), parser_(parser)
{
}

WorkoutEntity WorkoutEntityQuery::entity(const WorkoutData& workout) const
{
    // Costs a separate repository lookup per workout, so callers shorten their lists before
    // building entities.
    return WorkoutEntity::make(workout, workouts_.getLocation(workout.id));
}

QList<WorkoutEntity> WorkoutEntityQuery::entities(const QList<QUuid>& ids) const
{
    QList<WorkoutEntity> found;
    for (const QUuid& id : ids) {
        // A workout deleted since its identifier was handed out is skipped without an error.
        if (const std::optional<WorkoutData> workout = workouts_.get(id))
            found << entity(*workout);
    }
    return found;
}

QList<WorkoutEntity> WorkoutEntityQuery::suggestedEntities() const
{
    QList<WorkoutEntity> suggested;
    for (const WorkoutData& workout : workouts_.recentWorkouts(suggestionCount))
        suggested << entity(workout);
    return suggested;
}

// Expects text that is trimmed and not empty: every string contains the empty string, so empty
// text would match each workout up to the limit. entitiesMatching rules that out before it calls.
QList<WorkoutData> WorkoutEntityQuery::matchByWords(const QList<WorkoutData>& recent, const QString& trimmedText)
{
    const QString wanted = folded(trimmedText);
    QList<WorkoutData> kept;
    for (const WorkoutData& workout : recent) {
        // As the input runs from newest to oldest, stopping here keeps the newest matches and
        // spares the older ones the folding.
        if (kept.size() >= matchLimit)
            break;
        const QString name = localizedName(workoutTypeOrOther(workout.workoutType));
        // The body without the kept place: a match by coordinates would be no match by words.
        if (name.contains(trimmedText, Qt::CaseInsensitive) ||
            folded(WorkoutEntityTexts::body(workout, std::nullopt)).contains(wanted))
            kept << workout;
    }
    return kept;
}

void WorkoutEntityQuery::entitiesMatching(const QString& text, std::function<void(QList<WorkoutEntity>)> done) const
{
    const QString trimmed = text.trimmed();
    // Blank text is answered at once, without asking the parser.
    if (trimmed.isEmpty())
        return done({});
    // The callback uses `this`, so the query object must still exist when the parser answers. The
    // trimmed text is captured by value because the local is gone if that happens after this
    // function returns.
    parser_.parse(trimmed, [this, trimmed, done = std::move(done)](std::optional<WorkoutSearchQuery> query) {
        QList<WorkoutData> found;
        // The word match steps in only when the parser gives no query or an empty one. A usable
        // query that finds nothing gives an empty answer, with no second attempt.
        if (query && !query->isEmpty())
            found = workouts_.search(*query).mid(0, matchLimit);
        else
            found = matchByWords(workouts_.recentWorkouts(fallbackScanLimit), trimmed);
        // Built after the cut to `matchLimit`, so at most fifteen places are looked up.
        QList<WorkoutEntity> entities;
        for (const WorkoutData& workout : found)
            entities << entity(workout);
        done(entities);
    });
}

// The map is ordered by UUID, not by `ids`, and a repeated identifier takes one entry. No place is
// looked up, as the rows do not show one.
QMap<QUuid, WorkoutDisplayRepresentation> WorkoutEntityQuery::displayRepresentations(const QList<QUuid>& ids) const
{
    QMap<QUuid, WorkoutDisplayRepresentation> shown;
    for (const QUuid& id : ids) {
        const std::optional<WorkoutData> workout = workouts_.get(id);
        if (!workout)
            continue;
        const WorkoutType type = workoutTypeOrOther(workout->workoutType);
        // A workout that does not record whether it was indoors gets the symbol for one that was
        // not.
        shown.insert(id, {localizedName(type), WorkoutEntityTexts::startText(workout->startDate),
                          symbolName(type, workout->isIndoor.value_or(false))});
    }
    return shown;
}

} // namespace vexlo::intents

#pragma once
// How the system finds workouts for the intents: by identifier, by typed or spoken words, as suggestions, and
// as the rows of a picker. Every answer reads the workout database afresh.
#include "app/intents/AppIntentServices.h"
#include "app/workouts/model/WorkoutEntity.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QUuid>

#include <functional>

namespace vexlo {
class WorkoutRepository;
}

namespace vexlo::intents {

/// How a workout reads in a picker.
struct WorkoutDisplayRepresentation
{
    QString title;
    QString subtitle;
    QString image; ///< a symbol name

    bool operator==(const WorkoutDisplayRepresentation&) const = default;
};

/// The entity as automation receives it.
QJsonObject workoutEntityJson(const WorkoutEntity& entity);

class WorkoutEntityQuery
{
public:
    static constexpr int matchLimit = 15;
    static constexpr int suggestionCount = 10;
    /// How many recent workouts the plain-words match looks through.
    static constexpr int fallbackScanLimit = 100;

    WorkoutEntityQuery(WorkoutRepository& workouts, WorkoutTextParsing& parser);

    /// The entity of a stored workout, with its kept place.
    WorkoutEntity entity(const WorkoutData& workout) const;
    /// The workouts of `ids` that are still stored, in the order of `ids`.
    QList<WorkoutEntity> entities(const QList<QUuid>& ids) const;
    /// The ten newest workouts.
    QList<WorkoutEntity> suggestedEntities() const;
    /// At most fifteen workouts that `text` finds; `done` is called once, on the GUI thread.
    void entitiesMatching(const QString& text, std::function<void(QList<WorkoutEntity>)> done) const;
    /// Title, subtitle and symbol of the workouts of `ids` that are still stored.
    QMap<QUuid, WorkoutDisplayRepresentation> displayRepresentations(const QList<QUuid>& ids) const;

    /// The plain-words match over `recent` (newest first): the activity name, else the body without places.
    static QList<WorkoutData> matchByWords(const QList<WorkoutData>& recent, const QString& trimmedText);

private:
    WorkoutRepository& workouts_;
    WorkoutTextParsing& parser_;
};

} // namespace vexlo::intents

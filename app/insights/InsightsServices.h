#pragma once
// What the insights screen asks of the workout side: the workout figures of a year, the years that have any, a
// workout's route, a fresh import, and the workout's detail screen.
#include "app/insights/YearlyInsights.h"
#include "app/workouts/model/WorkoutData.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

namespace vexlo::insights {

class InsightsWorkouts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the insights screen's workouts")
public:
    using QObject::QObject;
    using Route = std::optional<QList<std::pair<double, double>>>;

    /// Called off the GUI thread, any number of times at once.
    virtual QList<int> workoutYears() const = 0;
    /// The workout figures of the calendar year in the calendar's zone.
    virtual YearWorkoutFigures workoutFigures(int year, const DayCalendar& calendar) const = 0;
    /// The route's (latitude, longitude) points, in recorded order; none when there is none. `done` runs once on
    /// the GUI thread, never once `context` is gone.
    virtual void fetchRoute(const QUuid& workoutId, QObject* context, std::function<void(Route)> done) = 0;
    /// Asks the store to import the health store's workouts again.
    virtual void refreshWorkouts() = 0;
};

} // namespace vexlo::insights

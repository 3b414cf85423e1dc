/*
 * Answers the insights screen's questions about workouts from the workout repository, and passes
 * route and refresh requests on to the store. Year figures come back directly on the calling
 * thread, while a route arrives later through a callback that hops to the GUI thread.
 */
#include "app/insights/StoreInsightsWorkouts.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/MainThread.h"

#include <QPointer>

namespace vexlo::insights {

QList<int> StoreInsightsWorkouts::workoutYears() const
{
    return repository_.availableYears();
}

YearWorkoutFigures storedYearWorkoutFigures(WorkoutRepository& repository, int year, const DayCalendar& calendar)
{
    const QDate first(year, 1, 1);
    const QDate next(year + 1, 1, 1);
    // QDate has no year 0, so the years 0 and -1 (whose next year is 0) give empty figures instead
    // of a range with an invalid end.
    if (!first.isValid() || !next.isValid())
        return {};
    return yearWorkoutFiguresFrom(
        repository.rangeFigures(calendar.startOfDay(first), calendar.startOfDay(next), calendar.zone()));
}

YearWorkoutFigures StoreInsightsWorkouts::workoutFigures(int year, const DayCalendar& calendar) const
{
    return storedYearWorkoutFigures(repository_, year, calendar);
}

void StoreInsightsWorkouts::fetchRoute(const QUuid& workoutId, QObject* context, std::function<void(Route)> done)
{
    // The guard is tested inside the dispatched call, not before it: the context may be destroyed
    // while that call waits its turn.
    QPointer<QObject> guard = context;
    store_.fetchRoute(workoutId, [guard, done = std::move(done)](std::optional<std::vector<health::Location>> found) {
        Route route;
        if (found) {
            route.emplace();
            route->reserve(static_cast<qsizetype>(found->size()));
            for (const auto& location : *found)
                route->append({location.latitude, location.longitude});
        }
        // The health store answers on its own queue; the screen reads the route on the GUI thread.
        MainThread::dispatch([guard, done, route = std::move(route)] {
            if (guard)
                done(route);
        });
    });
}

void StoreInsightsWorkouts::refreshWorkouts()
{
    store_.fetchWorkouts();
}

} // namespace vexlo::insights

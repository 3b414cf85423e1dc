/*
 * Serves workout years and year figures from a list the test sets, and parks route requests until
 * the test answers them by workout id. The list is read and replaced under one mutex, so a reader
 * on another thread sees either the old list or the new one. The requests and the refresh count
 * carry no lock and belong on a single thread.
 */
#pragma once
// The insights screen's workouts as a test sets them; route answers wait until the test gives them.
#include "app/insights/InsightsServices.h"

#include <QMap>
#include <QPointer>

#include <mutex>

namespace vexlo::test {

class FakeInsightsWorkouts final : public insights::InsightsWorkouts
{
public:
    QList<int> workoutYears() const override
    {
        std::lock_guard lock(mutex_);
        QList<int> years;
        for (const auto& workout : workouts_) {
            // Each year comes out once, in the order of the list; nothing here sorts them.
            if (!years.contains(workout.startDate.date().year()))
                years.append(workout.startDate.date().year());
        }
        return years;
    }
    insights::YearWorkoutFigures workoutFigures(int year, const DayCalendar& calendar) const override
    {
        std::lock_guard lock(mutex_);
        QList<WorkoutData> found;
        for (const auto& workout : workouts_) {
            if (workout.startDate.date().year() == year)
                found.append(workout);
        }
        return insights::computeYearWorkoutFigures(found, calendar);
    }
    void fetchRoute(const QUuid& workoutId, QObject* context, std::function<void(Route)> done) override
    {
        requests.append({workoutId, QPointer<QObject>(context), std::move(done)});
    }
    void refreshWorkouts() override { ++refreshes; }

    void setWorkouts(QList<WorkoutData> workouts)
    {
        std::lock_guard lock(mutex_);
        workouts_ = std::move(workouts);
    }
    /// Answers the pending request for `id`.
    bool answer(const QUuid& id, const Route& route)
    {
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (requests[i].id == id) {
                // Taken out before the callback runs, so a callback that asks for another route
                // can append to the list without disturbing this one.
                auto request = requests.takeAt(i);
                // A context destroyed in the meantime silences the callback, yet the request still
                // counts as answered.
                if (request.context)
                    request.done(route);
                return true;
            }
        }
        return false;
    }

    struct Request
    {
        QUuid id;
        QPointer<QObject> context;
        std::function<void(Route)> done;
    };
    QList<Request> requests;
    int refreshes = 0;

private:
    mutable std::mutex mutex_;
    QList<WorkoutData> workouts_;
};

} // namespace vexlo::test

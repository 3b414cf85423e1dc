/*
 * Serves the Activity tab's workout interface from three parts: the repository answers the month,
 * year and stamp queries, the data store does the refresh, and a search object built over the same
 * repository takes the search calls. Repository writes come back out as workoutsChanged through
 * queued connections, so listeners run from this object's event loop after the write was
 * announced. The repository and data store are held by reference and have to outlive this object.
 */
#include "app/activity/ActivityStores.h"

#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"

namespace vexlo::activity {

StoreActivityWorkouts::StoreActivityWorkouts(WorkoutRepository& repository, DataStoreWorkouts& workouts,
                                             const WorkoutSearchParser& parser, QObject* parent)
    : ActivityWorkouts(parent), repository_(repository), workouts_(workouts), search_(repository, parser)
{
    // The repository tells of its writes from the thread that made them (an import's); the list hears of them on
    // its own.
    connect(&repository, &WorkoutRepository::workoutsSaved, this, &ActivityWorkouts::workoutsChanged,
            Qt::QueuedConnection);
    connect(&repository, &WorkoutRepository::workoutsDeleted, this, &ActivityWorkouts::workoutsChanged,
            Qt::QueuedConnection);
    connect(&repository, &WorkoutRepository::allWorkoutsDeleted, this, &ActivityWorkouts::workoutsChanged,
            Qt::QueuedConnection);
}

QList<QHash<QString, int>> StoreActivityWorkouts::monthKindCounts(int year) const
{
    return repository_.monthKindCounts(year);
}

// The range runs from the start of the month's first day to the start of the next month's first
// day, so month 12 of 2023 ends at 1 January 2024. startOfDay copes with zones where a clock
// change skips midnight.
QList<WorkoutData> StoreActivityWorkouts::workoutsInMonth(int year, int month) const
{
    const QTimeZone zone = Calendar::current().timeZone;
    const QDate first(year, month, 1);
    // A month outside 1 to 12, or year 0, makes an invalid date and yields an empty list without a
    // query.
    if (!first.isValid())
        return {};
    return repository_.workoutsBetween(first.startOfDay(zone), first.addMonths(1).startOfDay(zone));
}

QList<int> StoreActivityWorkouts::availableYears() const
{
    return repository_.availableYears();
}

QList<qint64> StoreActivityWorkouts::changeStamp() const
{
    // The repository itself is part of it: another one (a test's) has stamps of its own.
    if (const auto own = repository_.changeStamp())
        return {qint64(quintptr(&repository_)), own->first, own->second};
    return {};
}

void StoreActivityWorkouts::loadWorkouts(std::function<void()> done)
{
    // The fetch's own result is dropped; callers read the workouts through the queries above. The
    // callback is called unconditionally, so it must hold a function.
    workouts_.fetchWorkouts([done = std::move(done)](auto) { done(); });
}

void StoreActivityWorkouts::parse(const QString& text, ParseCompletion completion)
{
    search_.parse(text, std::move(completion));
}

QStringList StoreActivityWorkouts::distinctWorkoutTypes() const
{
    return search_.distinctWorkoutTypes();
}

QList<WorkoutData> StoreActivityWorkouts::search(const WorkoutSearchQuery& query, int offset, int count) const
{
    return search_.search(query, offset, count);
}

bool StoreActivityWorkouts::isSearchAvailable() const
{
    return search_.isSearchAvailable();
}

} // namespace vexlo::activity

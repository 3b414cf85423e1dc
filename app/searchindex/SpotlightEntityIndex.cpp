#include "app/searchindex/SpotlightEntityIndex.h"

#include "app/searchindex/SearchableEntities.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Log.h"

namespace vexlo::searchindex {

namespace {

const QString logTag = QStringLiteral("SpotlightEntityIndex");

void logFailure(const QString& prefix, const QString& error)
{
    Log::line(logTag, prefix + error);
}

QString indexFailurePrefix(const QString& entityType)
{
    return QStringLiteral("Failed to index ") + entityType + QStringLiteral(": ");
}

QList<QUuid> idsOf(const QList<WorkoutData>& workouts)
{
    QList<QUuid> ids;
    ids.reserve(workouts.size());
    for (const auto& workout : workouts)
        ids.append(workout.id);
    return ids;
}

} // namespace

SpotlightEntityIndex::SpotlightEntityIndex(WorkoutRepository& workouts, const BoardListSource& boards,
                                           SearchableIndex& index, QObject* parent)
    : QObject(parent), workouts_(workouts), boards_(boards), index_(index)
{
    launchReindex_.setSingleShot(true);
    launchReindex_.setInterval(launchReindexDelay);
    connect(&launchReindex_, &QTimer::timeout, this, &SpotlightEntityIndex::startLaunchReindex);
}

SpotlightEntityIndex::~SpotlightEntityIndex()
{
    // The database may still write (and call us) on other threads until it closes: no more from here on.
    disconnect(&workouts_, nullptr, this, nullptr);
    // A quit before the launch's re-index began leaves it to the next launch: the hooks kept this run's changes.
    launchReindex_.stop();
    queue_.sync([] {});
}

void SpotlightEntityIndex::install()
{
    // Direct: the repository's writers hand the change over on their own thread and go on at once.
    connect(
        &workouts_, &WorkoutRepository::workoutsSaved, this,
        [this](const QList<WorkoutData>& saved) {
            const QList<QUuid> ids = idsOf(saved);
            queue_.async([this, ids] { syncWorkouts(ids); });
        },
        Qt::DirectConnection);
    connect(
        &workouts_, &WorkoutRepository::workoutsDeleted, this,
        [this](const QList<QUuid>& ids) { queue_.async([this, ids] { syncWorkouts(ids); }); }, Qt::DirectConnection);
    connect(
        &workouts_, &WorkoutRepository::workoutDetailsChanged, this,
        [this](const QUuid& id) { queue_.async([this, id] { syncWorkouts({id}); }); }, Qt::DirectConnection);
    connect(
        &workouts_, &WorkoutRepository::allWorkoutsDeleted, this,
        [this] { queue_.async([this] { replaceAllWorkouts(QStringLiteral("Failed to delete all workouts: ")); }); },
        Qt::DirectConnection);

    // The hooks keep the index right from here on; the re-index only catches up on what changed while the app was
    // not running, so it can wait.
    launchReindex_.start();
    reindexTrodboards();
}

void SpotlightEntityIndex::startLaunchReindex()
{
    launchReindex_.stop();
    queue_.async([this] { replaceAllWorkouts(indexFailurePrefix(workoutEntityType())); });
}

void SpotlightEntityIndex::reindexTrodboards()
{
    QList<SearchableItem> items;
    for (const auto& board : boards_.boards())
        items.append(boardSearchableItem(board));
    queue_.async([this, items] {
        // One replacement, not a clear and a refill: boards found as stored are not written again, and the whole
        // text index is not merged at every launch for them.
        if (const auto error = index_.replaceAllItems(boardEntityType(), items)) {
            logFailure(QStringLiteral("Failed to clear trodboard index: "), *error);
            indexInBatches(boardEntityType(), items);
        }
    });
}

void SpotlightEntityIndex::waitUntilIdle()
{
    if (launchReindex_.isActive())
        startLaunchReindex();
    queue_.sync([] {});
}

void SpotlightEntityIndex::syncWorkouts(const QList<QUuid>& ids)
{
    QList<SearchableItem> stored;
    QStringList gone;
    for (const auto& id : ids) {
        if (const auto workout = workouts_.get(id))
            stored.append(workoutSearchableItem(*workout));
        else
            gone.append(id.toString(QUuid::WithoutBraces).toUpper());
    }
    if (const auto error = index_.deleteItems(workoutEntityType(), gone))
        logFailure(QStringLiteral("Failed to delete workouts: "), *error);
    indexInBatches(workoutEntityType(), stored);
}

void SpotlightEntityIndex::replaceAllWorkouts(const QString& failurePrefix)
{
    QList<SearchableItem> items;
    for (const auto& workout : workouts_.getAll())
        items.append(workoutSearchableItem(workout));
    if (const auto error = index_.replaceAllItems(workoutEntityType(), items))
        logFailure(failurePrefix, *error);
}

void SpotlightEntityIndex::indexInBatches(const QString& entityType, const QList<SearchableItem>& items)
{
    for (qsizetype start = 0; start < items.size(); start += batchSize) {
        if (const auto error = index_.indexItems(items.mid(start, batchSize))) {
            // A failed slice ends the run: the later ones are not sent.
            logFailure(indexFailurePrefix(entityType), *error);
            return;
        }
    }
}

} // namespace vexlo::searchindex

#pragma once

#include "app/searchindex/BoardListSource.h"
#include "platform/core/SerialQueue.h"
#include "platform/searchindex/SearchableIndex.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>

namespace vexlo {
class WorkoutRepository;
}

namespace vexlo::searchindex {

/// Keeps the system search index in step with the workout database and the joined leaderboard boards.
///
/// Every change goes through one serial queue, in the order it was handed over, and reads the database when its
/// turn comes: a save, a change and a delete all come down to "make the index hold what the database holds for
/// these workouts", so however the writers' threads interleave, the last one to run leaves the index right and a
/// deleted workout never comes back. A re-index of all workouts replaces the whole set at once, so nothing stale
/// survives it either. Failures are logged once ("[SpotlightEntityIndex] Failed to ...") and otherwise ignored.
class SpotlightEntityIndex : public QObject
{
    Q_OBJECT

public:
    /// Items handed to the index in one call at most.
    static constexpr int batchSize = 100;

    /// Each collaborator outlives the index.
    SpotlightEntityIndex(WorkoutRepository& workouts, const BoardListSource& boards, SearchableIndex& index,
                         QObject* parent = nullptr);
    /// Finishes what is queued first; a launch re-index still waiting is left to the next launch.
    ~SpotlightEntityIndex() override;

    /// How long after `install` the launch's re-index of every workout starts: once the start's own reads of the
    /// database are done, so that they do not wait behind a walk over the whole history.
    static constexpr std::chrono::milliseconds launchReindexDelay{5000};

    /// Follows the database's changes from now on and, `launchReindexDelay` later, re-indexes everything once;
    /// call it once, at launch. The boards are entered at once.
    void install();
    /// Re-enters the boards from the board list, read here and now (the joined groups were just rewritten).
    void reindexTrodboards();
    /// Returns once everything handed over so far is in the index, the launch's re-index included (started now
    /// when it was still waiting). On the index's own thread.
    void waitUntilIdle();

private:
    void syncWorkouts(const QList<QUuid>& ids);
    void replaceAllWorkouts(const QString& failurePrefix);
    void indexInBatches(const QString& entityType, const QList<SearchableItem>& items);
    void startLaunchReindex();

    WorkoutRepository& workouts_;
    const BoardListSource& boards_;
    SearchableIndex& index_;
    QTimer launchReindex_;
    // Last, so that it ends (running what is queued) while the rest is still there.
    SerialQueue queue_{QStringLiteral("com.vexlo.searchIndex")};
};

} // namespace vexlo::searchindex

#pragma once
// The route points of the running outdoor workout on disk, so that a workout recovered after the app ended gets
// its earlier points back. The file holds one JSON point a line and only ever grows by the new points: a batch
// costs the same at the third hour as at the first second. Every file operation runs in order on a serial queue
// of its own, never on the caller's thread.
//
// Beside it, the routes of finished workouts that the health store would not take are kept, one file a workout
// (`unsavedWorkoutRoutes/<workout UUID>.jsonl`, the same lines), until they are saved.
#include "app/live-workout/manager/WorkoutSessionLocation.h"
#include "platform/core/SerialQueue.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vexlo {

class WorkoutRouteStore
{
public:
    /// `<data directory>/app/workoutSessionLocations.jsonl`.
    static QString defaultPath();

    explicit WorkoutRouteStore(QString path = defaultPath());
    WorkoutRouteStore(const WorkoutRouteStore&) = delete;
    WorkoutRouteStore& operator=(const WorkoutRouteStore&) = delete;

    const QString& path() const { return path_; }

    /// Appends the points after those already stored (the file and its directory are made user-only). Points
    /// that cannot be written (a full disk) are tried again, first, with the next append; a batch is never left
    /// half written.
    void append(const QList<WorkoutSessionLocation>& points);
    /// Forgets every stored point.
    void clear();
    /// Reads every stored point, after the writes queued before it; `completion` runs on the store's queue. A
    /// line that does not hold a whole point is skipped, and so is a last line without its line break (cut off
    /// when the process ended or the disk filled while writing it), whatever it holds.
    void load(std::function<void(QList<WorkoutSessionLocation>)> completion);
    /// Returns once every operation queued before it has run.
    void waitForPendingWrites();

    /// The route of a finished workout that could not be saved.
    struct KeptRoute
    {
        QUuid workout;
        QList<WorkoutSessionLocation> points;
    };
    /// Keeps `points` as the route of `workout` (replacing one kept for it before).
    void keep(const QUuid& workout, const QList<WorkoutSessionLocation>& points);
    /// Reads every kept route; `completion` runs on the store's queue. A file without a point is forgotten.
    void loadKept(std::function<void(QList<KeptRoute>)> completion);
    /// Forgets the kept route of `workout` (it has been saved).
    void forgetKept(const QUuid& workout);
    /// The directory of the kept routes.
    QString keptDirectory() const;

    /// The points a file holds, read on the caller's thread (tools and tests).
    static QList<WorkoutSessionLocation> read(const QString& path);

    /// The end the person chose for the running workout, so that an end the health store could not record
    /// survives the app. It lives in a file of fixed size beside the route, made when the workout starts: writing
    /// the end overwrites it in place and needs no room on a full disk.
    struct ChosenEnd
    {
        QUuid session;
        QDateTime end;
    };
    /// Makes the blank record, unless there is one (it may hold an end still to be saved).
    void reserveEnd();
    void recordEnd(const QUuid& session, const QDateTime& end);
    void clearEnd();
    /// `<directory of the route>/workoutEnd.json`.
    QString endPath() const;
    /// The recorded end, read on the caller's thread after the writes queued before it; none when blank.
    std::optional<ChosenEnd> chosenEnd();

private:
    QString path_;
    QList<WorkoutSessionLocation> unwritten_; ///< on the queue only
    SerialQueue queue_;
};

} // namespace vexlo

/*
 * Takes the newest stored workout through a chain of checks, a completion notification and a
 * location step. The checks run on the caller's thread; the rest is queued on the main thread, and
 * the location step starts from the notification's completion. Each hop carries a copy of the
 * workout and a QPointer, so a callback arriving after this object is destroyed does nothing.
 */
#include "app/workouts/store/NewWorkoutFollowUp.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"

#include <QPointer>

namespace vexlo {

namespace {

constexpr qint64 newWorkoutWindowSeconds = 300;

// Both ends are inclusive: a workout from 10:00 to 10:30 accepts moments from 09:55 to 10:35.
bool inWindow(const QDateTime& moment, const WorkoutData& workout)
{
    return moment >= workout.startDate.addSecs(-newWorkoutWindowSeconds) &&
           moment <= workout.endDate.addSecs(newWorkoutWindowSeconds);
}

} // namespace

NewWorkoutFollowUp::NewWorkoutFollowUp(WorkoutRepository& repository, WorkoutCompletionNotifications& notifications,
                                       VenueLocator& venues, QObject* parent)
    : QObject(parent), repository_(repository), notifications_(notifications), venues_(venues)
{
}

void NewWorkoutFollowUp::handleNewWorkout()
{
    const auto latest = repository_.mostRecentWorkout();
    if (!latest)
        return;
    if (latest->endDate < Clock::now().addSecs(-newWorkoutWindowSeconds))
        return;
    const auto type = workoutTypeFromRawValue(latest->workoutType);
    if (!type || *type == WorkoutType::other)
        return;
    const QString id = latest->id.toString(QUuid::WithoutBraces).toUpper();
    if (Settings::lastWorkoutNotificationID().read() == id)
        return;
    // Written before the dispatch, so a later call for the same workout stops at the check above
    // even if the follow-up has not run yet.
    Settings::lastWorkoutNotificationID().write(id);
    const WorkoutData& workout = *latest;
    QPointer<NewWorkoutFollowUp> self(this);
    MainThread::dispatch([self, workout] {
        if (self)
            self->runFollowUp(workout);
    });
}

void NewWorkoutFollowUp::runFollowUp(const WorkoutData& workout)
{
    QPointer<NewWorkoutFollowUp> self(this);
    const auto afterNotification = [self, workout] {
        if (!self)
            return;
        // The kept place may belong to a slightly older workout, so the recent ones are tried in
        // turn. It is cleared only on a match and otherwise waits for a later follow-up.
        if (const auto pending = Settings::pendingWorkoutStartLocation().read()) {
            for (const WorkoutData& candidate : self->repository_.recentWorkouts(5)) {
                if (inWindow(pending->capturedAt, candidate)) {
                    self->repository_.saveLocation(pending->latitude, pending->longitude, candidate.id);
                    Settings::pendingWorkoutStartLocation().write(std::nullopt);
                    break;
                }
            }
        }
        if (!self->repository_.getLocation(workout.id))
            self->attachVenue(workout);
    };
    notifications_.notifyCompletion(workout, [afterNotification] { MainThread::dispatch(afterNotification); });
}

void NewWorkoutFollowUp::attachVenue(const WorkoutData& workout)
{
    QPointer<NewWorkoutFollowUp> self(this);
    venues_.currentVenue([self, workout](const std::optional<VenueLocation>& location) {
        MainThread::dispatch([self, workout, location] {
            // A venue fix from outside the workout's window is dropped.
            if (self && location && inWindow(location->timestamp, workout))
                self->repository_.saveLocation(location->latitude, location->longitude, workout.id);
        });
    });
}

} // namespace vexlo

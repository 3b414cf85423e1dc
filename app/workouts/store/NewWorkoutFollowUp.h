#pragma once
// The follow-up of a workout that has just ended: its completion notification, then its start location.

#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/store/WorkoutStoreServices.h"

#include <QObject>

namespace vexlo {

class WorkoutRepository;

/// Looks at the newest stored workout after each import the health store's workout changes start and, once per
/// workout that ended within the last five minutes, posts its completion notification and then attaches a start
/// location: the place the live workout kept, or else the current venue.
class NewWorkoutFollowUp : public QObject
{
    Q_OBJECT
public:
    NewWorkoutFollowUp(WorkoutRepository& repository, WorkoutCompletionNotifications& notifications,
                       VenueLocator& venues, QObject* parent = nullptr);

    void handleNewWorkout();

private:
    void runFollowUp(const WorkoutData& workout);
    void attachVenue(const WorkoutData& workout);

    WorkoutRepository& repository_;
    WorkoutCompletionNotifications& notifications_;
    VenueLocator& venues_;
};

} // namespace vexlo

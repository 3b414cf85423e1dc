#pragma once
// What the workout side of the data store calls in the managers around it, one small interface each (the widget
// timelines are the step store's WidgetReloads). Where the composition root has no manager for one it hands over
// the null object.
#include "app/steps/DataStoreServices.h"
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vexlo {

/// A place with the time it was fixed, as the location service gives it.
struct VenueLocation
{
    double latitude = 0;
    double longitude = 0;
    QDateTime timestamp;
};

/// The watch link: the newest workouts, which a paired watch shows.
class RecentWorkoutsSync
{
public:
    virtual ~RecentWorkoutsSync() = default;
    virtual void sendRecentWorkouts(const QList<WorkoutData>& workouts) = 0;
};

/// No watch link.
class NoRecentWorkoutsSync final : public RecentWorkoutsSync
{
public:
    void sendRecentWorkouts(const QList<WorkoutData>&) override {}
};

/// The notification service's workout-completion notification.
class WorkoutCompletionNotifications
{
public:
    virtual ~WorkoutCompletionNotifications() = default;
    /// `done` runs once the notification has been handled, posted or not.
    virtual void notifyCompletion(const WorkoutData& workout, std::function<void()> done) = 0;
};

/// No notification service: each notification is handled at once.
class NoWorkoutCompletionNotifications final : public WorkoutCompletionNotifications
{
public:
    void notifyCompletion(const WorkoutData&, std::function<void()> done) override { done(); }
};

/// The location service's current place for a workout venue.
class VenueLocator
{
public:
    using Answer = std::function<void(std::optional<VenueLocation>)>;
    virtual ~VenueLocator() = default;
    /// Answers none without location access.
    virtual void currentVenue(Answer answer) = 0;
};

/// No location service: no place.
class NoVenueLocator final : public VenueLocator
{
public:
    void currentVenue(Answer answer) override { answer(std::nullopt); }
};

/// Keeps the process running while work started in the foreground ends.
class BackgroundTasks
{
public:
    virtual ~BackgroundTasks() = default;
    /// A task identifier; 0 when none could be begun.
    virtual int begin(const QString& name) = 0;
    virtual void end(int identifier) = 0;
};

/// No background tasks on this platform: none is begun.
class NoBackgroundTasks final : public BackgroundTasks
{
public:
    int begin(const QString&) override { return 0; }
    void end(int) override {}
};

/// The collaborators of the workout side; each outlives it.
struct DataStoreWorkoutServices
{
    RecentWorkoutsSync& watch;
    WidgetReloads& widgets;
    WorkoutCompletionNotifications& notifications;
    VenueLocator& venues;
    BackgroundTasks& backgroundTasks;
};

} // namespace vexlo

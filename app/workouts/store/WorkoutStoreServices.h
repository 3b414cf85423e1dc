#pragma once
// What the follow-up of a workout that has just ended asks of the managers around it and acts on the answer of.
// What the workout side only tells, it announces with its signals instead.
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>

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

/// The notification service's workout-completion notification.
class WorkoutCompletionNotifications
{
public:
    virtual ~WorkoutCompletionNotifications() = default;
    /// `done` runs once the notification has been handled, posted or not: the start location waits for it.
    virtual void notifyCompletion(const WorkoutData& workout, std::function<void()> done) = 0;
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

} // namespace vexlo

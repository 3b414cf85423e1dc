#pragma once
// What the workout screens read of the live workout controller and the controls they call. The controller
// implements it; screen tests drive a stand-in of their own.
#include "app/live-workout/manager/WorkoutSessionLocation.h"
#include "app/live-workout/metrics/MetricsModel.h"
#include "platform/health/WorkoutSession.h"

#include <QList>
#include <QObject>

#include <optional>

namespace vexlo {

class LiveWorkoutSource : public QObject
{
    Q_OBJECT
    /// The session state number (1 not started, 2 running, 3 ended, 4 paused, 5 prepared, 6 stopped).
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)
    /// `state`, written inside the default animation, for screens that animate on state changes.
    Q_PROPERTY(int animatedState READ animatedStateValue NOTIFY animatedStateChanged)
    Q_PROPERTY(bool hasWorkoutConfiguration READ hasWorkoutConfiguration NOTIFY workoutConfigurationChanged)
    Q_PROPERTY(bool isMirrored READ isMirrored NOTIFY isMirroredChanged)
    /// True while a pause the person asked for could not be recorded (the device is full): the workout still
    /// runs as stored, the pause is tried again, and End is offered meanwhile.
    Q_PROPERTY(bool isPauseUnsaved READ isPauseUnsaved NOTIFY isPauseUnsavedChanged)

public:
    using QObject::QObject;

    virtual health::WorkoutSessionState state() const = 0;
    virtual health::WorkoutSessionState animatedState() const = 0;
    virtual std::optional<health::WorkoutConfiguration> workoutConfiguration() const = 0;
    virtual bool isMirrored() const = 0;
    virtual bool isPauseUnsaved() const = 0;
    virtual const MetricsModel& metrics() const = 0;
    /// The points the watch sent for a mirrored session.
    virtual const QList<health::Location>& mirroredRouteCoordinates() const = 0;
    /// The persisted points of the local outdoor workout, oldest first.
    virtual QList<WorkoutSessionLocation> routeLocations() const = 0;
    /// The live builder's elapsed time (paused intervals left out); 0 without a builder.
    virtual double builderElapsedTime() const = 0;
    /// When the builder began collecting; none without a builder or before it began.
    virtual std::optional<QDateTime> builderStartDate() const = 0;

    /// The countdown's end.
    Q_INVOKABLE virtual void startWorkout() = 0;
    Q_INVOKABLE virtual void togglePause() = 0;
    Q_INVOKABLE virtual void endWorkout() = 0;
    Q_INVOKABLE virtual void resetWorkout() = 0;
    /// The countdown's Cancel clears the configuration itself, a moment after `resetWorkout`.
    Q_INVOKABLE virtual void clearWorkoutConfiguration() = 0;
    /// Refreshes the stored current weather for the running workout.
    virtual void refreshWorkoutWeather() = 0;
    /// Shows the workout list: where the person lands after cancelling a countdown.
    virtual void showActivitiesTab() = 0;

    int stateValue() const { return static_cast<int>(state()); }
    int animatedStateValue() const { return static_cast<int>(animatedState()); }
    bool hasWorkoutConfiguration() const { return workoutConfiguration().has_value(); }

Q_SIGNALS:
    void stateChanged();
    void animatedStateChanged();
    void workoutConfigurationChanged();
    void isMirroredChanged();
    void isPauseUnsavedChanged();
    void metricsChanged();
    /// The whole list was replaced (a new or reset workout, a restored route).
    void mirroredRouteCoordinatesChanged();
    void routeLocationsChanged();
    /// `count` points were added after the ones already there, which stay as they were: a route being recorded
    /// grows by its batches, and what follows it takes only the new points.
    void mirroredRouteCoordinatesAppended(int count);
    void routeLocationsAppended(int count);
};

} // namespace vexlo

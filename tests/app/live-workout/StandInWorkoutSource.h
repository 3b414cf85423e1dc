/*
 * Keeps a workout as plain values and serves them through the LiveWorkoutSource interface to
 * whatever is under test. A setter stores its value first and signals afterwards, so a listener
 * that reads back inside the signal finds the new one. Control calls leave the state alone: after
 * a togglePause the test has to call setState itself. Routes can be replaced as a whole or
 * extended by a batch, each with its own signal. The builder's values change silently, and readers
 * have to ask for them.
 */
#pragma once
// A live workout the screen tests drive by hand: every value is set directly, every control call is counted,
// and each setter fires its change signal only on a real change, as the controller does.
#include "app/live-workout/manager/LiveWorkoutSource.h"

#include <QStringList>
#include <QTimeZone>

#include <functional>

namespace vexlo::test {

/// No Q_OBJECT of its own: it adds no signals, and QML sees it as the workout it stands in for.
class StandInWorkoutSource : public LiveWorkoutSource
{
public:
    using LiveWorkoutSource::LiveWorkoutSource;

    health::WorkoutSessionState state() const override { return state_; }
    // Both states come from the same field, so the animated one never lags behind.
    health::WorkoutSessionState animatedState() const override { return state_; }
    std::optional<health::WorkoutConfiguration> workoutConfiguration() const override { return configuration_; }
    bool isMirrored() const override { return mirrored_; }
    bool isPauseUnsaved() const override { return pauseUnsaved_; }
    const MetricsModel& metrics() const override { return metrics_; }
    const QList<health::Location>& mirroredRouteCoordinates() const override { return mirroredRoute_; }
    QList<WorkoutSessionLocation> routeLocations() const override { return route_; }
    double builderElapsedTime() const override { return builderElapsedTime_; }
    std::optional<QDateTime> builderStartDate() const override { return builderStartDate_; }

    void startWorkout() override { calls.append(QStringLiteral("startWorkout")); }
    void togglePause() override { calls.append(QStringLiteral("togglePause")); }
    void endWorkout() override { calls.append(QStringLiteral("endWorkout")); }
    void resetWorkout() override { calls.append(QStringLiteral("resetWorkout")); }
    void clearWorkoutConfiguration() override { calls.append(QStringLiteral("clearWorkoutConfiguration")); }
    void showActivitiesTab() override
    {
        // Calling an empty std::function throws, so the callback is optional. This call is not
        // added to calls.
        if (onShowActivitiesTab)
            onShowActivitiesTab();
    }
    void refreshWorkoutWeather() override { ++weatherRefreshes; }

    void setState(health::WorkoutSessionState state)
    {
        // Setting the same state again is silent, so a test can repeat it without disturbing its
        // signal counts.
        if (state == state_)
            return;
        state_ = state;
        Q_EMIT stateChanged();
        Q_EMIT animatedStateChanged();
    }
    /// A number outside the six states, as a faulty controller might publish.
    void setRawState(int state) { setState(static_cast<health::WorkoutSessionState>(state)); }
    void setConfiguration(std::optional<health::WorkoutConfiguration> configuration)
    {
        if (configuration == configuration_)
            return;
        configuration_ = configuration;
        Q_EMIT workoutConfigurationChanged();
    }
    void setMirrored(bool mirrored)
    {
        if (mirrored == mirrored_)
            return;
        mirrored_ = mirrored;
        Q_EMIT isMirroredChanged();
    }
    void setPauseUnsaved(bool unsaved)
    {
        if (unsaved == pauseUnsaved_)
            return;
        pauseUnsaved_ = unsaved;
        Q_EMIT isPauseUnsavedChanged();
    }
    void setMetrics(const MetricsModel& metrics)
    {
        if (metrics == metrics_)
            return;
        metrics_ = metrics;
        Q_EMIT metricsChanged();
    }
    void setMirroredRoute(const QList<health::Location>& route)
    {
        // No comparison here or in setRoute: handing over an equal list signals again.
        mirroredRoute_ = route;
        Q_EMIT mirroredRouteCoordinatesChanged();
    }
    void setRoute(const QList<WorkoutSessionLocation>& route)
    {
        route_ = route;
        Q_EMIT routeLocationsChanged();
    }
    /// A batch of the recording workout, as the controller appends it.
    void appendRoute(const QList<WorkoutSessionLocation>& batch)
    {
        // Appended before the signal, so the last batch.size() entries of the list are the new
        // ones when a listener looks. An empty batch still signals, with 0.
        route_.append(batch);
        Q_EMIT routeLocationsAppended(static_cast<int>(batch.size()));
    }
    void appendMirroredRoute(const QList<health::Location>& batch)
    {
        mirroredRoute_.append(batch);
        Q_EMIT mirroredRouteCoordinatesAppended(static_cast<int>(batch.size()));
    }
    void setBuilder(double elapsed, std::optional<QDateTime> start)
    {
        // Emits nothing, which lets tests tell a value read on a clock tick from one pushed by a
        // signal.
        builderElapsedTime_ = elapsed;
        builderStartDate_ = std::move(start);
    }

    // Holds the control calls in the order they came; a test may clear it between steps.
    QStringList calls;
    int weatherRefreshes = 0;
    std::function<void()> onShowActivitiesTab;

private:
    health::WorkoutSessionState state_ = health::WorkoutSessionState::notStarted;
    std::optional<health::WorkoutConfiguration> configuration_;
    bool mirrored_ = false;
    bool pauseUnsaved_ = false;
    // A fixed start and not the current time, so a source nobody has set up yet is the same on
    // each run.
    MetricsModel metrics_ = MetricsModel::fresh(QDateTime(QDate(2027, 1, 1), QTime(9, 41), QTimeZone::utc()));
    QList<health::Location> mirroredRoute_;
    QList<WorkoutSessionLocation> route_;
    double builderElapsedTime_ = 0;
    std::optional<QDateTime> builderStartDate_;
};

} // namespace vexlo::test

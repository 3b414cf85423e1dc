#pragma once
// The route replay of the workout detail screen: the camera swoops from where the person left the map to a close,
// tilted view of the start, then follows the route over the replay length while the travelled line grows; with
// the per-point headings, the camera and heading maths, the replay length and the altitude series.
// The tick runs from a repeating timer on the installed clock while `active` is true; outside a replay it only
// reads three fields.
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "platform/core/Timer.h"
#include "platform/maps/MapProjection.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace vexlo::activity {

class RouteReplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs
    /// The drawn route.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> routeCoordinates READ routeCoordinates WRITE setRouteCoordinates NOTIFY
                   inputsChanged)
    /// The drawn route's locations; the headings are computed once each time it is set.
    Q_PROPERTY(QList<vexlo::activity::RouteLocation> routeLocations READ routeLocations WRITE setRouteLocations NOTIFY
                   inputsChanged)
    /// The workout's distance in metres (the default replay length).
    Q_PROPERTY(double workoutDistance READ workoutDistance WRITE setWorkoutDistance NOTIFY inputsChanged)
    Q_PROPERTY(bool followRouteHeading MEMBER followRouteHeading_ NOTIFY inputsChanged)
    /// Seconds chosen in the map settings, or undefined for the default by distance.
    // QVariant: QML reads and writes it as a number or undefined.
    Q_PROPERTY(QVariant playbackDurationOverride READ playbackDurationOverride WRITE setPlaybackDurationOverride NOTIFY
                   inputsChanged)
    /// The screen is shown: the 60-per-second tick runs; false stops it and drops a scheduled exit.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY inputsChanged)
    /// The last camera the map reported at the end of a camera change.
    Q_PROPERTY(vexlo::maps::MapCamera liveCamera READ liveCamera WRITE setLiveCamera NOTIFY inputsChanged)

    // State
    Q_PROPERTY(bool isPlaybackMode MEMBER isPlaybackMode_ NOTIFY stateChanged)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying_ NOTIFY stateChanged)
    /// The opening glide to the start runs.
    Q_PROPERTY(bool isSwooping MEMBER isSwooping_ NOTIFY stateChanged)
    /// 0 to 1 of the replay length; setting it moves the position on the route with it.
    Q_PROPERTY(double playbackProgress READ playbackProgress WRITE setPlaybackProgress NOTIFY stateChanged)
    Q_PROPERTY(double smoothedHeading MEMBER smoothedHeading_ NOTIFY stateChanged)
    Q_PROPERTY(double playbackDuration MEMBER playbackDuration_ NOTIFY stateChanged)
    Q_PROPERTY(double defaultPlaybackDuration MEMBER defaultPlaybackDuration_ NOTIFY inputsChanged)
    Q_PROPERTY(int playbackIndex MEMBER playbackIndex_ NOTIFY positionChanged)
    /// The route from the start up to the replay position.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> traversedCoordinates MEMBER traversedCoordinates_ NOTIFY positionChanged)
    /// The replay position, when `hasPlaybackCoordinate`.
    Q_PROPERTY(vexlo::maps::Coordinate playbackCoordinate MEMBER playbackCoordinate_ NOTIFY positionChanged)
    Q_PROPERTY(bool hasPlaybackCoordinate MEMBER hasPlaybackCoordinate_ NOTIFY positionChanged)
    Q_PROPERTY(QList<double> routeAltitudes MEMBER routeAltitudes_ NOTIFY inputsChanged)
    Q_PROPERTY(bool hasUsableAltitudes MEMBER hasUsableAltitudes_ NOTIFY inputsChanged)

public:
    explicit RouteReplay(QObject* parent = nullptr);
    ~RouteReplay() override;

    QList<maps::Coordinate> routeCoordinates() const { return route_; }
    void setRouteCoordinates(const QList<maps::Coordinate>& coordinates);
    QList<RouteLocation> routeLocations() const { return routeLocations_; }
    void setRouteLocations(const QList<RouteLocation>& locations);
    double workoutDistance() const { return workoutDistance_; }
    void setWorkoutDistance(double meters);
    QVariant playbackDurationOverride() const { return playbackDurationOverride_; }
    void setPlaybackDurationOverride(const QVariant& seconds);
    bool isActive() const { return active_; }
    void setActive(bool active);
    maps::MapCamera liveCamera() const { return liveCamera_; }
    void setLiveCamera(const maps::MapCamera& camera);
    double playbackProgress() const { return playbackProgress_; }
    void setPlaybackProgress(double progress);

    /// One smoothed direction of travel per route location, computed when the locations are set.
    const std::vector<double>& routeHeadings() const { return routeHeadings_; }
    /// The heading the camera turns towards now.
    double targetHeading() const;
    /// The camera over the current replay position.
    maps::MapCamera playbackCamera() const;
    /// True while the exit that the end of a replay schedules is pending.
    bool isExitScheduled() const;

    /// Enters replay mode and begins the swoop (nothing while in replay mode already).
    Q_INVOKABLE void startPlayback();
    /// The play/pause control: starts, pauses, resumes, or after the end restarts from 0.
    Q_INVOKABLE void togglePlayback();
    /// Leaves replay mode at once, from any replay state.
    Q_INVOKABLE void exitPlayback();
    /// One frame of swoop or replay (the timer's work).
    Q_INVOKABLE void tick();

Q_SIGNALS:
    void inputsChanged();
    void stateChanged();
    /// The replay position moved to another route point (the index, the travelled line and the marker), which
    /// happens far less often than a frame.
    void positionChanged();
    /// Replay mode began: the screen hides the stats sheet.
    void entered();
    /// Replay mode ended: the screen fits the camera to the route and shows the stats sheet again.
    void exited();
    /// The camera the map is to show now, without animation.
    void cameraRequested(vexlo::maps::MapCamera camera);

private:
    /// Moves the index, the travelled line and the marker to the progress; `force` after the route changed.
    void updatePosition(bool force = false);
    void updateDuration();
    void resumePlayback();
    void resetPlaybackState();

    QList<maps::Coordinate> route_;
    std::vector<double> routeHeadings_;
    qsizetype locationCount_ = 0;
    bool hasLiveCamera_ = false;
    std::optional<maps::MapCamera> swoopFromCamera_;
    QDateTime swoopStartTime_;
    QDateTime playbackStartTime_;
    Timer ticker_;
    Timer scheduledExit_;

    QList<RouteLocation> routeLocations_;
    double workoutDistance_ = 0;
    bool followRouteHeading_ = true;
    QVariant playbackDurationOverride_;
    bool active_ = false;
    maps::MapCamera liveCamera_;
    bool isPlaybackMode_ = false;
    bool isPlaying_ = false;
    bool isSwooping_ = false;
    double playbackProgress_ = 0;
    double smoothedHeading_ = 0;
    double playbackDuration_ = 30;
    double defaultPlaybackDuration_ = 30;
    int playbackIndex_ = 0;
    QList<maps::Coordinate> traversedCoordinates_;
    maps::Coordinate playbackCoordinate_;
    bool hasPlaybackCoordinate_ = false;
    QList<double> routeAltitudes_;
    bool hasUsableAltitudes_ = false;
};

} // namespace vexlo::activity

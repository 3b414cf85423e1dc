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
    Q_PROPERTY(bool followRouteHeading MEMBER m_followRouteHeading NOTIFY inputsChanged)
    /// Seconds chosen in the map settings, or undefined for the default by distance.
    // QVariant: QML reads and writes it as a number or undefined.
    Q_PROPERTY(QVariant playbackDurationOverride READ playbackDurationOverride WRITE setPlaybackDurationOverride NOTIFY
                   inputsChanged)
    /// The screen is shown: the 60-per-second tick runs; false stops it and drops a scheduled exit.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY inputsChanged)
    /// The last camera the map reported at the end of a camera change.
    Q_PROPERTY(vexlo::maps::MapCamera liveCamera READ liveCamera WRITE setLiveCamera NOTIFY inputsChanged)

    // State
    Q_PROPERTY(bool isPlaybackMode MEMBER m_isPlaybackMode NOTIFY stateChanged)
    Q_PROPERTY(bool isPlaying MEMBER m_isPlaying NOTIFY stateChanged)
    /// The opening glide to the start runs.
    Q_PROPERTY(bool isSwooping MEMBER m_isSwooping NOTIFY stateChanged)
    /// 0 to 1 of the replay length; setting it moves the position on the route with it.
    Q_PROPERTY(double playbackProgress READ playbackProgress WRITE setPlaybackProgress NOTIFY stateChanged)
    Q_PROPERTY(double smoothedHeading MEMBER m_smoothedHeading NOTIFY stateChanged)
    Q_PROPERTY(double playbackDuration MEMBER m_playbackDuration NOTIFY stateChanged)
    Q_PROPERTY(double defaultPlaybackDuration MEMBER m_defaultPlaybackDuration NOTIFY inputsChanged)
    Q_PROPERTY(int playbackIndex MEMBER m_playbackIndex NOTIFY positionChanged)
    /// The route from the start up to the replay position.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> traversedCoordinates MEMBER m_traversedCoordinates NOTIFY positionChanged)
    /// The replay position, when `hasPlaybackCoordinate`.
    Q_PROPERTY(vexlo::maps::Coordinate playbackCoordinate MEMBER m_playbackCoordinate NOTIFY positionChanged)
    Q_PROPERTY(bool hasPlaybackCoordinate MEMBER m_hasPlaybackCoordinate NOTIFY positionChanged)
    Q_PROPERTY(QList<double> routeAltitudes MEMBER m_routeAltitudes NOTIFY inputsChanged)
    Q_PROPERTY(bool hasUsableAltitudes MEMBER m_hasUsableAltitudes NOTIFY inputsChanged)

public:
    explicit RouteReplay(QObject* parent = nullptr);
    ~RouteReplay() override;

    QList<maps::Coordinate> routeCoordinates() const { return m_route; }
    void setRouteCoordinates(const QList<maps::Coordinate>& coordinates);
    QList<RouteLocation> routeLocations() const { return m_routeLocations; }
    void setRouteLocations(const QList<RouteLocation>& locations);
    double workoutDistance() const { return m_workoutDistance; }
    void setWorkoutDistance(double meters);
    QVariant playbackDurationOverride() const { return m_playbackDurationOverride; }
    void setPlaybackDurationOverride(const QVariant& seconds);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    maps::MapCamera liveCamera() const { return m_liveCamera; }
    void setLiveCamera(const maps::MapCamera& camera);
    double playbackProgress() const { return m_playbackProgress; }
    void setPlaybackProgress(double progress);

    /// One smoothed direction of travel per route location, computed when the locations are set.
    const std::vector<double>& routeHeadings() const { return m_routeHeadings; }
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

    QList<maps::Coordinate> m_route;
    std::vector<double> m_routeHeadings;
    qsizetype m_locationCount = 0;
    bool m_hasLiveCamera = false;
    std::optional<maps::MapCamera> m_swoopFromCamera;
    QDateTime m_swoopStartTime;
    QDateTime m_playbackStartTime;
    Timer m_ticker;
    Timer m_scheduledExit;

    QList<RouteLocation> m_routeLocations;
    double m_workoutDistance = 0;
    bool m_followRouteHeading = true;
    QVariant m_playbackDurationOverride;
    bool m_active = false;
    maps::MapCamera m_liveCamera;
    bool m_isPlaybackMode = false;
    bool m_isPlaying = false;
    bool m_isSwooping = false;
    double m_playbackProgress = 0;
    double m_smoothedHeading = 0;
    double m_playbackDuration = 30;
    double m_defaultPlaybackDuration = 30;
    int m_playbackIndex = 0;
    QList<maps::Coordinate> m_traversedCoordinates;
    maps::Coordinate m_playbackCoordinate;
    bool m_hasPlaybackCoordinate = false;
    QList<double> m_routeAltitudes;
    bool m_hasUsableAltitudes = false;
};

} // namespace vexlo::activity

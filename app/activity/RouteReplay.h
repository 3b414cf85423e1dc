#pragma once
// The route replay of the workout detail screen: the camera swoops from where the person left the map to a close,
// tilted view of the start, then follows the route over the replay length while the travelled line grows; with
// the per-point headings, the camera and heading maths, the replay length and the altitude series.
//
// SKELETON: the names below are the contract between the screen and its views; the implementation comes next.
#include "platform/maps/MapProjection.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

class RouteReplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs
    /// `coordinate` values of the drawn route.
    Q_PROPERTY(QVariantList routeCoordinates MEMBER m_routeCoordinates NOTIFY inputsChanged)
    /// `locationValues` of the drawn route; the headings are computed once each time it is set.
    Q_PROPERTY(QVariantList routeLocations MEMBER m_routeLocations NOTIFY inputsChanged)
    /// The workout's distance in metres (the default replay length).
    Q_PROPERTY(double workoutDistance MEMBER m_workoutDistance NOTIFY inputsChanged)
    Q_PROPERTY(bool followRouteHeading MEMBER m_followRouteHeading NOTIFY inputsChanged)
    /// Seconds chosen in the map settings, or undefined for the default by distance.
    Q_PROPERTY(QVariant playbackDurationOverride MEMBER m_playbackDurationOverride NOTIFY inputsChanged)
    /// The screen is shown: the 60-per-second tick runs; false stops it and drops a scheduled exit.
    Q_PROPERTY(bool active MEMBER m_active NOTIFY inputsChanged)
    /// The last camera the map reported at the end of a camera change.
    Q_PROPERTY(vexlo::maps::MapCamera liveCamera MEMBER m_liveCamera NOTIFY inputsChanged)

    // State
    Q_PROPERTY(bool isPlaybackMode MEMBER m_isPlaybackMode NOTIFY stateChanged)
    Q_PROPERTY(bool isPlaying MEMBER m_isPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool isSwooping MEMBER m_isSwooping NOTIFY stateChanged)
    Q_PROPERTY(double playbackProgress MEMBER m_playbackProgress NOTIFY stateChanged)
    Q_PROPERTY(double smoothedHeading MEMBER m_smoothedHeading NOTIFY stateChanged)
    Q_PROPERTY(double playbackDuration MEMBER m_playbackDuration NOTIFY stateChanged)
    Q_PROPERTY(double defaultPlaybackDuration MEMBER m_defaultPlaybackDuration NOTIFY inputsChanged)
    Q_PROPERTY(int playbackIndex MEMBER m_playbackIndex NOTIFY stateChanged)
    /// `coordinate` values from the start up to the replay position.
    Q_PROPERTY(QVariantList traversedCoordinates MEMBER m_traversedCoordinates NOTIFY stateChanged)
    /// A `coordinate`, or undefined.
    Q_PROPERTY(QVariant playbackCoordinate MEMBER m_playbackCoordinate NOTIFY stateChanged)
    Q_PROPERTY(QVariantList routeAltitudes MEMBER m_routeAltitudes NOTIFY inputsChanged)
    Q_PROPERTY(bool hasUsableAltitudes MEMBER m_hasUsableAltitudes NOTIFY inputsChanged)

public:
    explicit RouteReplay(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void startPlayback() {}
    Q_INVOKABLE void togglePlayback() {}
    Q_INVOKABLE void exitPlayback() {}
    /// One frame of swoop or replay (the timer's work).
    Q_INVOKABLE void tick() {}

Q_SIGNALS:
    void inputsChanged();
    void stateChanged();
    /// Replay mode began: the screen hides the stats sheet.
    void entered();
    /// Replay mode ended: the screen fits the camera to the route and shows the stats sheet again.
    void exited();
    /// The camera the map is to show now, without animation.
    void cameraRequested(vexlo::maps::MapCamera camera);

private:
    QVariantList m_routeCoordinates;
    QVariantList m_routeLocations;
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
    QVariantList m_traversedCoordinates;
    QVariant m_playbackCoordinate;
    QVariantList m_routeAltitudes;
    bool m_hasUsableAltitudes = false;
};

} // namespace vexlo::activity

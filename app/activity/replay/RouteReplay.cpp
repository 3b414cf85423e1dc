#include "app/activity/replay/RouteReplay.h"

#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/replay/RouteReplayMath.h"
#include "platform/core/Clock.h"

#include <chrono>

namespace vexlo::activity {

namespace {

/// The nearest whole millisecond to a 60th of a second.
constexpr std::chrono::milliseconds tickInterval(17);
/// How long a finished replay stays on its last frame before replay mode ends.
constexpr std::chrono::milliseconds exitDelay(1000);

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

RouteReplay::RouteReplay(QObject* parent)
    : QObject(parent), m_ticker(this, [this] { tick(); }), m_scheduledExit(this, [this] {
          if (m_active)
              exitPlayback();
      })
{
}

RouteReplay::~RouteReplay()
{
    m_ticker.stop();
    m_scheduledExit.stop();
}

void RouteReplay::setRouteCoordinates(const QList<maps::Coordinate>& coordinates)
{
    // Bindings write the same inputs again whenever something they read changes: only news counts.
    if (coordinates == m_route)
        return;
    m_route = coordinates;
    updatePosition(true);
    Q_EMIT inputsChanged();
}

void RouteReplay::setRouteLocations(const QList<RouteLocation>& locations)
{
    if (locations == m_routeLocations)
        return;
    m_routeLocations = locations;
    const std::vector<health::Location> records = locationsFromValues(locations);
    m_locationCount = qsizetype(records.size());
    m_routeHeadings = computeRouteHeadings(records);
    const std::vector<double> altitudes = activity::routeAltitudes(records);
    m_routeAltitudes = QList<double>(altitudes.begin(), altitudes.end());
    m_hasUsableAltitudes = activity::hasUsableAltitudes(altitudes);
    updatePosition();
    Q_EMIT inputsChanged();
}

void RouteReplay::setWorkoutDistance(double meters)
{
    if (meters == m_workoutDistance)
        return;
    m_workoutDistance = meters;
    updateDuration();
    Q_EMIT inputsChanged();
}

void RouteReplay::setPlaybackDurationOverride(const QVariant& seconds)
{
    if (seconds == m_playbackDurationOverride && seconds.isValid() == m_playbackDurationOverride.isValid())
        return;
    m_playbackDurationOverride = seconds;
    updateDuration();
    Q_EMIT inputsChanged();
}

void RouteReplay::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (m_active) {
        m_ticker.startRepeating(tickInterval);
    } else {
        m_ticker.stop();
        m_scheduledExit.stop();
    }
    Q_EMIT inputsChanged();
}

void RouteReplay::setLiveCamera(const maps::MapCamera& camera)
{
    m_liveCamera = camera;
    m_hasLiveCamera = true;
    Q_EMIT inputsChanged();
}

void RouteReplay::setPlaybackProgress(double progress)
{
    m_playbackProgress = progress;
    updatePosition();
    Q_EMIT stateChanged();
}

double RouteReplay::targetHeading() const
{
    return activity::targetHeading(m_followRouteHeading, m_routeHeadings, m_playbackIndex, m_smoothedHeading);
}

maps::MapCamera RouteReplay::playbackCamera() const
{
    return activity::playbackCamera(activity::playbackCoordinate(m_route, m_playbackIndex), m_route, m_smoothedHeading);
}

bool RouteReplay::isExitScheduled() const
{
    return m_scheduledExit.isActive();
}

void RouteReplay::startPlayback()
{
    if (m_isPlaybackMode)
        return;
    m_smoothedHeading = targetHeading();
    m_swoopFromCamera = m_hasLiveCamera ? std::optional(m_liveCamera) : std::nullopt;
    m_isPlaybackMode = true;
    m_swoopStartTime = Clock::now();
    m_isSwooping = true;
    Q_EMIT stateChanged();
    Q_EMIT entered();
}

void RouteReplay::togglePlayback()
{
    if (!m_isPlaybackMode) {
        startPlayback();
        return;
    }
    if (m_isPlaying) {
        m_isPlaying = false;
    } else if (m_playbackProgress < 1) {
        resumePlayback();
    } else {
        // A restart after the end: the exit that end scheduled would otherwise end the new replay.
        m_scheduledExit.stop();
        m_playbackProgress = 0;
        updatePosition();
        m_playbackStartTime = Clock::now();
        m_isPlaying = true;
    }
    Q_EMIT stateChanged();
}

void RouteReplay::resumePlayback()
{
    m_playbackStartTime = Clock::now().addMSecs(-qint64(m_playbackDuration * m_playbackProgress * 1000.0));
    m_isPlaying = true;
}

void RouteReplay::exitPlayback()
{
    if (!m_isPlaybackMode && !m_isSwooping)
        return;
    m_scheduledExit.stop();
    m_swoopStartTime = {};
    m_isSwooping = false;
    resetPlaybackState();
    Q_EMIT stateChanged();
    Q_EMIT exited();
}

void RouteReplay::resetPlaybackState()
{
    m_isPlaying = false;
    m_isPlaybackMode = false;
    m_playbackProgress = 0;
    m_playbackStartTime = {};
    updatePosition();
}

void RouteReplay::tick()
{
    if (!m_active)
        return;
    if (m_swoopStartTime.isValid()) {
        const QDateTime now = Clock::now();
        const double elapsed = secondsBetween(m_swoopStartTime, now);
        const maps::MapCamera to = playbackCamera();
        const maps::MapCamera from = m_swoopFromCamera.value_or(to);
        const maps::MapCamera camera = maps::interpolateCamera(from, to, swoopEase(elapsed));
        if (elapsed >= swoopDuration) {
            m_swoopStartTime = {};
            m_isSwooping = false;
            m_playbackStartTime = now;
            m_isPlaying = true;
            Q_EMIT stateChanged();
        }
        Q_EMIT cameraRequested(camera);
        return;
    }
    if (!m_isPlaying || !m_playbackStartTime.isValid())
        return;

    const double elapsed = secondsBetween(m_playbackStartTime, Clock::now());
    m_playbackProgress = m_playbackDuration > 0 ? std::min(elapsed / m_playbackDuration, 1.0) : 1.0;
    updatePosition();
    m_smoothedHeading = smoothedHeadingStep(m_smoothedHeading, targetHeading());
    const maps::MapCamera camera = playbackCamera();
    if (m_playbackProgress >= 1) {
        m_isPlaying = false;
        m_scheduledExit.start(exitDelay);
    }
    Q_EMIT stateChanged();
    Q_EMIT cameraRequested(camera);
}

void RouteReplay::updatePosition(bool force)
{
    const int index = activity::playbackIndex(m_playbackProgress, m_locationCount);
    const std::optional<maps::Coordinate> coordinate = activity::playbackCoordinate(m_route, index);
    const qsizetype travelled = m_route.isEmpty() ? 0 : std::min<qsizetype>(qsizetype(index) + 1, m_route.size());
    if (!force && index == m_playbackIndex && travelled == m_traversedCoordinates.size())
        return;
    m_playbackIndex = index;
    m_traversedCoordinates = traversedCoordinates(m_route, index);
    m_playbackCoordinate = coordinate.value_or(maps::Coordinate{});
    m_hasPlaybackCoordinate = coordinate.has_value();
    Q_EMIT positionChanged();
}

void RouteReplay::updateDuration()
{
    const std::optional<double> override = m_playbackDurationOverride.isValid() && !m_playbackDurationOverride.isNull()
                                               ? std::optional(m_playbackDurationOverride.toDouble())
                                               : std::nullopt;
    const double defaultDuration = activity::defaultPlaybackDuration(m_workoutDistance);
    const double duration = activity::playbackDuration(override, m_workoutDistance);
    if (defaultDuration == m_defaultPlaybackDuration && duration == m_playbackDuration)
        return;
    m_defaultPlaybackDuration = defaultDuration;
    m_playbackDuration = duration;
    Q_EMIT stateChanged();
}

} // namespace vexlo::activity

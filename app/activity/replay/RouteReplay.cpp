/*
 * Replays a route as camera requests, driven by a ticker that runs while the object is active.
 * Setters store the inputs and derive headings, altitudes, duration and position from them.
 * startPlayback() enters replay mode with a swoop from the live camera; when tick() finishes the
 * swoop it starts playing, and from then on takes progress from the time elapsed since
 * playbackStartTime_. Reaching the end schedules a delayed exitPlayback(), which clears the state.
 */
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
    // The result is signed: it is negative when the second time is the earlier one.
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

RouteReplay::RouteReplay(QObject* parent)
    : QObject(parent), ticker_(this, [this] { tick(); }), scheduledExit_(this, [this] {
          if (active_)
              exitPlayback();
      })
{
}

RouteReplay::~RouteReplay()
{
    // Both callbacks use this object's members, so the timers are stopped before those are
    // destroyed.
    ticker_.stop();
    scheduledExit_.stop();
}

void RouteReplay::setRouteCoordinates(const QList<maps::Coordinate>& coordinates)
{
    // Bindings write the same inputs again whenever something they read changes: only news counts.
    if (coordinates == route_)
        return;
    route_ = coordinates;
    // Forced, because a new route of equal length can leave index and count unchanged while the
    // coordinates differ.
    updatePosition(true);
    Q_EMIT inputsChanged();
}

void RouteReplay::setRouteLocations(const QList<RouteLocation>& locations)
{
    if (locations == routeLocations_)
        return;
    routeLocations_ = locations;
    const std::vector<health::Location> records = locationsFromValues(locations);
    // The playback index is computed from this count of converted records, not from the size of
    // route_.
    locationCount_ = qsizetype(records.size());
    routeHeadings_ = computeRouteHeadings(records);
    const std::vector<double> altitudes = activity::routeAltitudes(records);
    routeAltitudes_ = QList<double>(altitudes.begin(), altitudes.end());
    hasUsableAltitudes_ = activity::hasUsableAltitudes(altitudes);
    updatePosition();
    Q_EMIT inputsChanged();
}

void RouteReplay::setWorkoutDistance(double meters)
{
    if (meters == workoutDistance_)
        return;
    workoutDistance_ = meters;
    updateDuration();
    Q_EMIT inputsChanged();
}

void RouteReplay::setPlaybackDurationOverride(const QVariant& seconds)
{
    // Validity is compared too, so that going between no override and a value counts as a change.
    if (seconds == playbackDurationOverride_ && seconds.isValid() == playbackDurationOverride_.isValid())
        return;
    playbackDurationOverride_ = seconds;
    updateDuration();
    Q_EMIT inputsChanged();
}

void RouteReplay::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    if (active_) {
        ticker_.startRepeating(tickInterval);
    } else {
        ticker_.stop();
        scheduledExit_.stop();
    }
    Q_EMIT inputsChanged();
}

void RouteReplay::setLiveCamera(const maps::MapCamera& camera)
{
    liveCamera_ = camera;
    // Lets startPlayback() tell a reported camera from the default one.
    hasLiveCamera_ = true;
    Q_EMIT inputsChanged();
}

void RouteReplay::setPlaybackProgress(double progress)
{
    // playbackStartTime_ is not moved, so while playing the next tick computes progress anew. A
    // paused replay continues from the value set here, through resumePlayback().
    playbackProgress_ = progress;
    updatePosition();
    Q_EMIT stateChanged();
}

double RouteReplay::targetHeading() const
{
    return activity::targetHeading(followRouteHeading_, routeHeadings_, playbackIndex_, smoothedHeading_);
}

maps::MapCamera RouteReplay::playbackCamera() const
{
    return activity::playbackCamera(activity::playbackCoordinate(route_, playbackIndex_), route_, smoothedHeading_);
}

bool RouteReplay::isExitScheduled() const
{
    return scheduledExit_.isActive();
}

void RouteReplay::startPlayback()
{
    if (isPlaybackMode_)
        return;
    // The swoop's destination is built from this heading, so it takes the target value at once
    // instead of easing towards it.
    smoothedHeading_ = targetHeading();
    // The camera is copied on entry, so later reports do not move the swoop's origin. Without one,
    // tick() uses the destination for both ends.
    swoopFromCamera_ = hasLiveCamera_ ? std::optional(liveCamera_) : std::nullopt;
    isPlaybackMode_ = true;
    swoopStartTime_ = Clock::now();
    isSwooping_ = true;
    Q_EMIT stateChanged();
    Q_EMIT entered();
}

void RouteReplay::togglePlayback()
{
    if (!isPlaybackMode_) {
        // startPlayback() sends its own signals, so this path returns before the one below.
        startPlayback();
        return;
    }
    if (isPlaying_) {
        isPlaying_ = false;
    } else if (playbackProgress_ < 1) {
        resumePlayback();
    } else {
        // A restart after the end: the exit that end scheduled would otherwise end the new replay.
        scheduledExit_.stop();
        playbackProgress_ = 0;
        updatePosition();
        playbackStartTime_ = Clock::now();
        isPlaying_ = true;
    }
    Q_EMIT stateChanged();
}

void RouteReplay::resumePlayback()
{
    // The start is dated back by the part already played. With a duration of 20 s and progress
    // 0.25 it lies 5 s in the past, and the next tick gets about 5 / 20 = 0.25 again.
    playbackStartTime_ = Clock::now().addMSecs(-qint64(playbackDuration_ * playbackProgress_ * 1000.0));
    isPlaying_ = true;
}

void RouteReplay::exitPlayback()
{
    if (!isPlaybackMode_ && !isSwooping_)
        return;
    scheduledExit_.stop();
    swoopStartTime_ = {};
    isSwooping_ = false;
    // The state is cleared before the signals, so their receivers already see replay mode ended.
    resetPlaybackState();
    Q_EMIT stateChanged();
    Q_EMIT exited();
}

// Sends no stateChanged itself; the caller does so once everything is reset.
void RouteReplay::resetPlaybackState()
{
    isPlaying_ = false;
    isPlaybackMode_ = false;
    playbackProgress_ = 0;
    playbackStartTime_ = {};
    updatePosition();
}

void RouteReplay::tick()
{
    if (!active_)
        return;
    // A valid start time marks a swoop in progress, which takes precedence over playback.
    if (swoopStartTime_.isValid()) {
        const QDateTime now = Clock::now();
        const double elapsed = secondsBetween(swoopStartTime_, now);
        // Worked out at each tick, so a route changed during the swoop moves its destination.
        const maps::MapCamera to = playbackCamera();
        const maps::MapCamera from = swoopFromCamera_.value_or(to);
        const maps::MapCamera camera = maps::interpolateCamera(from, to, swoopEase(elapsed));
        if (elapsed >= swoopDuration) {
            swoopStartTime_ = {};
            isSwooping_ = false;
            // Playback time counts from the end of the swoop, so the swoop takes nothing from the
            // replay. This tick still sends the swoop's last camera; playback proper begins with
            // the next.
            playbackStartTime_ = now;
            isPlaying_ = true;
            Q_EMIT stateChanged();
        }
        Q_EMIT cameraRequested(camera);
        return;
    }
    if (!isPlaying_ || !playbackStartTime_.isValid())
        return;

    const double elapsed = secondsBetween(playbackStartTime_, Clock::now());
    // Progress is capped at 1, and a duration of zero finishes at the first tick instead of
    // dividing by it.
    playbackProgress_ = playbackDuration_ > 0 ? std::min(elapsed / playbackDuration_, 1.0) : 1.0;
    // The order matters: targetHeading() reads the index set here, and the camera below uses the
    // smoothed heading.
    updatePosition();
    smoothedHeading_ = smoothedHeadingStep(smoothedHeading_, targetHeading());
    const maps::MapCamera camera = playbackCamera();
    if (playbackProgress_ >= 1) {
        // Once cleared, later ticks return early, so the exit delay is started once and not pushed
        // back at each tick.
        isPlaying_ = false;
        scheduledExit_.start(exitDelay);
    }
    Q_EMIT stateChanged();
    Q_EMIT cameraRequested(camera);
}

void RouteReplay::updatePosition(bool force)
{
    const int index = activity::playbackIndex(playbackProgress_, locationCount_);
    const std::optional<maps::Coordinate> coordinate = activity::playbackCoordinate(route_, index);
    // Index 0 already counts one coordinate, and the count never exceeds the route: index 4 gives
    // 5, but 3 on a route of three.
    const qsizetype travelled = route_.isEmpty() ? 0 : std::min<qsizetype>(qsizetype(index) + 1, route_.size());
    // Many ticks can fall on one index; returning here spares rebuilding the travelled list and
    // notifying for each.
    if (!force && index == playbackIndex_ && travelled == traversedCoordinates_.size())
        return;
    playbackIndex_ = index;
    traversedCoordinates_ = traversedCoordinates(route_, index);
    // Without a coordinate this holds a default value, so hasPlaybackCoordinate_ has to be
    // consulted before using it.
    playbackCoordinate_ = coordinate.value_or(maps::Coordinate{});
    hasPlaybackCoordinate_ = coordinate.has_value();
    Q_EMIT positionChanged();
}

void RouteReplay::updateDuration()
{
    const std::optional<double> override = playbackDurationOverride_.isValid() && !playbackDurationOverride_.isNull()
                                               ? std::optional(playbackDurationOverride_.toDouble())
                                               : std::nullopt;
    const double defaultDuration = activity::defaultPlaybackDuration(workoutDistance_);
    const double duration = activity::playbackDuration(override, workoutDistance_);
    // Both are compared, since under an override the default can change while the duration in
    // force stays the same.
    if (defaultDuration == defaultPlaybackDuration_ && duration == playbackDuration_)
        return;
    defaultPlaybackDuration_ = defaultDuration;
    playbackDuration_ = duration;
    Q_EMIT stateChanged();
}

} // namespace vexlo::activity

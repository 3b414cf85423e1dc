/*
 * Feeds the session screen from a LiveWorkoutSource, a location manager and the unit setting.
 * Signals and timers lead to refresh methods that reread the source, compare with the values held
 * here and, apart from the tile list, notify only on a change. Pace and speed are held apart from
 * the other metrics so that they move at a slower rate. A new source needs its connections and
 * lastState_ in place before the first refreshes, and the clock plans one tick at a time.
 */
#include "app/live-workout/session/SessionPresenter.h"

#include "app/live-workout/metrics/ElapsedTimeFormatter.h"
#include "app/live-workout/session/WorkoutTitlePresenter.h"
#include "app/location/LocationManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "platform/ui/Services.h"
#include "platform/ui/style/Colors.h"

#include <QCoreApplication>

namespace vexlo {

using namespace std::chrono_literals;

namespace {

constexpr auto paceInterval = 5s;
constexpr auto weatherInterval = 300s;

} // namespace

// The pace and weather timers run for the presenter's whole life and check the state when they
// fire, so pausing neither stops them nor shifts their rhythm. The clock timer is different: its
// callback updates the time and then plans the next tick.
SessionPresenter::SessionPresenter(QObject* parent)
    : QObject(parent), paceTimer_(this,
                                  [this] {
                                      if (isRunning())
                                          refreshThrottled();
                                  }),
      weatherTimer_(this,
                    [this] {
                        if (isRunning())
                            requestWeather();
                    }),
      clockTimer_(this,
                  [this] {
                      refreshElapsedTime();
                      scheduleClock();
                  }),
      settings_(this, {&SettingsManager::unitSystemChanged}, [this] { refreshTiles(); })
{
    paceTimer_.startRepeating(paceInterval);
    weatherTimer_.startRepeating(weatherInterval);
    // Fills the list before a source is set; without a configuration that means duration, energy
    // and heart rate.
    refreshTiles();
}

SessionPresenter::~SessionPresenter() = default;

void SessionPresenter::setSettingsObject(QObject* settings)
{
    // An object of another type casts to null and is treated like no settings at all.
    if (!settings_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    Q_EMIT settingsManagerChanged();
    refreshTiles();
}

void SessionPresenter::setWorkoutManager(LiveWorkoutSource* source)
{
    if (source == source_)
        return;
    // Connections of the former source have to go first, or its later signals would still trigger
    // refreshes and append points that belong to another route.
    for (const auto& connection : sourceConnections_)
        disconnect(connection);
    sourceConnections_.clear();
    source_ = source;
    if (source_) {
        sourceConnections_ = {
            connect(source_, &LiveWorkoutSource::stateChanged, this, &SessionPresenter::onStateChanged),
            connect(source_, &LiveWorkoutSource::isPauseUnsavedChanged, this, &SessionPresenter::stateChanged),
            connect(source_, &LiveWorkoutSource::isMirroredChanged, this,
                    [this] {
                        Q_EMIT stateChanged();
                        // Mirroring decides which route list and which elapsed time are read, so
                        // both are read again.
                        refreshRoute();
                        refreshElapsedTime();
                    }),
            connect(source_, &LiveWorkoutSource::workoutConfigurationChanged, this,
                    [this] {
                        refreshTiles();
                        // showsStartAnnotation depends on the configuration too, so a change there
                        // can show or hide the start without any new point.
                        Q_EMIT routeSummaryChanged();
                    }),
            connect(source_, &LiveWorkoutSource::metricsChanged, this,
                    [this] {
                        refreshTiles();
                        // A mirrored workout's time arrives inside its metrics. A local one reads
                        // the builder's time, which the clock tick picks up.
                        if (isMirrored())
                            refreshElapsedTime();
                    }),
            connect(source_, &LiveWorkoutSource::routeLocationsChanged, this, &SessionPresenter::refreshRoute),
            connect(source_, &LiveWorkoutSource::mirroredRouteCoordinatesChanged, this,
                    &SessionPresenter::refreshRoute),
            connect(source_, &LiveWorkoutSource::routeLocationsAppended, this,
                    [this](int count) { appendRoute(count, false); }),
            connect(source_, &LiveWorkoutSource::mirroredRouteCoordinatesAppended, this,
                    [this](int count) { appendRoute(count, true); }),
        };
    }
    // Taken before the signals below, so that onStateChanged ignores a repeat of the state the
    // screen is already being given.
    lastState_ = source_ ? source_->stateValue() : 0;
    Q_EMIT workoutManagerChanged();
    Q_EMIT stateChanged();
    // The screen's first look: pace and speed at once, then a weather refresh.
    refreshThrottled();
    // refreshThrottled updates the tiles only when pace or speed changed, so the other values of
    // the new source need this call.
    refreshTiles();
    refreshRoute();
    refreshElapsedTime();
    scheduleClock();
    if (source_)
        requestWeather();
}

QObject* SessionPresenter::locationManagerObject() const
{
    return locationManager_.data();
}

void SessionPresenter::setLocationManager(QObject* manager)
{
    auto* locationManager = qobject_cast<LocationManager*>(manager);
    if (locationManager == locationManager_)
        return;
    disconnect(locationConnection_);
    locationManager_ = locationManager;
    if (locationManager_)
        locationConnection_ = connect(locationManager_, &LocationManager::currentLocationChanged, this, [this] {
            // The position is updated before the map is told to follow, so that a handler reads
            // the new one. The follow signal goes out even when the coordinates are unchanged.
            refreshUserLocation();
            Q_EMIT followUserLocation();
        });
    // Reads the new manager's position at once, and clears the old one when there is no manager.
    refreshUserLocation();
    Q_EMIT locationManagerChanged();
}

void SessionPresenter::setRegular(bool regular)
{
    if (regular == regular_)
        return;
    regular_ = regular;
    Q_EMIT regularChanged();
    // The column count depends on the layout; a step workout goes from 3 columns to 2 when the
    // layout turns regular.
    refreshTiles();
}

void SessionPresenter::setLowFrequency(bool lowFrequency)
{
    if (lowFrequency == lowFrequency_)
        return;
    lowFrequency_ = lowFrequency;
    Q_EMIT lowFrequencyChanged();
    // The pending tick was planned on the old interval. Leaving the dimmed mode without this could
    // hold the clock still for up to a second.
    scheduleClock();
}

QString SessionPresenter::elapsedText() const
{
    return ElapsedTimeFormatter::string(elapsedTime_).value_or(QString());
}

QString SessionPresenter::durationTitle()
{
    return sessionDurationTitle();
}

bool SessionPresenter::isPaused() const
{
    return source_ && source_->state() == health::WorkoutSessionState::paused;
}

bool SessionPresenter::isRunning() const
{
    return source_ && source_->state() == health::WorkoutSessionState::running;
}

QString SessionPresenter::pauseTitle() const
{
    return sessionPauseTitle(isPaused());
}

QString SessionPresenter::pauseSymbol() const
{
    return sessionPauseSymbol(isPaused());
}

QString SessionPresenter::endTitle()
{
    return sessionEndTitle();
}

QString SessionPresenter::liveTitle()
{
    return sessionLiveTitle();
}

bool SessionPresenter::showsStartAnnotation() const
{
    // One point is enough for the start, while the line needs two.
    return source_ && source_->workoutConfiguration() && !route_.isEmpty();
}

QString SessionPresenter::startTitle()
{
    // Shown as it is: the map's label of where the route began.
    return QStringLiteral("Start");
}

QColor SessionPresenter::activityColor(bool dark) const
{
    return workoutActivityColor(source_ ? source_->workoutConfiguration() : std::nullopt, dark);
}

QColor SessionPresenter::routeTopColor(bool dark) const
{
    return ui::Colors::withOpacity(activityColor(dark), 0.9);
}

QColor SessionPresenter::routeBottomColor(bool dark) const
{
    return ui::Colors::withOpacity(activityColor(dark), 0.4);
}

void SessionPresenter::togglePause()
{
    if (!source_)
        return;
    // The feedback is picked before the source is told, because isPaused() has to describe the
    // state the person pressed the button in; read afterwards it could already be the opposite.
    play(isPaused() ? Feedback::warning : Feedback::error);
    source_->togglePause();
}

void SessionPresenter::endWorkout()
{
    if (!source_)
        return;
    play(Feedback::success);
    source_->endWorkout();
}

void SessionPresenter::play(Feedback feedback)
{
    const int type = feedback == Feedback::success   ? ui::Haptics::Success
                     : feedback == Feedback::warning ? ui::Haptics::Warning
                                                     : ui::Haptics::Error;
    // The haptics object is optional and may have been destroyed, which the guarded pointer shows
    // as null. The signal below goes out either way.
    if (haptics_)
        haptics_->notification(type);
    Q_EMIT feedbackPlayed(feedback);
}

void SessionPresenter::onStateChanged()
{
    const int state = source_ ? source_->stateValue() : 0;
    if (state == lastState_)
        return;
    // Stored before the signal, so a handler that causes another state notification is compared
    // with the current value.
    lastState_ = state;
    Q_EMIT stateChanged();
    refreshElapsedTime();
    // A paused schedule has no entries, so this stops the ticking on a pause and starts it again
    // on a resume.
    scheduleClock();
    // Starting or resuming refreshes at once instead of waiting for the timers, which may be up to
    // 5 s and 300 s away.
    if (isRunning()) {
        refreshThrottled();
        requestWeather();
    }
}

// Between calls the tiles are built with the held values. If the speed goes from 3 to 3.2 m/s
// between two ticks, the pace stays at about 5.56 min/km until the next tick makes it 5.21, while
// distance and steps move with the metrics.
void SessionPresenter::refreshThrottled()
{
    const MetricsModel metrics = source_ ? source_->metrics() : MetricsModel{};
    const auto pace = source_ ? sessionPace(metrics) : std::nullopt;
    const auto speed = source_ ? sessionSpeed(metrics) : std::nullopt;
    if (pace == throttledPace_ && speed == throttledSpeed_)
        return;
    throttledPace_ = pace;
    throttledSpeed_ = speed;
    refreshTiles();
}

void SessionPresenter::requestWeather()
{
    // Started on the next turn, as the screen's own task would: the refresh may write settings that this screen
    // observes.
    QMetaObject::invokeMethod(
        this,
        [source = source_] {
            // The lambda holds its own guarded pointer: the call reaches the source that was set
            // when it was queued, even if another has replaced it, and does nothing if that source
            // is gone. Qt drops the call if the presenter is destroyed first.
            if (source)
                source->refreshWorkoutWeather();
        },
        Qt::QueuedConnection);
}

void SessionPresenter::refreshTiles()
{
    const auto configuration = source_ ? source_->workoutConfiguration() : std::nullopt;
    const MetricsModel metrics = source_ ? source_->metrics() : MetricsModel{};
    tiles_.setTiles(
        sessionTiles(configuration, metrics, throttledPace_, throttledSpeed_, Settings::unitSystem().read()));
    const int columns = sessionGridColumns(regular_, configuration);
    const QString startLine = source_ ? sessionStartLine(metrics.startTime) : QString();
    // tilesChanged covers just the columns and the start line. Tile contents reach the view
    // through the tile model, so a new heart rate alone does not raise this signal.
    if (columns != columns_ || startLine != startLine_) {
        columns_ = columns;
        startLine_ = startLine;
        Q_EMIT tilesChanged();
    }
}

void SessionPresenter::refreshRoute()
{
    QList<maps::Coordinate> route;
    if (source_ && source_->isMirrored()) {
        for (const health::Location& point : source_->mirroredRouteCoordinates())
            route.append({point.latitude, point.longitude});
    } else if (source_) {
        for (const WorkoutSessionLocation& point : source_->routeLocations())
            route.append({point.latitude, point.longitude});
    }
    // An unchanged route ends here, which spares the map from rebuilding its whole line.
    if (route == route_)
        return;
    route_ = std::move(route);
    Q_EMIT routeChanged();
    Q_EMIT routeSummaryChanged();
}

void SessionPresenter::appendRoute(int count, bool mirrored)
{
    // A batch for the list that is not on display is dropped; switching the mirroring rereads the
    // whole route anyway.
    if (!source_ || source_->isMirrored() != mirrored || count <= 0)
        return;
    QList<maps::Coordinate> added;
    added.reserve(count);
    const auto take = [&](const auto& points) {
        // The source holds what was shown and the new points; anything else means a change was missed.
        if (points.size() != route_.size() + count)
            return false;
        for (qsizetype index = points.size() - count; index < points.size(); ++index)
            added.append({points[index].latitude, points[index].longitude});
        return true;
    };
    const bool inStep = mirrored ? take(source_->mirroredRouteCoordinates()) : take(source_->routeLocations());
    if (!inStep)
        return refreshRoute();
    // Read before the append. The first point brings the start and the second the line; from two
    // points on, a batch changes none of the summary values.
    const bool summaryChanges = route_.size() < 2;
    route_.append(added);
    // Sends just the new points and leaves routeChanged out, since that signal would make the map
    // take the full route again.
    Q_EMIT routeAppended(maps::coordinateValues(added));
    if (summaryChanges)
        Q_EMIT routeSummaryChanged();
}

void SessionPresenter::refreshUserLocation()
{
    std::optional<maps::Coordinate> location;
    if (locationManager_ && locationManager_->currentLocation())
        location = maps::Coordinate{locationManager_->currentLocation()->latitude,
                                    locationManager_->currentLocation()->longitude};
    // Having no position is a value of its own here, so losing the location is reported as well as
    // moving.
    if (location == userLocation_)
        return;
    userLocation_ = location;
    Q_EMIT userLocationChanged();
}

void SessionPresenter::refreshElapsedTime()
{
    double elapsed = 0;
    // The source of the time follows the mirroring: the received metrics for a mirrored workout,
    // the local builder otherwise. Without a source the clock goes back to 0.
    if (source_)
        elapsed = source_->isMirrored() ? source_->metrics().elapsedTime : source_->builderElapsedTime();
    if (elapsed == elapsedTime_)
        return;
    elapsedTime_ = elapsed;
    Q_EMIT elapsedTimeChanged();
}

void SessionPresenter::scheduleClock()
{
    // Several callers can plan a tick, so the pending one is cancelled first and at most one is
    // left waiting.
    clockTimer_.stop();
    if (!source_)
        return;
    const QDateTime now = Clock::now();
    // Without a start date the present moment anchors the grid, so the ticks still come at the
    // chosen interval.
    const MetricsTimelineSchedule schedule{source_->builderStartDate().value_or(now), isPaused()};
    auto entries = schedule.entries(now, lowFrequency_ ? MetricsTimelineSchedule::Mode::lowFrequency
                                                       : MetricsTimelineSchedule::Mode::normal);
    std::optional<QDateTime> next = entries.next();
    // The first entry lies at or before now and would make the timer fire again at once. In the
    // dimmed mode, 12.4 s into a workout, the entries are 12 s and 13 s; the first is skipped and
    // the timer waits 600 ms.
    while (next && *next <= now)
        next = entries.next();
    // While paused there is no next entry and the timer stays stopped until a later call, such as
    // the one in onStateChanged, plans it again.
    if (next)
        clockTimer_.start(std::chrono::milliseconds(std::max<qint64>(1, now.msecsTo(*next))));
}

} // namespace vexlo

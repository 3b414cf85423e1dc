/*
 * Turns location service reports into workout tracking, a saved workout start position, one-shot
 * venue answers and stored weather. Service signals enter through the three handle methods: a
 * granted permission starts tracking or a single request, and a non-empty batch updates
 * currentLocation_, feeds the consumer of an active workout and answers a waiting venue request.
 * Weather fetches read currentLocation_, so a position has to arrive first; a successful result
 * goes to currentWeather_ and to the currentWeatherData setting. Tracking, venue requests and idle
 * share one set of service settings, so venue code checks trackingActive_ before it changes the
 * accuracy.
 */
#include "app/location/LocationManager.h"

#include "app/settings/Settings.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"

#include <cmath>

namespace vexlo {
namespace {

using location::AuthorizationStatus;

constexpr double idleAccuracy = 5.0;
constexpr qint64 venueMaximumAgeMs = 60 * 1000;
constexpr qint64 startLocationMaximumAgeMs = 30 * 1000;
constexpr double startLocationMaximumAccuracy = 1000.0;
constexpr double weatherRefreshDistance = 5000.0;
constexpr qint64 weatherMaximumAgeSeconds = 900;
constexpr qint64 workoutWeatherIntervalSeconds = 300;

// The absolute value measures distance from now in either direction: a timestamp 20 s ahead of the
// clock gives 20000, just like one 20 s behind it.
qint64 ageMs(const QDateTime& timestamp)
{
    return std::abs(timestamp.msecsTo(Clock::now()));
}

/// A coordinate as the platform's standard text-to-number conversion reads it: no blank around it.
std::optional<double> coordinate(const QString& text)
{
    if (text.isEmpty() || text.trimmed() != text)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text such as "inf" or "nan" converts with ok set, so the finite check keeps it out of the
    // distance calculation.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// Needs a non-null service, since it is dereferenced at once; parenting makes Qt delete it with
// the manager. Signals are connected before the status is read, so later changes arrive through
// handleAuthorizationChange.
LocationManager::LocationManager(location::LocationService* service, weather::WeatherProvider& weather, QObject* parent)
    : QObject(parent), service_(service), weather_(weather)
{
    service_->setParent(this);
    connect(service_, &location::LocationService::authorizationChanged, this,
            &LocationManager::handleAuthorizationChange);
    connect(service_, &location::LocationService::locationsUpdated, this, &LocationManager::handleLocationUpdate);
    connect(service_, &location::LocationService::failed, this, [this] { handleLocationFailure(); });
    configureForIdle();
    setStatus(service_->authorizationStatus());
}

// QString::number ignores the locale and writes a point as the decimal mark, so the one comma is
// the separator that weatherNeedsRefresh splits on: 52.5 and 13.4 give "52.5, 13.4".
QString LocationManager::locationText(double latitude, double longitude)
{
    return QString::number(latitude, 'g', QLocale::FloatingPointShortest) + QStringLiteral(", ") +
           QString::number(longitude, 'g', QLocale::FloatingPointShortest);
}

bool LocationManager::authorized() const
{
    return status_ == AuthorizationStatus::AuthorizedAlways || status_ == AuthorizationStatus::AuthorizedWhenInUse;
}

// Like the value setters that follow, it emits only when assign returns true, and by then the
// field already holds the new value.
void LocationManager::setStatus(Status status)
{
    if (assign(status_, status))
        Q_EMIT authorizationStatusChanged();
}

void LocationManager::setCurrentLocation(const std::optional<Location>& location)
{
    if (assign(currentLocation_, location))
        Q_EMIT currentLocationChanged();
}

void LocationManager::setCurrentWeather(const std::optional<weather::CurrentWeather>& weather)
{
    if (assign(currentWeather_, weather))
        Q_EMIT currentWeatherChanged();
}

void LocationManager::setTrackingActive(bool active)
{
    if (assign(trackingActive_, active))
        Q_EMIT isWorkoutTrackingActiveChanged();
}

void LocationManager::setCapturingStart(bool capturing)
{
    if (assign(capturingStart_, capturing))
        Q_EMIT isCapturingWorkoutStartLocationChanged();
}

void LocationManager::setLastWorkoutWeatherFetch(const std::optional<QDateTime>& date)
{
    if (assign(lastWorkoutWeatherFetch_, date))
        Q_EMIT lastWorkoutWeatherFetchChanged();
}

void LocationManager::setWorkoutLocationConsumer(LocationConsumer consumer)
{
    workoutLocationConsumer_ = std::move(consumer);
    Q_EMIT workoutLocationConsumerChanged();
}

void LocationManager::configureForIdle()
{
    service_->desiredAccuracy = idleAccuracy;
    service_->activityType = location::ActivityType::Other;
    service_->maximumSpeed = location::maximumSpeedNone;
    service_->pausesLocationUpdatesAutomatically = true;
}

void LocationManager::configureForWorkoutTracking()
{
    service_->desiredAccuracy = location::accuracyNearestTenMeters;
    service_->activityType = location::ActivityType::Fitness;
    service_->distanceFilter = location::distanceFilterNone;
    service_->maximumSpeed = workoutMaximumSpeed_;
    service_->pausesLocationUpdatesAutomatically = false;
    // Background updates need both the always permission and the declared mode. Nothing here
    // lowers the two flags; stopWorkoutTracking does that. A call under when-in-use permission
    // skips this block, and the flags follow when a later grant runs startWorkoutTracking again.
    if (status_ == AuthorizationStatus::AuthorizedAlways && backgroundModes_.contains(QStringLiteral("location"))) {
        service_->allowsBackgroundLocationUpdates = true;
        service_->showsBackgroundLocationIndicator = true;
    }
}

void LocationManager::requestCurrentLocation()
{
    if (authorized())
        service_->requestLocation();
}

void LocationManager::requestAuthorization(bool always)
{
    switch (status_) {
    case AuthorizationStatus::AuthorizedWhenInUse:
        if (always)
            service_->requestAlwaysAuthorization();
        else
            requestCurrentLocation();
        break;
    case AuthorizationStatus::AuthorizedAlways:
        if (!always)
            requestCurrentLocation();
        break;
    // Even with always set, the first question is for when-in-use. If a workout is waiting,
    // handleAuthorizationChange calls startWorkoutTracking on the grant, and that asks for the
    // always permission as a second step.
    case AuthorizationStatus::NotDetermined:
        service_->requestWhenInUseAuthorization();
        break;
    case AuthorizationStatus::Restricted:
    case AuthorizationStatus::Denied:
        break;
    }
}

void LocationManager::captureWorkoutStartLocation()
{
    if (!authorized())
        return;
    setCapturingStart(true);
    service_->requestLocation();
}

void LocationManager::startWorkoutTracking(double maximumSpeed)
{
    // Stored before the permission check because handleAuthorizationChange passes this value back
    // in when it restarts the workout.
    workoutMaximumSpeed_ = maximumSpeed;
    setTrackingActive(true);
    if (!authorized()) {
        // Tracking starts from the authorization change once permission arrives.
        requestAuthorization(true);
        return;
    }
    // Tracking does not wait for the answer to this upgrade: it starts now without background
    // updates, and a grant leads back here to add them.
    if (status_ == AuthorizationStatus::AuthorizedWhenInUse)
        requestAuthorization(true);
    configureForWorkoutTracking();
    service_->startUpdatingLocation();
}

void LocationManager::stopWorkoutTracking()
{
    setTrackingActive(false);
    service_->stopUpdatingLocation();
    service_->allowsBackgroundLocationUpdates = false;
    service_->showsBackgroundLocationIndicator = false;
    configureForIdle();
}

void LocationManager::currentVenue(Answer answer)
{
    workoutVenueLocation([answer = std::move(answer)](const std::optional<Location>& location) {
        if (!location)
            return answer(std::nullopt);
        answer(VenueLocation{location->latitude, location->longitude, location->timestamp});
    });
}

void LocationManager::workoutVenueLocation(std::function<void(std::optional<Location>)> completion)
{
    if (!authorized())
        return completion(std::nullopt);
    // The bound is strict: a position 59,999 ms old is answered at once, while one of 60,000 ms
    // leads to a new request.
    if (currentLocation_ && ageMs(currentLocation_->timestamp) < venueMaximumAgeMs)
        return completion(currentLocation_);
    // One slot: a second caller does not wait.
    if (venueLocationContinuation_)
        return completion(std::nullopt);
    if (!trackingActive_)
        service_->desiredAccuracy = location::accuracyHundredMeters;
    venueLocationContinuation_ = std::move(completion);
    Q_EMIT venueLocationContinuationChanged();
    service_->requestLocation();
}

void LocationManager::resumeVenueLocationRequest(const std::optional<Location>& location)
{
    if (!venueLocationContinuation_)
        return;
    // The slot is emptied and the idle settings are back before the callback runs, so a callback
    // that asks for a venue again finds a free slot and the accuracy it sets is not overwritten.
    auto continuation = std::exchange(venueLocationContinuation_, nullptr);
    Q_EMIT venueLocationContinuationChanged();
    if (!trackingActive_)
        configureForIdle();
    continuation(location);
}

void LocationManager::handleLocationUpdate(const QList<Location>& locations)
{
    if (locations.isEmpty())
        return;
    const Location& last = locations.last();
    if (capturingStart_) {
        // The flag falls whatever the quality of the position, so one capture gets one attempt. An
        // accuracy of 65 at 10 s old is stored; a negative accuracy, exactly 1000, or an age of 30
        // s is refused.
        setCapturingStart(false);
        if (last.horizontalAccuracy >= 0 && ageMs(last.timestamp) < startLocationMaximumAgeMs &&
            last.horizontalAccuracy < startLocationMaximumAccuracy)
            Settings::pendingWorkoutStartLocation().write(
                WorkoutStartLocation{last.latitude, last.longitude, last.timestamp});
    }
    // Decided before currentLocation_ is replaced, as the first test could otherwise never be
    // true.
    const bool weatherWanted = !currentLocation_ || weatherNeedsRefresh(last);
    setCurrentLocation(last);
    if (weatherWanted) {
        // Started, not awaited; the location path does not look at "showWeather".
        QPointer<LocationManager> self(this);
        // Queuing lets the consumer and the venue callback run first. If clearWeather empties
        // currentLocation_ before the queued call, fetchWeather ends without a request.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->fetchWeather();
            },
            Qt::QueuedConnection);
    }
    if (trackingActive_ && workoutLocationConsumer_)
        workoutLocationConsumer_(locations);
    resumeVenueLocationRequest(last);
}

bool LocationManager::weatherNeedsRefresh(const Location& location) const
{
    const auto stored = Settings::currentWeatherData().read();
    if (!stored)
        return true;
    const auto parts = stored->location.split(QStringLiteral(", "));
    if (parts.size() != 2)
        return true;
    const auto latitude = coordinate(parts[0]);
    const auto longitude = coordinate(parts[1]);
    if (!latitude || !longitude)
        return true;
    // With "52.5, 13.4" stored, a position at 52.52, 13.4 is about 2.2 km away and keeps the
    // weather; 52.6, 13.4 is about 11 km away and refreshes it.
    return Location::distance(*latitude, *longitude, location.latitude, location.longitude) > weatherRefreshDistance;
}

void LocationManager::storeWeather(const weather::CurrentWeather& weather, const Location& at)
{
    Settings::currentWeatherData().write(
        WeatherData{weather.temperatureCelsius, weather.condition, weather.conditionDescription,
                    locationText(at.latitude, at.longitude), Clock::now(), weather.humidity});
}

void LocationManager::fetchWeather(std::function<void()> completion)
{
    auto finish = [completion = std::move(completion)] {
        if (completion)
            completion();
    };
    if (!currentLocation_)
        return finish();
    // Copied so that the weather is stored with the position it was requested for, even if a newer
    // one arrives before the reply.
    const Location at = *currentLocation_;
    QPointer<LocationManager> self(this);
    weather_.currentWeather(at.latitude, at.longitude, [self, at, finish](weather::WeatherResult result) {
        if (self) {
            if (result.weather) {
                self->setCurrentWeather(result.weather);
                self->storeWeather(*result.weather, at);
            } else {
                // Stale weather is worse than none: screens stop showing it.
                Settings::currentWeatherData().write(std::nullopt);
            }
        }
        finish();
    });
}

void LocationManager::refreshWeatherIfNeeded(std::function<void()> completion)
{
    auto finish = [completion] {
        if (completion)
            completion();
    };
    if (!Settings::showWeather().read() || !authorized())
        return finish();
    // Freshness is judged by time alone here: weather 899 s old is kept, at 900 s it is fetched
    // again. Distance is left to handleLocationUpdate.
    if (const auto stored = Settings::currentWeatherData().read();
        stored && stored->timestamp.secsTo(Clock::now()) < weatherMaximumAgeSeconds)
        return finish();
    if (currentLocation_)
        return fetchWeather(std::move(completion));
    requestCurrentLocation(); // the location update fetches the weather
    finish();
}

void LocationManager::fetchWorkoutWeather(std::function<void()> completion)
{
    auto finish = [completion = std::move(completion)] {
        if (completion)
            completion();
    };
    if (!currentLocation_)
        return finish();
    // Up to 299 s after the last successful workout fetch the call ends here; at 300 s it asks
    // again. Weather stored by fetchWeather does not move this clock.
    if (lastWorkoutWeatherFetch_ && lastWorkoutWeatherFetch_->secsTo(Clock::now()) < workoutWeatherIntervalSeconds)
        return finish();
    const Location at = *currentLocation_;
    QPointer<LocationManager> self(this);
    weather_.currentWeather(at.latitude, at.longitude, [self, at, finish](weather::WeatherResult result) {
        if (self) {
            if (result.weather) {
                self->setCurrentWeather(result.weather);
                self->setLastWorkoutWeatherFetch(Clock::now());
                self->storeWeather(*result.weather, at);
            } else {
                // The last fetch time stays, so the next call tries again at once.
                Settings::currentWeatherData().write(std::nullopt);
            }
        }
        finish();
    });
}

void LocationManager::clearWeather()
{
    setCurrentLocation(std::nullopt);
    setCurrentWeather(std::nullopt);
    Settings::currentWeatherData().write(std::nullopt);
}

void LocationManager::handleAuthorizationChange(Status status)
{
    setStatus(status);
    switch (status) {
    case AuthorizationStatus::Restricted:
    case AuthorizationStatus::Denied:
        clearWeather();
        break;
    case AuthorizationStatus::AuthorizedAlways:
    case AuthorizationStatus::AuthorizedWhenInUse:
        if (trackingActive_)
            startWorkoutTracking(workoutMaximumSpeed_);
        else
            requestCurrentLocation();
        break;
    case AuthorizationStatus::NotDetermined:
        break;
    }
}

// A failure ends a pending capture and answers a waiting venue caller with nothing, which frees
// the slot; currentLocation_ and tracking stay as they were.
void LocationManager::handleLocationFailure()
{
    setCapturingStart(false);
    resumeVenueLocationRequest(std::nullopt);
}

} // namespace vexlo

#pragma once

#include "app/workouts/store/WorkoutStoreServices.h"
#include "platform/location/LocationService.h"
#include "platform/weather/WeatherProvider.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexlo {

/// The app's one owner of the location service and the weather service: continuous updates while a workout
/// is tracked (handed to the workout's consumer), the workout's start location, a one-shot venue location,
/// and the current weather kept in the "currentWeatherData" setting.
class LocationManager : public QObject, public VenueLocator
{
    Q_OBJECT
    /// 0 not determined, 1 restricted, 2 denied, 3 always, 4 when in use.
    Q_PROPERTY(int authorizationStatus READ authorizationStatusValue NOTIFY authorizationStatusChanged)
    Q_PROPERTY(bool hasCurrentLocation READ hasCurrentLocation NOTIFY currentLocationChanged)
    Q_PROPERTY(bool hasCurrentWeather READ hasCurrentWeather NOTIFY currentWeatherChanged)
    Q_PROPERTY(bool isWorkoutTrackingActive READ isWorkoutTrackingActive NOTIFY isWorkoutTrackingActiveChanged)
    Q_PROPERTY(bool isCapturingWorkoutStartLocation READ isCapturingWorkoutStartLocation NOTIFY
                   isCapturingWorkoutStartLocationChanged)
    Q_PROPERTY(
        QDateTime lastWorkoutWeatherFetch READ lastWorkoutWeatherFetchValue NOTIFY lastWorkoutWeatherFetchChanged)
public:
    using Location = location::Location;
    using Status = location::AuthorizationStatus;
    using LocationConsumer = std::function<void(const QList<Location>&)>;

    /// Takes ownership of `service`; `weather` must outlive the manager.
    LocationManager(location::LocationService* service, weather::WeatherProvider& weather, QObject* parent = nullptr);

    /// The background modes the app declares (its manifest); "location" lets tracking go on in the background.
    void setBackgroundModes(QStringList modes) { backgroundModes_ = std::move(modes); }

    Status authorizationStatus() const { return status_; }
    int authorizationStatusValue() const { return static_cast<int>(status_); }
    const std::optional<Location>& currentLocation() const { return currentLocation_; }
    bool hasCurrentLocation() const { return currentLocation_.has_value(); }
    const std::optional<weather::CurrentWeather>& currentWeather() const { return currentWeather_; }
    bool hasCurrentWeather() const { return currentWeather_.has_value(); }
    bool isWorkoutTrackingActive() const { return trackingActive_; }
    bool isCapturingWorkoutStartLocation() const { return capturingStart_; }
    const std::optional<QDateTime>& lastWorkoutWeatherFetch() const { return lastWorkoutWeatherFetch_; }
    QDateTime lastWorkoutWeatherFetchValue() const { return lastWorkoutWeatherFetch_.value_or(QDateTime()); }
    location::LocationService& service() const { return *service_; }

    /// Receives every batch of locations while a workout is tracked; every assignment notifies.
    void setWorkoutLocationConsumer(LocationConsumer consumer);

    void configureForIdle();
    void configureForWorkoutTracking();

    Q_INVOKABLE void requestCurrentLocation();
    Q_INVOKABLE void requestAuthorization(bool always);
    void captureWorkoutStartLocation();
    /// Updates for a workout, none of them faster than `maximumSpeed` metres per second (see
    /// `LocationService::maximumSpeed`).
    void startWorkoutTracking(double maximumSpeed = location::maximumSpeedNone);
    void stopWorkoutTracking();
    /// A present position (at most a minute old), or none without permission or while another request waits.
    void workoutVenueLocation(std::function<void(std::optional<Location>)> completion);
    /// `workoutVenueLocation` as the place a just-ended workout is given.
    void currentVenue(Answer answer) override;

    /// Each calls `completion` (when given) once it is done.
    void fetchWeather(std::function<void()> completion = {});
    void refreshWeatherIfNeeded(std::function<void()> completion = {});
    void fetchWorkoutWeather(std::function<void()> completion = {});
    /// Whether the stored weather was taken more than 5 km from `location` (or cannot be placed).
    bool weatherNeedsRefresh(const Location& location) const;
    /// The settings screen hides the weather: the location and the weather are forgotten.
    Q_INVOKABLE void clearWeather();

    // What the location service reports.
    void handleAuthorizationChange(Status status);
    void handleLocationUpdate(const QList<Location>& locations);
    void handleLocationFailure();

    /// "latitude, longitude" in shortest round-trip decimal text.
    static QString locationText(double latitude, double longitude);

Q_SIGNALS:
    void authorizationStatusChanged();
    void currentLocationChanged();
    void currentWeatherChanged();
    void workoutLocationConsumerChanged();
    void venueLocationContinuationChanged();
    void isWorkoutTrackingActiveChanged();
    void isCapturingWorkoutStartLocationChanged();
    void lastWorkoutWeatherFetchChanged();

private:
    bool authorized() const;
    void setStatus(Status status);
    void setCurrentLocation(const std::optional<Location>& location);
    void setCurrentWeather(const std::optional<weather::CurrentWeather>& weather);
    void setTrackingActive(bool active);
    void setCapturingStart(bool capturing);
    void setLastWorkoutWeatherFetch(const std::optional<QDateTime>& date);
    void resumeVenueLocationRequest(const std::optional<Location>& location);
    void storeWeather(const weather::CurrentWeather& weather, const Location& at);

    location::LocationService* service_;
    weather::WeatherProvider& weather_;
    QStringList backgroundModes_{QStringLiteral("location")};
    Status status_ = Status::NotDetermined;
    std::optional<Location> currentLocation_;
    std::optional<weather::CurrentWeather> currentWeather_;
    LocationConsumer workoutLocationConsumer_;
    bool trackingActive_ = false;
    double workoutMaximumSpeed_ = location::maximumSpeedNone;
    bool capturingStart_ = false;
    std::function<void(std::optional<Location>)> venueLocationContinuation_;
    std::optional<QDateTime> lastWorkoutWeatherFetch_;
};

} // namespace vexlo

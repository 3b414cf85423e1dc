#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace vexlo::location {

class LocationAuthorization;

/// Whether the user lets the app use their location; raw values as the phone platform numbers them.
enum class AuthorizationStatus : int {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

/// What the updates are for; raw values as the phone platform numbers them.
enum class ActivityType : int {
    Other = 1,
    AutomotiveNavigation = 2,
    Fitness = 3,
    OtherNavigation = 4,
    Airborne = 5,
};

/// Accuracy and distance-filter values that the platform names.
inline constexpr double accuracyBest = -1.0;
inline constexpr double accuracyNearestTenMeters = 10.0;
inline constexpr double accuracyHundredMeters = 100.0;
inline constexpr double distanceFilterNone = -1.0;
/// No `maximumSpeed`: every update is delivered.
inline constexpr double maximumSpeedNone = -1.0;

/// One fix. A negative accuracy, speed or course means the value is not known.
struct Location
{
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = -1;
    double verticalAccuracy = -1;
    double speed = -1;
    double course = -1;
    QDateTime timestamp;

    bool operator==(const Location&) const = default;
    /// Great-circle distance in metres.
    double distanceTo(const Location& other) const;
    static double distance(double lat1, double lon1, double lat2, double lon2);
    /// Finite, with the latitude within ±90° and the longitude within ±180°.
    static bool isValidCoordinate(double latitude, double longitude);
};

/// The app's handle on the location service, as the platform gives one to each owner: authorization,
/// one-shot and continuous updates and their configuration. Signals arrive on the GUI thread.
class LocationService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// A new handle on the desktop's location service (GeoClue where present, else the simulated route), answering
    /// with `authorization`, which must outlive it.
    static LocationService* create(LocationAuthorization& authorization, QObject* parent = nullptr);

    virtual AuthorizationStatus authorizationStatus() const = 0;
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void requestAlwaysAuthorization() = 0;
    /// Delivers one location (or `failed`) a little later.
    virtual void requestLocation() = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;

    double desiredAccuracy = accuracyBest;
    ActivityType activityType = ActivityType::Other;
    double distanceFilter = distanceFilterNone;
    /// The fastest the owner can move, in metres per second (positive), or `maximumSpeedNone`: a continuous
    /// update farther from the last one delivered than that speed reaches is a fault of the receiver and is not
    /// delivered; a faster speed over ground is delivered as unknown.
    double maximumSpeed = maximumSpeedNone;
    bool pausesLocationUpdatesAutomatically = true;
    bool allowsBackgroundLocationUpdates = false;
    bool showsBackgroundLocationIndicator = false;

Q_SIGNALS:
    /// The status changed; also sent once shortly after the handle is created, as the platform does.
    void authorizationChanged(vexlo::location::AuthorizationStatus status);
    void locationsUpdated(const QList<vexlo::location::Location>& locations);
    void failed(const QString& error);
};

/// The user's answers about location, shared by every handle and kept in `<data>/platform/location.json`.
class LocationAuthorization : public QObject
{
    Q_OBJECT
public:
    enum class Question { WhenInUse, Always };
    /// Shows the app's own question and reports the user's answer once through `answer`.
    using Prompt = std::function<void(Question question, std::function<void(bool allowed)> answer)>;

    /// Where the app's answers are kept: `<data>/platform/location.json`.
    static QString defaultPath();
    explicit LocationAuthorization(QString filePath, QObject* parent = nullptr);

    AuthorizationStatus status() const { return status_; }
    /// Without a prompt, requests that would need to ask are logged and leave the status as it is.
    void setPrompt(Prompt prompt);
    /// Asks when not determined (when in use, or always), or once for the upgrade from when in use to always.
    void request(Question question);

Q_SIGNALS:
    void statusChanged(vexlo::location::AuthorizationStatus status);

private:
    void answered(Question question, bool allowed);
    void save() const;

    QString filePath_;
    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
    bool askedForAlways_ = false;
    bool promptOpen_ = false;
    Prompt prompt_;
};

/// The NMEA file that the simulated location source replays, as the root hands it in (`--location-nmea FILE` for
/// one run, else the "locationSimulationFile" setting of the standard suite). Empty: the desktop's location service
/// where there is one, else the built-in walk.
void setSimulationFile(const QString& path);
QString simulationFile();
/// The built-in routes.
inline constexpr auto builtInWalk = ":/vexlo/location/walk.nmea";
inline constexpr auto builtInRun = ":/vexlo/location/run.nmea";

} // namespace vexlo::location

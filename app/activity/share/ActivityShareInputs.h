#pragma once
// What the workout share sheet is opened with: the texts of the workout's share card in the user's unit system,
// and, for a workout named by its identifier, the record from the workout database and its route from the data
// store, smoothed as the detail screen draws it.
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/health/HealthTypes.h"
#include "platform/maps/MapCoordinate.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace vexlo::activity {

/// The share card's texts of one workout, each already formatted and shown unchanged.
struct WorkoutShareCardFields
{
    QString workoutName;          ///< "Outdoor Walk", "Yoga"
    QString workoutDate;          ///< "Sunday, March 2, 2025 at 7:05 AM"
    QString distanceValue;        ///< "5.42"
    QString distanceUnit;         ///< "km" or "miles"
    QString paceOrElevationValue; ///< "5:30", or the elevation gain "312" for a hike; "—" without one
    QString paceOrElevationLabel; ///< "Pace" or "Elevation"
    QString paceOrElevationUnit;  ///< "/km", "/miles", or "m"
    QString durationValue;        ///< "1h 2m 3s"

    bool operator==(const WorkoutShareCardFields&) const = default;
};

/// The fields in the current locale, calendar and time zone.
WorkoutShareCardFields shareCardFields(const WorkoutData& workout, UnitSystem unitSystem);
/// "Indoor " or "Outdoor " before the kind's name for the kinds whose place matters, when the record knows it.
QString workoutTitle(const WorkoutData& workout);
/// Minutes and seconds per kilometre or mile ("%d:%02d", both truncated), "—" without a positive pace.
QString paceText(const WorkoutData& workout, UnitSystem unitSystem);
/// Whole metres, or whole feet for `imperial`; "—" without a positive gain.
QString elevationText(const WorkoutData& workout, UnitSystem unitSystem = UnitSystem::metric);
/// Hours, minutes and seconds, abbreviated, zero units left out ("1h 5s"); "0s" for less than a second and
/// "0m" for a duration that is no number.
QString abbreviatedDuration(double seconds);

/// The most points of a route the detail screen draws.
inline constexpr size_t maximumDrawnRoutePoints = 5000;

/// At most `maximum` (at least 2) of `locations`, evenly spread, the first and the last among them.
std::vector<health::Location> thinnedRoute(const std::vector<health::Location>& locations, size_t maximum);

/// The route as the detail screen draws it: three locations or more are smoothed twice, fewer stay as they are;
/// a long route is thinned to `maximumDrawnRoutePoints`.
std::vector<health::Location> displayedRoute(const std::vector<health::Location>& locations);

/// The sheet's inputs for the workout `workoutId` names (an upper-case or lower-case UUID text): the record is
/// read at once, the route arrives later (`routeLoaded`). Unknown identifiers, and no records, leave `loaded` false.
class ActivityShareInputs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Where the record, its route and its kept place are read; the detail screen hands in its own.
    Q_PROPERTY(vexlo::activity::ActivityDetailServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)
    Q_PROPERTY(QString workoutId READ workoutId WRITE setWorkoutId NOTIFY workoutIdChanged)
    /// The colours are the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY inputsChanged)
    /// The record as a `workoutValue`, undefined until loaded.
    Q_PROPERTY(QVariant workout READ workoutVariant NOTIFY inputsChanged)
    Q_PROPERTY(QString workoutName READ workoutName NOTIFY inputsChanged)
    Q_PROPERTY(QString workoutDate READ workoutDate NOTIFY inputsChanged)
    Q_PROPERTY(QString distanceValue READ distanceValue NOTIFY inputsChanged)
    Q_PROPERTY(QString distanceUnit READ distanceUnit NOTIFY inputsChanged)
    Q_PROPERTY(QString paceOrElevationValue READ paceOrElevationValue NOTIFY inputsChanged)
    Q_PROPERTY(QString paceOrElevationLabel READ paceOrElevationLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString paceOrElevationUnit READ paceOrElevationUnit NOTIFY inputsChanged)
    Q_PROPERTY(QString durationValue READ durationValue NOTIFY inputsChanged)
    /// The kind's colour (the route colour the detail screen draws).
    Q_PROPERTY(QColor routeColor READ routeColor NOTIFY inputsChanged)
    /// The kind's symbol, the indoor one for an indoor workout.
    Q_PROPERTY(QString workoutIcon READ workoutIcon NOTIFY inputsChanged)
    /// The route in order; empty until the route is in, and for a workout without one.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> routeCoordinates READ routeCoordinates NOTIFY routeLoaded)
    /// The route's answer has come (with or without a route).
    Q_PROPERTY(bool routeResolved READ routeResolved NOTIFY routeLoaded)

public:
    using RouteCompletion = std::function<void(std::optional<std::vector<health::Location>>)>;

    explicit ActivityShareInputs(QObject* parent = nullptr);

    ActivityDetailServices* services() const { return services_; }
    void setServices(ActivityDetailServices* services);
    /// Tests fix the unit system; the stored setting otherwise.
    void setUnitSystem(std::optional<UnitSystem> system) { unitSystem_ = system; }

    QString workoutId() const { return workoutId_; }
    void setWorkoutId(const QString& id);
    bool dark() const { return dark_; }
    void setDark(bool dark);

    bool loaded() const { return workout_.has_value(); }
    const std::optional<WorkoutData>& workout() const { return workout_; }
    QVariant workoutVariant() const;
    const WorkoutShareCardFields& fields() const { return fields_; }
    QString workoutName() const { return fields_.workoutName; }
    QString workoutDate() const { return fields_.workoutDate; }
    QString distanceValue() const { return fields_.distanceValue; }
    QString distanceUnit() const { return fields_.distanceUnit; }
    QString paceOrElevationValue() const { return fields_.paceOrElevationValue; }
    QString paceOrElevationLabel() const { return fields_.paceOrElevationLabel; }
    QString paceOrElevationUnit() const { return fields_.paceOrElevationUnit; }
    QString durationValue() const { return fields_.durationValue; }
    QColor routeColor() const { return routeColor_; }
    QString workoutIcon() const { return workoutIcon_; }
    const QList<maps::Coordinate>& routeCoordinates() const { return route_; }
    bool routeResolved() const { return routeResolved_; }

Q_SIGNALS:
    void servicesChanged();
    void workoutIdChanged();
    void darkChanged();
    void inputsChanged();
    void routeLoaded();

private:
    void load();
    void finishRoute(quint64 generation, const std::optional<std::vector<health::Location>>& locations);

    QString workoutId_;
    bool dark_ = false;
    std::optional<WorkoutData> workout_;
    WorkoutShareCardFields fields_;
    QColor routeColor_;
    QString workoutIcon_;
    QList<maps::Coordinate> route_;
    bool routeResolved_ = false;
    // A route answer for a workout no longer named is dropped.
    quint64 generation_ = 0;

    QPointer<ActivityDetailServices> services_;
    std::optional<UnitSystem> unitSystem_;
};

} // namespace vexlo::activity

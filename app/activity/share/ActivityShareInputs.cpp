/*
 * Turns a stored workout into the texts, colour, symbol and route that the share sheet binds to. A
 * new service object or workout id leads to load(), which reads the record at once, fills the
 * card's fields and then requests the route. The answer is dispatched to the main thread, where
 * finishRoute() converts it to coordinates. The two halves are tied by generation_: load() raises
 * it, and an answer carrying an older number is ignored. The formatting and thinning functions
 * keep no state.
 */
#include "app/activity/share/ActivityShareInputs.h"

#include "app/activity/list/WorkoutListModel.h"
#include "app/presentation/RouteSmoothing.h"
#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MainThread.h"
#include "platform/ui/style/Colors.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

namespace vexlo::activity {
namespace {

const QString emDash = QStringLiteral("\u2014");

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("WorkoutShareCard", source, comment);
}

QColor kindColour(WorkoutType type, bool dark)
{
    // A name starting with # is itself the colour and looks the same in light and dark; other
    // names are looked up with the dark flag.
    const QString name = colorName(type);
    if (name.startsWith(u'#'))
        return QColor(name);
    return ui::Colors::value(name, dark);
}

} // namespace

QString workoutTitle(const WorkoutData& workout)
{
    const auto kind = workoutTypeFromRawValue(workout.workoutType);
    QString name = localizedName(kind.value_or(WorkoutType::other));
    // An unknown raw type is named as other and gets no prefix, because kind is empty. isIndoor is
    // tested for presence first and for its value second, so an unrecorded place adds nothing.
    if (kind && namesPlace(*kind) && workout.isIndoor)
        return (*workout.isIndoor ? QStringLiteral("Indoor ") : QStringLiteral("Outdoor ")) + name;
    return name;
}

QString paceText(const WorkoutData& workout, UnitSystem unitSystem)
{
    // The negated comparison also catches NaN; infinity needs its own test, since converting it to
    // int below is undefined.
    if (!workout.averagePace || !(*workout.averagePace > 0) || !std::isfinite(*workout.averagePace))
        return emDash;
    const double pace = paceFromPerKilometer(unitSystem, *workout.averagePace);
    const int minutes = int(std::trunc(pace));
    // Truncating keeps the seconds below 60: 5.995 gives 5 and 59.7, shown as "5:59", where
    // rounding would print "5:60". A pace of 5.5 gives "5:30".
    const int seconds = int(std::trunc((pace - minutes) * 60));
    return QString::asprintf("%d:%02d", minutes, seconds);
}

QString elevationText(const WorkoutData& workout, UnitSystem unitSystem)
{
    if (!workout.elevationGain || !(*workout.elevationGain > 0) || !std::isfinite(*workout.elevationGain))
        return emDash;
    return QString::asprintf("%.0f", elevationFromMeters(unitSystem, *workout.elevationGain));
}

QString abbreviatedDuration(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("0m");
    // Rounding comes before the split so that a carry reaches the larger units: 59.6 becomes 60
    // and prints "1m". Negative durations count as 0.
    const qint64 whole = qint64(std::llround(std::max(0.0, seconds)));
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole % 3600 / 60;
    const qint64 rest = whole % 60;
    QStringList parts;
    if (hours > 0)
        parts << QStringLiteral("%1h").arg(hours);
    if (minutes > 0)
        parts << QStringLiteral("%1m").arg(minutes);
    // The list is still empty here only when whole is 0, which then prints "0s" instead of an
    // empty text.
    if (rest > 0 || parts.isEmpty())
        parts << QStringLiteral("%1s").arg(rest);
    return parts.join(u' ');
}

WorkoutShareCardFields shareCardFields(const WorkoutData& workout, UnitSystem unitSystem)
{
    WorkoutShareCardFields fields;
    fields.workoutName = workoutTitle(workout);
    fields.workoutDate = LocaleFormat::dateSkeleton(workout.startDate, u"EEEEMMMMdy") + u' ' +
                         //: Time separator (e.g., 'Monday at 10:00')
                         translated("at", "Time separator (e.g., 'Monday at 10:00')") + u' ' +
                         LocaleFormat::dateSkeleton(workout.startDate, u"jm");
    const double kilometres = workout.distance / 1000;
    fields.distanceValue = QString::asprintf("%.2f", distanceFromKilometers(unitSystem, kilometres));
    fields.distanceUnit = distanceUnitName(unitSystem);
    // The stored raw text decides, not the parsed type, so only an exact "Hiking" shows elevation
    // in place of pace.
    if (workout.workoutType == QLatin1String("Hiking")) {
        fields.paceOrElevationValue = elevationText(workout, unitSystem);
        //: Workout stat label: elevation
        fields.paceOrElevationLabel = translated("Elevation", "Workout stat label: elevation");
        fields.paceOrElevationUnit = elevationUnitAbbreviation(unitSystem);
    } else {
        fields.paceOrElevationValue = paceText(workout, unitSystem);
        //: Workout stat label: pace
        fields.paceOrElevationLabel = translated("Pace", "Workout stat label: pace");
        fields.paceOrElevationUnit = u'/' + fields.distanceUnit;
    }
    fields.durationValue = abbreviatedDuration(workout.duration);
    return fields;
}

std::vector<health::Location> thinnedRoute(const std::vector<health::Location>& locations, size_t maximum)
{
    // At least 2, as the step below divides by maximum - 1.
    maximum = std::max<size_t>(2, maximum);
    if (locations.size() <= maximum)
        return locations;
    // Evenly spread over the route, both ends kept.
    std::vector<health::Location> kept;
    kept.reserve(maximum);
    // With 11 locations and a maximum of 5 the step is 10 / 4 = 2.5, which keeps indexes 0, 3, 5,
    // 8 and 10. The step exceeds 1 here, so no index repeats.
    const double step = double(locations.size() - 1) / double(maximum - 1);
    for (size_t i = 0; i < maximum; ++i)
        kept.push_back(locations[std::min(locations.size() - 1, size_t(std::llround(double(i) * step)))]);
    return kept;
}

std::vector<health::Location> displayedRoute(const std::vector<health::Location>& locations)
{
    // For longer routes, thinning first bounds the work of both smoothing passes, and thinning
    // again caps the result however many points smoothing returns.
    if (locations.size() < 3)
        return locations;
    // However many points are stored, the map and the replay draw a bounded line.
    return thinnedRoute(smoothedRoute(smoothedRoute(thinnedRoute(locations, maximumDrawnRoutePoints))),
                        maximumDrawnRoutePoints);
}

ActivityShareInputs::ActivityShareInputs(QObject* parent) : QObject(parent) {}

void ActivityShareInputs::setServices(ActivityDetailServices* services)
{
    if (services == services_)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
    // Services and id may be set in either order; whichever comes second finds the other in place
    // and loads the record.
    if (!workoutId_.isEmpty())
        load();
}

void ActivityShareInputs::setWorkoutId(const QString& id)
{
    if (id == workoutId_)
        return;
    workoutId_ = id;
    Q_EMIT workoutIdChanged();
    load();
}

QVariant ActivityShareInputs::workoutVariant() const
{
    return workout_ ? workoutValue(*workout_) : QVariant();
}

void ActivityShareInputs::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    if (!workout_)
        return;
    // Only the colour depends on dark, so the record and any pending route request are left alone.
    routeColor_ = kindColour(workoutTypeOrOther(workout_->workoutType), dark_);
    Q_EMIT inputsChanged();
}

void ActivityShareInputs::load()
{
    // Raised before anything can return early, so clearing the id also outdates a request still
    // under way.
    const quint64 generation = ++generation_;
    const QUuid id = QUuid::fromString(workoutId_);
    workout_ = id.isNull() || !services_ ? std::nullopt : services_->records().storedWorkout(id);
    fields_ = {};
    routeColor_ = {};
    workoutIcon_.clear();
    if (workout_) {
        // The unit system is read only here; a later change shows in the texts after the next
        // load.
        const UnitSystem system = unitSystem_.value_or(Settings::unitSystem().read());
        fields_ = shareCardFields(*workout_, system);
        const WorkoutType kind = workoutTypeOrOther(workout_->workoutType);
        routeColor_ = kindColour(kind, dark_);
        workoutIcon_ = symbolName(kind, workout_->isIndoor.value_or(false));
    }
    // Noted before the reset, so routeLoaded is emitted only if a bound value changes. An answer
    // without a route counts too, because routeResolved_ falls back to false.
    const bool hadRoute = !route_.isEmpty() || routeResolved_;
    route_.clear();
    routeResolved_ = false;
    Q_EMIT inputsChanged();
    if (hadRoute)
        Q_EMIT routeLoaded();
    if (!workout_)
        return;

    QPointer<ActivityShareInputs> self(this);
    RouteCompletion answer = [self, generation](std::optional<std::vector<health::Location>> locations) {
        MainThread::dispatch(
            self, [self, generation, locations = std::move(locations)] { self->finishRoute(generation, locations); });
    };
    services_->records().fetchRoute(*workout_, std::move(answer));
}

void ActivityShareInputs::finishRoute(quint64 generation, const std::optional<std::vector<health::Location>>& locations)
{
    // If id A starts load 1 and id B load 2, A's late answer still carries 1 and stops here.
    if (generation != generation_ || !workout_)
        return;
    QList<maps::Coordinate> route;
    // No answer and an empty list are treated alike: both fall back to the kept place, giving a
    // route of one point or none.
    if (locations && !locations->empty()) {
        for (const health::Location& location : displayedRoute(*locations))
            route.append({location.latitude, location.longitude});
    } else {
        // Without a recorded route the detail screen shows the one place stored with the workout.
        if (const auto stored = services_ ? services_->records().keptLocation(workout_->id) : std::nullopt)
            route.append({stored->latitude, stored->longitude});
    }
    route_ = route;
    routeResolved_ = true;
    Q_EMIT routeLoaded();
}

} // namespace vexlo::activity

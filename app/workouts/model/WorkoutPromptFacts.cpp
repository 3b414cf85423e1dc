/*
 * Builds the plain text that describes a workout and steers coaching advice: a list of facts, a
 * focus by workout kind and a rule on how large a suggested progression must be. The facts are
 * gathered as lines in a fixed order and joined by newlines, and optional details without a usable
 * value are left out. Distances, paces and speeds are converted to the unit setting just before
 * they are printed. Some choices go by the resolved kind and others by the exact stored type name,
 * so a change to the type names can affect both.
 */
#include "app/workouts/model/WorkoutPromptFacts.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace vexlo::WorkoutPromptFacts {

namespace {

/// x truncated toward zero; a value that is not finite (which stored records do not hold) reads as 0, so the
/// text can always be built.
qint64 integerOf(double x)
{
    if (!std::isfinite(x))
        return 0;
    // The bound sits just below the largest qint64, about 9.223e18, since casting a double outside
    // that range is undefined.
    constexpr double limit = 9.2e18;
    return qint64(std::clamp(x, -limit, limit));
}

// Keeps "nan" and "inf" out of the text by printing 0 instead. The format has to take exactly one
// double.
QString number(const char* format, double value)
{
    return QString::asprintf(format, std::isfinite(value) ? value : 0.0);
}

// Kinds for which the facts state indoor or outdoor; the others get no such note even when
// isIndoor is set.
bool isVenueType(WorkoutType type)
{
    switch (type) {
    case WorkoutType::walking:
    case WorkoutType::running:
    case WorkoutType::cycling:
    case WorkoutType::swimming:
    case WorkoutType::rowing:
        return true;
    default:
        return false;
    }
}

/// "M:SS" of a pace in minutes.
QString paceText(double pace)
{
    // Truncation keeps the seconds below 60, and they are padded to two digits: 5.125 gives 5
    // minutes and 0.125 * 60 = 7.5, so "5:07".
    const qint64 minutes = integerOf(pace);
    const qint64 seconds = integerOf((pace - double(minutes)) * 60.0);
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace

// Zones come out in ascending order because the map is sorted by key. When none has any time the
// result is empty, which lets the caller drop the whole line.
std::optional<QString> zoneSummary(const std::map<int, double>& timeInZones)
{
    QStringList parts;
    for (const auto& [zone, seconds] : timeInZones) {
        // The comparison is negated so that NaN, which fails every comparison, is skipped along
        // with zero and negative times.
        if (!(seconds > 0) || !std::isfinite(seconds))
            continue;
        // Rounding comes before the split into minutes, so 59.7 s becomes 60 and prints as 1:00,
        // never 0:60. Likewise 754.6 s becomes 755 and prints as 12:35.
        const qint64 s = integerOf(std::round(seconds));
        parts << QStringLiteral("Zone %1 %2:%3").arg(zone).arg(s / 60).arg(s - 60 * (s / 60), 2, 10, QLatin1Char('0'));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}

// Steps, zones and splits are not taken from the workout but passed in, and their lines vanish
// when they are unset or empty. Activity, time, duration and the two energy lines are present for
// every workout.
QString facts(const WorkoutData& workout, std::optional<qint64> stepCount, const std::map<int, double>& timeInZones,
              const QList<WorkoutSplitStat>& splits, const UnitSettings& units)
{
    const WorkoutType type = workoutTypeOrOther(workout.workoutType);
    const UnitSystem system = units.unitSystem;
    const QString shortLabel = distanceUnitAbbreviation(system);
    const QString longLabel = distanceUnitName(system);
    // Taken once, so the date and the time below use the same zone and locale.
    const CalendarSettings calendar = Calendar::current();
    QStringList lines;

    QString activity = QStringLiteral("Activity: ") + localizedName(type);
    if (isVenueType(type) && workout.isIndoor)
        activity += *workout.isIndoor ? QStringLiteral(" (indoor)") : QStringLiteral(" (outdoor)");
    lines << activity;

    const QDateTime local = workout.startDate.toTimeZone(calendar.timeZone);
    lines << QStringLiteral("When: ") + calendar.locale.toString(local.date(), QLocale::LongFormat) +
                 QStringLiteral(" at ") + calendar.locale.toString(local.time(), QLocale::ShortFormat);

    // Minutes are not carried over into hours: 3725 s reads as "62m 5s".
    lines << QStringLiteral("Duration: %1m %2s")
                 .arg(integerOf(workout.duration / 60.0))
                 .arg(integerOf(std::fmod(workout.duration, 60.0)));

    // Needs a kind that tracks distance as well as a positive value, so a distance recorded for
    // another kind is not mentioned.
    if (tracksDistance(type) && workout.distance > 0)
        lines << QStringLiteral("Distance: ") +
                     number("%.2f", distanceFromKilometers(system, workout.distance / 1000.0)) + u' ' + shortLabel;

    // Hikes get no pace line even when a pace is recorded. The stored pace is per kilometre and is
    // converted before it is split into minutes and seconds, as splitting first would leave the
    // seconds wrong.
    if (workout.workoutType != QLatin1String("Hiking") && workout.averagePace && *workout.averagePace > 0)
        lines << QStringLiteral("Average pace: ") + paceText(paceFromPerKilometer(system, *workout.averagePace)) +
                     QStringLiteral(" per ") + longLabel;

    if (workout.elevationGain && *workout.elevationGain > 0)
        lines << QStringLiteral("Elevation gain: %1 m").arg(integerOf(*workout.elevationGain));

    lines << QStringLiteral("Active energy: %1 kcal").arg(integerOf(workout.activeEngery));
    lines << QStringLiteral("Total energy: %1 kcal").arg(integerOf(workout.totalEngery));

    // Steps are given only for these three kinds. The test uses the stored name, so a name that
    // merely resolves to one of them would not count.
    const bool stepKind = workout.workoutType == QLatin1String("Walking") ||
                          workout.workoutType == QLatin1String("Running") ||
                          workout.workoutType == QLatin1String("Hiking");
    if (stepKind && stepCount && *stepCount > 0)
        lines << QStringLiteral("Steps: %1").arg(*stepCount);

    // Unlike pace and elevation, a heart rate is printed whenever it is set, without a test for a
    // positive value.
    if (workout.averageHeartRate)
        lines << QStringLiteral("Average heart rate: %1 bpm").arg(integerOf(*workout.averageHeartRate));
    if (workout.maxHeartRate)
        lines << QStringLiteral("Max heart rate: %1 bpm").arg(integerOf(*workout.maxHeartRate));

    if (const auto zones = zoneSummary(timeInZones))
        lines << QStringLiteral("Time in heart rate zones: ") + *zones;

    // An unset flag counts as outdoor here, so the weather is still given; only a workout marked
    // indoor loses both weather lines.
    const bool indoor = workout.isIndoor.value_or(false);
    if (!indoor && workout.temperature)
        lines << QStringLiteral("Temperature: ") + temperatureText(units.temperatureUnit, *workout.temperature, system);
    // Humidity is kept in percent (65 for 65 %), the unit the health store's percent quantities read in.
    if (!indoor && workout.humidity)
        lines << QStringLiteral("Humidity: %1%").arg(integerOf(*workout.humidity));

    if (!splits.isEmpty()) {
        lines << QStringLiteral("Splits (per ") + shortLabel + QStringLiteral("):");
        // Decides between speed and pace for the whole list, so the lines of one workout can be
        // compared with each other.
        const bool cycling = workout.workoutType == QLatin1String("Cycling");
        for (const WorkoutSplitStat& stat : splits) {
            const WorkoutSplit& split = stat.split;
            QString line = QStringLiteral("  ");
            // A full split is named by its index and a partial one by its length: in kilometres
            // the third full split starts with "3 km:" and a rest of 420 m with "0.42 km:".
            line += split.isPartial ? number("%.2f", distanceFromKilometers(system, split.distanceMeters / 1000.0))
                                    : QString::number(split.index);
            line += u' ' + shortLabel + u':';
            if (cycling) {
                // Metres per second times 3.6 is km/h: 1000 m in 120 s is 8.33 m/s, or 30.0 km/h.
                // A split without duration reads as 0.0 instead of dividing by zero.
                const double kmh = split.duration > 0 ? split.distanceMeters / split.duration * 3.6 : 0.0;
                const double speed = system == UnitSystem::imperial ? kmh * Units::milesPerKilometer : kmh;
                line += u' ' + number("%.1f", speed) + u' ' + speedUnitName(system);
            } else {
                // Worked out per kilometre first, because the conversion below starts from that:
                // 500 m in 150 s is 2.5 minutes / 0.5 km = 5. A split without distance gets 0
                // instead of a division by zero.
                const double pace =
                    split.distanceMeters > 0 ? split.duration / 60.0 / (split.distanceMeters / 1000.0) : 0.0;
                line += u' ' + paceText(paceFromPerKilometer(system, pace)) + QStringLiteral(" per ") + shortLabel;
            }
            if (stat.averageHeartRate)
                line += QStringLiteral(", HR %1 bpm").arg(*stat.averageHeartRate);
            lines << line;
        }
    }
    return lines.join(u'\n');
}

// Goes by the stored name, not the resolved kind. No name appears in two branches, so their order
// does not matter. The 23 names of knownWorkoutTypeNames() each have a branch; any other name,
// including one in different case, gets the general text at the end.
QString coachingFocus(const QString& workoutType)
{
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (workoutType == QLatin1String(name))
                return true;
        }
        return false;
    };
    if (is({"Running", "Walking", "Hiking"}))
        return QStringLiteral("Distance-based cardio. Focus on pace, distance, endurance, and heart-rate effort. "
                              "Suggest pacing, route, or distance progression.");
    if (is({"Cycling", "Rowing", "Elliptical", "Mixed Cardio"}))
        return QStringLiteral("Sustained endurance cardio. Focus on duration, output, and how steady the effort "
                              "was. Pace per kilometer matters less than consistent intensity.");
    if (is({"Swimming"}))
        return QStringLiteral("Swimming. Focus on duration, distance, and aerobic effort. Avoid land-running terms "
                              "like pace per kilometer or step count.");
    if (is({"Functional Strength Training", "Traditional Strength Training", "Core Training", "Strength"}))
        return QStringLiteral("Strength training. Focus on training effort, consistency, and muscle recovery. Do not "
                              "comment on pace or distance, and treat heart rate as a secondary signal. Suggest "
                              "progressive overload, form, or rest.");
    if (is({"HIIT", "Jump Rope"}))
        return QStringLiteral("High-intensity interval work. Focus on intensity, heart-rate peaks, time in higher "
                              "zones, and recovery between sessions. Distance and pace are not the point.");
    if (is({"Yoga", "Pilates", "Cooldown"}))
        return QStringLiteral("Mind-body session. Focus on consistency, flexibility, breathing, and mental recovery. "
                              "Do not emphasize pace, distance, calories burned, or pushing heart rate higher; calmer "
                              "effort is the goal.");
    if (is({"Dance"}))
        return QStringLiteral("Dance-style cardio. Focus on sustained movement, energy, calories, and how enjoyable "
                              "and consistent the session was. Pace and distance are not relevant.");
    if (is({"Badminton", "Pickleball", "Soccer", "Table Tennis"}))
        return QStringLiteral("Sport activity. Focus on movement, energy expended, heart-rate effort, and how active "
                              "and consistent the session was. Avoid pace-per-kilometer framing.");
    if (is({"Surfing"}))
        return QStringLiteral(
            "Surfing. Focus on time active, energy, and effort. Avoid pace, distance, and step-count framing.");
    return QStringLiteral("Focus on overall effort, consistency, and how this session supports the person's fitness "
                          "habit. Only reference metrics that are meaningful for this activity.");
}

// Gives a minimum step in the user's unit when there is a distance to build on, and otherwise a
// rule without numbers.
QString progressionRule(const WorkoutData& workout, const UnitSettings& units)
{
    const WorkoutType type = workoutTypeOrOther(workout.workoutType);
    // NaN fails the comparison with 0 and the finite test shuts out infinity, so the minimum below
    // is always a real number.
    if (tracksDistance(type) && workout.distance > 0 && std::isfinite(workout.distance)) {
        const double d = distanceFromKilometers(units.unitSystem, workout.distance / 1000.0);
        const double floor = units.unitSystem == UnitSystem::imperial ? 0.3 : 0.5;
        // Takes the larger of a tenth of the distance and the floor: 10 km gives 1.0 km, while 3
        // km gives 0.3 and is raised to 0.5. The floor is in the same unit as the converted
        // distance.
        const double minimum = d * 0.1 > floor ? d * 0.1 : floor;
        return QStringLiteral("If you suggest going further next time, the increase must be at least ") +
               number("%.1f", minimum) + u' ' + distanceUnitAbbreviation(units.unitSystem) +
               QStringLiteral(". Never propose a smaller increase; a token step is measurement noise, not a goal. If "
                              "a bigger distance is not the right advice here, suggest something else entirely "
                              "rather than a tiny one.");
    }
    return QStringLiteral("Any progression you suggest must be a noticeable step up, never a token amount the person "
                          "could not tell apart from an ordinary session.");
}

} // namespace vexlo::WorkoutPromptFacts

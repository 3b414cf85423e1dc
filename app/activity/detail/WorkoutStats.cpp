/*
 * Formats the facts of one workout for display and decides which of them are shown. The functions
 * keep no state: statCards() assembles the grid from the small formatters, while the date, place,
 * weather and device texts stand alone. Missing or unusable values end as a dash, an empty string,
 * an absent item or a hidden or omitted card, depending on the function.
 */
#include "app/activity/detail/WorkoutStats.h"
#include "app/foundation/EnergyText.h"

#include "app/activity/share/ActivityShareInputs.h"
#include "app/presentation/PresentationHelpers.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo::activity {
namespace {

const QString emDash = QStringLiteral("\u2014");

// Context, source and comment together form the translation lookup key, so changing any of them
// here or at a call makes the text fall back to its source until the catalogue matches.
QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("ActivityStatsStack", source, comment);
}

// False for an absent value, NaN, infinity, zero and negatives. The finite test is what stops
// infinity, which would pass the comparison with 0.
bool positive(std::optional<double> value)
{
    return value && std::isfinite(*value) && *value > 0;
}

} // namespace

// 5000 m becomes 5 km, then "5.00" or, in miles, "3.11". asprintf writes a point as the decimal
// separator whatever the locale.
FormattedDistance formattedDistance(double meters, UnitSystem units)
{
    return {QString::asprintf("%.2f", distanceFromKilometers(units, meters / 1000)), distanceUnitName(units)};
}

// paceText() takes a whole workout, so a blank one carries just the pace; the other fields keep
// their defaults.
QString formattedPace(std::optional<double> minutesPerKilometer, UnitSystem units)
{
    WorkoutData workout;
    workout.averagePace = minutesPerKilometer;
    return paceText(workout, units);
}

QString formattedElevation(std::optional<double> meters, UnitSystem units)
{
    WorkoutData workout;
    workout.elevationGain = meters;
    return elevationText(workout, units);
}

QString formattedSteps(std::optional<qint64> stepCount)
{
    // The presence test comes first because reading an empty optional is undefined; zero and
    // negative counts get the dash too.
    if (!stepCount || *stepCount < 1)
        return emDash;
    return LocaleFormat::integer(*stepCount);
}

QString formattedDuration(double seconds)
{
    return abbreviatedDuration(seconds);
}

QString workoutDateText(const QDateTime& start, const CalendarSettings& calendar)
{
    // The skeleton names the fields wanted (year, full weekday, full month, day), not their order,
    // which the locale supplies. An invalid start gives an empty string.
    return start.isValid() ? LocaleFormat::dateSkeleton(start, u"yEEEEMMMMd", calendar) : QString();
}

QString workoutTimeText(const QDateTime& start, const CalendarSettings& calendar)
{
    // In a skeleton "j" stands for the hour in the locale's preferred cycle, so the same request
    // gives "7:05 AM" or "07:05".
    return start.isValid() ? LocaleFormat::dateSkeleton(start, u"jm", calendar) : QString();
}

QString workoutDateLine(const QDateTime& start, const CalendarSettings& calendar)
{
    if (!start.isValid())
        return {};
    //: Time separator (e.g., 'Monday at 10:00')
    const QString at = text("at", "Time separator (e.g., 'Monday at 10:00')");
    // Kept in a variable because the same text is inserted into the line and then searched for in
    // it.
    const QString time = workoutTimeText(start, calendar);
    //: The workout's date, the word 'at' and its start time
    QString line = text("%1 %2 %3", "The workout's date, the word 'at' and its start time")
                       .arg(workoutDateText(start, calendar), at, time);
    // A line too long for the header wraps after the date, never between "at" and the time or inside the time.
    line.replace(at + QLatin1Char(' ') + time, at + QChar(0x00A0) + time);
    // A translated pattern that doesn't put the time directly after "at" and one space has no
    // match for the replacement, and the line stays as it was.
    return line;
}

QString workoutPlaceLabel(const WorkoutData& workout)
{
    // Empty when the type is unknown, when its place isn't named, or when isIndoor is unset. The
    // last test checks that the optional holds a value; the value itself is read only below.
    const auto kind = workoutTypeFromRawValue(workout.workoutType);
    if (!kind || !namesPlace(*kind) || !workout.isIndoor)
        return {};
    //: Indoor workout label
    return *workout.isIndoor ? text("Indoor", "Indoor workout label")
                             //: Outdoor workout label
                             : text("Outdoor", "Outdoor workout label");
}

QList<StatCardModel> statCards(const WorkoutData& workout, std::optional<qint64> stepCount, UnitSystem units)
{
    const QString& type = workout.workoutType;
    const bool hike = type == QLatin1String("Hiking");
    //: Kilocalories unit
    const QString kcal = text("kcal", "Kilocalories unit");
    const FormattedDistance distance = formattedDistance(workout.distance, units);

    // The first four cards are appended for every workout, so their positions are fixed; the
    // conditional ones follow. The distance card's hidden flag is written as a negated comparison
    // so that NaN hides it as well as zero.
    QList<StatCardModel> cards;
    //: Workout stat: duration
    cards.append({QStringLiteral("duration"), text("Duration", "Workout stat: duration"),
                  formattedDuration(workout.duration), QString(), QStringLiteral("timer"), QStringLiteral("indigo")});
    // The distance cell stays without a distance so the energy cards keep their places in the grid.
    //: Workout stat: distance
    cards.append({QStringLiteral("distance"), text("Distance", "Workout stat: distance"), distance.value, distance.unit,
                  QStringLiteral("point.bottomleft.forward.to.point.topright.scurvepath"), QStringLiteral("teal"),
                  !(workout.distance > 0)});
    //: Workout stat: active energy burned
    cards.append({QStringLiteral("activeEnergy"), text("Active Energy", "Workout stat: active energy burned"),
                  kilocaloriesText(workout.activeEngery), kcal, QStringLiteral("flame.fill"),
                  QStringLiteral("orange")});
    //: Workout stat: total energy burned
    cards.append({QStringLiteral("totalEnergy"), text("Total Energy", "Workout stat: total energy burned"),
                  kilocaloriesText(workout.totalEngery), kcal, QStringLiteral("flame.fill"), QStringLiteral("orange")});
    // A hike never gets a pace card, even with a valid pace; other kinds need a positive one.
    if (!hike && positive(workout.averagePace)) {
        //: Workout stat: average pace
        cards.append({QStringLiteral("pace"), text("Average Pace", "Workout stat: average pace"),
                      formattedPace(workout.averagePace, units), QStringLiteral("/") + distanceUnitName(units),
                      QStringLiteral("speedometer"), QStringLiteral("cyan")});
    }
    // A hike keeps this card without any gain and then shows a dash, while other kinds need a
    // positive gain. A run with 0 m has no elevation card.
    if (hike || positive(workout.elevationGain)) {
        //: Workout stat: elevation gain
        cards.append({QStringLiteral("elevation"), text("Elevation", "Workout stat: elevation gain"),
                      formattedElevation(workout.elevationGain, units), elevationUnitAbbreviation(units),
                      QStringLiteral("mountain.2.fill"), QStringLiteral("green")});
    }
    // The limit of 1 matches formattedSteps(), so a steps card that appears never holds the dash.
    const bool countsSteps = type == QLatin1String("Walking") || type == QLatin1String("Running") || hike;
    if (countsSteps && stepCount && *stepCount >= 1) {
        //: Workout stat: step count
        cards.append({QStringLiteral("steps"), text("Steps", "Workout stat: step count"), formattedSteps(stepCount),
                      //: Steps unit
                      text("steps", "Steps unit"), QStringLiteral("figure.walk"), QStringLiteral("blue")});
    }
    return cards;
}

std::optional<WeatherItem> temperatureItem(const WorkoutData& workout, TemperatureUnit unit, UnitSystem units)
{
    // Only absent and non-finite readings are refused; positive() would be wrong here, since zero
    // and negative temperatures are valid.
    if (!workout.temperature || !std::isfinite(*workout.temperature))
        return std::nullopt;
    const double celsius = *workout.temperature;
    // Colours and symbol are chosen from the Celsius value before any conversion, so 20 °C and its
    // display as 68 °F look the same.
    const auto colors = presentation::temperatureColors(celsius);
    return WeatherItem{presentation::temperatureSymbol(celsius), vexlo::temperatureText(unit, celsius, units),
                       colors.first, colors.second};
}

std::optional<WeatherItem> humidityItem(const WorkoutData& workout)
{
    if (!workout.humidity || !std::isfinite(*workout.humidity))
        return std::nullopt;
    // The value is already a percentage, not a fraction: 54.6 prints as "55%". The colours are
    // picked from the unrounded number.
    const auto colors = presentation::humidityColors(*workout.humidity);
    return WeatherItem{QStringLiteral("humidity.fill"), QString::asprintf("%.0f", *workout.humidity) + u'%',
                       colors.first, colors.second};
}

QString recordedByText(const WorkoutRecordingDevice& device)
{
    //: Stats sheet footer naming the device that recorded the workout
    return text("Recorded on %1", "Stats sheet footer naming the device that recorded the workout")
        .arg(device.displayName);
}

} // namespace vexlo::activity

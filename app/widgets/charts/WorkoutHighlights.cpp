/*
 * Turns one workout, or the lack of one, into the texts, colours and link the highlights widget
 * shows. highlightDisplayData and emptyHighlightDisplayData fill the same structure, and
 * `hasWorkout` tells the later functions which of the two they hold. The date lines, tap link and
 * metric list read that structure alone and never go back to the workout. Missing values travel as
 * "--" or as an unset pace, and highlightMetrics relies on both forms.
 */
#include "app/widgets/charts/WorkoutHighlights.h"

#include "app/foundation/DayCalendar.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo::widgets::charts {
namespace {

// Fixes the translation context for this widget. Qt looks a text up by context, source and comment
// together, so changing any of them at a call loses the existing translation and shows the source
// text.
QString tr(const char* source, const char* comment)
{
    return QCoreApplication::translate("WorkoutHighlights", source, comment);
}

} // namespace

// workoutHighlightFromName searches this list, so a kind left out here could be written by name
// but not read back.
QList<WorkoutHighlight> allWorkoutHighlights()
{
    return {WorkoutHighlight::recent, WorkoutHighlight::longestDuration, WorkoutHighlight::longestDistance,
            WorkoutHighlight::fastestPace, WorkoutHighlight::mostCalories};
}

QString workoutHighlightName(WorkoutHighlight highlight)
{
    switch (highlight) {
    case WorkoutHighlight::recent:
        return QStringLiteral("recent");
    case WorkoutHighlight::longestDuration:
        return QStringLiteral("longestDuration");
    case WorkoutHighlight::longestDistance:
        return QStringLiteral("longestDistance");
    case WorkoutHighlight::fastestPace:
        return QStringLiteral("fastestPace");
    case WorkoutHighlight::mostCalories:
        return QStringLiteral("mostCalories");
    }
    // Reached just for a value outside the enumeration, which then gets the name of the first
    // kind.
    return QStringLiteral("recent");
}

// The match is exact and case-sensitive: "recent" is found, while "Recent" gives no kind. Going
// through workoutHighlightName keeps both directions in step.
std::optional<WorkoutHighlight> workoutHighlightFromName(QStringView name)
{
    for (const WorkoutHighlight highlight : allWorkoutHighlights()) {
        if (name == workoutHighlightName(highlight))
            return highlight;
    }
    return std::nullopt;
}

QString workoutHighlightTitle(WorkoutHighlight highlight)
{
    switch (highlight) {
    case WorkoutHighlight::recent:
        //: Workout highlight: recent
        return QCoreApplication::translate("WorkoutHighlights", "Recent Workout", "Workout highlight: recent");
    case WorkoutHighlight::longestDuration:
        //: Workout highlight: longest duration
        return QCoreApplication::translate("WorkoutHighlights", "Longest Workout",
                                           "Workout highlight: longest duration");
    case WorkoutHighlight::longestDistance:
        //: Workout highlight: longest distance
        return QCoreApplication::translate("WorkoutHighlights", "Longest Distance",
                                           "Workout highlight: longest distance");
    case WorkoutHighlight::fastestPace:
        //: Workout highlight: fastest pace
        return QCoreApplication::translate("WorkoutHighlights", "Fastest Pace", "Workout highlight: fastest pace");
    case WorkoutHighlight::mostCalories:
        //: Workout highlight: most calories
        return QCoreApplication::translate("WorkoutHighlights", "Most Calories", "Workout highlight: most calories");
    }
    return {};
}

QString workoutHighlightsEmptyHeading()
{
    //: Empty state heading
    return tr("No workouts yet", "Empty state heading");
}

QString workoutHighlightsEmptyMessage()
{
    //: Empty state message
    return tr("Start a workout to see highlights here", "Empty state message");
}

// Leaves `hasWorkout` false and the id, date and pace unset. The message goes into `timeText`
// because highlightDateLine and highlightWhenLine return that field when there is no workout.
WorkoutHighlightsDisplayData emptyHighlightDisplayData(WorkoutHighlight highlight)
{
    WorkoutHighlightsDisplayData data;
    data.highlightTitle = workoutHighlightTitle(highlight);
    data.iconName = QStringLiteral("flame.fill");
    data.workoutType = QStringLiteral("All");
    data.workoutName = workoutHighlightsEmptyHeading();
    data.timeText = workoutHighlightsEmptyMessage();
    data.distanceText = data.caloriesText = data.durationText = QStringLiteral("--");
    data.accentColor = QStringLiteral("systemOrange");
    return data;
}

QString abbreviatedDuration(double seconds)
{
    // Filters non-finite input before llround, whose result would be unspecified for it.
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("--");
    // Rounding the whole value before splitting it carries into the larger units: 59.6 becomes 60
    // and reads "1m", not "60s".
    const auto total = static_cast<qint64>(std::llround(seconds));
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 rest = total % 60;
    // Seconds are dropped once there are hours, so 3630 reads "1h". An input of 0 falls through to
    // the last line and reads "0s".
    if (hours > 0)
        return minutes > 0 ? QStringLiteral("%1h %2m").arg(hours).arg(minutes) : QStringLiteral("%1h").arg(hours);
    if (minutes > 0)
        return rest > 0 ? QStringLiteral("%1m %2s").arg(minutes).arg(rest) : QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1s").arg(rest);
}

// Symbol and name come from the resolved type, while `workoutType` and the accent colour use the
// stored text. An unknown stored name therefore looks like `other` but keeps its own text in the
// data.
WorkoutHighlightsDisplayData highlightDisplayData(WorkoutHighlight highlight, const WorkoutData& workout,
                                                  UnitSystem unitSystem)
{
    const WorkoutType type = workoutTypeOrOther(workout.workoutType);
    WorkoutHighlightsDisplayData data;
    data.id = workout.id.toString(QUuid::WithoutBraces).toUpper();
    data.highlightTitle = workoutHighlightTitle(highlight);
    data.iconName = symbolName(type, workout.isIndoor.value_or(false));
    data.workoutType = workout.workoutType;
    data.workoutName = localizedName(type);
    // An unset flag means the place is unknown, so the name gets no prefix, although the symbol
    // above falls back to the one for a workout that is not indoor.
    if (workout.isIndoor.has_value()) {
        data.workoutName = (*workout.isIndoor ? tr("Indoor ", "Prefix of an indoor workout's name")
                                              : tr("Outdoor ", "Prefix of an outdoor workout's name")) +
                           data.workoutName;
    }
    data.dateText = LocaleFormat::dateSkeleton(workout.startDate, u"MMMd");
    data.timeText = LocaleFormat::dateSkeleton(workout.startDate, u"jmm");
    data.workoutDate = workout.startDate;
    // The stored distance is divided by 1000 to give the kilometres the conversion takes.
    const double distance = distanceFromKilometers(unitSystem, workout.distance / 1000);
    // Short distances keep two decimals and longer ones one: 9.87 stays "9.87", 12.34 becomes
    // "12.3". The test uses the converted value, so it depends on the unit system.
    data.distanceText = QString::asprintf(distance >= 10 ? "%.1f" : "%.2f", distance);
    data.distanceUnit = distanceUnitAbbreviation(unitSystem);
    // Total energy stands in when no active energy is recorded; if neither is above 0 the text is
    // "--".
    const double energy = workout.activeEngery > 0 ? workout.activeEngery : workout.totalEngery;
    data.caloriesText = energy > 0 ? QString::asprintf("%.0f", energy) : QStringLiteral("--");
    data.durationText = abbreviatedDuration(workout.duration);
    // A missing or zero pace leaves `paceText` unset, and highlightMetrics then omits the pace
    // entry.
    if (workout.averagePace && *workout.averagePace > 0) {
        // The factor 60 turns minutes into the seconds abbreviatedDuration expects: a converted
        // pace of 5.5 becomes 330 and reads "5m 30s".
        const double perUnit = paceFromPerKilometer(unitSystem, *workout.averagePace) * 60;
        data.paceText = abbreviatedDuration(std::max(perUnit, 0.0));
    }
    if (workout.workoutType == u"Running")
        data.accentColor = QStringLiteral("systemPurple");
    else if (workout.workoutType == u"Cycling")
        data.accentColor = QStringLiteral("systemGreen");
    else if (workout.workoutType == u"Walking")
        data.accentColor = QStringLiteral("systemBlue");
    else
        data.accentColor = QStringLiteral("#ED772F");
    data.hasWorkout = true;
    return data;
}

QString highlightDateLine(const WorkoutHighlightsDisplayData& data)
{
    if (!data.hasWorkout)
        return data.timeText;
    // Joins whichever of the two parts exist, so the bullet never stands beside an empty text.
    if (data.dateText.isEmpty())
        return data.timeText.isEmpty() ? QStringLiteral("--") : data.timeText;
    if (data.timeText.isEmpty())
        return data.dateText;
    return data.dateText + QStringLiteral(" \u2022 ") + data.timeText;
}

QString highlightWhenLine(const WorkoutHighlightsDisplayData& data, const QDateTime& now)
{
    // The optional date is tested before it is dereferenced. An empty state or a workout without a
    // date falls through to `timeText`.
    if (data.hasWorkout && data.workoutDate && !DayCalendar::current().isSameDay(*data.workoutDate, now))
        return data.dateText;
    return data.timeText;
}

QUrl highlightTapLink(const WorkoutHighlightsDisplayData& data)
{
    if (!data.hasWorkout)
        return {};
    // Percent-encoding yields plain ASCII, so the Latin-1 conversion loses nothing.
    return QUrl(QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") +
                QString::fromLatin1(QUrl::toPercentEncoding(data.id)));
}

QList<CompactMetric> highlightMetrics(const WorkoutHighlightsDisplayData& data)
{
    const char* comment = "Workout metric label";
    QList<CompactMetric> metrics;
    metrics.append({QStringLiteral("point.bottomleft.forward.to.point.topright.scurvepath"),
                    //: Workout metric label
                    tr("Distance", comment),
                    data.distanceUnit.isEmpty() ? data.distanceText : data.distanceText + u' ' + data.distanceUnit,
                    QStringLiteral("systemTeal")});
    //: Workout metric label
    metrics.append(
        {QStringLiteral("timer"), tr("Duration", comment), data.durationText, QStringLiteral("systemIndigo")});
    // Compares with the same "--" that the display data uses for no energy, so the placeholder
    // gets no unit. Changing the marker in one place requires changing it in the other.
    const QString calories =
        //: Kilocalories unit
        data.caloriesText == u"--" ? data.caloriesText : data.caloriesText + u' ' + tr("kcal", "Kilocalories unit");
    //: Workout metric label
    metrics.append({QStringLiteral("flame.fill"), tr("Calories", comment), calories, QStringLiteral("systemOrange")});
    if (data.paceText) {
        //: Workout metric label
        metrics.append(
            {QStringLiteral("speedometer"), tr("Avg Pace", comment), *data.paceText, QStringLiteral("systemPink")});
    }
    return metrics;
}

} // namespace vexlo::widgets::charts

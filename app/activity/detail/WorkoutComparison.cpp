/*
 * Compares a workout with the average of up to five recent ones and words the result for display
 * and for speech. `comparisonMetrics` chooses the metrics that suit the workout, each with its own
 * way to extract, format and judge a value; `makeComparisonRow` applies one metric to both sides
 * and gives no row when there is too little to compare. Values are converted to the chosen units
 * on extraction, so averages, deltas and bars all work in display units. The remaining functions
 * derive colour, spoken text, effort scores and subtitle from plain values, and nothing is kept
 * between calls.
 */
#include "app/activity/detail/WorkoutComparison.h"
#include "app/foundation/CountText.h"

#include "app/activity/share/ActivityShareInputs.h"
#include "app/workouts/model/WorkoutType.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo::activity {
namespace {

using Favorability = WorkoutComparisonRow::Favorability;

// The comment is part of the translation key, so it has to stay the same as in the translation
// files.
QString tr(const char* source, const char* comment)
{
    return QCoreApplication::translate("WorkoutComparison", source, comment);
}

// Zero, negative and NaN values count as missing, which keeps them out of the averages instead of
// pulling these down.
std::optional<double> positive(double value)
{
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> positive(const std::optional<double>& value)
{
    return value && *value > 0 ? value : std::nullopt;
}

QString fixed(const char* format, double value)
{
    // `asprintf` ignores the locale, so the decimal separator is a point everywhere. The format
    // must take exactly one double.
    return QString::asprintf(format, value);
}

// Cuts the seconds instead of rounding, so 5.5 gives "5:30" and 5.999 gives "5:59", never "5:60".
QString paceFormat(double minutes)
{
    const double whole = std::trunc(minutes);
    const double seconds = std::trunc((minutes - whole) * 60);
    return QString::asprintf("%d:%02d", int(whole), int(seconds));
}

} // namespace

// The conditions look at the compared workout alone; a recent workout that lacks a value is dealt
// with later by `extract`. The lambdas capture the unit system and the scores by value, because a
// metric may live longer than the references passed in here. The order of the appends is the order
// of the rows.
QList<ComparisonMetric> comparisonMetrics(const WorkoutData& workout, UnitSystem unitSystem,
                                          const EffortScores& effortScores)
{
    // Hikes list no pace, and list elevation even without a gain; `makeComparisonRow` then drops
    // that row because there is no current value.
    const bool hiking = workout.workoutType == QLatin1String("Hiking");
    QList<ComparisonMetric> metrics;

    //: Workout stat name: duration
    metrics.append({QStringLiteral("duration"), tr("Duration", "Workout stat name: duration"), QString(),
                    Favorability::higherIsBetter, DeltaStyle::percent,
                    [](const WorkoutData& w) { return positive(w.duration); },
                    [](double seconds) { return abbreviatedDuration(seconds); }});

    if (workout.distance > 0) {
        //: Workout stat name: distance
        metrics.append({QStringLiteral("distance"), tr("Distance", "Workout stat name: distance"),
                        distanceUnitName(unitSystem), Favorability::higherIsBetter, DeltaStyle::percent,
                        [unitSystem](const WorkoutData& w) -> std::optional<double> {
                            if (!(w.distance > 0))
                                return std::nullopt;
                            // The conversion takes kilometres, hence the division by 1000.
                            return distanceFromKilometers(unitSystem, w.distance / 1000);
                        },
                        [](double value) { return fixed("%.2f", value); }});
    }

    //: Workout stat name: active energy burned
    metrics.append({QStringLiteral("activeEnergy"), tr("Active Energy", "Workout stat name: active energy burned"),
                    //: Kilocalories unit
                    tr("kcal", "Kilocalories unit"), Favorability::higherIsBetter, DeltaStyle::percent,
                    [](const WorkoutData& w) { return positive(w.activeEngery); },
                    [](double value) { return fixed("%.0f", value); }});

    if (!hiking && positive(workout.averagePace)) {
        //: Workout comparison row name: average pace
        metrics.append({QStringLiteral("pace"), tr("Average Pace", "Workout comparison row name: average pace"),
                        QStringLiteral("/") + distanceUnitName(unitSystem), Favorability::lowerIsBetter,
                        DeltaStyle::paceTime,
                        [unitSystem](const WorkoutData& w) -> std::optional<double> {
                            const auto pace = positive(w.averagePace);
                            if (!pace)
                                return std::nullopt;
                            return paceFromPerKilometer(unitSystem, *pace);
                        },
                        [](double value) { return paceFormat(value); }});
    }

    if (positive(workout.averageHeartRate)) {
        //: Workout comparison row name: average heart rate
        metrics.append({QStringLiteral("heartRate"), tr("Avg HR", "Workout comparison row name: average heart rate"),
                        //: Beats per minute unit
                        tr("bpm", "Beats per minute unit"), Favorability::neutral, DeltaStyle::absolute,
                        [](const WorkoutData& w) { return positive(w.averageHeartRate); },
                        [](double value) { return fixed("%.0f", value); }});
    }

    if (hiking || positive(workout.elevationGain)) {
        //: Workout stat name: elevation gain
        metrics.append({QStringLiteral("elevation"), tr("Elevation", "Workout stat name: elevation gain"),
                        elevationUnitAbbreviation(unitSystem), Favorability::higherIsBetter, DeltaStyle::percent,
                        [unitSystem](const WorkoutData& w) -> std::optional<double> {
                            const auto gain = positive(w.elevationGain);
                            if (!gain)
                                return std::nullopt;
                            return elevationFromMeters(unitSystem, *gain);
                        },
                        [](double value) { return fixed("%.0f", value); }});
    }

    // Tests for an entry, not for a positive score, so unlike the other metrics a stored score of
    // 0 still counts.
    if (effortScores.contains(workout.id)) {
        //: Workout comparison row name: effort rating
        metrics.append({QStringLiteral("effort"), tr("Effort", "Workout comparison row name: effort rating"), QString(),
                        Favorability::neutral, DeltaStyle::decimal,
                        [effortScores](const WorkoutData& w) -> std::optional<double> {
                            const auto found = effortScores.constFind(w.id);
                            if (found == effortScores.constEnd())
                                return std::nullopt;
                            return double(*found);
                        },
                        [](double value) { return fixed("%.1f", value); }});
    }
    return metrics;
}

// Needs a value in the workout itself and in at least two of the recent ones. The same `extract`
// serves both sides, so they are always in the same unit.
std::optional<WorkoutComparisonRow> makeComparisonRow(const ComparisonMetric& metric, const WorkoutData& workout,
                                                      const QList<WorkoutData>& recent)
{
    const std::optional<double> current = metric.extract(workout);
    if (!current)
        return std::nullopt;
    QList<double> values;
    // Workouts without a value are skipped, not counted as zero: 10, none and 20 average to 15.
    for (const WorkoutData& each : recent) {
        if (const auto value = metric.extract(each))
            values.append(*value);
    }
    if (values.size() < 2)
        return std::nullopt;
    double sum = 0;
    for (double value : values)
        sum += value;
    const double average = sum / double(values.size());
    // `formatDelta` divides by the average for percentages, so zero, negative and NaN must stop
    // here.
    if (!(average > 0))
        return std::nullopt;
    const double difference = *current - average;
    const auto [delta, negligible] = formatDelta(metric.deltaStyle, difference, average);

    // Reversed, so that the first recent workout stands next to the compared one, whose bar comes
    // last. Recent values 4 and 2 with a current 5 give 2, 4, 5.
    QList<double> bars(values.crbegin(), values.crend());
    bars.append(*current);
    const double tallest = *std::max_element(bars.cbegin(), bars.cend());
    if (!(tallest > 0))
        return std::nullopt;
    // Scales to the tallest bar: 2, 4 and 5 become 0.4, 0.8 and 1. The floor of 0.08 keeps a very
    // small value visible.
    for (double& bar : bars)
        bar = std::max(bar / tallest, 0.08);

    WorkoutComparisonRow row;
    row.id = metric.id;
    row.label = metric.label;
    row.averageValue = metric.format(average);
    row.unit = metric.unit;
    row.delta = delta;
    // False for an exact match as well, but such a row is negligible in every style, and the
    // colour and the spoken text test that first.
    row.isIncrease = difference > 0;
    row.isNegligible = negligible;
    row.favorability = metric.favorability;
    row.barHeights = std::move(bars);
    return row;
}

// The int is the number of recent workouts considered, at most five, and is returned even when
// there are no rows. A single row may average fewer of them, as some can lack its value.
std::pair<QList<WorkoutComparisonRow>, int> makeComparisonRows(const WorkoutData& workout,
                                                               const QList<WorkoutData>& recent, UnitSystem unitSystem,
                                                               const EffortScores& effortScores)
{
    // Takes the first five in the given order, so the caller's sorting decides which workouts
    // count.
    const QList<WorkoutData> used = recent.mid(0, std::min<qsizetype>(recent.size(), 5));
    const int count = int(used.size());
    if (count < 2)
        return {{}, count};
    QList<WorkoutComparisonRow> rows;
    for (const ComparisonMetric& metric : comparisonMetrics(workout, unitSystem, effortScores)) {
        if (auto row = makeComparisonRow(metric, workout, used))
            rows.append(std::move(*row));
    }
    return {rows, count};
}

// Gives the size of the difference without a sign, and whether it is too small to matter. The
// direction is kept apart in `isIncrease`. `average` is used by the percent style alone, and must
// be positive there.
std::pair<QString, bool> formatDelta(DeltaStyle style, double difference, double average)
{
    switch (style) {
    case DeltaStyle::percent: {
        // A difference of 10 from an average of 40 gives "25%"; below half a percent it is
        // negligible.
        const double p = std::abs(difference) / average * 100;
        return {QString::asprintf("%.0f%%", p), p < 0.5};
    }
    case DeltaStyle::paceTime: {
        // Pace is in minutes, so the difference is turned into whole seconds first: 0.25 gives 15
        // and "0:15". Rounding before the split keeps the seconds below 60. Differences of 0 or 1
        // second are negligible.
        const long long s = std::llround(std::abs(difference) * 60);
        return {QString::asprintf("%lld:%02lld", s / 60, s % 60), s < 2};
    }
    case DeltaStyle::absolute: {
        const double a = std::abs(difference);
        // The flag tests the unrounded amount, so 0.8 prints as "1" and is still negligible.
        return {QString::asprintf("%.0f", a), a < 1};
    }
    case DeltaStyle::decimal: {
        const double a = std::abs(difference);
        return {QString::asprintf("%.1f", a), a < 0.2};
    }
    }
    return {};
}

// Returns a colour name. Green means the workout did better than the average, whichever way the
// number moved: a lower pace is green, a lower distance orange.
QString deltaColor(const WorkoutComparisonRow& row)
{
    QString secondary = QStringLiteral("secondary");
    QString green = QStringLiteral("green");
    QString orange = QStringLiteral("orange");
    // Comes before the favorability, so a tiny change is never shown as good or bad.
    if (row.isNegligible)
        return secondary;
    switch (row.favorability) {
    case Favorability::neutral:
        return secondary;
    case Favorability::higherIsBetter:
        return row.isIncrease ? green : orange;
    case Favorability::lowerIsBetter:
        return row.isIncrease ? orange : green;
    }
    return secondary;
}

// An effort of 6 against an average of 5 reads "Effort, Average 5.0, This workout 1.0 higher" in
// English. An amount is spoken only when the difference is not negligible.
QString rowAccessibilityLabel(const WorkoutComparisonRow& row)
{
    const QString value = row.unit.isEmpty() ? row.averageValue : row.averageValue + u' ' + row.unit;
    //: Spoken comparison: the shown value is the average of recent workouts
    const QString average =
        tr("Average %1", "Spoken comparison: the shown value is the average of recent workouts").arg(value);
    QString comparison;
    if (row.isNegligible)
        //: Spoken comparison: this workout matches the recent average
        comparison = tr("This workout is about the same", "Spoken comparison: this workout matches the recent average");
    else if (row.isIncrease)
        //: Spoken comparison: this workout is above the recent average by the given amount
        comparison = tr("This workout %1 higher",
                        "Spoken comparison: this workout is above the recent average by the given amount")
                         .arg(row.delta);
    else
        //: Spoken comparison: this workout is below the recent average by the given amount
        comparison = tr("This workout %1 lower",
                        "Spoken comparison: this workout is below the recent average by the given amount")
                         .arg(row.delta);
    return row.label + QStringLiteral(", ") + average + QStringLiteral(", ") + comparison;
}

// Works on a copy and touches this workout's entry alone. A given score wins over the estimate,
// even when it is 0, since presence decides and not the value.
EffortScores comparisonEffortScores(const EffortScores& previous, const QUuid& workoutId, std::optional<int> score,
                                    std::optional<int> estimatedScore)
{
    EffortScores scores = previous;
    if (score)
        scores.insert(workoutId, *score);
    else if (estimatedScore)
        scores.insert(workoutId, *estimatedScore);
    else
        scores.remove(workoutId);
    return scores;
}

// An unknown type takes the name of `other`. The indoor or outdoor form needs a known type for
// which `namesPlace` holds and a recorded `isIndoor`; without that flag the plain name stands, as
// neither form can be claimed.
QString comparisonActivityName(const WorkoutData& workout)
{
    const auto kind = workoutTypeFromRawValue(workout.workoutType);
    QString name = localizedName(kind.value_or(WorkoutType::other));
    if (!kind || !namesPlace(*kind) || !workout.isIndoor)
        return name;
    if (*workout.isIndoor)
        //: Workout comparison: indoor variant of an activity name
        return tr("Indoor %1", "Workout comparison: indoor variant of an activity name").arg(name);
    //: Workout comparison: outdoor variant of an activity name
    return tr("Outdoor %1", "Workout comparison: outdoor variant of an activity name").arg(name);
}

QString comparisonSubtitle(int count, const QString& activityName)
{
    //: Workout comparison subtitle: number of previous workouts and the activity name
    return countText("WorkoutComparison", "Average of your last %1 workout(s) (%2)",
                     "Workout comparison subtitle: number of previous workouts and the activity name", count)
        .arg(activityName);
}

} // namespace vexlo::activity

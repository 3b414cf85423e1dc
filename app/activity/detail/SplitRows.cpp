/*
 * Builds the rows, headers and texts of a workout's splits table. splitsTable() ties the functions
 * together: it gives nothing for a type without a table or for no splits, else it fills the rows
 * through splitRows() and then asks them whether heart rate shows. No results are kept between
 * calls. The workout type decides through splitsShowSpeed() whether header, values and bars use
 * speed or pace, so the three agree; a new type has to be settled there and in showsSplitsTable().
 */
#include "app/activity/detail/SplitRows.h"

#include "app/workouts/model/WorkoutType.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vexlo::activity {

namespace {

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("SplitsView", text, comment);
}

/// The value the bars compare: speed for rides, pace for the others.
double barMeasure(const WorkoutSplit& split, bool speed)
{
    return speed ? split.speedMetersPerSecond() : split.paceMinutesPerKilometer();
}

} // namespace

bool splitsShowSpeed(const QString& workoutType)
{
    // The match is exact and case-sensitive; any other text means pace.
    return workoutType == QLatin1String("Cycling");
}

bool showsSplitsTable(const QString& workoutType, const QList<WorkoutSplit>& splits)
{
    static const QStringList kinds{QStringLiteral("Running"), QStringLiteral("Walking"), QStringLiteral("Hiking"),
                                   QStringLiteral("Cycling")};
    return !splits.isEmpty() && kinds.contains(workoutType);
}

double splitLength(UnitSystem units)
{
    return units == UnitSystem::imperial ? imperialSplitLengthMeters : metricSplitLengthMeters;
}

QString splitsTitle()
{
    return tr("Splits", "Splits section title");
}

QString splitsColumnHeader(const QString& workoutType, UnitSystem units)
{
    if (splitsShowSpeed(workoutType))
        return tr("SPEED", "Splits speed column header") + QLatin1Char(' ') + speedUnitName(units);
    return tr("PACE", "Splits pace column header") + QStringLiteral(" /") + distanceUnitAbbreviation(units);
}

QString splitsTimeHeader()
{
    return tr("TIME", "Splits time column header");
}

QString splitsHeartRateHeader()
{
    return tr("HR", "Splits heart rate column header");
}

QString splitDistanceLabel(const WorkoutSplit& split, UnitSystem units)
{
    const QString unit = distanceUnitAbbreviation(units);
    // Tested before isPartial, so a split with both flags reads as a summary: index 20 gives "20+"
    // and the unit.
    if (split.isSummary)
        return tr("%1+", "Splits: the last row, standing for this split and every later one").arg(split.index) +
               QLatin1Char(' ') + unit;
    if (split.isPartial) {
        // A partial split shows its own length instead of its index: 400 m goes in as 0.4 km and
        // is printed with two decimals.
        const double distance = distanceFromKilometers(units, split.distanceMeters / 1000.0);
        return QString::asprintf("%.2f ", distance) + unit;
    }
    return QString::number(split.index) + QLatin1Char(' ') + unit;
}

QString splitValueText(const WorkoutSplit& split, const QString& workoutType, UnitSystem units)
{
    if (splitsShowSpeed(workoutType))
        return QString::asprintf("%.1f", speedFromMetersPerSecond(units, split.speedMetersPerSecond()));
    const double pace = paceFromPerKilometer(units, split.paceMinutesPerKilometer());
    // Must come before the cast below, since converting an infinite or NaN pace to an integer is
    // undefined.
    if (!std::isfinite(pace) || pace <= 0)
        return QStringLiteral("0:00");
    // Seconds are cut, not rounded: 4.999 minutes reads 4:59. The nudge keeps a whole second that the division
    // left a hair short (307 s a km is 6.99999... seconds past 5 minutes) from reading one second less.
    const auto minutes = static_cast<long long>(pace);
    // A pace of 5.5 gives 5 minutes and 0.5 × 60 = 30 seconds, "5:30". The cap of 59 stops the
    // nudge from ever producing ":60".
    const auto seconds = std::min(59, static_cast<int>((pace - double(minutes)) * 60.0 + 1e-9));
    return QString::asprintf("%lld:%02d", minutes, seconds);
}

QString splitElapsedText(double seconds)
{
    // Rounding comes before the split into fields, so 59.6 s becomes 60 and reads "1:00", not
    // "0:60". Negative and non-finite times read "0:00"; 3725 s reads "1:02:05".
    const long long s = std::isfinite(seconds) ? std::max(0LL, std::llround(seconds)) : 0;
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
}

std::optional<double> splitAverageHeartRate(const WorkoutSplit& split, const QList<HeartRateSample>& samples)
{
    double sum = 0;
    int count = 0;
    for (const HeartRateSample& sample : samples) {
        // Both ends count, so a reading at the very moment where one split ends and the next
        // starts enters both averages.
        if (sample.timestamp >= split.startDate && sample.timestamp <= split.endDate) {
            sum += sample.bpm;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    // A plain mean of the readings, not weighted by the time between them. Having no readings is
    // answered above, so count is not 0 here.
    return sum / count;
}

QList<SplitRowModel> splitRows(const QList<WorkoutSplit>& splits, const QString& workoutType, UnitSystem units,
                               const QList<HeartRateSample>& heartRateSamples,
                               const std::optional<HeartRateZones>& zones)
{
    const bool speed = splitsShowSpeed(workoutType);
    // The partial split sets the scale only when it is the only kind there is.
    // A summary of the splits past the listed ones is an average, not a split of its own.
    const auto isFull = [](const WorkoutSplit& s) { return !s.isPartial && !s.isSummary; };
    const bool anyFull = std::any_of(splits.begin(), splits.end(), isFull);
    // The largest measure among the splits that count, against which the bars are drawn: full
    // splits at paces 5 and 6 give a scale of 6 and fractions of 0.83 and 1. For pace the longer
    // bar is therefore the slower split.
    double scale = 0;
    for (const WorkoutSplit& split : splits) {
        if (!anyFull || isFull(split))
            scale = std::max(scale, barMeasure(split, speed));
    }

    QList<SplitRowModel> rows;
    rows.reserve(splits.size());
    double elapsed = 0;
    for (const WorkoutSplit& split : splits) {
        // The total runs over the splits in list order, so they must come in order of time. It
        // stays unrounded: two splits of 100.4 s read "1:40" and "3:21", where adding rounded
        // times would give "3:20".
        elapsed += split.duration;
        SplitRowModel row;
        row.id = split.index;
        row.distanceLabel = splitDistanceLabel(split, units);
        row.isPartial = split.isPartial || split.isSummary;
        // The scale stays 0 when no counted split has a positive measure; the bars are then empty
        // instead of divided by zero.
        row.barFraction = scale > 0 ? barMeasure(split, speed) / scale : 0;
        row.valueText = splitValueText(split, workoutType, units);
        row.elapsedText = splitElapsedText(elapsed);
        if (const auto mean = splitAverageHeartRate(split, heartRateSamples)) {
            // Only the shown number is rounded; the zone is looked up with the exact mean. Without
            // readings avgHR stays unset, which the functions below take as "no heart rate".
            row.avgHR = std::llround(*mean);
            if (zones)
                row.hrColor = HeartRateZones::color(zones->zoneNumber(*mean), zones->zones);
        }
        rows.append(row);
    }
    return rows;
}

bool splitsShowHeartRate(const QList<SplitRowModel>& rows)
{
    // One row with an average is enough to show the column for the whole table.
    return std::any_of(rows.begin(), rows.end(), [](const SplitRowModel& row) { return row.avgHR.has_value(); });
}

QString splitHeartRateText(const SplitRowModel& row)
{
    // A single space, not an empty text: callers that need to know whether there is a value must
    // ask avgHR, not test this text for emptiness.
    if (!row.avgHR)
        return QStringLiteral(" ");
    return tr("%1", "Splits heart rate value in beats per minute").arg(*row.avgHR);
}

QString splitRowAccessibleName(const SplitRowModel& row)
{
    // The heart rate is left out when missing, so the placeholder space never gets into the spoken
    // name.
    QStringList parts{row.distanceLabel, row.valueText, row.elapsedText};
    if (row.avgHR)
        parts.append(tr("%1 beats per minute", "Spoken average heart rate of a split").arg(*row.avgHR));
    return parts.join(QStringLiteral(", "));
}

std::optional<SplitsTable> splitsTable(const QString& workoutType, const QList<WorkoutSplit>& splits, UnitSystem units,
                                       const QList<HeartRateSample>& heartRateSamples,
                                       const std::optional<HeartRateZones>& zones)
{
    if (!showsSplitsTable(workoutType, splits))
        return std::nullopt;
    SplitsTable table;
    table.title = splitsTitle();
    table.colorName = colorName(workoutTypeOrOther(workoutType));
    table.paceHeader = splitsColumnHeader(workoutType, units);
    table.rows = splitRows(splits, workoutType, units, heartRateSamples, zones);
    // Has to follow the line that fills the rows: on an empty list the answer would be false.
    table.showHR = splitsShowHeartRate(table.rows);
    return table;
}

} // namespace vexlo::activity

/*
 * Turns a month's workouts into the texts and counts shown for that month: its kinds with their
 * counts, and a summary of workouts, days, duration, energy and distance. summaryParts gathers the
 * totals and formats them, and summaryLines then joins those parts into one or two lines. The
 * functions keep no state, so results depend on the arguments, the locale and the installed
 * translations. stickyHeaderOffset stands apart as plain layout arithmetic.
 */
#include "app/activity/MonthSummary.h"

#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace vexlo::activity {

namespace {

// The context is part of the key that finds a translation, so it has to stay the same as in the
// translation files; kindCountText names the same one.
QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("MonthSection", source, comment);
}

// Both strength trainings share one key and so are counted as one kind; other types are their own
// key.
QString kindKey(const QString& workoutType)
{
    if (workoutType == QLatin1String("Traditional Strength Training") ||
        workoutType == QLatin1String("Functional Strength Training"))
        return QStringLiteral("Strength");
    return workoutType;
}

// The field is a pointer to member, which lets one loop serve all three totals; an empty list sums
// to 0.
template <typename Field> double sum(const QList<WorkoutData>& workouts, Field field)
{
    double total = 0;
    for (const WorkoutData& workout : workouts)
        total += workout.*field;
    return total;
}

} // namespace

// Groups in one pass, with the hash mapping each key to its place in the list. Traditional
// strength, running, functional strength gives two entries: strength with count 2, then running
// with 1. The merged entry is named after the key but keeps the symbol and type of the first
// workout met.
QList<KindSummary> kindSummaries(const QList<WorkoutData>& workouts)
{
    QList<KindSummary> summaries;
    QHash<QString, qsizetype> indexOfKey;
    for (const WorkoutData& workout : workouts) {
        const QString key = kindKey(workout.workoutType);
        const auto found = indexOfKey.constFind(key);
        if (found != indexOfKey.cend()) {
            ++summaries[*found].count;
            continue;
        }
        const WorkoutType own = workoutTypeOrOther(workout.workoutType);
        // Taken before the append, the size is the index the new entry is about to get.
        indexOfKey.insert(key, summaries.size());
        summaries.append({localizedName(workoutTypeOrOther(key)), symbolName(own, false), own, 1});
    }
    // Sorting has to wait until the counting is done, because it moves entries away from the
    // positions stored in the hash. Larger counts come first, and equal counts go by name.
    std::stable_sort(summaries.begin(), summaries.end(), [](const KindSummary& a, const KindSummary& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.name < b.name; // QString compares UTF-16 code units, the order of code points here
    });
    return summaries;
}

QString kindCountText(int count)
{
    //: The count after a workout kind's symbol in a month's kinds row
    return QCoreApplication::translate("MonthSection", " \u00d7 %1").arg(LocaleFormat::integer(count));
}

QString accessibilitySummary(const QList<KindSummary>& summaries)
{
    QStringList parts;
    for (const KindSummary& summary : summaries)
        parts.append(summary.name + QStringLiteral(" \u00d7 ") + QString::number(summary.count));
    return parts.join(QStringLiteral(", "));
}

double totalDuration(const QList<WorkoutData>& workouts)
{
    return sum(workouts, &WorkoutData::duration);
}

double totalActiveEnergy(const QList<WorkoutData>& workouts)
{
    return sum(workouts, &WorkoutData::activeEngery);
}

double totalDistance(const QList<WorkoutData>& workouts)
{
    return sum(workouts, &WorkoutData::distance);
}

// Days are counted by start in the given zone: starts at 23:30 and 00:15 the next day make two
// days, and a workout running past midnight counts for its first day.
int distinctDays(const QList<WorkoutData>& workouts, const QTimeZone& zone)
{
    QSet<QDate> days;
    for (const WorkoutData& workout : workouts) {
        // A workout without a valid start adds no day, though summaryParts still counts it among
        // the workouts.
        if (workout.startDate.isValid())
            days.insert(workout.startDate.toTimeZone(zone).date());
    }
    return int(days.size());
}

// Seconds are cut off, not rounded: 3725 s gives 3725 / 3600 = 1 and 125 / 60 = 2, so "1h 2m",
// while 59 s gives "0m".
QString formatDuration(double seconds)
{
    // A total that is no finite number of seconds reads as none.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0;
    // Converting a double beyond the integer's range is undefined, so totals this large read as 0;
    // below the bound every whole number is exact.
    const qint64 s = std::abs(whole) < 9.0e15 ? qint64(whole) : 0;
    const qint64 minutes = (s % 3600) / 60;
    if (s < 3600)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(s / 3600).arg(minutes);
}

// Rounds first, then drops trailing fraction zeros. With one digit, 2.25 scales to 22.5, goes to
// the even 22 and reads "2.2" with a point as separator; 2.04 becomes "2.0" and then "2".
QString formatDecimal(double value, int maxFractionDigits, const QLocale& locale)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const double scale = std::pow(10.0, maxFractionDigits);
    // The number formatters of the platform round half to even; so does nearbyint in the default mode.
    const int mode = std::fegetround();
    // The rounding mode belongs to the whole thread, so it is set just around the rounding and put
    // back before anything else runs.
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(mode);
    if (rounded == 0)
        rounded = 0; // no "-0"
    QString written = locale.toString(rounded, 'f', maxFractionDigits);
    // Without fraction digits the trailing zeros belong to the number itself: 100 would shrink to
    // 1.
    if (maxFractionDigits > 0) {
        const QString point = locale.decimalPoint();
        const QString zero = locale.zeroDigit();
        // The decimal point stops this loop, so "10.0" becomes "10." and then "10", keeping the
        // zero of the ten.
        while (written.endsWith(zero))
            written.chop(zero.size());
        if (written.endsWith(point))
            written.chop(point.size());
    }
    return written;
}

// The workouts and days part must stay first, since summaryLines puts the first part on a line of
// its own when stacked.
QStringList summaryParts(const QList<WorkoutData>& workouts, UnitSystem units, const QTimeZone& zone)
{
    QStringList parts;
    parts.append(text("%1 workouts over %2 days",
                      "Summary above a month's workouts: how many workouts, and how many days they fall on")
                     .arg(LocaleFormat::integer(workouts.size()), LocaleFormat::integer(distinctDays(workouts, zone))));
    parts.append(formatDuration(totalDuration(workouts)));
    parts.append(formatDecimal(totalActiveEnergy(workouts), 0) + QLatin1Char(' ') + text("kcal", "Kilocalories unit"));
    const double meters = totalDistance(workouts);
    // A month without distance, such as one of yoga alone, gets three parts instead of four.
    if (meters > 0) {
        parts.append(formatDecimal(distanceFromKilometers(units, meters / 1000), 1) + QLatin1Char(' ') +
                     distanceUnitAbbreviation(units));
    }
    return parts;
}

// Parts a, b, c give "a" and "b · c" when stacked, else "a · b · c". A single part stays on one
// line even when stacked, and an empty list gives one empty line.
QStringList summaryLines(const QStringList& parts, bool isStacked)
{
    const QString separator = QStringLiteral(" \u00b7 ");
    if (isStacked && parts.size() > 1)
        return {parts.first(), parts.mid(1).join(separator)};
    return {parts.join(separator)};
}

// Moves the column down by as much as its top has gone above zero, but not past the section's end.
// With a section of 500 and a column of 200 the room is 300: a top of -120 gives 120, a top of
// -400 gives 300. A column taller than its section stays at 0.
double stickyHeaderOffset(bool isSplit, double sectionHeight, double columnHeight, double columnTop)
{
    if (!isSplit)
        return 0;
    const double room = std::max(sectionHeight - columnHeight, 0.0);
    const double push = std::max(0 - columnTop, 0.0);
    return std::min(push, room);
}

} // namespace vexlo::activity

/*
 * Adds up a month's workouts and words the result for the section's header. Workouts pass once
 * through monthFigures, which fills the kinds, the totals and the day count together; summaryParts
 * turns those figures into separate texts, and summaryLines joins them into one or two lines. The
 * kinds follow their own path, from KindCounter to kindCountText for the eye and
 * accessibilitySummary for the screen reader. No state outlives a call.
 */
#include "app/activity/list/MonthSummary.h"
#include "app/foundation/EnergyText.h"

#include "app/foundation/CountText.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace vexlo::activity {

namespace {

// The comment is part of the lookup key, so changing it here loses the existing translation.
QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("MonthSection", source, comment);
}

// Gives the key workouts are counted under. Names other than the two strength trainings pass
// through unchanged, so two different stored names keep separate entries.
QString kindKey(const QString& workoutType)
{
    if (workoutType == QLatin1String("Traditional Strength Training") ||
        workoutType == QLatin1String("Functional Strength Training"))
        return QStringLiteral("Strength");
    return workoutType;
}

// Adds one member over the list, named by a pointer to member; an empty list gives 0.
template <typename Field> double sum(const QList<WorkoutData>& workouts, Field field)
{
    double total = 0;
    for (const WorkoutData& workout : workouts)
        total += workout.*field;
    return total;
}

} // namespace

namespace {

/// Counts the kinds as the workouts come; `finish` puts them in the row's order.
class KindCounter
{
public:
    // The first workout of a key fixes the entry's name, symbol and colour; later ones only raise
    // its count, so list order matters.
    void add(const WorkoutData& workout)
    {
        const QString key = kindKey(workout.workoutType);
        const auto found = indexOfKey_.constFind(key);
        if (found != indexOfKey_.cend()) {
            ++summaries_[*found].count;
            return;
        }
        // Taken from the workout's own name, not the merged key: a "Strength" entry shows the
        // symbol and colour of whichever strength training came first.
        const WorkoutType own = workoutTypeOrOther(workout.workoutType);
        // The size before the append is the index the new entry is about to get, so these two
        // steps must keep their order.
        indexOfKey_.insert(key, summaries_.size());
        summaries_.append({localizedName(workoutTypeOrOther(key)), symbolName(own, false), own, 1});
    }

    // Call once, after the last add: the sort makes the stored indexes stale and the list is moved
    // out.
    QList<KindSummary> finish()
    {
        std::stable_sort(summaries_.begin(), summaries_.end(), [](const KindSummary& a, const KindSummary& b) {
            if (a.count != b.count)
                return a.count > b.count;
            return a.name < b.name; // QString compares UTF-16 code units, the order of code points here
        });
        return std::move(summaries_);
    }

private:
    QList<KindSummary> summaries_;
    QHash<QString, qsizetype> indexOfKey_;
};

} // namespace

QList<KindSummary> kindSummaries(const QList<WorkoutData>& workouts)
{
    KindCounter counter;
    for (const WorkoutData& workout : workouts)
        counter.add(workout);
    return counter.finish();
}

// The day rule here repeats distinctDays and has to stay in step with it.
MonthFigures monthFigures(const QList<WorkoutData>& workouts, const QTimeZone& zone)
{
    MonthFigures figures;
    figures.workoutCount = int(workouts.size());
    figures.zone = zone;
    KindCounter counter;
    QSet<QDate> days;
    for (const WorkoutData& workout : workouts) {
        counter.add(workout);
        figures.duration += workout.duration;
        figures.activeEnergy += workout.activeEngery;
        figures.distance += workout.distance;
        // A workout without a valid start still counts in the totals, only not as a day. The zone
        // decides the date: 23:30 UTC on 31 March is 1 April at UTC+2.
        if (workout.startDate.isValid())
            days.insert(workout.startDate.toTimeZone(zone).date());
    }
    figures.kinds = counter.finish();
    figures.days = int(days.size());
    return figures;
}

QString kindCountText(int count)
{
    //: The count after a workout kind's symbol in a month's kinds row
    return QCoreApplication::translate("MonthSection", " \u00d7 %1").arg(LocaleFormat::integer(count));
}

// Counts are written with plain digits here, whereas kindCountText uses the locale's formatting.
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

int distinctDays(const QList<WorkoutData>& workouts, const QTimeZone& zone)
{
    QSet<QDate> days;
    for (const WorkoutData& workout : workouts) {
        if (workout.startDate.isValid())
            days.insert(workout.startDate.toTimeZone(zone).date());
    }
    return int(days.size());
}

QString formatDuration(double seconds)
{
    // A total that is no finite number of seconds reads as none.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0;
    // Converting a double outside the range of qint64 is undefined, so huge totals become 0 before
    // the cast. For example, 7530 seconds leave 330 past the full hours, which gives 5 minutes and
    // "2h 5m".
    const qint64 s = std::abs(whole) < 9.0e15 ? qint64(whole) : 0;
    const qint64 minutes = (s % 3600) / 60;
    if (s < 3600)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(s / 3600).arg(minutes);
}

QString formatDecimal(double value, int maxFractionDigits, const QLocale& locale)
{
    // Infinity and NaN cannot be rounded or trimmed, so they leave before the scaling.
    if (!std::isfinite(value))
        return QString::number(value);
    const double scale = std::pow(10.0, maxFractionDigits);
    // The number formatters of the platform round half to even; so does nearbyint in the default mode.
    const int mode = std::fegetround();
    // The rounding mode belongs to the whole thread, so the caller's is put back right after. With
    // one digit, 6.25 scales to 62.5, rounds to 62 and reads "6.2".
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(mode);
    // For example, -0.04 at one digit rounds to negative zero, which compares equal to 0 and is
    // replaced by the positive one.
    if (rounded == 0)
        rounded = 0; // no "-0"
    QString written = locale.toString(rounded, 'f', maxFractionDigits);
    // Without this guard "10" would lose its own zero. With a fraction, "10.0" shrinks to "10."
    // and then "10": the decimal point stops the loop before the whole digits.
    if (maxFractionDigits > 0) {
        const QString point = locale.decimalPoint();
        const QString zero = locale.zeroDigit();
        while (written.endsWith(zero))
            written.chop(zero.size());
        if (written.endsWith(point))
            written.chop(point.size());
    }
    return written;
}

QString workoutCountText(int workouts, int days)
{
    // Each count picks its own plural form. Both go in through a single arg call, so the inserted
    // text is not searched for placeholders again.
    return text("%1 over %2", "Summary above a month's workouts: how many workouts, and how many days they fall on")
        .arg(countText("MonthSection", "%1 workout(s)", "How many workouts a month holds, in its summary", workouts,
                       QLocale().toString(workouts)),
             countText("MonthSection", "%1 day(s)", "How many days a month's workouts fall on, in its summary", days,
                       QLocale().toString(days)));
}

QStringList summaryParts(const QList<WorkoutData>& workouts, UnitSystem units, const QTimeZone& zone)
{
    return summaryParts(monthFigures(workouts, zone), units);
}

// The order matters: summaryLines gives the first part a line of its own when stacked.
QStringList summaryParts(const MonthFigures& figures, UnitSystem units)
{
    QStringList parts;
    parts.append(workoutCountText(figures.workoutCount, figures.days));
    parts.append(formatDuration(figures.duration));
    parts.append(kilocaloriesText(figures.activeEnergy) + QLatin1Char(' ') + text("kcal", "Kilocalories unit"));
    // Distances are summed in metres and converted from kilometres. A month without any has three
    // parts instead of four.
    if (figures.distance > 0) {
        parts.append(formatDecimal(distanceFromKilometers(units, figures.distance / 1000), 1) + QLatin1Char(' ') +
                     distanceUnitAbbreviation(units));
    }
    return parts;
}

QStringList summaryLines(const QStringList& parts, bool isStacked)
{
    const QString separator = QStringLiteral(" \u00b7 ");
    // A lone part stays on one line, so stacking adds no empty second line.
    if (isStacked && parts.size() > 1)
        return {parts.first(), parts.mid(1).join(separator)};
    return {parts.join(separator)};
}

double stickyHeaderOffset(bool isSplit, double sectionHeight, double columnHeight, double columnTop)
{
    if (!isSplit)
        return 0;
    // The room is how far the column can slide before its bottom meets the section's. With a
    // section of 600 and a column of 200 it is 400: a top at -150 gives 150, a top at -500 stops
    // at 400. A column taller than its section stays put.
    const double room = std::max(sectionHeight - columnHeight, 0.0);
    const double push = std::max(0 - columnTop, 0.0);
    return std::min(push, room);
}

} // namespace vexlo::activity

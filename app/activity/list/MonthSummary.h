#pragma once
// What a month section says of its workouts: the kinds with their counts, the totals line (workouts and days,
// time, energy, distance) and where its header column stands while the month scrolls past.
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutType.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace vexlo::activity {

/// One kind of the month's kinds row. The two strength trainings count as one kind, "Strength".
struct KindSummary
{
    /// The display name of the kind counted ("Run", "Strength").
    QString name;
    /// The outdoor symbol of the first workout met of the kind.
    QString icon;
    /// The kind whose colour the entry takes: that of the first workout met.
    WorkoutType colorKind = WorkoutType::other;
    int count = 0;

    friend bool operator==(const KindSummary&, const KindSummary&) = default;
};

/// The month's kinds, most workouts first, equal counts by name (code-point order).
QList<KindSummary> kindSummaries(const QList<WorkoutData>& workouts);
/// The count as the kinds row writes it after the symbol: " × 3".
QString kindCountText(int count);
/// "Run × 3, Walk × 1": what a screen reader says of the kinds row.
QString accessibilitySummary(const QList<KindSummary>& summaries);

double totalDuration(const QList<WorkoutData>& workouts);
double totalActiveEnergy(const QList<WorkoutData>& workouts);
double totalDistance(const QList<WorkoutData>& workouts);
/// How many different calendar days in `zone` the workouts start on.
int distinctDays(const QList<WorkoutData>& workouts, const QTimeZone& zone);

/// Everything a month section sums up of its workouts, gathered in one pass over them.
struct MonthFigures
{
    /// As `kindSummaries`.
    QList<KindSummary> kinds;
    int workoutCount = 0;
    /// As `distinctDays` in `zone`.
    int days = 0;
    double duration = 0;
    double activeEnergy = 0;
    double distance = 0;
    QTimeZone zone;
};

MonthFigures monthFigures(const QList<WorkoutData>& workouts, const QTimeZone& zone);

/// Whole minutes below an hour ("45m"), else hours and minutes ("2h 5m", "1h 0m"); seconds are cut off.
QString formatDuration(double seconds);
/// `value` in the locale's digits and grouping with at most `maxFractionDigits` fraction digits, trailing zeros
/// left out, a tie rounded to the even neighbour ("6.2", "1,235", "10").
QString formatDecimal(double value, int maxFractionDigits, const QLocale& locale = QLocale());

/// "12 workouts over 9 days", "1 workout over 1 day": both counts in their plural forms.
QString workoutCountText(int workouts, int days);
/// "12 workouts over 9 days", the total time, the active energy in kcal and, when any distance was covered,
/// the distance in `units`.
QStringList summaryParts(const QList<WorkoutData>& workouts, UnitSystem units, const QTimeZone& zone);
/// `summaryParts` of the month `figures` stand for.
QStringList summaryParts(const MonthFigures& figures, UnitSystem units);
/// Two lines when `isStacked` (the first part, then the rest), else one; parts joined by " · ".
QStringList summaryLines(const QStringList& parts, bool isStacked);

/// How far the header column of a split section is drawn below its place, so that it stays at the top of the
/// visible area until its bottom meets the section's bottom. `columnTop` is the column's top edge relative
/// to the visible top, negative once scrolled above it. Always 0 in the stacked layout.
double stickyHeaderOffset(bool isSplit, double sectionHeight, double columnHeight, double columnTop);

} // namespace vexlo::activity

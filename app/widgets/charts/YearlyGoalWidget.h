#pragma once
// The yearly goal widget: the year's steps against the yearly goal, a bar with the on-pace marker, the status
// line and, in the medium size, two stat tiles.
#include "app/steps/YearlyGoalProgress.h"
#include "app/widgets/charts/ChartWidgetSettings.h"

#include <QString>

namespace vexlo::widgets::charts {

/// The completed colour when on track or reached, else the in-progress colour.
QString yearlyGoalStatusColor(const YearlyGoalProgress& progress, const ThemeColors& theme);
/// "checkmark.seal.fill", "checkmark.circle.fill" or "exclamationmark.triangle.fill".
QString yearlyGoalStatusSymbol(const YearlyGoalProgress& progress);
/// The medium size's status ("On track, 4 days ahead", "Goal reached on Oct 3").
QString yearlyGoalLongStatus(const YearlyGoalProgress& progress);
/// The small size's status ("4 days behind").
QString yearlyGoalShortStatus(const YearlyGoalProgress& progress);
/// "2027 Step Goal".
QString yearlyGoalHeader(const YearlyGoalProgress& progress);
/// The steps so far with the locale's grouping.
QString yearlyGoalStepsText(const YearlyGoalProgress& progress);
/// "of 3.65M" (small) and "of 3,650,000 steps" (medium).
QString yearlyGoalCompactSubtitle(const YearlyGoalProgress& progress);
QString yearlyGoalSubtitle(const YearlyGoalProgress& progress);

/// The filled share of the bar, 0 to 1.
double yearlyGoalBarFraction(const YearlyGoalProgress& progress);
/// The pace marker's left edge in a bar `width` wide, kept inside the bar (the marker is 3 wide).
double yearlyGoalMarkerOffset(const YearlyGoalProgress& progress, double width);

struct StatTile
{
    QString value;
    QString label;
    bool operator==(const StatTile&) const = default;
};
/// The medium size's two tiles: past the goal and the day it was reached, or the steps a day still needed and
/// the projected total.
QList<StatTile> yearlyGoalStatTiles(const YearlyGoalProgress& progress);
/// The ordinal day of the year of the reached date; "-" without one.
QString daysToReachGoal(const YearlyGoalProgress& progress);

} // namespace vexlo::widgets::charts

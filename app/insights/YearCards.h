#pragma once
// What the year-in-review cards say: picks by a count of the year, verdicts, splits, the training clock's persona,
// the yearly goal's status and the year comparison's window.

#include "app/insights/TextRun.h"
#include "app/insights/YearlyInsights.h"

#include <QString>

#include <optional>

namespace vexlo::insights {

/// The receipt's total line: eight messages by `messageIndex` modulo 8.
QString receiptTotalMessage(qint64 messageIndex);
/// The boarding pass's passenger line: eight messages by `messageIndex` modulo 8.
QString boardingMessage(qint64 messageIndex);

/// "AWAITS" for the current year, "COMPLETE" for any other.
QString passportStampFooter(int year, int currentYear);
/// "✦ 2025 ✦".
QString passportStampYear(int year);

struct SignOff
{
    /// The sentence with its emoji right after it.
    QString sentence;
    /// The line about the coming year.
    QString nextYearLine;
};
/// The closing sentence by the year's totals; `shownYear` is the year on the page, whose following year the line
/// names.
SignOff motivationalSignOff(qint64 totalSteps, qint64 totalWorkouts, int shownYear, int currentYear);

/// Two counts count as balanced when they differ by at most a tenth of the larger (at least 1).
bool isBalanced(qint64 a, qint64 b);
/// The shares of a split in whole percent, each rounded on its own; 50 and 50 when both are 0.
std::pair<int, int> splitPercents(qint64 left, qint64 right);
/// The share of the left count as a fraction; 0.5 when both are 0.
double splitRatio(qint64 left, qint64 right);

// Weekday steps card.
struct WeekdaySteps
{
    int weekday = 1; // 1 Sunday ... 7 Saturday
    QString shortName;
    qint64 steps = 0;
    bool operator==(const WeekdaySteps&) const = default;
};
/// Seven entries, Monday first when `weekStartsOn` is exactly "Monday", else Sunday first.
QList<WeekdaySteps> weekdayBreakdownData(const QMap<int, qint64>& totals, const QString& weekStartsOn);
/// The weekday of Qt's number (1 Monday ... 7 Sunday) in the plural, as the titles speak of it ("Saturdays");
/// empty outside 1 to 7.
QString weekdayPluralName(int qtDay);
/// The title naming the best day; "Your weekly rhythm" when there is none.
TextRuns weekdayChartTitle(const QList<WeekdaySteps>& data);
TextRuns weekdayVerdict(qint64 weekdayAvg, qint64 weekendAvg);

// Workout breakdown card.
struct TypeShare
{
    QString type;
    /// The kind's name as shown.
    QString name;
    qint64 count = 0;
    QString symbol;
    QString colorName;
};
/// The types merged (the strength kinds into "Strength"), largest first; `limit` 0 keeps all.
QList<TypeShare> mergedTypes(const QList<TypeCount>& breakdown, int limit);
QString workoutTypeColorName(const QString& type);
TextRuns mostCommonTypeSentence(const QString& type, qint64 totalWorkouts);
TextRuns locationSentence(qint64 outdoorCount, qint64 indoorCount);
TextRuns timingSentence(qint64 weekdayCount, qint64 weekendCount);

// Training clock.
enum class TrainingPersona { earlyBird, morningMover, lunchBreak, afterWork, nightOwl };
TrainingPersona trainingPersona(const TrainingClock& clock);
TextRuns personaLine(TrainingPersona persona);
/// 0.08 for an empty cell, else 0.25 + 0.75 × its share of the busiest cell.
double cellIntensity(const TrainingClock& clock, int row, int hour);
/// The rows from the calendar's first weekday (1 Sunday ... 7 Saturday).
QList<int> orderedWeekdayRows(int firstWeekday);
QString trainingClockRowSummary(const TrainingClock& clock, int row);
QString trainingClockHourLabel(int hour);

// Yearly goal card.
struct GoalStatus
{
    QString symbol;
    QString text;
    bool completedColor = false;
};
GoalStatus yearlyGoalStatus(const YearlyGoalProgress& progress, int year, int currentYear);
struct GoalTile
{
    QString value;
    QString label;
};
std::pair<GoalTile, GoalTile> yearlyGoalTiles(const YearlyGoalProgress& progress, int year, int currentYear);
/// The day of the year the goal was reached; "-" without a date.
QString daysToReachGoalText(const YearlyGoalProgress& progress);

// Year comparison.
/// The compared window of years, ascending, with the selected year in its middle.
QList<int> displayedComparisonYears(QList<int> availableYears, int selectedYear, int maxDisplayedYears);
/// A system colour name by the year's value.
QString comparisonYearColorName(int year);
/// "999", "1K", "999K", "1M".
QString comparisonStepAxisLabel(double value);

} // namespace vexlo::insights

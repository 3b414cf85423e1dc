#pragma once
// The rules the step charts share: axis label texts and which bar a tap lands on, written against the chart
// proxy so they run without a drawn chart.
#include "app/foundation/DayCalendar.h"
#include "app/settings/GoalChangeEntry.h"
#include "app/settings/SettingsFollower.h"
#include "app/steps/StepDailyRecord.h"
#include "platform/ui/charts/ChartProxy.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace vexlo::presentation {

/// How far above a bar's top a tap still counts as on the bar, in points.
inline constexpr qreal barHitSlop = 8;

/// A decimal integer with an optional leading "+" or "-" and nothing else; none otherwise.
std::optional<qint64> parseChartInteger(QStringView text);
/// An axis value that is a whole number, as an integer; none for fractions, NaN and values out of range.
std::optional<qint64> wholeAxisValue(double value);

/// The step-count y labels of the week and month charts: thousands with a "K" from 1000 on ("5K", "12K"), and
/// the thousands alone below that, so every value under 1000 reads "0". Empty for a value that is not whole.
QString stepCountAxisLabel(double value);
/// The y scale of the week and month charts. Their labels are whole thousands, so their marks are too: a stride
/// of whole thousands (1K, 2K, 5K, 10K ...; 2.5K would read "2K") and a domain up to the first mark at or above
/// the tallest bar, so that no two labels read alike at any range ("0 0 1K 1K" would).
struct StepCountScale
{
    double upper = 1000;
    double stride = 1000;
    bool operator==(const StepCountScale&) const = default;
};
StepCountScale stepCountScale(qint64 maxSteps);
/// The hour labels of the hourly chart: "6:00". Empty for a value that is not whole.
QString hourAxisLabel(double value);
/// The plain step labels of the hourly chart: "2500". Empty for a value that is not whole.
QString plainStepsAxisLabel(double value);

/// Whether `tap` lies no more than `barHitSlop` above the top of a bar of `steps`, measured in the plot frame
/// `frame`; false when the chart cannot place the value.
bool isOnOrBelowBarTop(QPointF tap, const QRectF& frame, const ui::ChartProxy& chart, qint64 steps);

/// The date of the record under a tap on the month chart, whose x values are days of the month: the first record
/// of that day of month, which must have steps; with `checkHeight`, the tap must also lie on or below
/// `barHitSlop` above the bar. Positions are in the chart's coordinates.
std::optional<QDateTime> monthDayAt(QPointF tap, const ui::ChartProxy& chart, const QList<StepDailyRecord>& records,
                                    bool checkHeight, const DayCalendar& calendar);

/// The position in `records` of the bar under a tap on the week chart, whose x values are positions; the record
/// must have steps; `checkHeight` as for `monthDayAt`.
std::optional<qsizetype> weekBarIndexAt(QPointF tap, const ui::ChartProxy& chart, const QList<StepDailyRecord>& records,
                                        bool checkHeight);

/// The settings a step chart draws with: the goal in force on each day and the theme colours.
struct StepChartSettings
{
    QList<GoalChangeEntry> goalChangeLog;
    qint64 currentGoal = 10000;
    QColor inProgress;
    QColor completed;

    /// "goalChangeLog", "stepGoal" and the colours of "colorThemePreset" as stored now.
    static StepChartSettings read();
    /// The settings manager's signals of a change of what `read` gives.
    static std::vector<SettingsFollower::Signal> changeSignals();

    /// The goal in force on the calendar day of `date`.
    qint64 goalOn(const QDateTime& date, const DayCalendar& calendar) const;
};

/// The bar fill in force: the completed colour once `steps` reach `goal`, the in-progress colour below it.
QColor stepBarColor(qint64 steps, qint64 goal, const QColor& inProgress, const QColor& completed);

} // namespace vexlo::presentation

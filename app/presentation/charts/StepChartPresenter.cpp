/*
 * Turns step counts and axis values into scales, labels and bar colours, and turns a tap back into
 * the record it hit. Both hit tests take the same path: the tap's x becomes an offset in the plot
 * frame, the chart names the x value there, that text is parsed as an integer, and the integer
 * picks a record. A step that fails ends the test with no result. The functions keep no state
 * between calls; StepChartSettings is a snapshot, to be read again after a change signal.
 */
#include "app/presentation/charts/StepChartPresenter.h"

#include "app/foundation/HexColor.h"
#include "app/presentation/GoalColors.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/StepSettings.h"
#include "platform/ui/charts/ChartMath.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo::presentation {

std::optional<qint64> parseChartInteger(QStringView text)
{
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    // toLongLong alone would skip surrounding whitespace and accept a second sign, so texts like "
    // 5" or "+-5" have to be turned away here.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return text.startsWith(u'-') ? -value : value;
}

std::optional<qint64> wholeAxisValue(double value)
{
    // 2^63 is exact as a double; the greatest qint64 is not.
    constexpr double limit = 9223372036854775808.0;
    // The range is tested before the cast because converting a double that does not fit qint64 is
    // undefined. The bounds differ on purpose: -2^63 fits and passes, 2^63 does not.
    if (!std::isfinite(value) || std::trunc(value) != value || value >= limit || value < -limit)
        return std::nullopt;
    return static_cast<qint64>(value);
}

QString stepCountAxisLabel(double value)
{
    const std::optional<qint64> v = wholeAxisValue(value);
    if (!v)
        return {};
    if (*v >= 1000)
        //: Step chart axis label: a step count in thousands, e.g. 5K
        return QCoreApplication::translate("StepChart", "%1K").arg(*v / 1000);
    //: Step chart axis label: a step count below one thousand, in thousands (always 0)
    return QCoreApplication::translate("StepChart", "%1").arg(*v / 1000);
}

StepCountScale stepCountScale(qint64 maxSteps)
{
    constexpr double thousand = 1000;
    if (maxSteps <= 0)
        return {};
    const double tallest = static_cast<double>(maxSteps);
    double stride = ui::chart::niceStep(tallest);
    // Marks less than 1000 apart could share a label, since stepCountAxisLabel divides by 1000 and
    // drops the remainder.
    if (stride < thousand)
        stride = thousand;
    else if (std::fmod(stride, thousand) != 0)
        stride *= 2; // 2500 → 5000, the next step of the series that is whole thousands
    // Rounds the tallest bar up to a whole number of strides: 12000 steps at a stride of 5000 give
    // ceil(2.4) * 5000 = 15000.
    return {std::max(stride, std::ceil(tallest / stride) * stride), stride};
}

QString hourAxisLabel(double value)
{
    const std::optional<qint64> v = wholeAxisValue(value);
    return v ? QStringLiteral("%1:00").arg(*v) : QString();
}

QString plainStepsAxisLabel(double value)
{
    const std::optional<qint64> v = wholeAxisValue(value);
    return v ? QString::number(*v) : QString();
}

bool isOnOrBelowBarTop(QPointF tap, const QRectF& frame, const ui::ChartProxy& chart, qint64 steps)
{
    const std::optional<qreal> top = chart.yPosition(static_cast<double>(steps));
    // y grows downwards, so the slop is subtracted: with the frame at y 20 and the bar top 100
    // below that, taps from y 112 down count. Nothing limits the tap from below.
    return top && !(tap.y() < frame.y() + *top - barHitSlop);
}

std::optional<QDateTime> monthDayAt(QPointF tap, const ui::ChartProxy& chart, const QList<StepDailyRecord>& records,
                                    bool checkHeight, const DayCalendar& calendar)
{
    const std::optional<QRectF> frame = chart.plotFrame();
    if (!frame)
        return std::nullopt;
    const std::optional<QString> label = chart.xValueAt(tap.x() - frame->x());
    if (!label)
        return std::nullopt;
    const std::optional<qint64> day = parseChartInteger(*label);
    if (!day)
        return std::nullopt;
    for (const StepDailyRecord& record : records) {
        // The first record with this day of the month settles the result, even if it then fails
        // the checks below; in a list spanning two months, the later month's record would not be
        // reached.
        if (calendar.dayOf(record.date).day() != *day)
            continue;
        if (record.stepCount <= 0)
            return std::nullopt;
        if (checkHeight && !isOnOrBelowBarTop(tap, *frame, chart, record.stepCount))
            return std::nullopt;
        return record.date;
    }
    return std::nullopt;
}

std::optional<qsizetype> weekBarIndexAt(QPointF tap, const ui::ChartProxy& chart, const QList<StepDailyRecord>& records,
                                        bool checkHeight)
{
    const std::optional<QRectF> frame = chart.plotFrame();
    if (!frame)
        return std::nullopt;
    const std::optional<QString> label = chart.xValueAt(tap.x() - frame->x());
    if (!label)
        return std::nullopt;
    const std::optional<qint64> index = parseChartInteger(*label);
    // The index comes from the chart's text, so it is checked against the list before at(), which
    // requires a valid position.
    if (!index || *index < 0 || *index >= records.size())
        return std::nullopt;
    const StepDailyRecord& record = records.at(*index);
    if (record.stepCount <= 0)
        return std::nullopt;
    if (checkHeight && !isOnOrBelowBarTop(tap, *frame, chart, record.stepCount))
        return std::nullopt;
    return static_cast<qsizetype>(*index);
}

StepChartSettings StepChartSettings::read()
{
    // Read once, so that both colours come from the same theme.
    const ColorThemePreset preset = Settings::colorThemePreset().read();
    return {Settings::goalChangeLog().read(), Settings::stepGoal().read(), colorFromHex(inProgressColorHex(preset)),
            colorFromHex(completedColorHex(preset))};
}

std::vector<SettingsFollower::Signal> StepChartSettings::changeSignals()
{
    // These must cover what read() loads: a setting added there needs its signal here, or a
    // follower would keep showing the old value.
    std::vector<SettingsFollower::Signal> watched = goalColorSignals();
    watched.insert(watched.end(), {&SettingsManager::goalChangeLogChanged, &SettingsManager::stepGoalChanged});
    return watched;
}

qint64 StepChartSettings::goalOn(const QDateTime& date, const DayCalendar& calendar) const
{
    return StepSettings::goalInForce(dayKey(calendar.dayOf(date)), goalChangeLog, currentGoal);
}

QColor stepBarColor(qint64 steps, qint64 goal, const QColor& inProgress, const QColor& completed)
{
    return steps >= goal ? completed : inProgress;
}

} // namespace vexlo::presentation

/*
 * Works out the dashboard column's values from one HomeInputs and hands them to QML as a single
 * set. compute chooses the figures, formats them, then adds the message, title, share values and
 * comparison. recompute replaces values_ as a whole, and the property getters only read from it,
 * so QML never sees figures from two different inputs mixed.
 */
#include "app/home/dashboard/HomeDashboardPresenter.h"

namespace vexlo {

using namespace HomeFigurePresenter;

HomeDashboard HomeDashboard::compute(const HomeInputs& in)
{
    HomeDashboard d;
    const bool averaging = showsAverage(in);
    const std::optional<StepDailyRecord> chartRecord = chartDayRecord(in);

    // A stored chart day comes before averaging. When the picked day has no record, the test fails
    // and the branches below decide, so an average can still be shown if averaging applies.
    if (in.chartDate && chartRecord) {
        d.stepCount = chartRecord->stepCount;
        d.distance = chartRecord->distance;
        d.calories = chartRecord->calories;
        d.flightsClimbed = chartRecord->flightsClimbed;
    } else if (averaging) {
        const PeriodTotals t = periodTotals(in);
        d.stepCount = t.stepAverage;
        d.distance = t.distanceAverage;
        d.calories = t.caloriesAverage;
        // The live flights are only provisional here, as the mode check below clears them outside
        // daily mode.
        d.flightsClimbed = in.store.flightsClimbed;
    } else {
        // Also a chart day without a stored record: the loaded period's live values, not zeros.
        d.stepCount = in.store.stepCount;
        d.distance = in.store.distance;
        d.calories = in.store.calories;
        d.flightsClimbed = in.store.flightsClimbed;
    }
    // Applies to a picked chart day as well, since only the mode counts. It must come before
    // flightsText is formatted, or the text would show a count while flightsAvailable is false.
    if (in.mode != CalendarViewMode::daily) {
        d.flightsClimbed = 0;
        d.flightsAvailable = false;
    }

    d.stepsText = HomeFigurePresenter::stepsText(d.stepCount, in.calendar);
    d.distanceText = HomeFigurePresenter::distanceText(d.distance, in.unitSystem, in.calendar);
    d.caloriesText = HomeFigurePresenter::wholeText(d.calories, in.calendar);
    d.flightsText = HomeFigurePresenter::wholeText(static_cast<double>(d.flightsClimbed), in.calendar);
    // The suffix follows the averaging flag, not the branch taken above; calories share it, while
    // distance builds its own unit from the same flag.
    d.stepsUnit = averaging ? perDaySuffix() : QString();
    d.caloriesUnit = d.stepsUnit;
    d.distanceUnit = HomeFigurePresenter::distanceUnit(in.unitSystem, averaging);

    d.message = chartRecord ? recordMessage(*chartRecord, in) : in.store.message;

    // A picked day replaces the period title in every mode: in weekly mode the button shows that
    // day's date instead of the week's range.
    if (in.chartDate) {
        d.periodTitle = weekdayMonthDay(*in.chartDate, in.calendar);
    } else {
        switch (in.mode) {
        case CalendarViewMode::daily:
            d.periodTitle = weekdayMonthDay(in.selectedDate, in.calendar);
            break;
        case CalendarViewMode::weekly:
            d.periodTitle = weekRange(in.selectedDate, in);
            break;
        case CalendarViewMode::monthly:
            d.periodTitle = monthYear(in.selectedDate, in.calendar);
            break;
        }
    }

    d.share = shareFigures(in);
    // Needs the final step count, and insightContent below needs to know whether a comparison
    // exists, so the order matters.
    d.comparison = HomeFigurePresenter::comparison(in, d.stepCount, in.store.stepCount);
    d.insightContent = HomeInsightPresenter::dashboardContent(in.insightMode, d.comparison.has_value());
    return d;
}

QVariant HomeDashboardPresenter::comparisonValue() const
{
    // A QVariant holding nullptr reaches QML as null, whereas an empty QVariant would arrive as
    // undefined and fail a strict test against null.
    if (!values_.comparison)
        return QVariant::fromValue(nullptr);
    // Counts are passed as doubles, the number type of JavaScript, which is exact for whole
    // numbers up to 2^53.
    return QVariantMap{{QStringLiteral("currentSteps"), double(values_.comparison->currentSteps)},
                       {QStringLiteral("averageSteps"), double(values_.comparison->averageSteps)}};
}

void HomeDashboardPresenter::recompute(const HomeInputs& inputs)
{
    HomeDashboard values = HomeDashboard::compute(inputs);
    if (values == values_)
        return;
    // Moved only after the comparison has read it, and stored before the signal so that bindings
    // read the new values.
    values_ = std::move(values);
    Q_EMIT valuesChanged();
}

} // namespace vexlo

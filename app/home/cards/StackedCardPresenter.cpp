#include "app/home/cards/StackedCardPresenter.h"

#include "app/steps/DataStore.h"

namespace vexlo {

using namespace HomeFigurePresenter;

StackedFigures StackedFigures::refresh(const HomeInputs& in, const PeriodMessage& periodMessage)
{
    StackedFigures f;
    f.stepRecords = recordsUpToToday(in.periodRecords, in.now, in.calendar);
    const PeriodTotals t = totals(f.stepRecords);
    const bool daily = in.mode == CalendarViewMode::daily;

    if (in.chartDate) {
        const StepDailyRecord record = chartDayRecord(in).value_or(in.selectedRecord);
        f.stepCount = record.stepCount;
        f.distance = record.distance;
        f.calories = record.calories;
        f.flightsClimbed = daily ? static_cast<double>(record.flightsClimbed) : 0;
        f.message = recordMessage(record, in);
        return f;
    }
    if (daily) {
        f.stepCount = in.selectedRecord.stepCount;
        f.distance = in.selectedRecord.distance;
        f.calories = in.selectedRecord.calories;
        f.flightsClimbed = static_cast<double>(in.selectedRecord.flightsClimbed);
        f.message = recordMessage(in.selectedRecord, in);
        return f;
    }
    const bool average = showsAverage(in);
    f.stepCount = average ? t.stepAverage : t.stepSum;
    f.distance = average ? t.distanceAverage : t.distanceSum;
    f.calories = average ? t.caloriesAverage : t.caloriesSum;
    // In the average mode the message is chosen for the per-day average that is shown.
    f.message = periodMessage ? periodMessage(in.mode, in.selectedDate, f.stepCount) : QString();
    return f;
}

StackedCard StackedCard::compute(const HomeInputs& in, const StackedFigures& f)
{
    StackedCard c;
    c.showsAverage = HomeFigurePresenter::showsAverage(in);
    c.showsFlights = in.mode == CalendarViewMode::daily;
    c.stepsText = HomeFigurePresenter::stepsText(f.stepCount, in.calendar);
    c.stepsLabel = HomeFigurePresenter::stepsLabel(c.showsAverage, f.stepCount);
    c.distanceText = HomeFigurePresenter::distanceText(f.distance, in.unitSystem, in.calendar);
    c.distanceUnit = HomeFigurePresenter::distanceUnit(in.unitSystem, c.showsAverage);
    c.caloriesText = HomeFigurePresenter::wholeText(f.calories, in.calendar);
    c.caloriesLabel = HomeFigurePresenter::caloriesLabel(c.showsAverage);
    c.flightsText = HomeFigurePresenter::wholeText(f.flightsClimbed, in.calendar);
    c.flightsLabel = HomeFigurePresenter::flightsLabel(f.flightsClimbed);
    c.message = f.message;

    if (in.chartDate) {
        c.heading = weekdayName(*in.chartDate, in.calendar);
        c.subtitle = monthDay(*in.chartDate, in.calendar);
    } else {
        switch (in.mode) {
        case CalendarViewMode::daily:
            c.heading = weekdayName(in.selectedDate, in.calendar);
            c.subtitle = monthDay(in.selectedDate, in.calendar);
            break;
        case CalendarViewMode::weekly:
            c.heading = weekHeading(in.selectedDate, in.calendar);
            c.subtitle = weekRange(in.selectedDate, in);
            break;
        case CalendarViewMode::monthly:
            c.heading = yearText(in.selectedDate, in.calendar);
            c.subtitle = monthName(in.selectedDate, in.calendar);
            break;
        }
    }

    const bool daily = in.mode == CalendarViewMode::daily;
    // Here a chart day sets the goal in the daily mode only; a week or a month keeps its own goal.
    if (c.showsAverage)
        c.goal = in.stepGoal;
    else
        c.goal = periodGoal(in, daily ? std::optional(in.chartDate.value_or(in.selectedDate)) : std::nullopt);
    c.progress = HomeFigurePresenter::progress(f.stepCount, c.goal);
    c.isRestDay = HomeFigurePresenter::isRestDay(in);

    // The share values and the comparison come from the period's records, whatever the chart day.
    const PeriodTotals t = totals(f.stepRecords);
    home::HomeShareFigures& share = c.share;
    share = shareFigures(in);
    if (daily) {
        share.stepCount = in.selectedRecord.stepCount;
        share.distanceKm = in.selectedRecord.distance;
        share.calories = in.selectedRecord.calories;
        share.flightsClimbed = in.selectedRecord.flightsClimbed;
    } else {
        const bool average = in.countMode == StepCountMode::average;
        share.stepCount = average ? t.stepAverage : t.stepSum;
        share.distanceKm = average ? t.distanceAverage : t.distanceSum;
        share.calories = average ? t.caloriesAverage : t.caloriesSum;
        share.flightsClimbed = std::nullopt;
    }
    c.comparison = HomeFigurePresenter::comparison(in, f.stepCount, t.stepSum);
    c.insightContent = HomeInsightPresenter::cardContent(in.insightMode, c.message, c.comparison.has_value());
    return c;
}

void StackedCardPresenter::selectionChanged(const HomeInputs& inputs)
{
    DataStore* store = dataStore();
    figures_ = StackedFigures::refresh(inputs, [store](CalendarViewMode mode, const QDateTime& date, qint64 steps) {
        if (!store)
            return QString();
        return mode == CalendarViewMode::monthly ? store->monthlyMessage(date, steps)
                                                 : store->weeklyMessage(date, steps);
    });
}

void StackedCardPresenter::recompute(const HomeInputs& inputs)
{
    StackedCard values = StackedCard::compute(inputs, figures_);
    if (values == values_)
        return;
    values_ = std::move(values);
    Q_EMIT valuesChanged();
}

} // namespace vexlo

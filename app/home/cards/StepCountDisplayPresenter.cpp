/*
 * Turns one HomeInputs into everything the front card shows and publishes the result only when it
 * differs from the last one. compute picks the raw figures first, from a chart day, an average or
 * the live store, then derives the texts, goal progress and comparison from those same figures, so
 * number and wording cannot drift apart. recompute keeps the result in values_, which the header's
 * accessors read, and signals afterwards.
 */
#include "app/home/cards/StepCountDisplayPresenter.h"

namespace vexlo {

using namespace HomeFigurePresenter;

StepCountDisplay StepCountDisplay::compute(const HomeInputs& in)
{
    StepCountDisplay v;
    v.showsAverage = HomeFigurePresenter::showsAverage(in);
    v.showsFlights = in.mode == CalendarViewMode::daily;
    const std::optional<StepDailyRecord> chartRecord = chartDayRecord(in);

    // A picked chart day is tested before averaging, so its own figures win whatever showsAverage
    // says. Each figure falls back separately to the store, but all four hang on the same record,
    // so they switch together.
    if (in.chartDate) {
        // A chart day without a stored record falls back to the loaded period's figures.
        v.stepCount = chartRecord ? chartRecord->stepCount : in.store.stepCount;
        v.distance = chartRecord ? chartRecord->distance : in.store.distance;
        v.calories = chartRecord ? chartRecord->calories : in.store.calories;
        v.flightsClimbed = chartRecord ? chartRecord->flightsClimbed : in.store.flightsClimbed;
    } else if (v.showsAverage) {
        // Flights are not set in this branch and stay at the struct's initial 0.
        const PeriodTotals t = periodTotals(in);
        v.stepCount = t.stepAverage;
        v.distance = t.distanceAverage;
        v.calories = t.caloriesAverage;
    } else {
        v.stepCount = in.store.stepCount;
        v.distance = in.store.distance;
        v.calories = in.store.calories;
        v.flightsClimbed = in.store.flightsClimbed;
    }
    // Has to run before flightsText and flightsLabel are built, since both are made from this
    // number. It also clears a chart day's flights: a record with 12 flights picked in weekly mode
    // shows 0.
    if (in.mode != CalendarViewMode::daily)
        v.flightsClimbed = 0;

    v.stepsText = HomeFigurePresenter::stepsText(v.stepCount, in.calendar);
    v.stepsLabel = HomeFigurePresenter::stepsLabel(v.showsAverage, v.stepCount);
    v.distanceText = HomeFigurePresenter::distanceText(v.distance, in.unitSystem, in.calendar);
    v.distanceUnit = HomeFigurePresenter::distanceUnit(in.unitSystem, v.showsAverage);
    v.caloriesText = HomeFigurePresenter::wholeText(v.calories, in.calendar);
    v.caloriesLabel = HomeFigurePresenter::caloriesLabel(v.showsAverage);
    v.flightsText = HomeFigurePresenter::wholeText(static_cast<double>(v.flightsClimbed), in.calendar);
    v.flightsLabel = HomeFigurePresenter::flightsLabel(static_cast<double>(v.flightsClimbed));

    // The picked day decides the heading even when it has no stored record and the figures above
    // came from the store.
    if (in.chartDate) {
        v.heading = weekdayName(*in.chartDate, in.calendar);
        v.subtitle = monthDay(*in.chartDate, in.calendar);
    } else {
        switch (in.mode) {
        case CalendarViewMode::daily:
            v.heading = weekdayName(in.selectedDate, in.calendar);
            v.subtitle = monthDay(in.selectedDate, in.calendar);
            break;
        case CalendarViewMode::weekly:
            v.heading = weekHeading(in.selectedDate, in.calendar);
            v.subtitle = weekRange(in.selectedDate, in);
            break;
        case CalendarViewMode::monthly:
            v.heading = yearText(in.selectedDate, in.calendar);
            v.subtitle = monthName(in.selectedDate, in.calendar);
            break;
        }
    }
    v.message = chartRecord ? recordMessage(*chartRecord, in) : in.store.message;

    // The average is measured against one day's goal as set now, not the goal log.
    v.goal = v.showsAverage ? in.stepGoal : periodGoal(in, in.chartDate);
    v.progress = HomeFigurePresenter::progress(v.stepCount, v.goal);
    v.isRestDay = HomeFigurePresenter::isRestDay(in);

    v.share = shareFigures(in);
    // Takes both the count on the card and the live store count, which differ for a recorded chart
    // day or an average. The insight line below depends on whether a comparison came out, so this
    // must be set first.
    v.comparison = HomeFigurePresenter::comparison(in, v.stepCount, in.store.stepCount);
    v.insightContent = HomeInsightPresenter::cardContent(in.insightMode, v.message, v.comparison.has_value());
    return v;
}

void StepCountDisplayPresenter::recompute(const HomeInputs& inputs)
{
    StepCountDisplay values = StepCountDisplay::compute(inputs);
    // The defaulted equality covers the figures and the inherited texts, so a change of wording
    // alone, such as another unit system, still counts as a change.
    if (values == values_)
        return;
    // The new values are stored before the signal, so a slot that reads values() gets the new set.
    values_ = std::move(values);
    Q_EMIT valuesChanged();
}

} // namespace vexlo

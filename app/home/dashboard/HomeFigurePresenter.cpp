/*
 * Collects the home tab's inputs and works out its figures and texts from them. gather reads the
 * store, the settings, the clock and the calendar into one HomeInputs, and the functions that take
 * it hold no state, so figures worked out from the same snapshot agree on mode, day and calendar.
 * Averages pass through periodTotals, which drops the days after today before totals divides,
 * while shareFigures takes its totals straight from the store's figures. The text helpers only
 * format the values and dates handed to them.
 */
#include "app/home/dashboard/HomeFigurePresenter.h"

#include "app/foundation/CountText.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/DayKey.h"
#include "app/foundation/SaturatingMath.h"
#include "app/settings/Settings.h"
#include "app/settings/StepGoalHistory.h"
#include "app/steps/DataStore.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo::HomeFigurePresenter {

bool isAggregatePeriod(const HomeInputs& in)
{
    return !in.chartDate && in.mode != CalendarViewMode::daily;
}

bool showsAverage(const HomeInputs& in)
{
    // The daily mode never shows an average, even while the count mode setting is average, and
    // neither does a picked chart day.
    return isAggregatePeriod(in) && in.countMode == StepCountMode::average;
}

QList<StepDailyRecord> recordsUpToToday(const QList<StepDailyRecord>& records, const QDateTime& now,
                                        const CalendarSettings& calendar)
{
    const DayCalendar days(calendar.timeZone);
    const QDateTime endOfToday = days.endOfDay(now);
    QList<StepDailyRecord> kept;
    for (const StepDailyRecord& record : records) {
        // The same-day test keeps a record stamped exactly at endOfToday when that moment still
        // belongs to today; the strict comparison alone would drop it.
        if (days.isSameDay(record.date, now) || record.date < endOfToday)
            kept.append(record);
    }
    return kept;
}

PeriodTotals totals(const QList<StepDailyRecord>& records)
{
    PeriodTotals t;
    for (const StepDailyRecord& record : records) {
        // A sum beyond the qint64 range stays at the limit, where a plain + would be undefined
        // behaviour.
        t.stepSum = saturatingAdd(t.stepSum, record.stepCount);
        t.distanceSum += record.distance;
        t.caloriesSum += record.calories;
    }
    // Without records the averages keep their initial 0, and the integer division by zero below is
    // never reached.
    if (!records.isEmpty()) {
        const auto count = static_cast<qint64>(records.size());
        // The divisor is the number of records, not of calendar days: a week with three records
        // divides by 3. Integer division drops the fraction, so 15001 steps over two records give
        // 7500.
        t.stepAverage = t.stepSum / count;
        t.distanceAverage = t.distanceSum / static_cast<double>(count);
        t.caloriesAverage = t.caloriesSum / static_cast<double>(count);
    }
    return t;
}

PeriodTotals periodTotals(const HomeInputs& in)
{
    return totals(recordsUpToToday(in.periodRecords, in.now, in.calendar));
}

std::optional<StepDailyRecord> chartDayRecord(const HomeInputs& in)
{
    if (!in.chartDate)
        return std::nullopt;
    const DayCalendar days(in.calendar.timeZone);
    for (const StepDailyRecord& record : in.stepDailyRecords) {
        // Both moments are compared as days in the calendar's time zone, so their times of day
        // need not match.
        if (days.isSameDay(record.date, *in.chartDate))
            return record;
    }
    return std::nullopt;
}

QDateTime weekStart(const QDateTime& date, const HomeInputs& in)
{
    return DayCalendar(in.calendar.timeZone).startOfWeek(date, in.weekStartsOn);
}

QDateTime weekEnd(const QDateTime& start, const HomeInputs& in)
{
    // The start day counts as the first of the seven, hence 6: a week starting on the 4th ends on
    // the 10th.
    const QDateTime end = DayCalendar(in.calendar.timeZone).addDays(start, 6);
    // When the end can't be worked out the week shrinks to its first day, so a valid start never
    // comes with an invalid end.
    return end.isValid() ? end : start;
}

home::HomeShareFigures shareFigures(const HomeInputs& in)
{
    using Kind = home::HomeSharePeriod::Kind;
    home::HomeShareFigures share;
    share.countMode = in.countMode;
    share.unitSystem = in.unitSystem;
    switch (in.mode) {
    case CalendarViewMode::daily:
        share.period = {Kind::daily, in.selectedDate, in.selectedDate};
        break;
    case CalendarViewMode::weekly:
        share.period.kind = Kind::weekly;
        share.period.date = weekStart(in.selectedDate, in);
        share.period.end = weekEnd(share.period.date, in);
        break;
    case CalendarViewMode::monthly:
        // A month carries the selected date twice, not its first and last day; only the kind marks
        // it as a month.
        share.period = {Kind::monthly, in.selectedDate, in.selectedDate};
        break;
    }
    // With a chart day picked the share still covers the whole period, with its live totals: never averages.
    if (showsAverage(in)) {
        const PeriodTotals t = periodTotals(in);
        share.stepCount = t.stepAverage;
        share.distanceKm = t.distanceAverage;
        share.calories = t.caloriesAverage;
    } else {
        // These are the store's own figures, not sums over periodRecords, so the cut at today made
        // by periodTotals does not apply to them.
        share.stepCount = in.store.stepCount;
        share.distanceKm = in.store.distance;
        share.calories = in.store.calories;
    }
    // In the other modes flightsClimbed keeps the value HomeShareFigures starts with.
    if (in.mode == CalendarViewMode::daily)
        share.flightsClimbed = in.store.flightsClimbed;
    return share;
}

std::optional<StepComparison> comparison(const HomeInputs& in, qint64 dailyCurrent, qint64 periodCurrent)
{
    std::optional<qint64> average;
    // Weekly and monthly keep this value; only the daily case replaces it.
    qint64 current = periodCurrent;
    switch (in.mode) {
    case CalendarViewMode::daily:
        average = in.averages.daily;
        current = dailyCurrent;
        break;
    case CalendarViewMode::weekly:
        average = in.averages.weekly;
        break;
    case CalendarViewMode::monthly:
        average = in.averages.monthly;
        break;
    }
    // Presence is tested, not size: an average of 0 still gives a pair.
    if (!average)
        return std::nullopt;
    return StepComparison{current, *average};
}

qint64 periodGoal(const HomeInputs& in, const std::optional<QDateTime>& day)
{
    const DayCalendar days(in.calendar.timeZone);
    QList<QDateTime> dates;
    // A given day wins over the mode, so one day of a week or month is measured against its own
    // goal.
    if (day) {
        dates.append(*day);
    } else if (in.mode == CalendarViewMode::daily) {
        dates.append(in.selectedDate);
    } else if (in.mode == CalendarViewMode::weekly) {
        const QDateTime start = weekStart(in.selectedDate, in);
        // Days are listed one by one because the goal may change within the week: three days at
        // 8000 and four at 10000 make 64000.
        for (int offset = 0; offset < 7; ++offset) {
            const QDateTime date = days.addDays(start, offset);
            // A day that can't be worked out is left out, and the total then covers fewer than
            // seven days.
            if (date.isValid())
                dates.append(date);
        }
    } else {
        // The month is read in the calendar's time zone, since a moment near midnight can fall in
        // different months in different zones.
        const QDate selected = days.dayOf(in.selectedDate);
        dates = days.daysInMonth(selected.month(), selected.year());
    }
    // The days after today count here too, unlike in periodTotals: the goal is that of the full
    // period.
    return StepGoalHistory::totalGoal(dates, in.goalLog, in.stepGoal, in.calendar);
}

double progress(qint64 steps, qint64 goal)
{
    // This also keeps a goal of 0 from reaching the division.
    if (goal < 1)
        return 0;
    // The result is not capped: 12000 steps against a goal of 10000 give 1.2.
    return static_cast<double>(steps) / static_cast<double>(goal);
}

QString recordMessage(const StepDailyRecord& record, const HomeInputs& in)
{
    return record.messageText(in.stepGoal);
}

bool isRestDay(const HomeInputs& in)
{
    const QDateTime reference = in.mode == CalendarViewMode::daily ? in.selectedDate : in.now;
    // Rest days are held as day keys, so the moment is turned into a key with the snapshot's
    // calendar before the lookup.
    return in.restDays.contains(dayKey(reference, in.calendar));
}

QString stepsText(qint64 steps, const CalendarSettings& calendar)
{
    return LocaleFormat::integer(steps, calendar.locale);
}

QString distanceText(double kilometres, UnitSystem system, const CalendarSettings& calendar)
{
    return LocaleFormat::decimal(distanceFromKilometers(system, kilometres), 2, calendar.locale);
}

QString wholeText(double value, const CalendarSettings& calendar)
{
    return LocaleFormat::decimal(value, 0, calendar.locale);
}

QString perDaySuffix()
{
    //: Per day suffix
    return QCoreApplication::translate("HomeFigurePresenter", "/day");
}

QString distanceUnit(UnitSystem system, bool perDay)
{
    return perDay ? distanceUnitName(system) + perDaySuffix() : distanceUnitName(system);
}

QString stepsLabel(bool perDay, qint64 steps)
{
    // The count plays no part in the per-day label, so callers may leave it at its default.
    if (perDay) {
        //: Steps per day label
        return QCoreApplication::translate("HomeFigurePresenter", "steps/day");
    }
    return countText("HomeFigurePresenter", "step(s)", "Steps label", steps);
}

QString caloriesLabel(bool perDay)
{
    if (perDay) {
        //: Calories per day label
        return QCoreApplication::translate("HomeFigurePresenter", "calories/day");
    }
    //: Calories label
    return QCoreApplication::translate("HomeFigurePresenter", "calories");
}

QString flightsLabel(double flights)
{
    // llround has no defined result for NaN or infinity, so those count as 0. Otherwise the
    // rounded value picks the form: 1.4 becomes 1 and takes the singular.
    return countText("HomeFigurePresenter", "flight(s) climbed", "Flights climbed label",
                     std::isfinite(flights) ? std::llround(flights) : 0);
}

QString weekHeading(const QDateTime& date, const CalendarSettings& calendar)
{
    //: Week number heading
    return QCoreApplication::translate("HomeFigurePresenter", "Week %1").arg(LocaleFormat::weekOfYear(date, calendar));
}

QString weekdayMonthDay(const QDateTime& date, const CalendarSettings& calendar)
{
    // A skeleton names the fields to show, here full weekday, full month and day; their order and
    // punctuation come from the locale.
    return LocaleFormat::dateSkeleton(date, u"EEEEMMMMd", calendar);
}

QString weekdayName(const QDateTime& date, const CalendarSettings& calendar)
{
    return LocaleFormat::dateSkeleton(date, u"EEEE", calendar);
}

QString monthDay(const QDateTime& date, const CalendarSettings& calendar)
{
    return LocaleFormat::dateSkeleton(date, u"MMMMd", calendar);
}

QString monthYear(const QDateTime& date, const CalendarSettings& calendar)
{
    return LocaleFormat::dateSkeleton(date, u"MMMMy", calendar);
}

QString monthName(const QDateTime& date, const CalendarSettings& calendar)
{
    return LocaleFormat::dateSkeleton(date, u"MMMM", calendar);
}

QString yearText(const QDateTime& date, const CalendarSettings& calendar)
{
    return LocaleFormat::dateSkeleton(date, u"y", calendar);
}

QString weekRange(const QDateTime& date, const HomeInputs& in)
{
    return weekRangeLabel(date, in.weekStartsOn, in.calendar);
}

HomeInputs gather(const DataStore& store, const QDateTime& selectedDate, const std::optional<QDateTime>& chartDate)
{
    HomeInputs in;
    in.selectedDate = selectedDate;
    in.chartDate = chartDate;
    // The clock is read once, so figures from this snapshot can't disagree on today when midnight
    // passes.
    in.now = Clock::now();
    in.calendar = Calendar::current();
    // The mode must be read before the two switches below, which choose the records and the
    // average by it.
    in.mode = Settings::calendarViewMode().read();
    in.countMode = Settings::stepCountMode().read();
    in.unitSystem = Settings::unitSystem().read();
    in.stepGoal = Settings::stepGoal().read();
    in.goalLog = Settings::goalChangeLog().read();
    in.restDays = Settings::restDays().read();
    in.weekStartsOn = Settings::weekStartsOn().read();
    in.insightMode = Settings::homeInsightMode().read();
    in.store =
        StoreFigures{store.stepCount(), store.distance(), store.calories(), store.flightsClimbed(), store.message()};
    in.stepDailyRecords = store.stepDailyRecords();
    // Needed before the switch, because the daily case copies it into periodRecords.
    in.selectedRecord = store.record(selectedDate);
    switch (in.mode) {
    case CalendarViewMode::daily:
        in.periodRecords = {in.selectedRecord};
        break;
    case CalendarViewMode::weekly:
        in.periodRecords = store.storedWeekRecords(selectedDate);
        break;
    case CalendarViewMode::monthly:
        in.periodRecords = store.monthRecords(selectedDate);
        break;
    }
    in.currentStreakCount = store.currentStreakCount();
    const AverageBaselineWindow window = Settings::averageBaselineWindow().read();
    // Each average walks the whole history: only the one the mode compares with is taken.
    switch (in.mode) {
    case CalendarViewMode::daily:
        // The averages of the other modes stay empty. comparison picks by the same mode, so
        // changing in.mode after this point would leave it without an average.
        in.averages.daily = store.averageDailySteps(window);
        break;
    case CalendarViewMode::weekly:
        in.averages.weekly = store.averageWeeklySteps(window);
        break;
    case CalendarViewMode::monthly:
        in.averages.monthly = store.averageMonthlySteps(window);
        break;
    }
    return in;
}

} // namespace vexlo::HomeFigurePresenter

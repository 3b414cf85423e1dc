/*
 * Measures the steps of the current calendar year against a yearly goal and puts the result into
 * words. The calculation sums the year's records, compares them with an even pace over the days of
 * the year, and derives the lead, the date the goal was reached, the steps still needed per day
 * and a projection. The status text reads only the finished result, and depends on the pace flag
 * and the day difference agreeing in sign.
 */
#include "app/steps/YearlyGoalProgress.h"

#include "app/foundation/CountText.h"
#include "app/foundation/SaturatingMath.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo {

YearlyGoalProgress computeYearlyGoalProgress(const QList<StepDailyRecord>& records, qint64 goal, const QDateTime& now,
                                             const DayCalendar& calendar)
{
    YearlyGoalProgress progress;
    const QDate today = calendar.dayOf(now);
    progress.year = today.isValid() ? today.year() : 0;
    progress.goal = goal;

    QList<StepDailyRecord> yearRecords;
    for (const StepDailyRecord& record : records) {
        const QDate day = calendar.dayOf(record.date);
        // With an invalid now no record matches, so the result is that of a year without steps.
        if (today.isValid() && day.isValid() && day.year() == today.year())
            yearRecords.append(record);
    }
    // Records arrive newest first, but the search for the reached date below needs them oldest
    // first to find the record that crosses the goal.
    std::stable_sort(yearRecords.begin(), yearRecords.end(),
                     [](const StepDailyRecord& a, const StepDailyRecord& b) { return a.date < b.date; });
    for (const StepDailyRecord& record : yearRecords)
        progress.stepsThisYear = saturatingAdd(progress.stepsThisYear, record.stepCount);

    // An invalid date falls back to day 1 of 365, which keeps the divisors below above zero.
    const qint64 daysInYear = today.isValid() ? today.daysInYear() : 365;
    const qint64 dayOfYear = today.isValid() ? today.dayOfYear() : 1;
    const qint64 daysRemaining = daysInYear - dayOfYear;
    // A goal below 1 is calculated as 1, so neither the rate nor the fraction divides by zero; the
    // goal field keeps the value passed in.
    const qint64 effectiveGoal = std::max<qint64>(goal, 1);
    const double g = static_cast<double>(effectiveGoal);
    const double steps = static_cast<double>(progress.stepsThisYear);

    // For a goal of 3650000 on day 100 of 365, the target is 1000000 and the rate 10000 a day.
    // With 1050000 steps the lead is 50000, or 5 days.
    progress.onPaceTarget = saturatingFromDouble(g * static_cast<double>(dayOfYear) / static_cast<double>(daysInYear));

    const double rate = g / static_cast<double>(daysInYear);
    if (rate > 0) {
        // Despite its name this is positive when ahead of the target and negative when behind, and
        // daysAheadOrBehind takes the same sign.
        const double behind = static_cast<double>(saturatingSubtract(progress.stepsThisYear, progress.onPaceTarget));
        progress.daysAheadOrBehind = saturatingFromDouble(std::round(behind / rate));
    }

    qint64 runningTotal = 0;
    for (const StepDailyRecord& record : yearRecords) {
        runningTotal = saturatingAdd(runningTotal, record.stepCount);
        if (runningTotal >= effectiveGoal) {
            // Takes the date of the record that brings the running total to the goal; later
            // records do not change it.
            progress.reachedDate = record.date;
            break;
        }
    }
    progress.isReached = progress.reachedDate.has_value();

    const qint64 remaining = saturatingSubtract(effectiveGoal, progress.stepsThisYear);
    // Today is not among the remaining days. In the example above 2600000 steps are left over 265
    // days, about 9811.3, rounded up to 9812 so that the goal is met. On the last day of the year
    // the whole remainder is returned.
    if (remaining < 1)
        progress.stepsPerDayNeeded = 0;
    else if (daysRemaining < 1)
        progress.stepsPerDayNeeded = remaining;
    else
        progress.stepsPerDayNeeded =
            saturatingFromDouble(std::ceil(static_cast<double>(remaining) / static_cast<double>(daysRemaining)));

    if (dayOfYear < 1) {
        progress.dailyAverage = 0;
        progress.projectedTotal = progress.stepsThisYear;
    } else {
        const double average = steps / static_cast<double>(dayOfYear);
        progress.dailyAverage = saturatingFromDouble(average);
        // Uses the unrounded average, so the projection does not multiply a rounding loss by the
        // days of the year.
        progress.projectedTotal = saturatingFromDouble(average * static_cast<double>(daysInYear));
    }

    progress.fraction = steps / g;
    progress.onPaceFraction = static_cast<double>(dayOfYear) / static_cast<double>(daysInYear);
    progress.isOnTrack = progress.stepsThisYear >= progress.onPaceTarget;
    return progress;
}

QString yearlyGoalStatusText(const YearlyGoalProgress& progress)
{
    const auto tr = [](const char* source, const char* comment) {
        return QCoreApplication::translate("YearlyGoalProgress", source, comment);
    };
    const qint64 d = progress.daysAheadOrBehind;
    if (progress.isReached) {
        // computeYearlyGoalProgress sets the flag from the date, so this branch serves a progress
        // value filled in some other way.
        if (!progress.reachedDate)
            //: Yearly goal status when the goal is met
            return tr("Goal reached", "Yearly goal status when the goal is met");
        //: Yearly goal status when the goal is met, with the date
        return tr("Goal reached on %1", "Yearly goal status when the goal is met, with the date")
            .arg(LocaleFormat::dateSkeleton(*progress.reachedDate, u"MMMd"));
    }
    if (progress.isOnTrack) {
        // The difference is rounded to whole days, so a lead under half a day's pace gives 0: at
        // 10000 a day, 4999 steps ahead still reads as on track, while 5000 gives one day.
        if (d < 1)
            //: Yearly goal status when exactly on pace
            return tr("On track", "Yearly goal status when exactly on pace");
        //: Yearly goal status when ahead of pace
        return countText("YearlyGoalProgress", "On track, %1 day(s) ahead", "Yearly goal status when ahead of pace", d);
    }
    // Reached with a shortfall that rounds to zero days. Beyond that the sign is dropped, since
    // the wording already says behind.
    if (std::llabs(d) < 1)
        //: Yearly goal status when just under pace
        return tr("Slightly behind pace", "Yearly goal status when just under pace");
    //: Yearly goal status when behind pace
    return countText("YearlyGoalProgress", "%1 day(s) behind pace", "Yearly goal status when behind pace",
                     std::llabs(d));
}

} // namespace vexlo

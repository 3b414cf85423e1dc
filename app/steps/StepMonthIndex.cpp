/*
 * Finds the month of each moment, reusing the last month's bounds, and groups record rows by it.
 */
#include "app/steps/StepMonthIndex.h"

namespace vexlo {

QDate MonthOfMoment::operator()(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    // The end is excluded, so midnight on 1 May belongs to May, not April.
    if (month_.isValid() && moment >= from_ && moment < to_)
        return month_;
    const QDate day = moment.toTimeZone(zone_).date();
    const QDate month = day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
    from_ = month.isValid() ? month.startOfDay(zone_) : QDateTime();
    to_ = month.isValid() ? month.addMonths(1).startOfDay(zone_) : QDateTime();
    // Without a range to reuse, the next moment is converted again.
    month_ = from_.isValid() && to_.isValid() ? month : QDate();
    return month;
}

StepMonthIndex::StepMonthIndex(QList<StepDailyRecord> records, const QTimeZone& zone)
    : records_(std::move(records)), zone_(zone)
{
    // One converter serves the whole loop, since its remembered range is what saves conversions.
    // Rows without a valid date are left out.
    MonthOfMoment monthOf(zone_);
    for (qsizetype i = 0; i < records_.size(); ++i)
        if (const QDate month = monthOf(records_.at(i).date); month.isValid())
            rowsByMonth_[month].append(i);
}

} // namespace vexlo

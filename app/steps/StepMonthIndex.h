#pragma once
// The stored step days by calendar month: which rows of the store's list fall in each month of a time zone.
// Built once per list of days and zone and shared by its readers, so that a screen opened again over years of
// days does not sort every day into its month again.
#include "app/steps/StepDailyRecord.h"
#include "platform/core/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QTimeZone>

namespace vexlo {

/// The month of each moment in one zone, with one conversion for a run of moments in the same month: the store
/// keeps its days in order, so years of days cost a conversion a month rather than one a day.
class MonthOfMoment
{
public:
    explicit MonthOfMoment(const QTimeZone& zone) : zone_(zone) {}
    explicit MonthOfMoment(const CalendarSettings& calendar) : MonthOfMoment(calendar.timeZone) {}
    /// The first day of the moment's month; invalid for an invalid moment.
    QDate operator()(const QDateTime& moment);

private:
    QTimeZone zone_;
    QDate month_;
    QDateTime from_;
    QDateTime to_;
};

class StepMonthIndex
{
public:
    StepMonthIndex(QList<StepDailyRecord> records, const QTimeZone& zone);

    /// Whether this index was built from `records` itself (the same shared list, not an equal one) in `zone`.
    bool indexes(const QList<StepDailyRecord>& records, const QTimeZone& zone) const
    {
        return records.constData() == records_.constData() && records.size() == records_.size() && zone == zone_;
    }
    const QList<StepDailyRecord>& records() const { return records_; }
    /// Every month with a valid day, to the rows of its days in the store's order.
    const QHash<QDate, QList<qsizetype>>& rowsByMonth() const { return rowsByMonth_; }

private:
    // Held so that the store's next change makes a new list instead of changing this one.
    QList<StepDailyRecord> records_;
    QTimeZone zone_;
    QHash<QDate, QList<qsizetype>> rowsByMonth_;
};

} // namespace vexlo

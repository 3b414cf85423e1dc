#pragma once

#include "app/settings/SettingsEnums.h"
#include "app/steps/StepDailyRecord.h"

#include <QHash>

#include <optional>

namespace vexlo {

class DayCalendar;

/// Read-only queries over stored step days (newest first). Pure: the calendar, the time and the settings are
/// passed in.
namespace StepQueries {

/// The start of the window relative to `now`; none for `allTime`.
std::optional<QDateTime> windowStart(AverageBaselineWindow window, const QDateTime& now, const DayCalendar& calendar);

/// The records at or after the window's start, in stored order.
QList<StepDailyRecord> records(const QList<StepDailyRecord>& all, AverageBaselineWindow window, const QDateTime& now,
                               const DayCalendar& calendar);

/// Average steps per walked day, today left out; none with fewer than two such days.
std::optional<qint64> averageDailySteps(const QList<StepDailyRecord>& records, const QDateTime& now,
                                        const DayCalendar& calendar);
/// Average steps per walked week, the running week left out; none with fewer than two weeks.
std::optional<qint64> averageWeeklySteps(const QList<StepDailyRecord>& records, const QDateTime& now,
                                         const QString& weekStartsOn, const DayCalendar& calendar);
/// Average steps per walked month, the running month left out; none with fewer than two months.
std::optional<qint64> averageMonthlySteps(const QList<StepDailyRecord>& records, const QDateTime& now,
                                          const DayCalendar& calendar);

/// The hourly steps of the first record on the day of `date`; empty when there is none.
QList<HourlyStepData> storedHourlySteps(const QList<StepDailyRecord>& records, const QDateTime& date,
                                        const DayCalendar& calendar);

/// The seven days of the week of `date`, each the first given record of that day or a zero placeholder.
QList<StepDailyRecord> completedWeek(const QList<StepDailyRecord>& records, const QDateTime& date,
                                     const QString& weekStartsOn, const DayCalendar& calendar);

/// The stored records of the week of `date`, oldest first: the cached week together with the stored records, which
/// win for a day both hold; days without a record are missing, also in the running week. Averages divide by these.
QList<StepDailyRecord> storedWeekRecords(const QList<StepDailyRecord>& records,
                                         const QHash<QString, QList<StepDailyRecord>>& weeklyCache,
                                         const QDateTime& date, const QString& weekStartsOn,
                                         const DayCalendar& calendar);

/// The records of the week of `date`, oldest first, from the cache when it holds the week; the running week is
/// completed with placeholders for its days without a record, so that its chart has seven bars.
QList<StepDailyRecord> weekRecords(const QList<StepDailyRecord>& records,
                                   const QHash<QString, QList<StepDailyRecord>>& weeklyCache, const QDateTime& date,
                                   const QDateTime& now, const QString& weekStartsOn, const DayCalendar& calendar);

/// The records of the month of `date`, oldest first, as the week's are gathered; missing days stay missing.
QList<StepDailyRecord> monthRecords(const QList<StepDailyRecord>& records,
                                    const QHash<QString, QList<StepDailyRecord>>& monthlyCache, const QDateTime& date,
                                    const DayCalendar& calendar);

} // namespace StepQueries
} // namespace vexlo

#pragma once

#include "app/foundation/DayCalendar.h"
#include "app/steps/StepDailyRecord.h"

#include <QHash>

#include <functional>
#include <optional>

namespace vexlo {

namespace health {
class HealthStore;
} // namespace health

/// One day's totals as the health store gives them; each query fills only its own field.
struct DayTotals
{
    qint64 steps = 0;
    double distance = 0; ///< kilometres
    double energy = 0;   ///< active kilocalories
    qint64 flights = 0;
    /// The step query failed: the stored day stays as it is.
    bool failed = false;
    QList<HourlyStepData> hours;
};

/// Loading one day from the health store and putting it among the stored days.
namespace DayLoading {

/// The steps of the day of `date`, hour by hour up to the next midnight (23, 24 or 25 entries); empty when the
/// query failed. Called back on the health store's queue.
void fetchHourlySteps(health::HealthStore& health, const QDateTime& date,
                      std::function<void(QList<HourlyStepData>)> completion);

/// The steps of every day from the day of `from` to the day of `to`, both included, hour by hour: what a year's
/// figures by hour need of days whose stored record was never loaded hour by hour. Days without an hour that has
/// steps are left out; the map is empty when the query failed. Called back on the health store's queue.
void fetchHourlyStepsByDay(health::HealthStore& health, QDate from, QDate to,
                           std::function<void(QHash<QDate, QList<HourlyStepData>>)> completion);

/// The hours and the four totals of the day of `date`, called back on the GUI thread once all have answered.
void fetchDay(health::HealthStore& health, const QDateTime& date, std::function<void(DayTotals)> completion);

/// The stored day that answers a load without a query: a day before today that has steps and hours.
std::optional<StepDailyRecord> completeStoredDay(const QList<StepDailyRecord>& records, const QDateTime& date,
                                                 const QDateTime& now, const DayCalendar& calendar);

struct Applied
{
    /// The stored days with the loaded one in place of the day's records, newest first.
    QList<StepDailyRecord> records;
    StepDailyRecord loaded;
};

/// Puts loaded totals in place of every stored record of their day. The first stored record of the day keeps
/// its id, date and, while `StepMessages::keepsDailyKey` holds against `dailyGoal`, its line (else `newKey`);
/// without one the day gets a new record at `date` with `newKey`.
Applied apply(const QList<StepDailyRecord>& records, const QDateTime& date, const DayTotals& totals,
              EncouragingMessageKey newKey, qint64 dailyGoal, const DayCalendar& calendar);

/// Sorts newest first, keeping the order of records of one moment.
void sortNewestFirst(QList<StepDailyRecord>& records);

} // namespace DayLoading
} // namespace vexlo

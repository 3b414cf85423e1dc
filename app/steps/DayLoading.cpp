/*
 * Reads step days from the health store and merges them into the stored records. completeStoredDay
 * tells whether a stored record already answers for a day; otherwise fetchDay gathers the day's
 * totals and apply builds a new list of records around them. The queries answer later through
 * callbacks, so whatever a callback needs is captured by value or held by a shared pointer. A day
 * runs from its own midnight to the next one, and both come from DayCalendar rather than from
 * adding 24 hours.
 */
#include "app/steps/DayLoading.h"

#include "app/steps/StepMessages.h"
#include "platform/core/DispatchGroup.h"
#include "platform/health/HealthStore.h"

#include <algorithm>

namespace vexlo::DayLoading {

void fetchHourlySteps(health::HealthStore& health, const QDateTime& date,
                      std::function<void(QList<HourlyStepData>)> completion)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime dayStart = calendar.startOfDay(date);
    const QDateTime dayEnd = calendar.endOfDayExclusive(date);
    // The whole day up to the next midnight: 23, 24 or 25 one-hour intervals.
    auto query = std::make_shared<health::StatisticsCollectionQuery>(
        health::QuantityType::stepCount,
        health::Predicate::samples(dayStart, dayEnd, health::Predicate::strictStartDate), health::cumulativeSum,
        dayStart, health::DateComponents::hours(1));
    query->initialResultsHandler = [dayStart, dayEnd, calendar, completion = std::move(completion)](
                                       std::optional<health::StatisticsCollection> collection,
                                       const std::optional<health::HealthError>&) {
        QList<HourlyStepData> hours;
        if (collection) {
            // The end is drawn back by one millisecond so that the hour starting at the next
            // midnight, which belongs to the following day, is not asked for.
            collection->enumerateStatistics(
                dayStart, dayEnd.addMSecs(-1), [&](const health::Statistics& statistics, bool&) {
                    const qint64 steps = static_cast<qint64>(
                        statistics.sumQuantity ? statistics.sumQuantity->doubleValue(health::Unit::count()) : 0);
                    // The hour comes from the interval's start and not from its position: when
                    // clocks jump from 2 to 3, the third interval begins at 3. Hours without a sum
                    // are kept with 0 steps.
                    hours.append({calendar.hourOf(statistics.startDate), steps});
                });
        }
        if (completion)
            completion(std::move(hours));
    };
    health.execute(query);
}

void fetchHourlyStepsByDay(health::HealthStore& health, QDate from, QDate to,
                           std::function<void(QHash<QDate, QList<HourlyStepData>>)> completion)
{
    const DayCalendar calendar = DayCalendar::current();
    // An invalid or reversed range is answered at once, on the caller's own thread and before this
    // function returns, without a query.
    if (!from.isValid() || !to.isValid() || to < from) {
        if (completion)
            completion({});
        return;
    }
    const QDateTime start = calendar.startOfDay(from);
    // The exclusive end is the midnight after `to`, which makes `to` itself count: 3 to 5 March
    // asks for everything from midnight of the 3rd up to midnight of the 6th.
    const QDateTime end = calendar.startOfDay(to.addDays(1));
    auto query = std::make_shared<health::StatisticsCollectionQuery>(
        health::QuantityType::stepCount, health::Predicate::samples(start, end, health::Predicate::strictStartDate),
        health::cumulativeSum, start, health::DateComponents::hours(1));
    query->initialResultsHandler = [start, end, calendar, completion = std::move(completion)](
                                       std::optional<health::StatisticsCollection> collection,
                                       const std::optional<health::HealthError>&) {
        QHash<QDate, QList<HourlyStepData>> days;
        if (collection) {
            collection->enumerateStatistics(start, end.addMSecs(-1), [&](const health::Statistics& statistics, bool&) {
                const qint64 steps = static_cast<qint64>(
                    statistics.sumQuantity ? statistics.sumQuantity->doubleValue(health::Unit::count()) : 0);
                // operator[] creates the day's list, so it may run only for hours with steps;
                // otherwise empty days would enter the map. The lists therefore have gaps, and an
                // entry's hour must be read from the entry, not from its index.
                if (steps > 0)
                    days[calendar.dayOf(statistics.startDate)].append({calendar.hourOf(statistics.startDate), steps});
            });
        }
        if (completion)
            completion(std::move(days));
    };
    health.execute(query);
}

void fetchDay(health::HealthStore& health, const QDateTime& date, std::function<void(DayTotals)> completion)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    const QDateTime dayStart = calendar.startOfDay(day);
    const QDateTime dayEnd = calendar.startOfDay(day.addDays(1));
    const health::Predicate predicate =
        health::Predicate::samples(dayStart, dayEnd, health::Predicate::strictStartDate);
    auto totals = std::make_shared<DayTotals>();
    // Counts the five queries still open. Each one enters before it is started and leaves after it
    // has written its result, and notify is registered only after all five have entered, so the
    // totals cannot be handed on half filled.
    DispatchGroup group;

    group.enter();
    fetchHourlySteps(health, date, [totals, group](QList<HourlyStepData> hours) mutable {
        totals->hours = std::move(hours);
        group.leave();
    });

    // The helper itself captures by reference because it is only called within fetchDay. The
    // handler inside it runs later and so takes its own copies of the group and the pointer to the
    // totals.
    const auto runQuery = [&](health::QuantityType type,
                              std::function<void(DayTotals&, const std::optional<health::Statistics>&, bool)> store) {
        group.enter();
        health.execute(std::make_shared<health::StatisticsQuery>(
            type, predicate, health::cumulativeSum,
            [totals, group, store = std::move(store)](const std::optional<health::Statistics>& statistics,
                                                      const std::optional<health::HealthError>& error) mutable {
                store(*totals, statistics, error.has_value());
                group.leave();
            }));
    };
    // An answer with neither a sum nor an error is a day without steps and stays at 0. Only an
    // error without a sum marks the load as failed; the other three queries ignore errors and
    // leave their field at 0.
    runQuery(health::QuantityType::stepCount, [](DayTotals& t, const auto& statistics, bool error) {
        if (statistics && statistics->sumQuantity)
            t.steps = static_cast<qint64>(statistics->sumQuantity->doubleValue(health::Unit::count()));
        else if (error)
            t.failed = true;
    });
    runQuery(health::QuantityType::distanceWalkingRunning, [](DayTotals& t, const auto& statistics, bool) {
        if (statistics && statistics->sumQuantity)
            t.distance = statistics->sumQuantity->doubleValue(health::Unit::meter()) / 1000;
    });
    runQuery(health::QuantityType::activeEnergyBurned, [](DayTotals& t, const auto& statistics, bool) {
        if (statistics && statistics->sumQuantity)
            t.energy = statistics->sumQuantity->doubleValue(health::Unit::kilocalorie());
    });
    runQuery(health::QuantityType::flightsClimbed, [](DayTotals& t, const auto& statistics, bool) {
        if (statistics && statistics->sumQuantity)
            t.flights = static_cast<qint64>(statistics->sumQuantity->doubleValue(health::Unit::count()));
    });

    group.notify([totals, completion = std::move(completion)] {
        if (completion)
            completion(*totals);
    });
}

std::optional<StepDailyRecord> completeStoredDay(const QList<StepDailyRecord>& records, const QDateTime& date,
                                                 const QDateTime& now, const DayCalendar& calendar)
{
    const QDate day = calendar.dayOf(date);
    // Today is still gaining steps, so a stored record cannot answer for it, however complete it
    // looks.
    if (day == calendar.dayOf(now))
        return std::nullopt;
    for (const StepDailyRecord& record : records) {
        if (calendar.dayOf(record.date) != day)
            continue;
        if (record.stepCount > 0 && !record.hourlySteps.isEmpty())
            return record;
        // Only the day's first record is considered, the same one apply keeps. A later duplicate
        // is not consulted even if it has hours.
        break;
    }
    return std::nullopt;
}

Applied apply(const QList<StepDailyRecord>& records, const QDateTime& date, const DayTotals& totals,
              EncouragingMessageKey newKey, qint64 dailyGoal, const DayCalendar& calendar)
{
    const QDate day = calendar.dayOf(date);
    Applied result;
    result.records.reserve(records.size() + 1);
    std::optional<StepDailyRecord> existing;
    for (const StepDailyRecord& stored : records) {
        if (calendar.dayOf(stored.date) == day) {
            if (!existing)
                existing = stored;
        } else {
            result.records.append(stored);
        }
    }
    StepDailyRecord& loaded = result.loaded;
    if (existing) {
        loaded = *existing;
        // Compares the old step count with the new one, so it has to run before the totals
        // overwrite the record below.
        if (!StepMessages::keepsDailyKey(existing->messageKey, existing->stepCount, totals.steps, dailyGoal))
            loaded.messageKey = newKey;
    } else {
        loaded = StepDailyRecord::make(date);
        loaded.messageKey = newKey;
    }
    // The totals replace the stored figures even when they are lower or 0. totals.failed is not
    // looked at here, so a failed load has to be held back before calling apply.
    loaded.stepCount = totals.steps;
    loaded.distance = totals.distance;
    loaded.calories = totals.energy;
    loaded.flightsClimbed = totals.flights;
    loaded.hourlySteps = totals.hours;
    result.records.append(loaded);
    sortNewestFirst(result.records);
    return result;
}

void sortNewestFirst(QList<StepDailyRecord>& records)
{
    // Stability matters because completeStoredDay and apply both take the first record of a day;
    // an unstable sort could change which of two records with the same date comes first.
    std::stable_sort(records.begin(), records.end(),
                     [](const StepDailyRecord& a, const StepDailyRecord& b) { return a.date > b.date; });
}

} // namespace vexlo::DayLoading

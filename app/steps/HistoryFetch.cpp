#include "app/steps/HistoryFetch.h"

#include "app/steps/DayLoading.h"
#include "app/steps/StepMessages.h"
#include "platform/core/DispatchGroup.h"
#include "platform/health/HealthStore.h"

#include <QSet>

#include <algorithm>

namespace vexlo::HistoryFetch {

void fetchDays(health::HealthStore& health, const QDateTime& startDay, const QDateTime& endDay,
               std::function<void(FetchedDays)> completion)
{
    auto fetched = std::make_shared<FetchedDays>();
    DispatchGroup group;
    const health::Predicate predicate =
        health::Predicate::samples(startDay, endDay, health::Predicate::strictStartDate);

    const auto runQuery = [&](health::QuantityType type,
                              std::function<void(FetchedDays&, QDate, const health::Statistics&)> store) {
        group.enter();
        auto query = std::make_shared<health::StatisticsCollectionQuery>(type, predicate, health::cumulativeSum,
                                                                         startDay, health::DateComponents::days(1));
        query->initialResultsHandler = [fetched, group, store = std::move(store), type, startDay,
                                        endDay](std::optional<health::StatisticsCollection> collection,
                                                const std::optional<health::HealthError>&) mutable {
            if (collection) {
                const DayCalendar calendar = DayCalendar::current();
                for (const health::Statistics& statistics : collection->statistics()) {
                    if (statistics.startDate < startDay || statistics.startDate >= endDay)
                        continue;
                    store(*fetched, calendar.dayOf(statistics.startDate), statistics);
                }
                if (type == health::QuantityType::stepCount)
                    fetched->stepsAnswered = true;
            }
            group.leave();
        };
        health.execute(query);
    };

    const auto sum = [](const health::Statistics& statistics, const health::Unit& unit) {
        return statistics.sumQuantity ? statistics.sumQuantity->doubleValue(unit) : 0;
    };
    runQuery(health::QuantityType::stepCount, [sum](FetchedDays& f, QDate day, const health::Statistics& s) {
        const auto steps = static_cast<qint64>(sum(s, health::Unit::count()));
        if (steps >= 1)
            f.steps.insert(day, steps);
    });
    runQuery(health::QuantityType::distanceWalkingRunning,
             [sum](FetchedDays& f, QDate day, const health::Statistics& s) {
                 const double km = sum(s, health::Unit::meter()) / 1000;
                 if (km > 0)
                     f.distance.insert(day, km);
             });
    runQuery(health::QuantityType::activeEnergyBurned, [sum](FetchedDays& f, QDate day, const health::Statistics& s) {
        const double kcal = sum(s, health::Unit::kilocalorie());
        if (kcal > 0)
            f.energy.insert(day, kcal);
    });
    runQuery(health::QuantityType::flightsClimbed, [sum](FetchedDays& f, QDate day, const health::Statistics& s) {
        const auto flights = static_cast<qint64>(sum(s, health::Unit::count()));
        if (flights >= 1)
            f.flights.insert(day, flights);
    });

    group.notify([fetched, completion = std::move(completion)] {
        if (completion)
            completion(std::move(*fetched));
    });
}

Merged merge(const QList<StepDailyRecord>& stored, const FetchedDays& fetched, QDate today, qint64 dailyGoal,
             const std::function<EncouragingMessageKey(qint64)>& keyFor, const DayCalendar& calendar)
{
    QHash<QDate, StepDailyRecord> existingByDay;
    for (const StepDailyRecord& record : stored) {
        const QDate day = calendar.dayOf(record.date);
        auto it = existingByDay.find(day);
        if (it == existingByDay.end())
            existingByDay.insert(day, record);
        else if (record.stepCount > it->stepCount)
            *it = record;
    }

    Merged result;
    for (auto it = fetched.steps.constBegin(); it != fetched.steps.constEnd(); ++it) {
        const auto existing = existingByDay.constFind(it.key());
        if (existing == existingByDay.constEnd() || (it.key() < today && existing->stepCount != it.value()))
            result.changedDays.append(it.key());
    }
    std::sort(result.changedDays.begin(), result.changedDays.end());
    if (result.changedDays.isEmpty()) {
        result.records = stored;
        return result;
    }

    QList<StepDailyRecord> batch;
    batch.reserve(result.changedDays.size());
    const QSet<QDate> changed(result.changedDays.cbegin(), result.changedDays.cend());
    for (const QDate day : result.changedDays) {
        const qint64 steps = fetched.steps.value(day);
        const auto existing = existingByDay.constFind(day);
        StepDailyRecord record;
        if (existing != existingByDay.constEnd()) {
            record = *existing;
            const qint64 oldSteps = record.stepCount;
            record.stepCount = steps;
            record.distance = fetched.distance.value(day, record.distance);
            record.calories = fetched.energy.value(day, record.calories);
            record.flightsClimbed = fetched.flights.value(day, record.flightsClimbed);
            if (!StepMessages::keepsDailyKey(record.messageKey, oldSteps, steps, dailyGoal))
                record.messageKey = keyFor(steps);
        } else {
            record = StepDailyRecord::make(calendar.startOfDay(day));
            record.stepCount = steps;
            record.distance = fetched.distance.value(day, 0);
            record.calories = fetched.energy.value(day, 0);
            record.flightsClimbed = fetched.flights.value(day, 0);
            record.messageKey = keyFor(steps);
        }
        batch.append(std::move(record));
    }

    result.records.reserve(stored.size() + batch.size());
    for (const StepDailyRecord& record : stored) {
        if (!changed.contains(calendar.dayOf(record.date)))
            result.records.append(record);
    }
    result.records.append(batch);
    DayLoading::sortNewestFirst(result.records);
    return result;
}

QList<int> progressPoints(qsizetype changed, int dayCount)
{
    if (changed <= 0)
        return {};
    QList<int> points{0};
    for (qsizetype i = 0; i < changed; ++i) {
        if (i % 10 == 0 || i == changed - 1)
            points.append(static_cast<int>(static_cast<double>(i + 1) / static_cast<double>(changed) * dayCount));
    }
    return points;
}

} // namespace vexlo::HistoryFetch

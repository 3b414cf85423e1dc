/*
 * Rebuilds the calendar's month tables on a serial queue and publishes them to the GUI thread,
 * comparing each request's inputs with those of the build before. `request` numbers the request
 * and queues a `Worker::build`; the result returns through `MainThread::dispatch` to `apply`,
 * which works out what differs and emits the signal. The worker's keys and tables belong to the
 * queue and `tables_` to the GUI thread, so results cross over as copies.
 */
#include "app/history/HistoryCalendarCache.h"

#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"

#include <QPointer>

#include <algorithm>

namespace vexlo::history {
namespace {

/// What one month's tables depend on besides the inputs shared by all months.
struct MonthKey
{
    // Holds just the date and count, the two fields of a record that the tables read. Order
    // matters in the comparison, because the last record of a day wins.
    QList<std::pair<QDateTime, qint64>> records;
    QList<int> restDays;

    bool operator==(const MonthKey&) const = default;
};

/// The inputs every month's tables depend on.
struct SharedKey
{
    QList<GoalChangeEntry> goalLog;
    qint64 stepGoal = 0;
    QByteArray zone;
    // Stands for the workouts themselves, which no key holds: without a new number, a change in
    // them alone goes unnoticed here.
    int workoutRevision = 0;

    bool operator==(const SharedKey&) const = default;
};

} // namespace

/// The queue's own state: the keys and tables of the last build. Only work on the queue touches it.
struct HistoryCalendarCache::Worker
{
    WorkoutQuery query;
    bool built = false;
    SharedKey shared;
    QHash<QDate, MonthKey> keys;
    QHash<QDate, MonthTables> tables;

    QList<QDate> build(const MonthTablesInputs& inputs)
    {
        const SharedKey newShared{inputs.goalLog, inputs.stepGoal, inputs.calendar.timeZone.id(),
                                  inputs.workoutRevision};
        const bool everything = !built || newShared != shared;

        QHash<QDate, QList<StepDailyRecord>> byMonth;
        // Each wanted month gets an entry even when it has no records, and the lookup below skips
        // records of months not asked for.
        for (const QDate& month : inputs.months)
            byMonth.insert(month, {});
        MonthOfMoment monthOf(inputs.calendar);
        for (const StepDailyRecord& record : inputs.records) {
            const QDate month = monthOf(record.date);
            const auto found = byMonth.find(month);
            if (found != byMonth.end())
                found->append(record);
        }

        QHash<QDate, MonthKey> newKeys;
        QList<QDate> rebuild;
        for (const QDate& month : inputs.months) {
            MonthKey key;
            for (const StepDailyRecord& record : byMonth.value(month))
                key.records.append({record.date, record.stepCount});
            key.restDays = restDays(month, inputs.restDayKeys);
            const auto old = keys.constFind(month);
            // With the shared inputs unchanged, a new count for 5 March 2025 alters only March's
            // key, so February and April keep their tables.
            if (everything || old == keys.constEnd() || *old != key)
                rebuild.append(month);
            newKeys.emplace(month, std::move(key));
        }

        QHash<QDate, MonthTables> newTables;
        for (const QDate& month : inputs.months)
            if (!rebuild.contains(month))
                newTables.insert(month, tables.value(month));
        const QHash<QDate, QList<WorkoutData>> workouts = workoutsOf(rebuild, inputs.calendar);
        for (const QDate& month : rebuild) {
            const QList<StepDailyRecord>& records = byMonth[month];
            MonthTables table;
            table.dayProgresses = dayProgresses(month, records, inputs.goalLog, inputs.stepGoal, inputs.calendar);
            table.dayGoals = dayGoals(month, records, inputs.goalLog, inputs.stepGoal, inputs.calendar);
            table.restDays = newKeys.value(month).restDays;
            table.dayStepCounts = dayStepCounts(month, records, inputs.calendar);
            table.dayWorkoutTypes = dayWorkoutTypes(month, workouts.value(month), inputs.calendar);
            newTables.emplace(month, std::move(table));
        }

        // The old state is replaced only now, since the comparisons and the carried-over tables
        // above still read it. Months not asked for are absent from the new hashes and so drop
        // out.
        built = true;
        shared = newShared;
        keys = std::move(newKeys);
        tables = std::move(newTables);
        return rebuild;
    }

    /// One query over the span of the months to rebuild, handed out by month.
    QHash<QDate, QList<WorkoutData>> workoutsOf(const QList<QDate>& months, const CalendarSettings& calendar) const
    {
        QHash<QDate, QList<WorkoutData>> result;
        if (months.isEmpty() || !query)
            return result;
        // The span may take in months that are not being rebuilt. For January and March 2025 the
        // query runs from 1 January to 1 April; the `contains` test below then drops February's
        // workouts, and one starting exactly at the end of the span.
        const auto [first, last] = std::minmax_element(months.begin(), months.end());
        const QDateTime from = monthRange(*first, calendar).first;
        const QDateTime to = monthRange(*last, calendar).second;
        if (!from.isValid() || !to.isValid())
            return result;
        for (const WorkoutData& workout : query(from, to)) {
            const QDate month = monthStart(workout.startDate.toTimeZone(calendar.timeZone).date());
            if (months.contains(month))
                result[month].append(workout);
        }
        return result;
    }
};

HistoryCalendarCache::HistoryCalendarCache(WorkoutQuery query, QObject* parent)
    : QObject(parent), worker_(std::make_shared<Worker>())
{
    worker_->query = std::move(query);
}

HistoryCalendarCache::~HistoryCalendarCache() = default;

void HistoryCalendarCache::setQuery(WorkoutQuery query)
{
    Q_ASSERT(requested_ == 0);
    worker_->query = std::move(query);
}

QString HistoryCalendarCache::queueName()
{
    return QStringLiteral("com.korvanel.Vexlo.history.calendar");
}

void HistoryCalendarCache::request(MonthTablesInputs inputs)
{
    const quint64 generation = ++requested_;
    QPointer<HistoryCalendarCache> self(this);
    // Capturing the worker by shared pointer keeps it alive for builds still queued when the cache
    // is destroyed. `self` is tested only in the main-thread task.
    SerialQueue::named(queueName()).async([worker = worker_, inputs = std::move(inputs), generation, self]() mutable {
        QList<QDate> rebuilt = worker->build(inputs);
        // A cheap copy, as Qt containers share their data until one side writes; later builds
        // leave this one as it is.
        QHash<QDate, MonthTables> tables = worker->tables;
        MainThread::dispatch([self, generation, tables = std::move(tables), rebuilt = std::move(rebuilt)] {
            if (self)
                self->apply(generation, tables, rebuilt);
        });
    });
}

void HistoryCalendarCache::apply(quint64 generation, const QHash<QDate, MonthTables>& tables,
                                 const QList<QDate>& rebuilt)
{
    // Each answer holds the whole set of tables, so an older one that arrives late is simply dropped.
    if (generation != requested_)
        return;
    // Compared with what the GUI thread holds, not taken from `rebuilt`: months rebuilt for a
    // dropped answer are found here though `rebuilt` lacks them. A month rebuilt to equal tables
    // is not reported.
    QList<QDate> changed;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it)
        if (!tables_.contains(it.key()) || tables_.value(it.key()) != it.value())
            changed.append(it.key());
    for (auto it = tables_.constBegin(); it != tables_.constEnd(); ++it)
        if (!tables.contains(it.key()))
            changed.append(it.key());
    std::sort(changed.begin(), changed.end());
    tables_ = tables;
    lastRebuilt_ = rebuilt;
    std::sort(lastRebuilt_.begin(), lastRebuilt_.end());
    // Set before the signal, so that a slot asking `isReady` already sees this answer counted.
    applied_ = generation;
    Q_EMIT tablesChanged(changed);
}

} // namespace vexlo::history

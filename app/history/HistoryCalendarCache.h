#pragma once
// The history calendar's month tables, built off the GUI thread and rebuilt only for the months whose inputs
// changed: a new step total of today rebuilds today's month, not ten years of months.
#include "app/history/HistoryCalendarData.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace vexlo::history {

/// Everything the tables are built from, taken on the GUI thread at the moment of the request.
struct MonthTablesInputs
{
    /// The months to keep tables for; a month left out drops its tables.
    QList<QDate> months;
    /// The stored step days, in the store's order.
    QList<StepDailyRecord> records;
    QList<GoalChangeEntry> goalLog;
    qint64 stepGoal = 0;
    QSet<QString> restDayKeys;
    CalendarSettings calendar;
    /// Raised whenever the stored workouts changed: every month reads its workouts again.
    int workoutRevision = 0;
};

/// Builds and keeps the four tables of each month. Requests run in order on one serial queue; each answer comes
/// back to the GUI thread and is applied only when this object still exists and the answer is the newest one's.
class HistoryCalendarCache : public QObject
{
    Q_OBJECT

public:
    /// The stored workouts starting from `from` to `to` (both ends included: the tables keep the half-open
    /// month themselves). Called on the cache's queue.
    using WorkoutQuery = std::function<QList<WorkoutData>(const QDateTime& from, const QDateTime& to)>;

    /// Finds no workouts until it has its query.
    explicit HistoryCalendarCache(WorkoutQuery query = {}, QObject* parent = nullptr);
    ~HistoryCalendarCache() override;

    /// Only before the first request: the queue reads the query without a lock.
    void setQuery(WorkoutQuery query);

    /// The name of the serial queue the tables are built on.
    static QString queueName();

    /// Asks for the tables of `inputs`; returns at once.
    void request(MonthTablesInputs inputs);

    /// The tables of `month`; empty tables for a month that has none (yet).
    MonthTables tables(QDate month) const { return tables_.value(month); }
    const QHash<QDate, MonthTables>& allTables() const { return tables_; }
    /// True once the tables answer the newest request.
    bool isReady() const { return applied_ == requested_ && requested_ > 0; }
    /// The months the queue built for the answer applied last (all four tables of each).
    const QList<QDate>& lastRebuiltMonths() const { return lastRebuilt_; }

Q_SIGNALS:
    /// The newest answer was applied; `changedMonths` are those whose tables differ from before.
    void tablesChanged(const QList<QDate>& changedMonths);

private:
    struct Worker;
    void apply(quint64 generation, const QHash<QDate, MonthTables>& tables, const QList<QDate>& rebuilt);

    std::shared_ptr<Worker> worker_;
    QHash<QDate, MonthTables> tables_;
    QList<QDate> lastRebuilt_;
    quint64 requested_ = 0;
    quint64 applied_ = 0;
};

} // namespace vexlo::history

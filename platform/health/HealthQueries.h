#pragma once
// Query objects: built by the caller, run with `HealthStore::execute`, answered on the store's queue.

#include "platform/health/HealthTypes.h"

#include <QTimeZone>

#include <atomic>
#include <functional>
#include <memory>

namespace vexlo::health {

/// The base of every query. A query runs once per `execute`; observer and anchored queries with an update handler
/// keep running until `HealthStore::stop`.
class Query
{
public:
    virtual ~Query() = default;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    /// True after `HealthStore::stop`: no handler is called any more (a one-shot query that had not answered yet
    /// answers once with `HealthError::Code::queryStopped`).
    bool isStopped() const { return stopped_.load(); }

protected:
    Query() = default;

private:
    friend class QueryControl;
    std::atomic<bool> stopped_{false};
};

/// One statistics value over every sample that the predicate selects.
/// Answers once: the statistics, or none with an error (`noData` when no sample matched).
class StatisticsQuery : public Query
{
public:
    using Handler = std::function<void(std::optional<Statistics>, std::optional<HealthError>)>;

    StatisticsQuery(QuantityType type, Predicate predicate, int options, Handler handler)
        : type(type), predicate(std::move(predicate)), options(options), handler(std::move(handler))
    {
    }

    const QuantityType type;
    const Predicate predicate;
    const int options; ///< `StatisticsOption` flags
    const Handler handler;
};

/// Interval arithmetic of statistics collections: interval k starts at anchor + k * interval, with day, week
/// and month steps taken on the local dates of `zone` (keeping the anchor's local time of day).
namespace intervals {
QDateTime boundary(const QDateTime& anchor, const DateComponents& interval, const QTimeZone& zone, qint64 k);
/// The k of the interval that contains `date`.
qint64 indexOf(const QDateTime& anchor, const DateComponents& interval, const QTimeZone& zone, const QDateTime& date);
} // namespace intervals

/// Statistics split into consecutive intervals of one length, aligned to an anchor date.
class StatisticsCollection
{
public:
    StatisticsCollection() = default;
    /// `computed`: consecutive intervals in time order, with or without data.
    StatisticsCollection(QuantityType type, QDateTime anchor, DateComponents interval, const QTimeZone& zone,
                         std::vector<Statistics> computed);

    /// The intervals that hold data, in time order.
    std::vector<Statistics> statistics() const;
    /// The interval that contains `date`, or none when it holds no data.
    std::optional<Statistics> statisticsFor(const QDateTime& date) const;
    /// Calls `block` for every interval from the one containing `from` to the one containing `to`, in time
    /// order, including intervals without data (their quantities are absent). Setting the flag stops the walk.
    void enumerateStatistics(const QDateTime& from, const QDateTime& to,
                             const std::function<void(const Statistics&, bool& stop)>& block) const;

    /// Every interval the query computed, with or without data.
    const std::vector<Statistics>& intervals() const { return intervals_; }

private:
    QuantityType type_ = QuantityType::stepCount;
    QDateTime anchor_;
    DateComponents interval_ = DateComponents::days(1);
    QTimeZone zone_;
    std::vector<Statistics> intervals_;
    std::map<qint64, size_t> byStart_; // interval start (ms) -> position in intervals_
};

/// Statistics per interval. Interval k spans [anchor + k * interval, anchor + (k + 1) * interval), with
/// day, week and month steps taken in the calendar in force (`Calendar::current()`), so days stay midnight to
/// midnight across daylight-saving changes. The intervals cover the predicate's date range (or the data, where a
/// bound is open).
///
/// A cumulative sample that straddles an interval boundary is split between the intervals in proportion to the
/// time it spends in each, as the platform does; a sample of zero length counts in the interval of its start.
/// Discrete samples count in the interval that holds their start.
///
/// Answers once through `initialResultsHandler`. With an `updateHandler` the query stays live: each later change
/// of the type answers again with the whole collection recomputed, until stopped.
class StatisticsCollectionQuery : public Query
{
public:
    using Handler = std::function<void(std::optional<StatisticsCollection>, std::optional<HealthError>)>;

    StatisticsCollectionQuery(QuantityType type, Predicate predicate, int options, QDateTime anchorDate,
                              DateComponents intervalComponents)
        : type(type), predicate(std::move(predicate)), options(options), anchorDate(std::move(anchorDate)),
          intervalComponents(intervalComponents)
    {
    }

    const QuantityType type;
    const Predicate predicate;
    const int options;
    const QDateTime anchorDate;
    const DateComponents intervalComponents;
    /// Set before `execute`.
    Handler initialResultsHandler;
    Handler updateHandler;
};

/// The samples of one type that the predicate selects, sorted, at most `limit` of them (`queryNoLimit`: all).
/// Without sort descriptors the order is the order of saving. Answers once: the list (possibly empty), or none
/// with an error.
class SampleQuery : public Query
{
public:
    using Handler = std::function<void(std::optional<std::vector<Sample>>, std::optional<HealthError>)>;

    SampleQuery(ObjectType sampleType, Predicate predicate, int limit, std::vector<SortDescriptor> sortDescriptors,
                Handler handler)
        : sampleType(sampleType), predicate(std::move(predicate)), limit(limit),
          sortDescriptors(std::move(sortDescriptors)), handler(std::move(handler))
    {
    }

    const ObjectType sampleType;
    const Predicate predicate;
    const int limit;
    const std::vector<SortDescriptor> sortDescriptors;
    const Handler handler;
};

/// What was added (matching the predicate) and deleted (of the type) since an anchor, in the order of the
/// changes, with the anchor to pass next time. Without an anchor it reports everything there is and no
/// deletions. With a limit it stops after that many changes and its new anchor points there.
///
/// Answers once through `resultsHandler`; with an `updateHandler` it then answers again after every later change
/// of the type, with only the new changes, until stopped.
class AnchoredObjectQuery : public Query
{
public:
    using Handler =
        std::function<void(std::optional<std::vector<Sample>> added, std::optional<std::vector<DeletedObject>> deleted,
                           std::optional<QueryAnchor> newAnchor, std::optional<HealthError>)>;

    AnchoredObjectQuery(ObjectType sampleType, Predicate predicate, std::optional<QueryAnchor> anchor, int limit,
                        Handler resultsHandler)
        : sampleType(sampleType), predicate(std::move(predicate)), anchor(anchor), limit(limit),
          resultsHandler(std::move(resultsHandler))
    {
    }

    const ObjectType sampleType;
    const Predicate predicate;
    const std::optional<QueryAnchor> anchor;
    const int limit;
    const Handler resultsHandler;
    /// Set before `execute`.
    Handler updateHandler;
};

/// Tells when samples of a type are added or deleted, by this process or another one (a change written by
/// another process is seen within half a second). The handler is called on each change (not once at start)
/// with a completion that it must call when it has handled the change; an error ends the query.
class ObserverQuery : public Query
{
public:
    using CompletionHandler = std::function<void()>;
    using Handler =
        std::function<void(ObserverQuery& query, CompletionHandler completionHandler, std::optional<HealthError>)>;

    ObserverQuery(ObjectType sampleType, std::optional<Predicate> predicate, Handler updateHandler)
        : sampleType(sampleType), predicate(std::move(predicate)), updateHandler(std::move(updateHandler))
    {
    }

    const ObjectType sampleType;
    const std::optional<Predicate> predicate; ///< kept for the platform's shape; every change of the type fires
    const Handler updateHandler;
};

/// The locations of one route, in recorded order, in batches. The handler is called once per batch; the last
/// call has `done` set. On an error it is called once with no locations, `done` set and the error.
class WorkoutRouteQuery : public Query
{
public:
    using Handler =
        std::function<void(std::optional<std::vector<Location>> locations, bool done, std::optional<HealthError>)>;

    WorkoutRouteQuery(WorkoutRoute route, Handler handler) : route(std::move(route)), handler(std::move(handler)) {}

    const WorkoutRoute route;
    const Handler handler;
};

/// Lets the store mark queries stopped; not for callers.
class QueryControl
{
public:
    static void markStopped(Query& query) { query.stopped_.store(true); }
};

} // namespace vexlo::health

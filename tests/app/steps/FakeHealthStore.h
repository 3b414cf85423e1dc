/*
 * Work passes from the test's thread to one serial queue: `execute` posts the query, the queue
 * waits while answers are held, and `answer` finds the query's kind and calls its handler there.
 * Samples, failing types and observers sit behind one mutex because both threads touch them.
 * Handlers are called with that mutex free, so they may call back into the store. Adding samples
 * notifies nobody; a test adds them first and then fires the observers itself. `drainStoreWork`
 * then waits for the answers and for the work they set off.
 */
#pragma once
// An in-memory health store for the data store's tests: quantity samples, statistics and collections over them,
// anchored queries of what was added, observers that the test fires, and authorization answers the test sets. It
// answers on its own queue, as the real store does, and can hold its answers back to keep a fetch running.
#include "app/foundation/DayCalendar.h"
#include "platform/core/SerialQueue.h"
#include "platform/health/HealthStore.h"
#include "tests/support/Drain.h"

#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vexlo::test {

class FakeHealthStore : public health::HealthStore
{
public:
    FakeHealthStore() : queue_(QStringLiteral("test.fakeHealth")) {}
    // Lets a held answer go before the members are destroyed. The queue finishes its work when it
    // is destroyed, so an answer still waiting would block the destructor forever.
    ~FakeHealthStore() override { release(); }

    // Test controls ------------------------------------------------------------------------------------------
    void addSteps(const QDateTime& start, double steps, int minutes = 1)
    {
        add(health::QuantityType::stepCount, health::Unit::count(), start, steps, minutes);
    }
    void add(health::QuantityType type, const health::Unit& unit, const QDateTime& start, double value, int minutes = 1)
    {
        // Stores the value in the canonical unit and the times in UTC, so later sums need no
        // conversion. The anchor is incremented before use, which gives the first sample 1 and
        // leaves 0 to mean "before everything".
        std::lock_guard lock(mutex_);
        Sample sample{type, unit.toBase(value), start.toUTC(), start.toUTC().addSecs(minutes * 60), ++lastAnchor_};
        samples_.push_back(sample);
    }
    void clearSamples()
    {
        // The anchor counter keeps its value. After three samples and a clear, the next sample
        // gets 4, so a reader holding anchor 3 still sees it as new.
        std::lock_guard lock(mutex_);
        samples_.clear();
    }
    /// Queries of these types fail with an error.
    void failType(health::QuantityType type)
    {
        // The set is looked up when a statistics or collection query is answered, not when it is
        // executed, so a type added during a hold also affects the queries already waiting.
        // Nothing removes a type again.
        std::lock_guard lock(mutex_);
        failing_.insert(static_cast<int>(type));
    }
    /// Answers wait until `release`.
    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        // Notifies after the lock is gone, so the woken queue thread can take the mutex at once.
        wake_.notify_all();
    }
    // Counts queries when they are handed in, so those still held and observer queries are
    // included.
    int executedQueries() const { return executed_.load(); }
    /// The earliest start of the statistics collections answered since the last reset.
    std::optional<QDateTime> earliestCollectionStart()
    {
        // Stays empty when no answered collection had a start date in its predicate. Collections
        // that failed are not considered.
        std::lock_guard lock(mutex_);
        return earliestCollectionStart_;
    }
    void resetCounts()
    {
        // Clears the query count and the earliest start only; the authorization and background
        // delivery counters keep running.
        executed_ = 0;
        std::lock_guard lock(mutex_);
        earliestCollectionStart_.reset();
    }

    health::AuthorizationRequestStatus requestStatus = health::AuthorizationRequestStatus::shouldRequest;
    bool grantsAuthorization = true;
    std::atomic<int> authorizationRequests{0};
    std::atomic<int> backgroundDeliveries{0};

    /// Fires the observers of `type` as a change would; returns how many were running.
    int fireObservers(health::ObjectType type, std::function<void()> completion)
    {
        // Copies the running observers under the lock and posts them after it is released. The
        // shared pointers keep each observer alive until its handler has run. The completion goes
        // to each observer, so with two running it may be called twice.
        std::vector<std::shared_ptr<health::ObserverQuery>> observers;
        {
            std::lock_guard lock(mutex_);
            for (const auto& observer : observers_) {
                if (observer->sampleType == type && !stopped_.contains(observer.get()))
                    observers.push_back(observer);
            }
        }
        for (const auto& observer : observers) {
            queue_.async([observer, completion] { observer->updateHandler(*observer, completion, std::nullopt); });
        }
        return static_cast<int>(observers.size());
    }

    int observerCount(health::ObjectType type)
    {
        // An observer is registered on the queue, so it is not counted until the queue has reached
        // its query. Drain the queue after `execute` before relying on this number.
        std::lock_guard lock(mutex_);
        int count = 0;
        for (const auto& observer : observers_)
            count += observer->sampleType == type && !stopped_.contains(observer.get());
        return count;
    }

    // HealthStore --------------------------------------------------------------------------------------------
    SerialQueue& queue() override { return queue_; }
    void close() override {}
    health::AuthorizationStatus authorizationStatus(health::ObjectType) const override
    {
        return health::AuthorizationStatus::sharingAuthorized;
    }
    void getRequestStatusForAuthorization(const health::TypeSet&, const health::TypeSet&,
                                          RequestStatusCompletion completion) override
    {
        // Read at the time of the call, so changing the field afterwards does not alter an answer
        // already queued.
        const auto status = requestStatus;
        queue_.async([status, completion] { completion(status, std::nullopt); });
    }
    void requestAuthorization(const health::TypeSet&, const health::TypeSet&, Completion completion) override
    {
        ++authorizationRequests;
        const bool grant = grantsAuthorization;
        queue_.async([grant, completion] { completion(grant, std::nullopt); });
    }
    void execute(const std::shared_ptr<health::Query>& query) override
    {
        // Counted on the calling thread, before any hold. The captured shared pointer keeps the
        // query alive until it is answered.
        ++executed_;
        queue_.async([this, query] {
            waitWhileHeld();
            answer(query);
        });
    }
    void stop(const std::shared_ptr<health::Query>& query) override
    {
        // Only observers are affected: other queries are answered even after being stopped. The
        // mark stays, so an observer stopped before the queue registers it never counts as
        // running.
        std::lock_guard lock(mutex_);
        stopped_.insert(query.get());
    }
    void enableBackgroundDelivery(health::ObjectType, health::UpdateFrequency, Completion completion) override
    {
        ++backgroundDeliveries;
        queue_.async([completion] { completion(true, std::nullopt); });
    }
    void disableBackgroundDelivery(health::ObjectType, Completion completion) override
    {
        queue_.async([completion] { completion(true, std::nullopt); });
    }
    void save(std::vector<health::Sample>, Completion completion) override { unsupported(completion); }
    void saveRoute(health::WorkoutRoute, std::vector<health::Location>, Completion completion) override
    {
        unsupported(completion);
    }
    void deleteObject(health::ObjectType, const QUuid&, Completion completion) override { unsupported(completion); }
    void preferredWorkoutZoneConfiguration(health::QuantityType, ZoneConfigurationCompletion completion) override
    {
        // Reports neither a configuration nor an error, meaning that none is set.
        queue_.async([completion] { completion(std::nullopt, std::nullopt); });
    }

private:
    // Keeps just what sums and anchors need. The anchored query builds a full
    // `health::QuantitySample` from it.
    struct Sample
    {
        health::QuantityType type;
        double value; // canonical unit
        QDateTime start;
        QDateTime end;
        qint64 anchor; // the order of adding, from 1
    };

    // Fails through the completion on the queue, so a caller sees the same asynchronous path as
    // with other answers.
    void unsupported(const Completion& completion)
    {
        queue_.async([completion] {
            completion(false, health::HealthError{health::HealthError::Code::invalidArgument, QStringLiteral("")});
        });
    }

    // Blocks the queue itself. Once a query waits here, everything posted later waits behind it
    // too, including authorization answers and observer calls.
    void waitWhileHeld()
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !held_; });
    }

    // The window is half-open and looks at the start alone: a sample from 09:59 to 10:04 belongs
    // to the window ending at 10:00, and one starting at 10:00 does not. This way adjoining
    // windows never count a sample twice.
    static bool matches(const health::Predicate& predicate, const Sample& sample)
    {
        if (predicate.uuids) // the samples here have no ids
            return false;
        if (predicate.startDate && sample.start < *predicate.startDate)
            return false;
        if (predicate.endDate && sample.start >= *predicate.endDate)
            return false;
        return true;
    }

    // Adds up samples that pass the predicate and also start within `from` and `to`. An empty
    // range gives no value, which also keeps the average from dividing by zero; each caller
    // decides what that means. Takes the mutex itself, so it must not be called with the mutex
    // held.
    std::optional<health::Statistics> statistics(health::QuantityType type, const health::Predicate& predicate,
                                                 int options, const QDateTime& from, const QDateTime& to)
    {
        std::lock_guard lock(mutex_);
        double sum = 0;
        int count = 0;
        for (const Sample& sample : samples_) {
            if (sample.type != type || !matches(predicate, sample) || sample.start < from || sample.start >= to)
                continue;
            sum += sample.value;
            ++count;
        }
        health::Statistics result;
        result.type = type;
        result.startDate = from;
        result.endDate = to;
        if (count == 0)
            return std::nullopt;
        const health::Unit unit = health::canonicalUnit(type);
        // The options are bit flags, and a quantity that was not requested stays unset. The
        // average is per sample, regardless of duration: 100 and 300 give a sum of 400 and an
        // average of 200.
        if (options & health::cumulativeSum)
            result.sumQuantity = health::Quantity(unit, sum);
        if (options & health::discreteAverage)
            result.averageQuantity = health::Quantity(unit, sum / count);
        return result;
    }

    bool failing(health::QuantityType type)
    {
        std::lock_guard lock(mutex_);
        return failing_.contains(static_cast<int>(type));
    }

    // Runs on the queue and tries one query kind after another. A kind that matches none of the
    // casts gets no answer.
    void answer(const std::shared_ptr<health::Query>& query)
    {
        const health::HealthError failure{health::HealthError::Code::databaseInaccessible, QStringLiteral("failed")};
        if (auto* single = dynamic_cast<health::StatisticsQuery*>(query.get())) {
            if (failing(single->type)) {
                single->handler(std::nullopt, failure);
                return;
            }
            // A missing bound becomes the epoch or a far-future moment, so an open-ended query
            // covers samples from 1970 on. The `LL` is needed because shifting a plain int by 50
            // bits would overflow.
            const QDateTime from = single->predicate.startDate.value_or(QDateTime::fromMSecsSinceEpoch(0));
            const QDateTime to = single->predicate.endDate.value_or(QDateTime::fromMSecsSinceEpoch(1LL << 50));
            // Finding no samples is reported as a `noData` error, unlike in a collection, where an
            // empty interval is an ordinary entry.
            auto result = statistics(single->type, single->predicate, single->options, from, to);
            if (result)
                single->handler(result, std::nullopt);
            else
                single->handler(std::nullopt, health::HealthError{health::HealthError::Code::noData, {}});
            return;
        }
        if (auto* collection = dynamic_cast<health::StatisticsCollectionQuery*>(query.get())) {
            if (failing(collection->type)) {
                collection->initialResultsHandler(std::nullopt, failure);
                return;
            }
            // This block ends the lock before `intervals` is called, which takes the same
            // non-recursive mutex.
            if (collection->predicate.startDate) {
                std::lock_guard lock(mutex_);
                if (!earliestCollectionStart_ || *collection->predicate.startDate < *earliestCollectionStart_)
                    earliestCollectionStart_ = collection->predicate.startDate;
            }
            collection->initialResultsHandler(intervals(*collection), std::nullopt);
            return;
        }
        if (auto* anchored = dynamic_cast<health::AnchoredObjectQuery*>(query.get())) {
            std::vector<health::Sample> added;
            qint64 current = 0;
            {
                std::lock_guard lock(mutex_);
                // Read under the same lock as the scan. Otherwise a sample added in between could
                // be missing from the answer and yet be covered by the new anchor, and no later
                // query would return it.
                current = lastAnchor_;
                // No anchor counts as 0, so every sample qualifies. With three samples and an
                // anchor of 2, only the third is returned and the new anchor is 3.
                const qint64 after = anchored->anchor ? anchored->anchor->value() : 0;
                for (const Sample& sample : samples_) {
                    if (health::objectType(sample.type) != anchored->sampleType || sample.anchor <= after ||
                        !matches(anchored->predicate, sample))
                        continue;
                    health::QuantitySample quantity;
                    // A new id is made for each answer, so the same sample returned twice has two
                    // different ids.
                    quantity.uuid = QUuid::createUuid();
                    quantity.type = sample.type;
                    quantity.quantity = health::Quantity(health::canonicalUnit(sample.type), sample.value);
                    quantity.startDate = sample.start;
                    quantity.endDate = sample.end;
                    added.emplace_back(std::move(quantity));
                }
            }
            // The list of deletions is empty even after `clearSamples`.
            anchored->resultsHandler(std::move(added), std::vector<health::DeletedObject>{},
                                     health::QueryAnchor(current), std::nullopt);
            return;
        }
        // Only registers the observer. Its handler first runs when `fireObservers` is called.
        if (auto observer = std::dynamic_pointer_cast<health::ObserverQuery>(query)) {
            std::lock_guard lock(mutex_);
            observers_.push_back(observer);
        }
    }

    // Builds adjoining intervals over the range, by hours when the query asks for them and by
    // calendar days otherwise.
    health::StatisticsCollection intervals(const health::StatisticsCollectionQuery& query)
    {
        const DayCalendar calendar = DayCalendar::current();
        // As the real store does, the data bounds the range.
        std::optional<QDateTime> first;
        {
            std::lock_guard lock(mutex_);
            // Looks for the earliest sample of the type without applying the predicate. With none
            // at all, the collection has no intervals.
            for (const Sample& sample : samples_) {
                if (sample.type == query.type && (!first || sample.start < *first))
                    first = sample.start;
            }
        }
        std::vector<health::Statistics> list;
        if (!first)
            return health::StatisticsCollection(query.type, query.anchorDate, query.intervalComponents, calendar.zone(),
                                                std::move(list));
        // Begins at the later of the requested start and the first sample. If a year is requested
        // but data begins last week, the daily intervals begin last week.
        QDateTime rangeStart = query.predicate.startDate ? std::max(*query.predicate.startDate, *first) : *first;
        // Without an end date the range runs to two days past the system's time, which a
        // `PinnedClock` does not change.
        const QDateTime rangeEnd = query.predicate.endDate.value_or(QDateTime::currentDateTimeUtc().addDays(2));
        // Hourly intervals count from the anchor so that their edges line up with it: with a
        // midnight anchor and a first sample at 09:20, they begin at midnight and the sample falls
        // into the one from 09:00. An anchor later than the range would skip data, so the start of
        // the day is used instead.
        QDateTime start = query.intervalComponents.hour > 0 ? query.anchorDate : calendar.startOfDay(rangeStart);
        if (start > rangeStart)
            start = calendar.startOfDay(rangeStart);
        while (start < rangeEnd) {
            // Hours have a fixed length in seconds, while days run from one local midnight to the
            // next. On a day when the clocks change, a daily interval therefore lasts 23 or 25
            // hours.
            const QDateTime end = query.intervalComponents.hour > 0
                                      ? start.addSecs(3600LL * query.intervalComponents.hour)
                                      : calendar.startOfDay(calendar.dayOf(start).addDays(1));
            auto interval = statistics(query.type, query.predicate, query.options, start, end);
            // An interval without samples is kept, with its dates but no quantities, so the list
            // has no gaps.
            if (!interval) {
                interval = health::Statistics{};
                interval->type = query.type;
                interval->startDate = start;
                interval->endDate = end;
            }
            list.push_back(*interval);
            start = end;
        }
        return health::StatisticsCollection(query.type, query.anchorDate, query.intervalComponents, calendar.zone(),
                                            std::move(list));
    }

    // Guards the fields from here to `stopped_`; the query counter is atomic instead.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool held_ = false;
    std::vector<Sample> samples_;
    qint64 lastAnchor_ = 0;
    std::optional<QDateTime> earliestCollectionStart_;
    QSet<int> failing_;
    std::vector<std::shared_ptr<health::ObserverQuery>> observers_;
    // The addresses are only compared, never dereferenced.
    QSet<const health::Query*> stopped_;
    std::atomic<int> executed_{0};
    // Last, so that it stops (finishing its work) before the state above goes away.
    SerialQueue queue_;
};

/// Runs what a data store over `health` has handed on, `rounds` times over: the health store's answers, the
/// workers on the global thread pool and what they queued on the GUI thread, which may queue more of either.
/// False when any of them took over five seconds.
[[nodiscard]] inline bool drainStoreWork(FakeHealthStore& health, int rounds = 3)
{
    // One round covers the path from an answer through a worker to the GUI thread. If that leads
    // to another query, its answer is picked up by the next round.
    for (int i = 0; i < rounds; ++i) {
        // Returns once everything queued earlier has run. With answers held and a query waiting it
        // would never return, so call `release` first.
        health.queue().sync([] {});
        if (!QThreadPool::globalInstance()->waitForDone(5000) || !vexlo::testing::drainMainThread())
            return false;
    }
    return true;
}

} // namespace vexlo::test

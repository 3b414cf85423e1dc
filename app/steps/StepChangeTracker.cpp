/*
 * Remembers how far the step samples in the health store have been read, as an anchor, and asks
 * for what was added beyond it. Marking gets the anchor from a query that matches nothing; a look
 * queries from that anchor, moves it on and reduces the added samples to their earliest day.
 */
#include "app/steps/StepChangeTracker.h"

#include "app/foundation/DayCalendar.h"
#include "platform/health/HealthStore.h"

#include <mutex>

namespace vexlo {

// Query callbacks hold this by shared pointer, so an answer that arrives after the tracker is gone
// still has a valid anchor and mutex to use.
struct StepChangeTracker::State
{
    std::mutex mutex;
    std::optional<health::QueryAnchor> anchor;

    std::optional<health::QueryAnchor> current()
    {
        std::lock_guard lock(mutex);
        return anchor;
    }

    /// Anchors only grow: an answer that arrives late never moves the mark back.
    void advance(const std::optional<health::QueryAnchor>& next)
    {
        if (!next)
            return;
        std::lock_guard lock(mutex);
        // Comparison and assignment share one lock. With the anchor at 40, a late answer of 35 is
        // ignored.
        if (!anchor || next->value() > anchor->value())
            anchor = next;
    }
};

StepChangeTracker::StepChangeTracker(health::HealthStore& health) : health_(health), state_(std::make_shared<State>())
{
}

void StepChangeTracker::mark(std::function<void()> done)
{
    // A predicate that selects no object reports no samples, only where the store stands now.
    health::Predicate none;
    none.uuids = QSet<QUuid>();
    health_.execute(std::make_shared<health::AnchoredObjectQuery>(
        health::ObjectType::stepCount, none, std::nullopt, health::queryNoLimit,
        [state = state_, done = std::move(done)](
            const std::optional<std::vector<health::Sample>>&, const std::optional<std::vector<health::DeletedObject>>&,
            std::optional<health::QueryAnchor> anchor, const std::optional<health::HealthError>&) {
            // The anchor moves before `done` runs, so a look started from `done` already begins
            // there. A query without an anchor leaves the old one in place.
            state->advance(anchor);
            if (done)
                done();
        }));
}

void StepChangeTracker::takeChanges(const QDateTime& before, std::function<void(std::optional<QDate>)> completion)
{
    const std::optional<health::QueryAnchor> anchor = state_->current();
    if (!anchor) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    health_.execute(std::make_shared<health::AnchoredObjectQuery>(
        health::ObjectType::stepCount, health::Predicate::samples(std::nullopt, before), anchor, health::queryNoLimit,
        [state = state_, completion = std::move(completion)](
            std::optional<std::vector<health::Sample>> added, const std::optional<std::vector<health::DeletedObject>>&,
            std::optional<health::QueryAnchor> next, const std::optional<health::HealthError>&) {
            state->advance(next);
            std::optional<QDateTime> earliest;
            if (added) {
                // Every sample is compared, so the result does not depend on the order in which
                // they arrive. Deleted samples are not considered.
                for (const health::Sample& sample : *added) {
                    const QDateTime& start = health::sampleStartDate(sample);
                    if (!earliest || start < *earliest)
                        earliest = start;
                }
            }
            if (completion)
                completion(earliest ? std::optional(DayCalendar::current().dayOf(*earliest)) : std::nullopt);
        }));
}

} // namespace vexlo

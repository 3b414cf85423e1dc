#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

namespace health {
class HealthStore;
} // namespace health

/// Which days gained step samples since the whole history was read. A fetch of the whole history marks what
/// the health store holds; each later look reports the earliest day of the step samples written since (by the
/// simulated device filling older days in the background, another app, a sync), so that those days are fetched
/// too, not only the recent ones. Built on the health store's anchored query; a look before the first mark
/// reports nothing.
///
/// Callable from any thread; completions are called on the health store's queue (at once, before the first
/// mark).
class StepChangeTracker
{
public:
    explicit StepChangeTracker(health::HealthStore& health);

    /// Marks everything the health store holds now as read: a query executed after this call sees the same or
    /// more, and later looks report only what comes after. Call it before the queries of the whole-history fetch.
    /// `done` is called once the mark is set (or could not be).
    void mark(std::function<void()> done = {});

    /// The earliest day of the step samples that start before `before` and were written since the last mark or
    /// look; none when there is none, nothing was marked yet, or the query failed. Each sample is reported once.
    void takeChanges(const QDateTime& before, std::function<void(std::optional<QDate>)> completion);

private:
    struct State;
    health::HealthStore& health_;
    std::shared_ptr<State> state_;
};

} // namespace vexlo

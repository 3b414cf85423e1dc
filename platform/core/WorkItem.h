#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace vexlo {

/// A cancellable piece of work scheduled on the GUI thread after a delay on the installed clock (a Timer).
/// Copies share one item: cancelling any copy cancels the work.
class WorkItem
{
public:
    WorkItem() = default;

    /// Runs `work` on the GUI thread once `delay` has passed, unless cancelled first.
    static WorkItem schedule(std::chrono::milliseconds delay, std::function<void()> work);

    void cancel();
    /// True while the work is scheduled and neither ran nor was cancelled.
    bool isPending() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

/// Runs only the last of a burst of calls: each `schedule` cancels the one before it.
class Debouncer
{
public:
    explicit Debouncer(std::chrono::milliseconds delay) : delay_(delay) {}
    ~Debouncer() { item_.cancel(); }
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void schedule(std::function<void()> work);
    void cancel() { item_.cancel(); }
    bool isPending() const { return item_.isPending(); }

private:
    std::chrono::milliseconds delay_;
    WorkItem item_;
};

} // namespace vexlo

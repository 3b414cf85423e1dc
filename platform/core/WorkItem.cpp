/*
 * Runs work at most once after a delay: the timer's closure and the copies of an item share one
 * state, and whichever of firing and cancelling clears the pending flag first decides.
 */
#include "platform/core/WorkItem.h"

#include "platform/core/Timer.h"

#include <QCoreApplication>

#include <atomic>

namespace vexlo {

struct WorkItem::State
{
    std::atomic<bool> pending{true};
    std::function<void()> work;
};

WorkItem WorkItem::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    WorkItem item;
    item.state_ = std::make_shared<State>();
    item.state_->work = std::move(work);
    auto fire = [state = item.state_] {
        if (!state->pending.exchange(false))
            return;
        // Moved to a local so that what the work captured goes after the run, even while copies of
        // the item remain.
        auto work = std::move(state->work);
        work();
    };
    if (auto* app = QCoreApplication::instance())
        Timer::singleShot(delay, app, std::move(fire)); // on the GUI thread whichever thread schedules the item
    return item;
}

void WorkItem::cancel()
{
    if (state_)
        state_->pending = false;
}

bool WorkItem::isPending() const
{
    return state_ && state_->pending;
}

void Debouncer::schedule(std::function<void()> work)
{
    item_.cancel();
    item_ = WorkItem::schedule(delay_, std::move(work));
}

} // namespace vexlo

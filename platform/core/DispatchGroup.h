#pragma once

#include "platform/core/MainThread.h"

#include <functional>
#include <memory>
#include <mutex>

namespace vexlo {

/// Counts outstanding pieces of work, entered on any thread and left on any thread; once every entered piece
/// has left, the notification runs on the GUI thread. Copies share one group.
class DispatchGroup
{
public:
    DispatchGroup() : state_(std::make_shared<State>()) {}

    void enter()
    {
        std::lock_guard lock(state_->mutex);
        ++state_->count;
    }

    void leave()
    {
        std::function<void()> notify;
        {
            std::lock_guard lock(state_->mutex);
            if (--state_->count == 0)
                notify = std::move(state_->notify);
        }
        if (notify)
            MainThread::dispatch(std::move(notify));
    }

    /// Runs `work` on the GUI thread when the group is empty (at once, queued, when it already is).
    void notify(std::function<void()> work)
    {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->count > 0) {
                state_->notify = std::move(work);
                return;
            }
        }
        MainThread::dispatch(std::move(work));
    }

private:
    struct State
    {
        std::mutex mutex;
        int count = 0;
        std::function<void()> notify;
    };
    std::shared_ptr<State> state_;
};

} // namespace vexlo

#pragma once
// The channel between the session's state reports and the end handling: one consumer handles one change at a
// time, and while it is busy (awaiting the builder, the route, the weather, the store) at most one change waits.
// A newer change replaces the waiting one, except a waiting "stopped" change: that one starts the end of the
// workout, and dropping it would leave the workout never ended and never saved.
#include "platform/health/WorkoutSession.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

struct SessionStateChange
{
    health::WorkoutSessionState newState = health::WorkoutSessionState::notStarted;
    QDateTime date;
    bool operator==(const SessionStateChange&) const = default;
};

class SessionStateStream
{
public:
    /// Handles one change and calls `done` once when it is finished with it (at once or later, on the same thread).
    using Handler = std::function<void(const SessionStateChange& change, std::function<void()> done)>;

    explicit SessionStateStream(Handler handler) : handler_(std::move(handler)) {}
    SessionStateStream(const SessionStateStream&) = delete;
    SessionStateStream& operator=(const SessionStateStream&) = delete;

    void yield(const SessionStateChange& change)
    {
        if (!busy_)
            return run(change);
        if (waiting_ && waiting_->newState == health::WorkoutSessionState::stopped)
            return;
        waiting_ = change;
    }

    bool isBusy() const { return busy_; }
    const std::optional<SessionStateChange>& waiting() const { return waiting_; }

private:
    void run(const SessionStateChange& change)
    {
        busy_ = true;
        std::weak_ptr<bool> alive = alive_;
        handler_(change, [this, alive] {
            if (alive.expired() || !busy_)
                return;
            busy_ = false;
            if (waiting_) {
                const SessionStateChange next = *waiting_;
                waiting_.reset();
                run(next);
            }
        });
    }

    Handler handler_;
    bool busy_ = false;
    std::optional<SessionStateChange> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vexlo

#include "platform/lm/PersonWait.h"

#include "platform/core/Timer.h"

#include <QCoreApplication>

namespace vexlo::lm {

PersonWait::PersonWait(std::function<void()> expired) : expired_(std::move(expired)) {}

PersonWait::~PersonWait() = default;

std::shared_ptr<PersonWait> PersonWait::start(std::function<void()> expired, std::chrono::milliseconds timeout)
{
    std::shared_ptr<PersonWait> wait(new PersonWait(std::move(expired)));
    // The timer's work holds the wait, so the time-out runs even when nothing else keeps it.
    wait->timer_ = std::make_unique<Timer>(QCoreApplication::instance(), [wait] { wait->expire(); });
    wait->timer_->start(timeout);
    return wait;
}

bool PersonWait::answer()
{
    if (!waiting_)
        return false;
    waiting_ = false;
    expired_ = {};
    timer_.reset(); // stops it and lets go of the wait it holds
    return true;
}

void PersonWait::expire()
{
    if (!waiting_)
        return;
    waiting_ = false;
    const auto expired = std::exchange(expired_, {});
    // Ends the hold on this wait once the run under way is over (the timer's state outlives its own run).
    timer_.reset();
    if (expired)
        expired();
}

} // namespace vexlo::lm

#pragma once
// A tool call that waits for a person (a question on screen that only they can answer) keeps a time-out of its
// own: the session stops its time-out while a tool runs, so a question nobody answers would hold the turn for ever.

#include <chrono>
#include <functional>
#include <memory>

namespace vexlo {
class Timer;
}

namespace vexlo::lm {

/// How long a tool call waits for a person before it answers as if they had said no.
inline constexpr std::chrono::milliseconds personAnswerTimeout = std::chrono::minutes(2);

/// One tool call's wait for a person, on the GUI thread. Whichever comes first decides: the person's answer
/// (`answer()` is true) or the time-out, which runs `expired` once `timeout` has passed on the installed clock.
/// The other is dropped: an answer stops the time-out, and after the time-out `answer()` is false. The wait keeps
/// itself alive until one of the two, so a question whose answer is lost still ends the call.
class PersonWait
{
public:
    static std::shared_ptr<PersonWait> start(std::function<void()> expired,
                                             std::chrono::milliseconds timeout = personAnswerTimeout);
    ~PersonWait();
    PersonWait(const PersonWait&) = delete;
    PersonWait& operator=(const PersonWait&) = delete;

    /// The person answered: true when that came first (the time-out is stopped), false when the time-out ran.
    bool answer();
    bool isWaiting() const { return waiting_; }

private:
    explicit PersonWait(std::function<void()> expired);
    void expire();

    std::function<void()> expired_;
    /// Its work holds this wait: released when the wait ends.
    std::unique_ptr<Timer> timer_;
    bool waiting_ = true;
};

} // namespace vexlo::lm

#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace vexlo {

class SerialQueue;

/// A single-shot or repeating timer whose delays are measured on the installed clock: in real time under the
/// system clock, and only as a test moves it under a `FixedClock` (see `FixedClock::advance`). Installing a
/// clock carries the running timers over with the time they have left.
///
/// The work runs on the thread of the context object, never after that object is gone, or on a serial queue.
/// Start and stop it from any thread; destroying the timer stops it.
class Timer
{
public:
    /// A stopped timer that runs `work` on `context`'s thread (which needs a running event loop).
    Timer(const QObject* context, std::function<void()> work);
    /// A stopped timer that runs `work` on `queue`; the queue must outlive the timer.
    Timer(SerialQueue& queue, std::function<void()> work);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Runs the work once, `delay` from now (no delay: at its thread's next turn); a running timer starts over.
    void start(std::chrono::milliseconds delay);
    /// Runs the work every `interval` (at least 1 ms) until stopped; a running timer starts over.
    void startRepeating(std::chrono::milliseconds interval);
    /// No run begins once this returns; a run already under way on another thread completes.
    void stop();
    /// True from `start` until a single shot begins its run, and from `startRepeating` until `stop`.
    bool isActive() const;

    /// Runs `work` once on `context`'s thread after `delay`, unless `context` is gone by then.
    static void singleShot(std::chrono::milliseconds delay, const QObject* context, std::function<void()> work);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vexlo

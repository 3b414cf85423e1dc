#pragma once
// Between the clock and the timers that run on it (Clock.cpp and Timer.cpp); nothing else includes this.

#include <QtGlobal>

#include <functional>

namespace vexlo {
class FixedClock;
} // namespace vexlo

namespace vexlo::detail {

/// From now on timers run on `clock` (nullptr: in real time), each keeping the time it has left.
void timersFollow(const FixedClock* clock);

/// Moves `clock` on by `ms`, firing the timers that fall due on the way; `move` moves its time of day.
void advanceTimers(const FixedClock* clock, qint64 ms, const std::function<void(qint64 ms)>& move);

} // namespace vexlo::detail

#pragma once
// Waiting for work already queued to the GUI thread, without sleeping.

#include "platform/core/MainThread.h"

#include <QTest>

#include <memory>

namespace vexlo::testing {

/// Runs the GUI thread's event loop until everything queued to it before this call has run (the queue runs in
/// order), then `rounds - 1` times more for what that work queued in turn. False if it took over `timeoutMs`.
[[nodiscard]] inline bool drainMainThread(int rounds = 1, int timeoutMs = 5000)
{
    for (int i = 0; i < rounds; ++i) {
        auto reached = std::make_shared<bool>(false);
        MainThread::dispatch([reached] { *reached = true; });
        if (!QTest::qWaitFor([&] { return *reached; }, timeoutMs))
            return false;
    }
    return true;
}

} // namespace vexlo::testing

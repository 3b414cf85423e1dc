#pragma once
// Log lines captured in memory for the tests that check what was logged.
#include "platform/core/Log.h"

#include <QStringList>

#include <mutex>

namespace vexlo::test {

/// Collects log lines for the scope instead of printing them.
class LogCapture
{
public:
    LogCapture()
    {
        Log::setSinkForTesting([this](const QString& line) {
            std::lock_guard lock(mutex_);
            lines_.append(line);
        });
    }
    ~LogCapture() { Log::setSinkForTesting({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        Log::flush();
        std::lock_guard lock(mutex_);
        return lines_;
    }
    QStringList linesContaining(const QString& text) const { return lines().filter(text); }
    void clear()
    {
        Log::flush();
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

} // namespace vexlo::test

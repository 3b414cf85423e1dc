#pragma once
// The screen-time service of the session (`vexlo-screentime`): the program that keeps the shields over locked
// applications' windows whether Vexlo runs or not. One runs per data directory, holding a lock on its file; the app
// starts it when none runs, and the desktop session starts it at login (its autostart entry).
#include <QString>

namespace vexlo::screentime {

class ScreenTimeService
{
public:
    /// `<data>/platform/screentime.lock`: held by the running service for as long as it runs.
    static QString lockFileName();
    /// `<data>/platform/screentime.log`: what a service the app started writes.
    static QString logFileName();
    /// Whether a service holds the lock of this data directory now.
    static bool isRunning();
    /// Starts `program` (the service) on its own, outliving the caller, unless one runs already; its output goes to
    /// the log file. False (with a log line) when it cannot be started.
    static bool startIfNotRunning(const QString& program);
    /// The service beside the running program, or in the build tree, else on PATH; empty when there is none.
    static QString findProgram();
    /// The log kept before a new service starts, at most this large (the older part goes to `.old`).
    static constexpr qint64 logLimitBytes = 1024 * 1024;
};

/// Holds the service's lock on `path` (flock, for as long as the object lives); `held()` says whether it got it.
class ServiceLock
{
public:
    explicit ServiceLock(const QString& path);
    ~ServiceLock();
    ServiceLock(const ServiceLock&) = delete;
    ServiceLock& operator=(const ServiceLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace vexlo::screentime

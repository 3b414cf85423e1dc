#pragma once

#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace SQLite {
class Database;
}

namespace vexlo::tasks {

/// A request to run a registered task once, no sooner than `earliestBeginDate`.
struct TaskRequest
{
    enum class Kind { AppRefresh, Processing };
    QString identifier;
    Kind kind = Kind::AppRefresh;
    /// nullopt: as soon as the scheduler allows.
    std::optional<QDateTime> earliestBeginDate = std::nullopt;
    bool operator==(const TaskRequest&) const = default;
};

/// Why the scheduler refused a request; codes as the phone platform numbers them.
struct SchedulerError
{
    enum class Code { Unavailable = 1, TooManyPendingTaskRequests = 2, NotPermitted = 3 };
    Code code;
    QString message;
};

/// One run of a task, handed to its launch handler. Thread-safe: the handler may finish it from any thread.
class BackgroundTask
{
public:
    explicit BackgroundTask(QString identifier) : identifier_(std::move(identifier)) {}

    const QString& identifier() const { return identifier_; }
    /// Called (once, on the scheduler's queue) when the task's time runs out before it completed.
    void setExpirationHandler(std::function<void()> handler);
    /// Ends the run. Must be called exactly once; later calls are logged and ignored.
    void setTaskCompleted(bool success);
    bool isCompleted() const;

private:
    friend class BackgroundTaskScheduler;
    /// Takes the expiration handler, or nothing when the task already completed.
    std::function<void()> takeExpirationHandler();

    QString identifier_;
    mutable std::mutex mutex_;
    std::function<void()> expirationHandler_;
    std::function<void(bool)> onCompleted_;
    bool completed_ = false;
};

/// The background-task scheduler. The app registers each identifier with a launch handler at launch and
/// submits requests; a request runs once it is due while the process runs, the launch handler being called on
/// a queue of the scheduler's own. Requests live in `<data>/platform/tasks.sqlite3`, so a request submitted
/// before a restart still runs. One timer waits for the next due request; nothing runs while none is due.
class BackgroundTaskScheduler : public QObject
{
    Q_OBJECT
public:
    using LaunchHandler = std::function<void(std::shared_ptr<BackgroundTask>)>;

    struct Options
    {
        /// Empty: `<data>/platform/tasks.sqlite3`.
        QString databasePath;
        /// How long a run may take before its expiration handler is called.
        std::chrono::milliseconds timeBudget = std::chrono::seconds(30);
        /// How long after the expiration handler the run is ended for it when it still has not completed.
        std::chrono::milliseconds gracePeriod = std::chrono::seconds(5);
        /// The scheduler picks the actual time: never sooner than this after the identifier's previous run, so
        /// a task that asks again for "now" at every run does not run back to back.
        std::chrono::milliseconds minimumInterval = std::chrono::minutes(15);
    };

    explicit BackgroundTaskScheduler(Options options, QObject* parent = nullptr);
    ~BackgroundTaskScheduler() override;

    /// The identifiers the app declares it uses (its manifest); every other identifier is refused.
    void setPermittedIdentifiers(const QStringList& identifiers);
    /// Registers the launch handler of a permitted identifier, once; false (and logged) otherwise.
    bool registerForTask(const QString& identifier, LaunchHandler handler);

    /// Queues the request, replacing a pending one with the same identifier.
    std::optional<SchedulerError> submit(const TaskRequest& request);
    void cancel(const QString& identifier);
    void cancelAll();
    QList<TaskRequest> pendingTaskRequests() const;

    /// When the timer wakes next; nullopt while nothing is pending.
    std::optional<QDateTime> nextWakeDate() const;
    /// Waits until every change so far is in the file.
    void synchronize();
    /// Where the damaged file that the scheduler found when it was built was kept; empty when it found none.
    const QString& damagedFileKept() const { return damagedFileKept_; }

Q_SIGNALS:
    void taskLaunched(const QString& identifier);
    void taskCompleted(const QString& identifier, bool success);

private:
    struct Pending
    {
        TaskRequest request;
        QDateTime due;
    };

    QDateTime dueDate(const TaskRequest& request) const;
    void armTimer();
    void runDue();
    void launch(const TaskRequest& request);
    void finished(const QString& identifier, bool success);
    void persistRequest(const TaskRequest& request);
    void persistRemoval(const QString& identifier);
    void persistLastRun(const QString& identifier, const QDateTime& when);
    /// The stored requests (into `stored`) and last runs (into `lastRun_`); unreadable rows are skipped.
    void readStored(SQLite::Database& db, const QString& path, QList<TaskRequest>& stored);

    Options options_;
    QStringList permitted_;
    QHash<QString, LaunchHandler> handlers_;
    QList<Pending> pending_;
    QHash<QString, QDateTime> lastRun_;
    QHash<QString, std::shared_ptr<BackgroundTask>> running_;
    Timer timer_{this, [this] { runDue(); }};
    std::optional<QDateTime> nextWake_;
    SerialQueue launchQueue_;
    SerialQueue storeQueue_;
    std::unique_ptr<SQLite::Database> db_; // used on storeQueue_ only
    QString damagedFileKept_;              // set while the constructor opens the file
};

} // namespace vexlo::tasks

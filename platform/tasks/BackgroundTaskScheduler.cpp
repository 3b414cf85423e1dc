/*
 * Runs registered handlers when their stored requests come due. Requests enter `pending_` through
 * submit or from the database at construction; one timer wakes runDue, which hands the due ones to
 * launch. The handler works on `launchQueue_` with a BackgroundTask, whose completion travels
 * through MainThread back to finished. The pending, running and handler tables have no lock, so
 * their methods belong on one thread, while the database is used on `storeQueue_` only. A change
 * to one of these tables must be followed by armTimer, since the timer reflects only what it saw
 * when last armed.
 */
#include "platform/tasks/BackgroundTaskScheduler.h"

#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Sqlite.h"

#include <QPointer>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

namespace vexlo::tasks {
namespace {

const auto tag = u"Tasks";

// Caps one wait so that a wall clock set while the machine ran is noticed within the hour.
constexpr qint64 longestSleepMs = 60LL * 60 * 1000;

} // namespace

// Replaces an earlier handler. One set after completion is kept but never called, because
// takeExpirationHandler looks at `completed_` first.
void BackgroundTask::setExpirationHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    expirationHandler_ = std::move(handler);
}

// The first call wins, whether it comes from the handler's thread or from the scheduler when the
// grace period ends. The flag and the callback change hands under one lock, so two racing calls
// cannot both report.
void BackgroundTask::setTaskCompleted(bool success)
{
    std::function<void(bool)> onCompleted;
    {
        std::lock_guard lock(mutex_);
        if (completed_) {
            Log::line(tag, QStringLiteral("%1 was completed twice; the second call is ignored").arg(identifier_));
            return;
        }
        completed_ = true;
        // Drops whatever the expiration handler captured; a handler that holds the task's own
        // shared_ptr would otherwise keep the task alive in a cycle.
        expirationHandler_ = nullptr;
        onCompleted = std::move(onCompleted_);
    }
    // Called after the lock is released, so the callback may use this task, for instance
    // isCompleted, without a deadlock on the mutex.
    if (onCompleted)
        onCompleted(success);
}

bool BackgroundTask::isCompleted() const
{
    std::lock_guard lock(mutex_);
    return completed_;
}

std::function<void()> BackgroundTask::takeExpirationHandler()
{
    std::lock_guard lock(mutex_);
    if (completed_)
        return {};
    // The exchange leaves the member empty, so the handler can be handed out once at most.
    return std::exchange(expirationHandler_, nullptr);
}

// Fills `stored` in row order and `lastRun_` by identifier. A value of the wrong type costs only
// its own row, while other database errors pass through to the caller, which opens the file.
void BackgroundTaskScheduler::readStored(SQLite::Database& db, const QString& path, QList<TaskRequest>& stored)
{
    const auto skipped = [&](const char* what, const Sqlite::ColumnError& e) {
        Log::line(tag, QStringLiteral("Skipped an unreadable %1 in %2: %3")
                           .arg(QLatin1String(what), path, QString::fromUtf8(e.what())));
    };
    // INSERT OR REPLACE gives a resubmitted request a new rowid at the end, so this order matches
    // `pending_`, where submit also appends the replacement last.
    SQLite::Statement requests(db, "SELECT identifier, kind, earliest_ms FROM requests ORDER BY rowid");
    while (requests.executeStep()) {
        try {
            // Kind 1 is Processing and any other integer reads as AppRefresh; persistRequest
            // writes 1 and 0 to match.
            TaskRequest request{Sqlite::requireText(requests.getColumn(0)),
                                Sqlite::requireInteger(requests.getColumn(1)) == 1 ? TaskRequest::Kind::Processing
                                                                                   : TaskRequest::Kind::AppRefresh,
                                std::nullopt};
            if (const auto earliest = Sqlite::optionalInteger(requests.getColumn(2)))
                request.earliestBeginDate = QDateTime::fromMSecsSinceEpoch(*earliest, QTimeZone::utc());
            stored.append(request);
        } catch (const Sqlite::ColumnError& e) {
            skipped("task request", e);
        }
    }
    SQLite::Statement runs(db, "SELECT identifier, ran_ms FROM last_runs");
    while (runs.executeStep()) {
        try {
            lastRun_.insert(
                Sqlite::requireText(runs.getColumn(0)),
                QDateTime::fromMSecsSinceEpoch(Sqlite::requireInteger(runs.getColumn(1)), QTimeZone::utc()));
        } catch (const Sqlite::ColumnError& e) {
            skipped("task run", e);
        }
    }
}

BackgroundTaskScheduler::BackgroundTaskScheduler(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), launchQueue_(QStringLiteral("platform.tasks.launch")),
      storeQueue_(QStringLiteral("platform.tasks.store"))
{
    const QString path = options_.databasePath.isEmpty() ? DataDirectory::platform() + QStringLiteral("/tasks.sqlite3")
                                                         : options_.databasePath;
    QList<TaskRequest> stored;
    // The constructor waits for this block, so it may fill `stored` and `lastRun_` from the
    // queue's thread without a lock.
    storeQueue_.sync([&] {
        Sqlite::OpenOptions options;
        options.logTag = QString::fromUtf16(tag);
        options.noun = QStringLiteral("task store");
        // SQLite's own mutexes are left out, which holds only as long as the connection stays on
        // `storeQueue_`.
        options.threading = SQLite::OPEN_NOMUTEX;
        // A damaged file is set aside like every store's, rather than leaving the requests in memory only.
        options.damage = Sqlite::Damage::moveAsideUnreadable;
        options.movedAside = [this](const QString& kept) { damagedFileKept_ = kept; };
        // The reads belong to the set-up, so that damage they meet sets the file aside too.
        options.setUp = [&](SQLite::Database& db) {
            db.exec("CREATE TABLE IF NOT EXISTS requests (identifier TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                    "earliest_ms INTEGER)");
            db.exec("CREATE TABLE IF NOT EXISTS last_runs (identifier TEXT PRIMARY KEY, ran_ms INTEGER NOT NULL)");
            // Set-up can run again on a new file after a damaged one was moved aside, so rows read
            // from the first attempt must go.
            stored.clear();
            lastRun_.clear();
            readStored(db, path, stored);
        };
        Sqlite::OpenFailure failure;
        db_ = Sqlite::open(path, options, &failure);
        if (!db_) {
            Log::line(
                tag,
                QStringLiteral("Cannot open %1: %2; task requests are kept in memory only").arg(path, failure.message));
            stored.clear();
            lastRun_.clear();
        }
    });
    // Due dates are worked out only now because dueDate needs the last runs that the block above
    // loaded.
    for (const auto& request : stored)
        pending_.append({request, dueDate(request)});
    // No handler is registered yet, so this leaves the timer stopped; registerForTask arms it for
    // the stored requests.
    armTimer();
}

BackgroundTaskScheduler::~BackgroundTaskScheduler()
{
    // Waits for the writes already queued and then closes the database on its own queue. The
    // queued blocks capture `this`, so they have to be done before the members go.
    storeQueue_.sync([this] { db_.reset(); });
}

void BackgroundTaskScheduler::setPermittedIdentifiers(const QStringList& identifiers)
{
    permitted_ = identifiers;
}

bool BackgroundTaskScheduler::registerForTask(const QString& identifier, LaunchHandler handler)
{
    if (!permitted_.contains(identifier)) {
        Log::line(tag, QStringLiteral("Refused to register %1: not a permitted task identifier").arg(identifier));
        return false;
    }
    if (handlers_.contains(identifier)) {
        Log::line(tag, QStringLiteral("Refused to register %1 twice").arg(identifier));
        return false;
    }
    handlers_.emplace(identifier, std::move(handler));
    // A request that waited for its handler (stored before a restart) may run now.
    armTimer();
    return true;
}

// A refusal leaves both the pending list and the file untouched; nullopt means the request was
// accepted.
std::optional<SchedulerError> BackgroundTaskScheduler::submit(const TaskRequest& request)
{
    if (!permitted_.contains(request.identifier))
        return SchedulerError{SchedulerError::Code::NotPermitted,
                              QStringLiteral("%1 is not a permitted task identifier.").arg(request.identifier)};
    // A pending request with the same identifier is not counted, since this one replaces it. With
    // ten Processing requests pending, resubmitting one of them counts nine and passes, while an
    // eleventh identifier counts ten and is refused.
    const auto sameKind = std::count_if(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return p.request.kind == request.kind && p.request.identifier != request.identifier;
    });
    const qsizetype limit = request.kind == TaskRequest::Kind::AppRefresh ? 1 : 10;
    if (sameKind >= limit)
        return SchedulerError{SchedulerError::Code::TooManyPendingTaskRequests,
                              QStringLiteral("Too many pending task requests.")};
    pending_.removeIf([&](const Pending& p) { return p.request.identifier == request.identifier; });
    pending_.append({request, dueDate(request)});
    persistRequest(request);
    armTimer();
    return std::nullopt;
}

void BackgroundTaskScheduler::cancel(const QString& identifier)
{
    // Only a waiting request is withdrawn; a run already launched goes on. With nothing removed,
    // there is no row to delete and no timer to change.
    if (pending_.removeIf([&](const Pending& p) { return p.request.identifier == identifier; }) == 0)
        return;
    persistRemoval(identifier);
    armTimer();
}

void BackgroundTaskScheduler::cancelAll()
{
    // Works on a copy because cancel removes entries from `pending_` during the loop.
    const auto all = pendingTaskRequests();
    for (const auto& request : all)
        cancel(request.identifier);
}

QList<TaskRequest> BackgroundTaskScheduler::pendingTaskRequests() const
{
    QList<TaskRequest> requests;
    for (const auto& p : pending_)
        requests.append(p.request);
    return requests;
}

std::optional<QDateTime> BackgroundTaskScheduler::nextWakeDate() const
{
    // Also empty when requests are pending but each lacks a handler or has its previous run still
    // going, as armTimer then stops the timer.
    return timer_.isActive() ? nextWake_ : std::nullopt;
}

void BackgroundTaskScheduler::synchronize()
{
    // The queue takes its blocks in order, so an empty one finishes only after the writes queued
    // before it.
    storeQueue_.sync([] {});
}

// The later of the requested date and the last run plus the minimum interval. With the default 15
// minutes, a task that ran at 10:00 and asks for 10:05 is due at 10:15; one that asks for 11:00
// keeps 11:00.
QDateTime BackgroundTaskScheduler::dueDate(const TaskRequest& request) const
{
    QDateTime due = request.earliestBeginDate.value_or(Clock::now());
    const auto last = lastRun_.constFind(request.identifier);
    if (last != lastRun_.constEnd())
        due = std::max(due, last->addMSecs(options_.minimumInterval.count()));
    return due;
}

// Chooses the earliest request that could run now. Those without a handler or with a run in
// progress are passed over, as a timer set for them would fire again and again without launching
// anything.
void BackgroundTaskScheduler::armTimer()
{
    std::optional<QDateTime> earliest;
    for (const auto& p : pending_)
        if (handlers_.contains(p.request.identifier) && !running_.contains(p.request.identifier) &&
            (!earliest || p.due < *earliest))
            earliest = p.due;
    if (!earliest) {
        timer_.stop();
        nextWake_.reset();
        return;
    }
    const QDateTime now = Clock::now();
    // An overdue request gives a negative distance and so a wait of 0. One due in three hours
    // waits one hour; runDue then finds nothing to launch and arms the timer again.
    const qint64 wait = std::clamp<qint64>(now.msecsTo(*earliest), 0, longestSleepMs);
    nextWake_ = now.addMSecs(wait);
    timer_.start(std::chrono::milliseconds(wait));
}

void BackgroundTaskScheduler::runDue()
{
    const QDateTime now = Clock::now();
    QList<TaskRequest> due;
    // Walks backwards so that removeAt does not shift the entries still to be visited; prepending
    // restores the original order.
    for (qsizetype i = pending_.size() - 1; i >= 0; --i) {
        const auto& p = pending_.at(i);
        if (p.due <= now && handlers_.contains(p.request.identifier) && !running_.contains(p.request.identifier)) {
            due.prepend(p.request);
            pending_.removeAt(i);
        }
    }
    // Launching starts only after the scan, because a slot on taskLaunched may submit or cancel
    // and so change `pending_`.
    for (const auto& request : due) {
        // The row is deleted before the launch, so the deletion is queued ahead of any row a new
        // submit for this identifier writes during the run.
        persistRemoval(request.identifier);
        launch(request);
    }
    armTimer();
}

void BackgroundTaskScheduler::launch(const TaskRequest& request)
{
    const QString identifier = request.identifier;
    auto task = std::make_shared<BackgroundTask>(identifier);
    // The task may outlive the scheduler in the handler's hands, so its completion goes through a
    // QPointer that is tested on the main thread.
    QPointer<BackgroundTaskScheduler> self(this);
    task->onCompleted_ = [self, identifier](bool success) {
        MainThread::dispatch([self, identifier, success] {
            if (self)
                self->finished(identifier, success);
        });
    };
    // This entry keeps the task alive for the expiry timers even if the handler drops its pointer,
    // and holds back a second run of the identifier until finished removes it.
    running_.insert(identifier, task);
    const QDateTime now = Clock::now();
    // Recorded at the start of the run, before the signal and the handler, so a request submitted
    // during the run already respects the minimum interval.
    lastRun_.insert(identifier, now);
    persistLastRun(identifier, now);
    Log::line(tag, QStringLiteral("Launching %1").arg(identifier));
    Q_EMIT taskLaunched(identifier);

    auto handler = handlers_.value(identifier);
    launchQueue_.async([handler, task] { handler(task); });

    // The run's time budget: the expiration handler first, then the scheduler ends the run itself.
    std::weak_ptr<BackgroundTask> weak = task;
    // The budget counts from the launch, not from the moment the handler gets its turn on
    // `launchQueue_`. With the defaults, expiry comes at 30 seconds and the forced end at 35.
    Timer::singleShot(options_.timeBudget, this, [this, weak] {
        auto task = weak.lock();
        if (!task || task->isCompleted())
            return;
        Log::line(tag, QStringLiteral("%1 ran out of time").arg(task->identifier()));
        if (auto expire = task->takeExpirationHandler())
            launchQueue_.async(std::move(expire));
        // The grace period runs even when no expiration handler was set.
        Timer::singleShot(options_.gracePeriod, this, [weak] {
            auto task = weak.lock();
            if (task && !task->isCompleted()) {
                Log::line(tag, QStringLiteral("%1 did not complete after expiring; ended").arg(task->identifier()));
                task->setTaskCompleted(false);
            }
        });
    });
}

void BackgroundTaskScheduler::finished(const QString& identifier, bool success)
{
    // Removed before the signal, so a request submitted from a slot is no longer held back. The
    // final armTimer picks up requests that waited for this run to end.
    running_.remove(identifier);
    Log::line(tag, QStringLiteral("%1 completed (%2)").arg(identifier, success ? u"success" : u"failure"));
    Q_EMIT taskCompleted(identifier, success);
    armTimer();
}

void BackgroundTaskScheduler::persistRequest(const TaskRequest& request)
{
    const auto identifier = request.identifier.toStdString();
    const int kind = request.kind == TaskRequest::Kind::Processing ? 1 : 0;
    const auto earliest = request.earliestBeginDate;
    // The values are copied into the block, which runs later on the store queue. A failed write is
    // only logged, and the request stays pending in memory.
    storeQueue_.async([this, identifier, kind, earliest] {
        if (!db_)
            return;
        try {
            SQLite::Statement statement(
                *db_, "INSERT OR REPLACE INTO requests (identifier, kind, earliest_ms) VALUES (?, ?, ?)");
            statement.bind(1, identifier);
            statement.bind(2, kind);
            if (earliest)
                statement.bind(3, static_cast<int64_t>(earliest->toMSecsSinceEpoch()));
            else
                statement.bind(3);
            // With no earliest date the third column was bound as NULL, which readStored turns
            // back into nullopt.
            statement.exec();
        } catch (const SQLite::Exception& e) {
            Log::line(tag, QStringLiteral("Failed to store a task request: %1").arg(QString::fromUtf8(e.what())));
        }
    });
}

void BackgroundTaskScheduler::persistRemoval(const QString& identifier)
{
    storeQueue_.async([this, identifier = identifier.toStdString()] {
        if (!db_)
            return;
        try {
            SQLite::Statement statement(*db_, "DELETE FROM requests WHERE identifier = ?");
            statement.bind(1, identifier);
            statement.exec();
        } catch (const SQLite::Exception& e) {
            Log::line(tag, QStringLiteral("Failed to remove a task request: %1").arg(QString::fromUtf8(e.what())));
        }
    });
}

void BackgroundTaskScheduler::persistLastRun(const QString& identifier, const QDateTime& when)
{
    // One row per identifier, since the primary key makes a newer run replace the older one. After
    // a restart, dueDate reads it to keep the minimum interval.
    storeQueue_.async([this, identifier = identifier.toStdString(), ms = when.toMSecsSinceEpoch()] {
        if (!db_)
            return;
        try {
            SQLite::Statement statement(*db_, "INSERT OR REPLACE INTO last_runs (identifier, ran_ms) VALUES (?, ?)");
            statement.bind(1, identifier);
            statement.bind(2, static_cast<int64_t>(ms));
            statement.exec();
        } catch (const SQLite::Exception& e) {
            Log::line(tag, QStringLiteral("Failed to store a task run: %1").arg(QString::fromUtf8(e.what())));
        }
    });
}

} // namespace vexlo::tasks

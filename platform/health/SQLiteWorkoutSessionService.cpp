// Workout sessions over the health store's file. Every session is a row there and every change of its state an
// entry in the change log (WorkoutSessionRecords.h): a call of this process and a button of the watch's side
// (`vexlo-device workout|mirror ...`) both write the file, and the service reports the log's new entries to the
// sessions' delegates in order. Another process's entries are noticed by polling SQLite's data version, as the
// store's observers are. The builder's samples are stored as they come, linked to the workout it will save, so
// a session recovered in a new process has its builder's start, pauses and totals back.

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedHistory.h"
#include "platform/health/WorkoutSessionRecords.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace vexlo::health {
namespace {

using sessions::Command;
using sessions::SessionRecord;
using sessions::TransitionRecord;

// A change written by another process reaches the delegates about a quarter of a second late at
// worst, plus the work ahead of it on the queue. A file that cannot be opened is retried at the
// same pace, four times a second.
constexpr auto pollInterval = std::chrono::milliseconds(250);
const auto tag = u"WorkoutSession";

HealthError failure(HealthError::Code code, QString message)
{
    return {code, std::move(message)};
}

// Workouts and routes are both stamped with this, so they carry the same source. The version is
// the application's, while the hardware and software versions come from the simulated phone.
SourceRevision appSource()
{
    return {Source::defaultSource(), QCoreApplication::applicationVersion(), simulation::phoneDevice().hardwareVersion,
            simulation::phoneDevice().softwareVersion};
}

// The builders and sessions below hold weak pointers to Core before it is complete. That is why
// their methods that need its queue or tables are only declared in the classes and defined after
// Core.
class Core;
class StoredSession;

// Builder ------------------------------------------------------------------------------------------------------

class StoredBuilder final : public LiveWorkoutBuilder, public std::enable_shared_from_this<StoredBuilder>
{
public:
    // Serves new and stored sessions alike. makeSession() fills only the record's identifiers and
    // configuration, while a record read from the file brings back the collection's start and end
    // and the finished flag. Events and samples are not part of the record and follow through
    // restore().
    StoredBuilder(std::weak_ptr<Core> core, const SessionRecord& record)
        : core_(std::move(core)), session_(record.uuid), configuration_(record.configuration),
          workoutUuid_(record.workoutUuid), start_(record.collectionStart), end_(record.collectionEnd),
          finished_(record.finished)
    {
    }

    /// Puts back what a session of an earlier process collected.
    void restore(std::vector<WorkoutEvent> events, std::vector<QuantitySample> samples)
    {
        // No delegate is told of what is put back: adopt() calls this before the session is
        // registered or handed out, so nobody can have set one yet.
        std::lock_guard lock(mutex_);
        events_ = std::move(events);
        samples_ = std::move(samples);
    }

    void setDelegate(std::weak_ptr<LiveWorkoutBuilderDelegate> delegate) override
    {
        // The delegate is held weakly, so its owner has to keep it alive. Setting it on any thread
        // takes effect with the next report, since each report locks the pointer afresh.
        std::lock_guard lock(mutex_);
        delegate_ = std::move(delegate);
    }
    void setDataSource(std::shared_ptr<LiveWorkoutDataSource> dataSource) override
    {
        std::lock_guard lock(mutex_);
        dataSource_ = std::move(dataSource);
    }
    std::shared_ptr<LiveWorkoutDataSource> dataSource() const override
    {
        std::lock_guard lock(mutex_);
        return dataSource_;
    }

    void beginCollection(const QDateTime& startDate, Completion completion) override;
    void endCollection(const QDateTime& endDate, Completion completion) override;
    void finishWorkout(WorkoutCompletion completion) override;

    double elapsedTime() const override
    {
        std::lock_guard lock(mutex_);
        // Zero until collection has begun. While there is no end the time runs up to the present;
        // once endCollection() has stored one, later calls give the same figure unless another
        // pause or resume is added.
        if (!start_)
            return 0;
        return sessions::activeSeconds(*start_, end_.value_or(Clock::now()), events_);
    }
    std::optional<QDateTime> startDate() const override
    {
        std::lock_guard lock(mutex_);
        return start_;
    }
    std::optional<Statistics> statistics(QuantityType type) const override
    {
        std::lock_guard lock(mutex_);
        if (!start_)
            return std::nullopt;
        // An open collection is measured up to now, so the same samples may be asked about over a
        // growing interval until the end is fixed.
        return sessions::statisticsOf(type, samples_, *start_, end_.value_or(Clock::now()));
    }

    // Queue only --------------------------------------------------------------------------------------------

    /// A pause or resume of its session.
    void addEvent(const WorkoutEvent& event)
    {
        std::shared_ptr<LiveWorkoutBuilderDelegate> delegate;
        {
            // The event is stored and the delegate fetched under the lock, but the call is made
            // after it is released. A delegate will often ask for elapsedTime() or statistics()
            // from the callback, and these take the same non-recursive mutex. Storing first means
            // that such a question already counts the event.
            std::lock_guard lock(mutex_);
            // The workout has been saved with its list of events, so a later pause or resume no
            // longer belongs to it and is dropped without a report.
            if (finished_)
                return;
            events_.push_back(event);
            delegate = delegate_.lock();
        }
        if (delegate)
            delegate->workoutBuilderDidCollectEvent(*this);
    }

    std::vector<QuantityType> types() const
    {
        // Without a data source the list is empty, and collect() then drops every sample it is
        // given. A builder thus gathers live data only after setDataSource().
        std::lock_guard lock(mutex_);
        return dataSource_ ? collectedTypes(*dataSource_) : std::vector<QuantityType>{};
    }

    /// Collecting now: begun, not ended, not finished.
    bool isCollecting() const
    {
        std::lock_guard lock(mutex_);
        return start_ && !end_ && !finished_;
    }

    QDateTime collectionStart() const
    {
        std::lock_guard lock(mutex_);
        // An invalid date stands for a collection that has not begun. runningWorkout() asks
        // isCollecting() first, so it passes on a real start.
        return start_.value_or(QDateTime());
    }

    /// When the builder last started or resumed running.
    QDateTime runningSince() const
    {
        std::lock_guard lock(mutex_);
        // Takes the later of the start and the latest resume, whatever the order of the events.
        // With a start at 10:00 and resumes at 10:05 and 10:20 the answer is 10:20; a resume dated
        // before the start does not move it back.
        QDateTime since = start_.value_or(QDateTime());
        for (const auto& event : events_) {
            if (event.type == WorkoutEventType::resume && event.startDate > since)
                since = event.startDate;
        }
        return since;
    }

    QDateTime collectedUpTo() const
    {
        std::lock_guard lock(mutex_);
        // Stays invalid while there are no samples. The whole list is searched for the greatest
        // end, because samples are appended as they arrive and the last one need not end last.
        QDateTime latest;
        for (const auto& sample : samples_) {
            if (!latest.isValid() || sample.endDate > latest)
                latest = sample.endDate;
        }
        return latest;
    }

    void collect(sessions::SessionTables& tables, std::vector<QuantitySample> samples);

    bool isFinished() const
    {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    const QUuid& workoutUuid() const { return workoutUuid_; }

private:
    Workout makeWorkout() const; // mutex held

    // Weak, so that a session or builder the application still holds does not keep the service's
    // state alive. Each operation locks it first and does nothing, not even call its completion,
    // once the core is gone.
    const std::weak_ptr<Core> core_;
    const QUuid session_;
    const WorkoutConfiguration configuration_;
    const QUuid workoutUuid_;

    // Guards the members below it. They are changed on the service's queue or by the setters,
    // while the getters may run on any thread; the constant members above need no lock.
    mutable std::mutex mutex_;
    std::weak_ptr<LiveWorkoutBuilderDelegate> delegate_;
    std::shared_ptr<LiveWorkoutDataSource> dataSource_;
    std::optional<QDateTime> start_;
    std::optional<QDateTime> end_;
    std::vector<WorkoutEvent> events_;
    std::vector<QuantitySample> samples_;
    // True once the workout is saved. It is also read from the session's row, so a builder
    // recovered after its finish refuses a second one.
    bool finished_ = false;
    // True from the call of the store's save until its answer is back on the queue. It lives in
    // memory only: a process that ends in between leaves the row unfinished.
    bool finishing_ = false;
};

// Session ------------------------------------------------------------------------------------------------------

class StoredSession final : public WorkoutSession, public std::enable_shared_from_this<StoredSession>
{
public:
    StoredSession(std::weak_ptr<Core> core, const SessionRecord& record)
        : core_(std::move(core)), uuid_(record.uuid), configuration_(record.configuration), mirrored_(record.mirrored),
          state_(static_cast<int>(record.state))
    {
        // A mirrored session belongs to the other side and has no builder here, so builder_ stays
        // null for its whole life. Code that takes a session from the map must check for that
        // before using it.
        if (!mirrored_)
            builder_ = std::make_shared<StoredBuilder>(core_, record);
    }

    QUuid identifier() const override { return uuid_; }
    WorkoutConfiguration configuration() const override { return configuration_; }
    // The state follows the change log, not the commands: after pause() this still gives the old
    // state until the queue has written the command and changed() has run.
    WorkoutSessionState state() const override { return static_cast<WorkoutSessionState>(state_.load()); }
    bool isMirrored() const override { return mirrored_; }
    std::shared_ptr<LiveWorkoutBuilder> associatedWorkoutBuilder() override { return builder_; }
    void setDelegate(std::weak_ptr<WorkoutSessionDelegate> delegate) override
    {
        std::lock_guard lock(mutex_);
        delegate_ = std::move(delegate);
    }

    // The six commands return at once. Whether a command fits the current state is decided on the
    // queue by the tables, in the order in which the commands were sent.
    void prepare() override { send(Command::prepare, Clock::now()); }
    void startActivity(const QDateTime& date) override { send(Command::start, date); }
    void pause() override { send(Command::pause, Clock::now()); }
    void resume() override { send(Command::resume, Clock::now()); }
    void stopActivity(const QDateTime& date) override { send(Command::stop, date); }
    void end() override { send(Command::end, Clock::now()); }

    // Queue only --------------------------------------------------------------------------------------------

    std::shared_ptr<WorkoutSessionDelegate> delegate() const
    {
        // Returns a strong pointer and lets go of the lock, so the delegate stays alive during the
        // callback and may call setDelegate() from it.
        std::lock_guard lock(mutex_);
        return delegate_.lock();
    }

    /// One entry of the change log: the new state, the builder's event, the delegate's report.
    void changed(const TransitionRecord& change, sessions::SessionTables& tables)
    {
        // Stored before any callback, so that a delegate asking for state() sees the state it is
        // being told about.
        state_.store(static_cast<int>(change.to));
        if (builder_) {
            // The single entry is turned into builder events, if it makes any. They go to the
            // builder before the session's own report, so a session delegate reacting to a pause
            // finds the builder's events up to date.
            for (const auto& event : sessions::pauseEvents({change}))
                builder_->addEvent(event);
            if (change.to == WorkoutSessionState::ended && !builder_->isFinished()) {
                // Ended without its workout: its samples stay as everyday samples.
                try {
                    tables.unlinkSamples(builder_->workoutUuid());
                } catch (const std::exception& e) {
                    Log::line(tag, QStringLiteral("cannot unlink the samples of an ended session: %1").arg(e.what()));
                }
            }
        }
        // The builder and the samples' links are dealt with by now, and the session's delegate
        // hears of the change last. The call is made on the service's queue, so a slow delegate
        // holds up polling and the other sessions too.
        if (auto target = delegate())
            target->workoutSessionDidChangeState(*this, change.to, change.from, change.date);
    }

    void failed(const HealthError& error)
    {
        if (auto target = delegate())
            target->workoutSessionDidFail(*this, error);
    }

    const std::shared_ptr<StoredBuilder>& builder() const { return builder_; }

private:
    void send(Command command, const QDateTime& date);

    const std::weak_ptr<Core> core_;
    const QUuid uuid_;
    const WorkoutConfiguration configuration_;
    const bool mirrored_;
    // Atomic because state() and activeLocal() read it from any thread while changed() writes it
    // on the queue. It holds the enumeration as an integer, cast at both ends.
    std::atomic<int> state_;
    std::shared_ptr<StoredBuilder> builder_;
    // Guards only the delegate. The state is atomic, and builder_ is set in the constructor and
    // not reassigned, so builder() can return a reference without a lock.
    mutable std::mutex mutex_;
    std::weak_ptr<WorkoutSessionDelegate> delegate_;
};

// Route builder ------------------------------------------------------------------------------------------------

class StoredRouteBuilder final : public WorkoutRouteBuilder, public std::enable_shared_from_this<StoredRouteBuilder>
{
public:
    StoredRouteBuilder(std::weak_ptr<Core> core, std::optional<Device> device)
        : core_(std::move(core)), uuid_(QUuid::createUuid()), device_(std::move(device))
    {
    }

    void insertRouteData(std::vector<Location> locations, Completion completion) override;
    void finishRoute(const Workout& workout, const Metadata& metadata, RouteCompletion completion) override;

    const QUuid& uuid() const { return uuid_; }

private:
    const std::weak_ptr<Core> core_;
    const QUuid uuid_;
    const std::optional<Device> device_;
    // Also true while a save is under way, so that no points can be added behind the copy being
    // saved.
    bool finished_ = false; // queue only
};

// The service's state ------------------------------------------------------------------------------------------

class Core
{
public:
    Core(HealthStore& store, QString path)
        : store(store), path(std::move(path)), queue(QStringLiteral("com.vexlo.workoutSessions"))
    {
    }

    void start()
    {
        // Entries already in the log belong to earlier activity, so reporting starts after the
        // last of them: with a last entry of 40, the first one reported is 41. If the file cannot
        // be opened now, lastChange_ stays 0 and the whole log is read once it can.
        queue.async([this] {
            if (open())
                lastChange_ = lastChangeId();
        });
        poll_.startRepeating(pollInterval);
    }

    void close()
    {
        // The timer stops first so that no further polls are started. The reset then runs on the
        // queue, since the tables and the connection may be used only there, and the caller waits
        // until it is done.
        poll_.stop();
        queue.sync([this] {
            // Keeps open() from opening the file again when work queued later asks for the tables.
            // Closing twice, by close() and then by the service's destructor, is harmless: the
            // second call finds nothing left to reset.
            closed_ = true;
            // The tables were built on a reference to the database, so they have to go before it.
            tables_.reset();
            db_.reset();
        });
    }

    HealthStore& store;
    const QString path;

    // Any thread ---------------------------------------------------------------------------------------------

    std::shared_ptr<StoredSession> activeLocal() const
    {
        std::lock_guard lock(mutex_);
        // The map is ordered by identifier, so this gives any one active session, not the newest.
        // A session counts as active in every state but ended, even before it is started.
        for (const auto& [uuid, weak] : sessions_) {
            auto session = weak.lock();
            if (session && !session->isMirrored() && session->state() != WorkoutSessionState::ended)
                return session;
        }
        return nullptr;
    }

    void add(const std::shared_ptr<StoredSession>& session)
    {
        std::lock_guard lock(mutex_);
        // Entries hold sessions weakly and are not removed when a session goes away. They are
        // swept here, on each insertion, and other readers must expect a pointer that no longer
        // locks.
        std::erase_if(sessions_, [](const auto& entry) { return entry.second.expired(); });
        sessions_[session->identifier()] = session;
    }

    void addRouteBuilder(const std::shared_ptr<StoredRouteBuilder>& builder)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(routeBuilders_, [](const auto& entry) { return entry.second.expired(); });
        routeBuilders_[builder->uuid()] = builder;
    }

    void setHandler(WorkoutSessionService::MirroringStartHandler handler)
    {
        {
            std::lock_guard lock(mutex_);
            handler_ = std::move(handler);
        }
        // Mirrored sessions may have been found while there was no handler. They were not marked
        // as offered then, so this hands them over now instead of waiting for the file to change
        // again.
        queue.async([this] { offerMirroredSessions(); });
    }

    // Queue only ---------------------------------------------------------------------------------------------

    /// The tables, opened when needed; null when the file cannot be had.
    sessions::SessionTables* tables() { return open() ? tables_.get() : nullptr; }

    std::optional<HealthError> unavailable()
    {
        if (!HealthStore::isHealthDataAvailable())
            return failure(HealthError::Code::healthDataUnavailable, QStringLiteral("health data is not available"));
        // tables() has to run before the message is chosen, because its attempt to open the file
        // is what sets lastOpenError_. After a null result here the caller may use tables() within
        // the same piece of queue work without another check.
        if (!tables())
            return failure(HealthError::Code::databaseInaccessible,
                           closed_ ? QStringLiteral("the session service is closed") : lastOpenError_);
        return std::nullopt;
    }

    // Logs the failure and returns it as the error for the caller's completion or delegate, so
    // callers need not log it themselves. The text has the file's path in front of the exception's
    // message.
    HealthError inaccessible(const std::exception& e)
    {
        const QString message = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()));
        Log::line(tag, message);
        return failure(HealthError::Code::databaseInaccessible, message);
    }

    /// Reports the change log's entries after the last one reported, to the sessions this process knows.
    void reportChanges()
    {
        auto* table = tables();
        if (!table)
            return;
        std::vector<TransitionRecord> changes;
        try {
            // All new entries are read before the first is reported, so no delegate runs while the
            // log is being read. If the read fails, lastChange_ is untouched and the next look
            // asks for the same entries again.
            changes = table->transitionsAfter(lastChange_);
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("cannot read session changes: %1").arg(e.what()));
            return;
        }
        for (const auto& change : changes) {
            // Moves on even for sessions nobody here knows. With 7 as the last entry and 8, 9 and
            // 10 new, 9 being of an unknown session, 8 and 10 are reported and 9 is passed over
            // for good.
            lastChange_ = change.id;
            if (auto session = find(change.session))
                session->changed(change, *table);
        }
    }

    std::shared_ptr<StoredSession> find(const QUuid& uuid) const
    {
        std::lock_guard lock(mutex_);
        // Null both for an unknown session and for one whose object has been let go; callers treat
        // the two alike.
        const auto found = sessions_.find(uuid);
        return found == sessions_.end() ? nullptr : found->second.lock();
    }

    /// A session of the file as an object of this process, its builder filled with what it collected.
    std::shared_ptr<StoredSession> adopt(const std::shared_ptr<Core>& self, const SessionRecord& record)
    {
        auto session = std::make_shared<StoredSession>(self, record);
        // The tables are used without a check, so a caller must have made sure that they are open.
        // The builder is filled before add() puts the session where other threads can find it, so
        // nobody sees it half restored. What throws here is caught by the callers.
        if (const auto& builder = session->builder()) {
            builder->restore(sessions::pauseEvents(tables_->transitionsOf(record.uuid)),
                             tables_->samplesOf(record.workoutUuid));
        }
        add(session);
        return session;
    }

    std::shared_ptr<StoredSession> recover(const std::shared_ptr<Core>& self)
    {
        const auto resumable = [](WorkoutSessionState state) {
            return state == WorkoutSessionState::running || state == WorkoutSessionState::paused;
        };
        // An object that is still alive is returned as it is, since a second object for the same
        // row would have a builder and a delegate of its own.
        if (auto local = activeLocal(); local && resumable(local->state()))
            return local;
        // The file's local sessions come newest first, as the reversal in offerMirroredSessions()
        // shows, so the first match is the latest session that can be resumed.
        for (const auto& record : tables_->unended(false)) {
            // A stopped session whose workout was never saved (the app ended, or the disk was full, before the
            // finish) is handed back too, so that its end can still be saved instead of being thrown away.
            const bool unsaved = record.state == WorkoutSessionState::stopped && !record.finished;
            // A running or paused row qualifies, and so does a stopped one whose workout is not
            // saved; one that was only prepared does not. Rows that already have a living object
            // in this process are passed over.
            if ((resumable(record.state) || unsaved) && !find(record.uuid))
                return adopt(self, record);
        }
        return nullptr;
    }

    /// Hands every mirrored session of the file that is not ended and not yet handed over to the start handler.
    void offerMirroredSessions()
    {
        // The handler is copied and then called without the lock, because adopt() takes the same
        // mutex to register the session and the handler itself may set another handler.
        WorkoutSessionService::MirroringStartHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        auto* table = tables();
        if (!handler || !table)
            return;
        try {
            auto records = table->unended(true);
            std::reverse(records.begin(), records.end()); // oldest first
            for (const auto& record : records) {
                if (offered_.contains(record.uuid))
                    continue;
                // Marked before the handler is called, so a session is offered once in the life of
                // this service, even if the application does not keep the object it was given.
                offered_.insert(record.uuid);
                auto self = self_.lock();
                if (!self)
                    return;
                handler(adopt(self, record));
            }
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("cannot read mirrored sessions: %1").arg(e.what()));
        }
    }

    /// Hands each waiting delivery of data items to its mirrored session's delegate; a delivery waits while its
    /// session has no delegate yet.
    void deliverMessages()
    {
        auto* table = tables();
        if (!table)
            return;
        // Cleared for this pass and set again by each delivery that still has to wait. poll()
        // looks at it because setting a delegate does not change the file, and a waiting message
        // would otherwise lie there until something else did.
        waitingMessages_ = false;
        try {
            for (const auto& message : table->messages()) {
                auto session = find(message.session);
                if (!session) {
                    // No object here does not mean that nobody will come: a session that has not
                    // ended may still be offered, for instance once a handler is set. Only a
                    // missing or ended row makes its message undeliverable.
                    const auto record = table->find(message.session);
                    if (!record || record->state == WorkoutSessionState::ended)
                        table->deleteMessage(message.id); // nobody will take it
                    else
                        waitingMessages_ = true;
                    continue;
                }
                auto delegate = session->delegate();
                if (!delegate) {
                    waitingMessages_ = true;
                    continue;
                }
                // Deleted before it is handed over, so a message is not delivered twice. If the
                // deletion fails, the delegate is not called and the message stays in the table.
                table->deleteMessage(message.id);
                delegate->workoutSessionDidReceiveDataFromRemote(*session, message.items);
            }
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("cannot read mirrored data: %1").arg(e.what()));
        }
    }

    /// What the other processes changed since the last look.
    void poll()
    {
        if (closed_ || !tables())
            return;
        qint64 version = -1;
        try {
            // SQLite changes this number when another connection commits, but not for commits of
            // this one. That is why send() reports its own changes directly instead of leaving
            // them to the poll.
            version = db_->dataVersion();
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("change check failed: %1").arg(e.what()));
            return;
        }
        if (version == lastDataVersion_ && !waitingMessages_)
            return;
        // The version was read before the tables are, so a commit that lands during this pass
        // gives another version next time and is not missed. At worst the same tables are read
        // once more with nothing new in them.
        lastDataVersion_ = version;
        // Sessions are offered first so that they are in the map, with the delegate their handler
        // may have set, when the log and the messages are gone through. In another order, a new
        // session's first entries would be passed over as unknown.
        offerMirroredSessions();
        reportChanges();
        deliverMessages();
    }

    /// Forgets ended sessions of the file, route points of builders that are gone, and ends the local sessions
    /// of an earlier process that nobody recovered.
    void tidy(const QUuid& current)
    {
        QSet<QUuid> keep;
        QSet<QUuid> keepBuilders;
        {
            // Both sets are gathered under the lock and the file is worked on after it is
            // released, so activeLocal() and the other readers do not wait for the disk.
            std::lock_guard lock(mutex_);
            for (const auto& [uuid, weak] : sessions_) {
                if (!weak.expired())
                    keep.insert(uuid);
            }
            for (const auto& [uuid, weak] : routeBuilders_) {
                if (!weak.expired())
                    keepBuilders.insert(uuid);
            }
        }
        try {
            for (const auto& record : tables_->unended(false)) {
                // A session with a living object is spared, whether made or recovered here. It
                // follows that an application wanting its earlier session back has to recover it
                // before it makes a new one.
                if (record.uuid == current || keep.contains(record.uuid))
                    continue;
                tables_->apply(record.uuid, Command::end, Clock::now());
                // Samples of a saved workout keep their link to it. Only those collected for a
                // workout that will not be saved are released.
                if (!record.finished)
                    tables_->unlinkSamples(record.workoutUuid);
            }
            tables_->purge(keep, keepBuilders);
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("cannot tidy the stored sessions: %1").arg(e.what()));
        }
    }

    // Set by the service before start(), since the queue's work needs a shared pointer to give to
    // the sessions it adopts. Weak, because a strong one would keep the core alive through itself.
    std::weak_ptr<Core> self_;

private:
    bool open()
    {
        if (tables_)
            return true;
        // Checked after the tables, which close() resets in the same step that sets this flag, so
        // a closed core cannot be opened again.
        if (closed_)
            return false;
        QString message;
        db_ = HealthDatabase::open(path, &message);
        if (db_) {
            try {
                tables_ = std::make_unique<sessions::SessionTables>(*db_);
                return true; // the first look reads everything: what was written before the open is new to us

            } catch (const std::exception& e) {
                message = QString::fromUtf8(e.what());
                db_.reset();
            }
        }
        // A failing open is tried again by each poll, so the same message is logged once and not
        // four times a second. It is logged anew when the reason changes, and it is kept as the
        // text unavailable() gives.
        if (message != lastOpenError_)
            Log::line(tag, message);
        lastOpenError_ = message;
        return false;
    }

    qint64 lastChangeId()
    {
        try {
            return tables_->lastTransitionId();
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("cannot read session changes: %1").arg(e.what()));
            // With no known last entry, the next look starts from the beginning of the log.
            return 0;
        }
    }

    mutable std::mutex mutex_;
    // Weak, so the application decides how long a session lives. A session it lets go is no longer
    // told of changes, though its row stays in the file.
    std::map<QUuid, std::weak_ptr<StoredSession>> sessions_;           // guarded by mutex_
    std::map<QUuid, std::weak_ptr<StoredRouteBuilder>> routeBuilders_; // guarded by mutex_
    WorkoutSessionService::MirroringStartHandler handler_;             // guarded by mutex_

    std::unique_ptr<HealthDatabase> db_;                              // queue only
    std::unique_ptr<sessions::SessionTables> tables_;                 // queue only
    bool closed_ = false;                                             // queue only
    QString lastOpenError_ = QStringLiteral("the store is not open"); // queue only
    qint64 lastChange_ = 0;                                           // queue only
    // Starts at a value that a fresh reading is not expected to match, so the first poll goes
    // through the tables even if nobody writes to the file.
    qint64 lastDataVersion_ = -1;                                     // queue only
    bool waitingMessages_ = false;                                    // queue only
    QSet<QUuid> offered_;                                             // queue only

public:
    // Declared last: the queue's thread is joined before the members it uses go away.
    SerialQueue queue;

private:
    // Declared after the queue it is built on, and so destroyed before it.
    Timer poll_{queue, [this] { poll(); }};
};

// Session, builder and route builder work --------------------------------------------------------------------

void StoredSession::send(Command command, const QDateTime& date)
{
    auto core = core_.lock();
    if (!core)
        return;
    // The queued work holds a plain pointer to the core and a strong one to the session. The core
    // owns the queue and joins its thread before its other members go, so the pointer outlives the
    // work, and queued commands do not prolong the core's life.
    Core* raw = core.get();
    raw->queue.async([raw, self = shared_from_this(), command, date] {
        if (auto problem = raw->unavailable())
            return self->failed(*problem);
        try {
            // A command that does not fit, such as a resume of a running session, is dropped
            // quietly: no log entry, no report and no failure. Only an unavailable or failing file
            // reaches workoutSessionDidFail().
            if (!raw->tables()->apply(self->uuid_, command, date))
                return; // the state does not allow it
        } catch (const std::exception& e) {
            return self->failed(raw->inaccessible(e));
        }
        // Reads the command's entry back from the log instead of reporting it directly. Entries
        // that another process wrote just before it are thus reported first, in the log's order.
        raw->reportChanges();
    });
}

void StoredBuilder::beginCollection(const QDateTime& startDate, Completion completion)
{
    auto core = core_.lock();
    if (!core)
        return;
    Core* raw = core.get();
    raw->queue.async([this, keep = shared_from_this(), raw, startDate, completion = std::move(completion)] {
        const auto call = [&](bool success, std::optional<HealthError> error) {
            if (completion)
                completion(success, std::move(error));
        };
        if (auto problem = raw->unavailable())
            return call(false, problem);
        {
            // The lock is let go before the file is written. The answer still holds afterwards,
            // because the start, the end and the finished flag change only on this queue once a
            // session is in use.
            std::lock_guard lock(mutex_);
            if (start_ || finished_)
                return call(
                    false, failure(HealthError::Code::invalidArgument, QStringLiteral("collection has begun already")));
        }
        try {
            raw->tables()->setCollectionStart(session_, startDate);
        } catch (const std::exception& e) {
            return call(false, raw->inaccessible(e));
        }
        {
            std::lock_guard lock(mutex_);
            // Taken over only after the row has been written, so a failed write leaves the builder
            // not begun, in line with the file, and the call can be repeated.
            start_ = startDate.toUTC();
        }
        call(true, std::nullopt);
    });
}

void StoredBuilder::endCollection(const QDateTime& endDate, Completion completion)
{
    auto core = core_.lock();
    if (!core)
        return;
    Core* raw = core.get();
    raw->queue.async([this, keep = shared_from_this(), raw, endDate, completion = std::move(completion)] {
        const auto call = [&](bool success, std::optional<HealthError> error) {
            if (completion)
                completion(success, std::move(error));
        };
        if (auto problem = raw->unavailable())
            return call(false, problem);
        {
            std::lock_guard lock(mutex_);
            // The three conditions share one error whose text depends on the start alone. A
            // collection can be ended once; a second call does not move the end.
            if (!start_ || end_ || finished_)
                return call(false, failure(HealthError::Code::invalidArgument,
                                           start_ ? QStringLiteral("collection has ended already")
                                                  : QStringLiteral("collection has not begun")));
        }
        // An end before the start is moved up to it: begun at 10:00 and ended with 09:58, the
        // collection ends at 10:00 and has no length. collectionStart() takes the mutex itself, so
        // it must be called outside the locked blocks.
        const QDateTime end = std::max(endDate.toUTC(), collectionStart());
        try {
            raw->tables()->setCollectionEnd(session_, end);
        } catch (const std::exception& e) {
            return call(false, raw->inaccessible(e));
        }
        {
            std::lock_guard lock(mutex_);
            end_ = end;
        }
        call(true, std::nullopt);
    });
}

Workout StoredBuilder::makeWorkout() const
{
    // The start and the end are dereferenced without a check here; finishWorkout() has made sure
    // that both are set, under the same lock. Statistics and duration cover exactly the interval
    // between them, so they no longer depend on the clock.
    Workout workout;
    workout.uuid = workoutUuid_;
    workout.activityType = configuration_.activityType;
    workout.startDate = *start_;
    workout.endDate = *end_;
    workout.duration = sessions::activeSeconds(*start_, *end_, events_);
    // Gathers each type once, in order of first appearance, so that the statistics are worked out
    // once per type. They come from the samples themselves, so a type later dropped from the data
    // source is still included.
    std::vector<QuantityType> types;
    for (const auto& sample : samples_) {
        if (std::find(types.begin(), types.end(), sample.type) == types.end())
            types.push_back(sample.type);
    }
    for (QuantityType type : types) {
        if (auto statistics = sessions::statisticsOf(type, samples_, *start_, *end_))
            workout.statistics[type] = *statistics;
    }
    workout.events = events_;
    // Indoor is stored as true and outdoor as false. With any other location type the key is left
    // out, so a reader can tell an unknown place from an outdoor one.
    if (configuration_.locationType == WorkoutSessionLocationType::indoor ||
        configuration_.locationType == WorkoutSessionLocationType::outdoor)
        workout.metadata.setBoolean(QLatin1String(MetadataKey::indoorWorkout),
                                    configuration_.locationType == WorkoutSessionLocationType::indoor);
    workout.sourceRevision = appSource();
    workout.device = simulation::phoneDevice();
    return workout;
}

void StoredBuilder::finishWorkout(WorkoutCompletion completion)
{
    auto core = core_.lock();
    if (!core)
        return;
    Core* raw = core.get();
    raw->queue.async([this, keep = shared_from_this(), raw, completion = std::move(completion)]() mutable {
        const auto fail = [&](HealthError error) {
            if (completion)
                completion(std::nullopt, std::move(error));
        };
        if (auto problem = raw->unavailable())
            return fail(*problem);
        Workout workout;
        {
            std::lock_guard lock(mutex_);
            // The second flag covers the time in which the store is still saving. Without it, two
            // quick calls would both pass, as finished_ is set only when the answer arrives, and
            // the same workout would be saved twice.
            if (finished_ || finishing_)
                return fail(failure(HealthError::Code::invalidArgument, QStringLiteral("the workout is finished")));
            if (!start_ || !end_)
                return fail(failure(HealthError::Code::invalidArgument, QStringLiteral("collection has not ended")));
            finishing_ = true;
            workout = makeWorkout();
        }
        // The store checks the share permission and tells its observers; the answer comes back to this queue.
        raw->store.save({workout}, [this, keep, weak = core_, workout, completion = std::move(completion)](
                                       bool saved, std::optional<HealthError> error) mutable {
            // The pending save holds the builder strongly but the core weakly, so it does not keep
            // a closed service's state alive. The answer is moved to the queue because the tables
            // may be touched only there.
            auto core = weak.lock();
            if (!core)
                return;
            Core* raw = core.get();
            raw->queue.async([this, keep, raw, saved, workout = std::move(workout), error = std::move(error),
                              completion = std::move(completion)] {
                if (saved) {
                    try {
                        raw->tables()->setFinished(session_);
                    } catch (const std::exception& e) {
                        Log::line(tag, QStringLiteral("the finished workout is not marked: %1").arg(e.what()));
                    }
                }
                {
                    std::lock_guard lock(mutex_);
                    finishing_ = false;
                    // A refused or failed save leaves the builder unfinished with its samples and
                    // events in place, so finishWorkout() can be called again and uses the same
                    // workout identifier.
                    finished_ = saved;
                }
                if (completion)
                    completion(saved ? std::optional(workout) : std::nullopt, saved ? std::nullopt : error);
            });
        });
    });
}

void StoredBuilder::collect(sessions::SessionTables& tables, std::vector<QuantitySample> samples)
{
    // Asked before the lock is taken, because types() locks the same mutex.
    const std::vector<QuantityType> collected = types();
    {
        std::lock_guard lock(mutex_);
        if (!start_ || end_ || finished_)
            return;
    }
    // The feed may bring more than the data source asks for, and only the types it collects are
    // kept. If heart rate is the only such type, a batch of heart rate and step samples is cut
    // down to the former.
    std::erase_if(samples, [&](const QuantitySample& sample) {
        return std::find(collected.begin(), collected.end(), sample.type) == collected.end();
    });
    if (samples.empty())
        return;
    for (auto& sample : samples)
        sample.workoutUuid = workoutUuid_;
    QString message;
    // The file comes first: samples that could not be written are not added in memory either, so
    // the builder's totals match what a recovery would read back. The delegate hears nothing of a
    // lost batch.
    if (!tables.writeSamples(samples, &message)) {
        Log::line(tag, QStringLiteral("live samples not written: %1").arg(message));
        return;
    }
    std::vector<ObjectType> types;
    std::shared_ptr<LiveWorkoutBuilderDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        // Lists only the types that this batch really brought, each once and in the data source's
        // order, however many samples there were of it.
        for (QuantityType type : collected) {
            if (std::any_of(samples.begin(), samples.end(), [&](const auto& sample) { return sample.type == type; }))
                types.push_back(objectType(type));
        }
        samples_.insert(samples_.end(), samples.begin(), samples.end());
        delegate = delegate_.lock();
    }
    // Called without the lock and after the samples are added, so the delegate can ask for
    // statistics() at once and gets figures that include this batch.
    if (delegate)
        delegate->workoutBuilderDidCollectData(*this, types);
}

void StoredRouteBuilder::insertRouteData(std::vector<Location> locations, Completion completion)
{
    auto core = core_.lock();
    if (!core)
        return;
    Core* raw = core.get();
    raw->queue.async([this, keep = shared_from_this(), raw, locations = std::move(locations),
                      completion = std::move(completion)] {
        const auto call = [&](bool success, std::optional<HealthError> error) {
            if (completion)
                completion(success, std::move(error));
        };
        if (auto problem = raw->unavailable())
            return call(false, problem);
        if (finished_)
            return call(false, failure(HealthError::Code::invalidArgument, QStringLiteral("the route is finished")));
        try {
            // The points go to the file as they come and are not kept in memory. finishRoute()
            // reads them back under the same identifier.
            raw->tables()->appendRoutePoints(uuid_, locations);
        } catch (const std::exception& e) {
            return call(false, raw->inaccessible(e));
        }
        call(true, std::nullopt);
    });
}

void StoredRouteBuilder::finishRoute(const Workout& workout, const Metadata& metadata, RouteCompletion completion)
{
    auto core = core_.lock();
    if (!core)
        return;
    Core* raw = core.get();
    raw->queue.async(
        [this, keep = shared_from_this(), raw, workout, metadata, completion = std::move(completion)]() mutable {
            const auto fail = [&](HealthError error) {
                if (completion)
                    completion(std::nullopt, std::move(error));
            };
            if (auto problem = raw->unavailable())
                return fail(*problem);
            if (finished_)
                return fail(failure(HealthError::Code::invalidArgument, QStringLiteral("the route is finished")));
            std::vector<Location> points;
            try {
                points = raw->tables()->routePoints(uuid_);
            } catch (const std::exception& e) {
                return fail(raw->inaccessible(e));
            }
            // A route needs at least one point, as the first and last below give its dates. The
            // builder is not marked finished by this refusal, so points can still be added.
            if (points.empty())
                return fail(failure(HealthError::Code::invalidArgument, QStringLiteral("the route has no locations")));
            // Set before the save starts. A point inserted during the save would be missing from
            // the stored route and would then be deleted with the others.
            finished_ = true;
            WorkoutRoute route;
            route.uuid = QUuid::createUuid();
            route.startDate = points.front().timestamp;
            route.endDate = points.back().timestamp;
            // Counted before the points are moved into the store's call, after which the list must
            // not be used here.
            route.count = static_cast<int>(points.size());
            route.workoutUuid = workout.uuid;
            route.sourceRevision = appSource();
            route.device = device_;
            route.metadata = metadata;
            raw->store.saveRoute(
                route, std::move(points),
                [this, keep, weak = core_, route,
                 completion = std::move(completion)](bool saved, std::optional<HealthError> error) mutable {
                    auto core = weak.lock();
                    if (!core)
                        return;
                    Core* raw = core.get();
                    raw->queue.async([this, keep, raw, saved, route = std::move(route), error = std::move(error),
                                      completion = std::move(completion)] {
                        if (saved) {
                            try {
                                // The waiting points go only after the store has the route. If
                                // deleting them fails, the route still counts as saved, and tidy()
                                // can purge them later, when this builder is gone.
                                raw->tables()->deleteRoutePoints(uuid_);
                            } catch (const std::exception& e) {
                                Log::line(tag, QStringLiteral("the saved route's points stay: %1").arg(e.what()));
                            }
                        } else {
                            finished_ = false; // the points are all still there: finishing may be tried again
                        }
                        if (completion)
                            completion(saved ? std::optional(route) : std::nullopt, saved ? std::nullopt : error);
                    });
                });
        });
}

// The service --------------------------------------------------------------------------------------------------

class SQLiteWorkoutSessionService final : public WorkoutSessionService, public sessions::LiveSampleTarget
{
public:
    SQLiteWorkoutSessionService(HealthStore& store, QString path, std::unique_ptr<HealthStore> owned = nullptr)
        : owned_(std::move(owned)), core_(std::make_shared<Core>(store, std::move(path)))
    {
        // Has to come before start(), because polls begin there and adopting a session needs this
        // pointer.
        core_->self_ = core_;
        core_->start();
    }

    // Others may hold the core for a moment longer through their weak pointers, so its file and
    // timer are shut down here instead of waiting for its last owner.
    ~SQLiteWorkoutSessionService() override { core_->close(); }

    void close() override { core_->close(); }

    // The live sample feed is expected to run its work here, since collect() uses the tables,
    // which belong to this queue.
    SerialQueue& queue() override { return core_->queue; }

    std::shared_ptr<WorkoutSession> makeSession(const WorkoutConfiguration& configuration,
                                                std::optional<HealthError>* error) override
    {
        const auto refuse = [&](HealthError::Code code, QString message) -> std::shared_ptr<WorkoutSession> {
            if (error)
                *error = failure(code, std::move(message));
            return nullptr;
        };
        if (!HealthStore::isHealthDataAvailable())
            return refuse(HealthError::Code::healthDataUnavailable, QStringLiteral("health data is not available"));
        switch (core_->store.authorizationStatus(ObjectType::workout)) {
        case AuthorizationStatus::sharingAuthorized:
            break;
        case AuthorizationStatus::sharingDenied:
            return refuse(HealthError::Code::authorizationDenied, QStringLiteral("writing workouts is not allowed"));
        case AuthorizationStatus::notDetermined:
            return refuse(HealthError::Code::authorizationNotDetermined,
                          QStringLiteral("writing workouts was not asked for"));
        }
        // Looks only at the objects of this process. An unended session left in the file by an
        // earlier one does not stand in the way; tidy() ends it after the new row is inserted.
        if (core_->activeLocal())
            return refuse(HealthError::Code::invalidArgument, QStringLiteral("another workout session is active"));
        SessionRecord record;
        record.uuid = QUuid::createUuid();
        record.configuration = configuration;
        record.workoutUuid = QUuid::createUuid();
        auto session = std::make_shared<StoredSession>(core_, record);
        // Registered at once, before the row exists, so that the next makeSession() already finds
        // it active.
        core_->add(session);
        if (error)
            error->reset();
        Core* raw = core_.get();
        // Commands sent to the returned session are queued behind this insertion and so find its
        // row. A failure here comes after the caller has its session, and therefore goes to the
        // session's delegate and not to the error argument.
        raw->queue.async([raw, record, session] {
            if (auto problem = raw->unavailable())
                return session->failed(*problem);
            try {
                raw->tables()->insert(record);
            } catch (const std::exception& e) {
                return session->failed(raw->inaccessible(e));
            }
            raw->tidy(record.uuid);
        });
        return session;
    }

    std::shared_ptr<WorkoutRouteBuilder> makeRouteBuilder(const std::optional<Device>& device) override
    {
        auto builder = std::make_shared<StoredRouteBuilder>(core_, device);
        core_->addRouteBuilder(builder);
        return builder;
    }

    Device localDevice() const override { return simulation::phoneDevice(); }

    void recoverActiveWorkoutSession(SessionCompletion completion) override
    {
        Core* raw = core_.get();
        raw->queue.async([raw, completion = std::move(completion)] {
            // Finding nothing to recover is not a failure: the completion then gets neither a
            // session nor an error.
            std::shared_ptr<WorkoutSession> session;
            std::optional<HealthError> error = raw->unavailable();
            if (!error) {
                try {
                    if (auto self = raw->self_.lock())
                        session = raw->recover(self);
                } catch (const std::exception& e) {
                    error = raw->inaccessible(e);
                }
            }
            if (completion)
                completion(std::move(session), std::move(error));
        });
    }

    void setWorkoutSessionMirroringStartHandler(MirroringStartHandler handler) override
    {
        core_->setHandler(std::move(handler));
    }

    // Live samples -----------------------------------------------------------------------------------------

    std::optional<sessions::RunningWorkout> runningWorkout() override
    {
        auto session = core_->activeLocal();
        if (!session || !session->builder() || !session->builder()->isCollecting())
            return std::nullopt;
        // A paused workout is reported too, with its state, so the feed can tell a pause from the
        // lack of a workout. Sessions that are prepared, stopped or ended give nothing.
        const auto state = session->state();
        if (state != WorkoutSessionState::running && state != WorkoutSessionState::paused)
            return std::nullopt;
        // Each value is fetched under its own short lock. On the service's queue they fit
        // together, because the events, samples and collection dates do not change between the
        // calls there.
        const auto& builder = session->builder();
        return sessions::RunningWorkout{session->identifier(),    session->configuration(),   state,
                                        builder->types(),         builder->collectionStart(), builder->runningSince(),
                                        builder->collectedUpTo(), builder->elapsedTime()};
    }

    void collect(const QUuid& session, std::vector<QuantitySample> samples) override
    {
        auto found = core_->find(session);
        auto* tables = core_->tables();
        // The feed may have prepared its samples before a pause or an end, so the state is looked
        // at again here. Samples for a session that is not running are dropped, as are those for a
        // mirrored one, which has no builder.
        if (!found || !found->builder() || !tables || found->state() != WorkoutSessionState::running)
            return;
        try {
            found->builder()->collect(*tables, std::move(samples));
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("live samples not written: %1").arg(e.what()));
        }
    }

private:
    std::unique_ptr<HealthStore> owned_; // a store of its own; declared first, so it goes after the core
    std::shared_ptr<Core> core_;
};

} // namespace

std::unique_ptr<WorkoutSessionService> WorkoutSessionService::open(HealthStore& store, const QString& path)
{
    // The service keeps only a reference to this store, so the caller must keep the store alive
    // longer than the service.
    return std::make_unique<SQLiteWorkoutSessionService>(store, path);
}

std::unique_ptr<WorkoutSessionService> WorkoutSessionService::open(const QString& path)
{
    auto store = HealthStore::open(path);
    // Moving the owning pointer does not move the store, so the reference stays good. The service
    // then owns the store and destroys it after its core.
    HealthStore& reference = *store;
    return std::make_unique<SQLiteWorkoutSessionService>(reference, path, std::move(store));
}

namespace sessions {
LiveSampleTarget* liveSampleTarget(WorkoutSessionService& service)
{
    // Null for a service that takes no live samples, so callers have to check the result. The
    // pointer belongs to the service and must not outlive it.
    return dynamic_cast<LiveSampleTarget*>(&service);
}
} // namespace sessions

} // namespace vexlo::health

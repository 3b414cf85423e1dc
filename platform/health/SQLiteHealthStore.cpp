// The health store on its SQLite file. All database work runs on the store's serial queue with one connection,
// opened (and so checked) there as soon as the store exists; `authorizationStatus` answers synchronously from a
// second connection of its own. Changes made by other processes are noticed by polling SQLite's data version while
// live queries exist.

#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>

namespace vexlo::health {
namespace {

// While live queries exist, a commit by another process is noticed about this long after it at the
// latest, plus the time the queue is busy.
constexpr auto pollInterval = std::chrono::milliseconds(250);
// Locations handed to a route query's handler at a time.
constexpr int routeBatchSize = 500;

// Both switches belong to the process, not to one store: they act on every store opened in it.
std::atomic<int> availabilityOverride{-1}; // -1: not overridden
std::atomic<bool> denyRequests{false};

HealthError error(HealthError::Code code, QString message)
{
    return {code, std::move(message)};
}

// The two excluded types can be read but not written by the app. `requestAuthorization` refuses a
// whole request that asks to share one of them.
bool isShareable(ObjectType type)
{
    return isSampleType(type) && type != ObjectType::estimatedWorkoutEffortScore &&
           type != ObjectType::walkingHeartRateAverage;
}

// Catches a wrong mix of type and options before the database is asked. `mostRecent` counts as
// discrete here, so a cumulative type accepts the sum alone: step count with `cumulativeSum |
// mostRecent` (17) is refused.
std::optional<HealthError> checkOptions(QuantityType type, int options)
{
    if (options == statisticsNone)
        return error(HealthError::Code::invalidArgument, QStringLiteral("no statistics option"));
    const bool cumulative = aggregationStyle(type) == AggregationStyle::cumulative;
    if (cumulative && (options & (discreteAverage | discreteMin | discreteMax | mostRecent)))
        return error(HealthError::Code::invalidArgument,
                     QStringLiteral("discrete statistics of the cumulative type %1").arg(typeName(objectType(type))));
    if (!cumulative && (options & cumulativeSum))
        return error(HealthError::Code::invalidArgument,
                     QStringLiteral("a sum of the discrete type %1").arg(typeName(objectType(type))));
    return std::nullopt;
}

// The public operations copy or move their arguments into a job on `queue_` and return at once;
// completions and query handlers are called from those jobs. The members marked "queue only" have
// no lock, so new code may touch them only from such a job. The jobs hold a plain `this`, which is
// why the destructor drains the queue before the members go.
class SQLiteHealthStore final : public HealthStore
{
public:
    SQLiteHealthStore(QString path, AccessPrompt& prompt)
        : path_(std::move(path)), prompt_(prompt), queue_(QStringLiteral("com.vexlo.healthStore"))
    {
        // Ticks cost next to nothing while `liveCount_` is 0, so the timer simply runs for the
        // life of the store.
        pollTimer_.startRepeating(pollInterval);
        // The open reads the whole file to check it: on the queue, never on the thread that builds the store or
        // asks for an authorization status.
        queue_.async([this] {
            // A failure is not passed on here: it is logged, and the next operation tries to open
            // the file again through `precondition`. The promise is set either way, because
            // `authorizationStatus` may already be waiting for it.
            openDatabase();
            firstOpen_.set_value();
        });
    }

    ~SQLiteHealthStore() override
    {
        // The order matters: no more polling, then no more answers from the prompt and the waiting
        // requests failed, and only then the wait for whatever is still queued.
        pollTimer_.stop();
        detachAccessSheet();
        queue_.sync([] {}); // let queued work finish while the connection exists
    }

    /// Lets queued work finish, then closes both connections for good: SQLite folds the write-ahead log back into
    /// the file when no other connection to it remains, and removes it.
    void close() override
    {
        pollTimer_.stop();
        detachAccessSheet();
        queue_.sync([this] {
            // Without this flag the next operation would take the empty `db_` for a file not
            // opened yet and open it again. `live_` is emptied in the same job, so no later check
            // finds a query to fire.
            closed_ = true;
            live_.clear();
            liveCount_.store(0);
            db_.reset();
        });
        // The second connection is not owned by the queue, so it is closed under its own lock. The
        // flag keeps a later status call from opening it anew.
        std::lock_guard lock(statusMutex_);
        statusClosed_ = true;
        statusDb_.reset();
    }

    SerialQueue& queue() override { return queue_; }

    // Callable from any thread. Whatever goes wrong (store closed, file not openable, status
    // unreadable) is answered with `notDetermined`, so callers cannot tell a failure from a
    // question nobody has asked. The lock is held through the first open; other callers wait for
    // it too.
    AuthorizationStatus authorizationStatus(ObjectType type) const override
    {
        std::lock_guard lock(statusMutex_);
        if (statusClosed_)
            return AuthorizationStatus::notDetermined;
        if (!statusDb_) {
            // Once the queue holds the file open (checked), this connection opens without checking it again.
            firstOpened_.wait();
            // When this fails the pointer stays null, and the next call tries again.
            statusDb_ = HealthDatabase::open(path_);
        }
        if (!statusDb_)
            return AuthorizationStatus::notDetermined;
        try {
            return statusDb_->shareStatus(type);
        } catch (const std::exception& e) {
            Log::line(u"HealthStore", QStringLiteral("authorization status unreadable: %1").arg(e.what()));
            return AuthorizationStatus::notDetermined;
        }
    }

    void getRequestStatusForAuthorization(const TypeSet& share, const TypeSet& read,
                                          RequestStatusCompletion completion) override
    {
        // Tells whether a request for these types would bring up a question, without asking it. A
        // denied type counts as answered; only `notDetermined` leads to `shouldRequest`. Two empty
        // sets give `unnecessary`.
        queue_.async([this, share, read, completion = std::move(completion)] {
            const auto call = [&](AuthorizationRequestStatus status, std::optional<HealthError> failure) {
                if (completion)
                    completion(status, std::move(failure));
            };
            if (auto failure = precondition())
                return call(AuthorizationRequestStatus::unknown, failure);
            try {
                for (ObjectType type : share) {
                    if (db_->shareStatus(type) == AuthorizationStatus::notDetermined)
                        return call(AuthorizationRequestStatus::shouldRequest, std::nullopt);
                }
                for (ObjectType type : read) {
                    if (db_->readStatus(type) == AuthorizationStatus::notDetermined)
                        return call(AuthorizationRequestStatus::shouldRequest, std::nullopt);
                }
                call(AuthorizationRequestStatus::unnecessary, std::nullopt);
            } catch (const std::exception& e) {
                call(AuthorizationRequestStatus::unknown, inaccessible(e));
            }
        });
    }

    void requestAuthorization(const TypeSet& share, const TypeSet& read, Completion completion) override
    {
        // Read on the caller's thread at the moment of the call, so a switch flipped later does
        // not change a request that is still waiting behind another one's sheet.
        const bool deny = denyRequests.load();
        queue_.async([this, share, read, deny, completion = std::move(completion)]() mutable {
            const auto fail = [&](HealthError failure) {
                if (completion)
                    completion(false, std::move(failure));
            };
            if (auto failure = precondition())
                return fail(*failure);
            if (share.isEmpty() && read.isEmpty())
                return fail(error(HealthError::Code::invalidArgument, QStringLiteral("no types to ask for")));
            // One type that cannot be shared fails the whole request before anything is asked or
            // stored. The read set is not checked this way.
            for (ObjectType type : share) {
                if (!isShareable(type))
                    return fail(error(HealthError::Code::invalidArgument,
                                      QStringLiteral("%1 cannot be shared").arg(typeName(type))));
            }
            // The completion moves into the waiting request here. `fail` refers to the moved-from
            // variable, so it must not be used after this line.
            accessRequests_.push_back({share, read, deny, std::move(completion)});
            askNextAccessRequest();
        });
    }

    void execute(const std::shared_ptr<Query>& query) override
    {
        if (!query)
            return;
        // The captured pointer keeps the query alive until it has run, even when the caller drops
        // its own.
        queue_.async([this, query] { run(query); });
    }

    void stop(const std::shared_ptr<Query>& query) override
    {
        if (!query)
            return;
        // Marked at once on the caller's thread, so a query that is still queued or between two
        // route batches sees it early. Taking it off the live list has to wait for the queue,
        // which owns that list.
        QueryControl::markStopped(*query);
        queue_.async([this, query] {
            std::erase_if(live_, [&](const Live& live) { return live.query == query; });
            liveCount_.store(static_cast<int>(live_.size()));
        });
    }

    void enableBackgroundDelivery(ObjectType type, UpdateFrequency frequency, Completion completion) override
    {
        setDelivery(type, frequency, std::move(completion));
    }

    void disableBackgroundDelivery(ObjectType type, Completion completion) override
    {
        // No frequency means no delivery; both calls share `setDelivery`.
        setDelivery(type, std::nullopt, std::move(completion));
    }

    void save(std::vector<Sample> samples, Completion completion) override
    {
        queue_.async([this, samples = std::move(samples), completion = std::move(completion)]() mutable {
            HealthDatabase::WriteBatch batch;
            // Sorts the samples by kind into one batch, so they pass the checks and reach the
            // database together. A sample that names no source gets the app's own; one with a
            // bundle identifier keeps what it has, and version and product type are left alone in
            // both cases.
            for (auto& sample : samples) {
                std::visit(
                    [](auto& object) {
                        if (object.sourceRevision.source.bundleIdentifier.isEmpty())
                            object.sourceRevision.source = Source::defaultSource();
                    },
                    sample);
                // Three kinds exist in `Sample`, so the last branch can only be a route. It is
                // stored with an empty location list; `saveRoute` is the way to store its
                // positions. A fourth kind would make the `std::get` there throw.
                if (auto* quantity = std::get_if<QuantitySample>(&sample))
                    batch.quantities.push_back(std::move(*quantity));
                else if (auto* workout = std::get_if<Workout>(&sample))
                    batch.workouts.push_back(std::move(*workout));
                else
                    batch.routes.push_back({std::move(std::get<WorkoutRoute>(sample)), {}});
            }
            writeBatch(batch, completion);
        });
    }

    void saveRoute(WorkoutRoute route, std::vector<Location> locations, Completion completion) override
    {
        queue_.async([this, route = std::move(route), locations = std::move(locations),
                      completion = std::move(completion)]() mutable {
            // Same rule as in `save`: the default source fills in only where no bundle identifier
            // is given.
            if (route.sourceRevision.source.bundleIdentifier.isEmpty())
                route.sourceRevision.source = Source::defaultSource();
            HealthDatabase::WriteBatch batch;
            batch.routes.push_back({std::move(route), std::move(locations)});
            writeBatch(batch, completion);
        });
    }

    void deleteObject(ObjectType type, const QUuid& uuid, Completion completion) override
    {
        queue_.async([this, type, uuid, completion = std::move(completion)] {
            const auto call = [&](bool success, std::optional<HealthError> failure) {
                if (completion)
                    completion(success, std::move(failure));
            };
            if (auto failure = precondition())
                return call(false, failure);
            // Deleting needs the permission to write the type. The check reads `db_`, so it must
            // follow `precondition`, which opens it.
            if (auto failure = shareCheck(type))
                return call(false, failure);
            QString message;
            bool deleted = false;
            try {
                deleted = db_->deleteObject(type, uuid, &message);
            } catch (const std::exception& e) {
                return call(false, inaccessible(e));
            }
            // No exception but nothing deleted: the request itself was wrong, and the database's
            // message says why. An exception is reported as an inaccessible database instead.
            if (!deleted)
                return call(false, error(HealthError::Code::invalidArgument, message));
            call(true, std::nullopt);
            // Forced, because this connection's own commits do not move its data version. The
            // caller hears of the success before the live queries hear of the change.
            checkForChanges(true);
        });
    }

    void relateWorkoutEffortSample(const QUuid& sample, const QUuid& workout, Completion completion) override
    {
        setEffortRelation(sample, workout, true, std::move(completion));
    }

    void unrelateWorkoutEffortSample(const QUuid& sample, const QUuid& workout, Completion completion) override
    {
        setEffortRelation(sample, workout, false, std::move(completion));
    }

    void preferredWorkoutZoneConfiguration(QuantityType type, ZoneConfigurationCompletion completion) override
    {
        queue_.async([this, type, completion = std::move(completion)] {
            const auto call = [&](std::optional<WorkoutZoneConfiguration> value, std::optional<HealthError> failure) {
                if (completion)
                    completion(std::move(value), std::move(failure));
            };
            if (auto failure = precondition())
                return call(std::nullopt, failure);
            try {
                call(db_->preferredZoneConfiguration(type), std::nullopt);
            } catch (const std::exception& e) {
                call(std::nullopt, inaccessible(e));
            }
        });
    }

private:
    /// An effort rating is related to its workout by the sample's workout link, as samples recorded for it are.
    void setEffortRelation(const QUuid& sample, const QUuid& workout, bool relate, Completion completion)
    {
        queue_.async([this, sample, workout, relate, completion = std::move(completion)] {
            const auto call = [&](bool success, std::optional<HealthError> failure) {
                if (completion)
                    completion(success, std::move(failure));
            };
            if (auto failure = precondition())
                return call(false, failure);
            if (auto failure = shareCheck(ObjectType::workoutEffortScore))
                return call(false, failure);
            // Both keys are bound as the 16 raw bytes of the UUID, since the `uuid` columns are
            // compared with bytes and not with text.
            const QByteArray sampleKey = sample.toRfc4122();
            const QByteArray workoutKey = workout.toRfc4122();
            try {
                SQLite::Database& db = db_->connection();
                // Only a new link needs an existing workout. Removing one matches on the link
                // itself and also works when the workout is gone.
                if (relate) {
                    SQLite::Statement exists(db, "SELECT 1 FROM workouts WHERE uuid = ?1");
                    exists.bind(1, workoutKey.constData(), int(workoutKey.size()));
                    if (!exists.executeStep())
                        return call(false, error(HealthError::Code::invalidArgument,
                                                 QStringLiteral("no workout %1").arg(workout.toString())));
                }
                // Relating replaces whatever link the rating had. Unrelating clears it only if it
                // points at this workout: a rating linked to workout A stays linked when asked to
                // leave workout B. The type condition keeps other samples of a workout from being
                // moved this way.
                SQLite::Statement update(db, relate ? "UPDATE quantity_samples SET workout_uuid = ?2 WHERE uuid = ?1 "
                                                      "AND type = ?3"
                                                    : "UPDATE quantity_samples SET workout_uuid = NULL WHERE uuid = "
                                                      "?1 AND type = ?3 AND workout_uuid = ?2");
                update.bind(1, sampleKey.constData(), int(sampleKey.size()));
                update.bind(2, workoutKey.constData(), int(workoutKey.size()));
                update.bind(3, static_cast<int>(ObjectType::workoutEffortScore));
                // `exec` returns the number of changed rows. Zero means that no effort rating has
                // this UUID or, when unrelating, that it is not linked to the given workout.
                if (update.exec() == 0)
                    return call(false, error(HealthError::Code::invalidArgument,
                                             QStringLiteral("no effort sample %1 %2 that workout")
                                                 .arg(sample.toString(),
                                                      relate ? QStringLiteral("for") : QStringLiteral("related to"))));
            } catch (const std::exception& e) {
                return call(false, inaccessible(e));
            }
            call(true, std::nullopt);
        });
    }

    /// A request for health access, waiting for its turn or for the sheet's answer.
    struct AccessRequestWaiting
    {
        TypeSet share;
        TypeSet read;
        // The value of `denyRequests` when the request was made; such a request is answered with
        // no and the prompt is not asked.
        bool deny = false;
        Completion completion;
    };

    /// Where the sheet's answer goes: the store while it is open.
    struct AnswerTarget
    {
        // Held while an answer is put on the queue, so `detachAccessSheet` cannot take the store
        // away between the look at `store` and its use.
        std::mutex mutex;
        SQLiteHealthStore* store = nullptr;
    };

    /// The one answer a prompt gives a request, and whether it came while the store was still asking.
    struct PromptAnswer
    {
        std::mutex mutex;
        // True while `prompt_.ask` is still running. It decides the way an answer takes: returned
        // by `askPrompt` directly, or sent to the queue.
        bool asking = true;
        // Empty until the first answer, which is the one that counts.
        std::optional<bool> allowed;
    };

    // Access requests (queue only) -------------------------------------------------------------------------

    /// The types of `request` that nobody has answered yet.
    AccessRequest unanswered(const AccessRequestWaiting& request) const
    {
        // Worked out anew each time it is needed, because an earlier request or another process
        // may have answered some of the types in between. Types that were denied are left out, so
        // nobody is asked about them twice.
        AccessRequest ask;
        for (ObjectType type : request.share) {
            if (db_->shareStatus(type) == AuthorizationStatus::notDetermined)
                ask.share.insert(type);
        }
        for (ObjectType type : request.read) {
            if (db_->readStatus(type) == AuthorizationStatus::notDetermined)
                ask.read.insert(type);
        }
        return ask;
    }

    void storeAnswer(const AccessRequest& ask, bool allowed)
    {
        // The one answer goes to every type in `ask`, for writing and for reading alike. The log
        // counts both sets: sharing steps and reading steps and heart rate makes 3 types.
        const auto answer = allowed ? AuthorizationStatus::sharingAuthorized : AuthorizationStatus::sharingDenied;
        db_->setShareStatus(ask.share, answer);
        db_->setReadStatus(ask.read, answer);
        Log::line(u"HealthStore", QStringLiteral("authorization %1 for %2 types")
                                      .arg(allowed ? QStringLiteral("granted") : QStringLiteral("denied"))
                                      .arg(ask.share.size() + ask.read.size()));
    }

    /// Takes the first waiting request off and calls its completion.
    void finishFirstAccessRequest(bool success, std::optional<HealthError> failure)
    {
        // Moved out and taken off before the completion runs, so the completion sees a queue
        // without it. A reference to the first request is dead after this call.
        AccessRequestWaiting request = std::move(accessRequests_.front());
        accessRequests_.pop_front();
        if (request.completion)
            request.completion(success, std::move(failure));
    }

    static HealthError refused()
    {
        return error(HealthError::Code::authorizationDenied, QStringLiteral("the user did not allow access"));
    }

    /// Completes the first waiting request with the person's answer.
    void finishAnswered(bool allowed)
    {
        if (allowed)
            finishFirstAccessRequest(true, std::nullopt);
        else
            finishFirstAccessRequest(false, refused());
    }

    /// Asks the prompt; the answer when it came before `ask` returned, none when it comes later (through
    /// `sheetAnswered`, on the queue).
    std::optional<bool> askPrompt(const AccessRequest& request)
    {
        // Shared with the callback, because a sheet may answer long after this function has
        // returned.
        auto answer = std::make_shared<PromptAnswer>();
        // The callback holds the target and not the store: an answer that comes after the store
        // has closed finds a null pointer and does nothing.
        prompt_.ask(request, [target = answerTarget_, answer](bool allowed) {
            {
                std::lock_guard lock(answer->mutex);
                // A prompt that answers twice is heard once.
                if (answer->allowed)
                    return;
                answer->allowed = allowed;
                // `askPrompt` will return this answer itself. Queuing it as well would apply it a
                // second time, perhaps to the next request.
                if (answer->asking)
                    return;
            }
            std::lock_guard lock(target->mutex);
            if (SQLiteHealthStore* store = target->store)
                store->queue_.async([store, allowed] { store->sheetAnswered(allowed); });
        });
        // Clearing the flag and reading the answer under one lock leaves no gap: an answer from
        // another thread comes either before, and is returned here, or after, and goes through the
        // queue. It cannot get lost or be used twice.
        std::lock_guard lock(answer->mutex);
        answer->asking = false;
        return answer->allowed;
    }

    /// Answers the waiting requests in order, until one needs the sheet.
    void askNextAccessRequest()
    {
        // One sheet at a time. Suppose two requests for step count arrive: the first puts the
        // sheet up and the second waits. Once the first is answered, the second has nothing left
        // to ask and succeeds without a sheet, even when the answer was no, since success here
        // means that every type has an answer.
        while (!sheetUp_ && !accessRequests_.empty()) {
            const AccessRequestWaiting& next = accessRequests_.front();
            try {
                const AccessRequest ask = unanswered(next);
                if (ask.share.isEmpty() && ask.read.isEmpty()) {
                    finishFirstAccessRequest(true, std::nullopt); // nothing to ask: no sheet
                    continue;
                }
                // Stored like a real refusal, so later requests for these types do not ask again.
                if (next.deny) {
                    storeAnswer(ask, false);
                    finishAnswered(false);
                    continue;
                }
                // Set before the prompt is asked. When no answer comes back at once it stays set,
                // which ends this loop and lets `sheetAnswered` know that an answer is due.
                sheetUp_ = true;
                if (const std::optional<bool> allowed = askPrompt(ask)) {
                    // Answered before a sheet went up (NoAccessPrompt): within this request, as if nobody was asked.
                    sheetUp_ = false;
                    storeAnswer(ask, *allowed);
                    finishAnswered(*allowed);
                }
            } catch (const std::exception& e) {
                // Only this request fails. The loop goes on with the next one, which it could not
                // do if the sheet still counted as up.
                sheetUp_ = false;
                finishFirstAccessRequest(false, inaccessible(e));
            }
        }
    }

    void sheetAnswered(bool allowed)
    {
        // An answer with no sheet up belongs to no request and is dropped.
        if (!sheetUp_ || accessRequests_.empty())
            return;
        sheetUp_ = false;
        try {
            // What another process answered meanwhile (vexlo-device) keeps its answer.
            storeAnswer(unanswered(accessRequests_.front()), allowed);
            finishAnswered(allowed);
        } catch (const std::exception& e) {
            finishFirstAccessRequest(false, inaccessible(e));
        }
        // The sheet is free again, so the requests that came in meanwhile get their turn.
        askNextAccessRequest();
    }

    void failWaitingAccessRequests()
    {
        // Each waiting request still gets its completion called, so no caller waits forever for a
        // closed store. Nothing is stored for them: their types stay unanswered.
        sheetUp_ = false;
        while (!accessRequests_.empty())
            finishFirstAccessRequest(false, error(HealthError::Code::authorizationNotDetermined,
                                                  QStringLiteral("the store closed before access was answered")));
    }

    // A query that stays registered after its first run. The entry shares ownership of the query,
    // so it lives until it is stopped or the store closes.
    struct Live
    {
        std::shared_ptr<Query> query;
        ObjectType type;
        // The version of the type that the query was last told about; a different one means there
        // is news.
        qint64 seenVersion = 0;
        // Where the last report ended, and so where the next one begins.
        std::optional<qint64> anchor; // anchored queries
    };

    static std::shared_ptr<AnswerTarget> makeAnswerTarget(SQLiteHealthStore* store)
    {
        auto target = std::make_shared<AnswerTarget>();
        target->store = store;
        return target;
    }

    // Queue-only helpers ------------------------------------------------------------------------------------

    /// Opens the file when needed; the error every operation fails with when that is not possible.
    std::optional<HealthError> precondition()
    {
        // The order counts. With health data switched off the file is not touched at all, and a
        // closed store is turned away before `openDatabase` could open it again.
        if (!isHealthDataAvailable())
            return error(HealthError::Code::healthDataUnavailable, QStringLiteral("health data is not available"));
        if (closed_)
            return error(HealthError::Code::databaseInaccessible, QStringLiteral("the health store is closed"));
        return openDatabase();
    }

    std::optional<HealthError> openDatabase()
    {
        // Cheap once open, so every operation may call it. After a failure each operation tries
        // again, which lets the store recover when the file becomes readable later.
        if (db_)
            return std::nullopt;
        QString message;
        db_ = HealthDatabase::open(path_, &message);
        if (!db_) {
            // Retries repeat the same error, so it goes to the log once and again only when the
            // text changes.
            if (message != lastOpenError_)
                Log::line(u"HealthStore", message);
            lastOpenError_ = message;
            return error(HealthError::Code::databaseInaccessible, message);
        }
        return std::nullopt;
    }

    // Turns an exception from the database into the error callers get, and logs it with the path
    // of the file.
    HealthError inaccessible(const std::exception& e)
    {
        const QString message = QStringLiteral("%1: %2").arg(path_, QString::fromUtf8(e.what()));
        Log::line(u"HealthStore", message);
        return error(HealthError::Code::databaseInaccessible, message);
    }

    // Lets database exceptions through; `queryPrecondition` catches them. `shareCheck` catches its
    // own, because its callers use it outside their `try` blocks.
    std::optional<HealthError> readCheck(ObjectType type)
    {
        switch (db_->readStatus(type)) {
        case AuthorizationStatus::sharingAuthorized:
            return std::nullopt;
        case AuthorizationStatus::sharingDenied:
            return error(HealthError::Code::authorizationDenied,
                         QStringLiteral("reading %1 is not allowed").arg(typeName(type)));
        case AuthorizationStatus::notDetermined:
            // Leaves the switch for the return below it. Having no `default` lets the compiler
            // point out a status added later.
            break;
        }
        return error(HealthError::Code::authorizationNotDetermined,
                     QStringLiteral("reading %1 was not asked for").arg(typeName(type)));
    }

    std::optional<HealthError> shareCheck(ObjectType type)
    {
        try {
            switch (db_->shareStatus(type)) {
            case AuthorizationStatus::sharingAuthorized:
                return std::nullopt;
            case AuthorizationStatus::sharingDenied:
                return error(HealthError::Code::authorizationDenied,
                             QStringLiteral("writing %1 is not allowed").arg(typeName(type)));
            case AuthorizationStatus::notDetermined:
                break;
            }
        } catch (const std::exception& e) {
            return inaccessible(e);
        }
        return error(HealthError::Code::authorizationNotDetermined,
                     QStringLiteral("writing %1 was not asked for").arg(typeName(type)));
    }

    // The common end of `save` and `saveRoute`. All checks come before the write, so one type
    // without permission or one sample that is too early refuses the whole batch with nothing
    // stored.
    void writeBatch(const HealthDatabase::WriteBatch& batch, const Completion& completion)
    {
        const auto call = [&](bool success, std::optional<HealthError> failure) {
            if (completion)
                completion(success, std::move(failure));
        };
        if (auto failure = precondition())
            return call(false, failure);
        // A set, so a thousand heart-rate samples cost one permission check.
        TypeSet types;
        for (const auto& sample : batch.quantities)
            types.insert(objectType(sample.type));
        if (!batch.workouts.empty())
            types.insert(ObjectType::workout);
        if (!batch.routes.empty())
            types.insert(ObjectType::workoutRoute);
        for (ObjectType type : types) {
            if (auto failure = shareCheck(type))
                return call(false, failure);
        }
        const QDateTime earliest = earliestPermittedSampleDate();
        // The limit itself is allowed: a start at exactly midnight UTC on 1 January 2000 passes, a
        // millisecond earlier does not. An invalid date is not judged here and goes on to the
        // database.
        const auto tooEarly = [&](const QDateTime& date) { return date.isValid() && date < earliest; };
        for (const auto& sample : batch.quantities) {
            if (tooEarly(sample.startDate))
                return call(false, error(HealthError::Code::invalidArgument, QStringLiteral("sample before 2000")));
        }
        for (const auto& workout : batch.workouts) {
            if (tooEarly(workout.startDate))
                return call(false, error(HealthError::Code::invalidArgument, QStringLiteral("workout before 2000")));
        }
        QString message;
        if (!db_->write(batch, &message)) {
            Log::line(u"HealthStore", QStringLiteral("save failed: %1").arg(message));
            return call(false, error(HealthError::Code::invalidArgument, message));
        }
        call(true, std::nullopt);
        checkForChanges(true);
    }

    void setDelivery(ObjectType type, std::optional<UpdateFrequency> frequency, Completion completion)
    {
        queue_.async([this, type, frequency, completion = std::move(completion)] {
            const auto call = [&](bool success, std::optional<HealthError> failure) {
                if (completion)
                    completion(success, std::move(failure));
            };
            if (auto failure = precondition())
                return call(false, failure);
            // Types that exist for authorization only have no samples, so there is nothing an
            // observer could be woken for.
            if (!isSampleType(type))
                return call(false, error(HealthError::Code::invalidArgument,
                                         QStringLiteral("%1 has no updates").arg(typeName(type))));
            try {
                db_->setBackgroundDelivery(type, frequency);
            } catch (const std::exception& e) {
                return call(false, inaccessible(e));
            }
            call(true, std::nullopt);
        });
    }

    // Queries -----------------------------------------------------------------------------------------------

    void run(const std::shared_ptr<Query>& query)
    {
        // Queries that can stay live are passed on with their shared pointer, because `addLive`
        // has to keep them. The others need only a reference: the job that called this holds them
        // until it ends.
        if (auto* statistics = dynamic_cast<StatisticsQuery*>(query.get()))
            return runStatistics(*statistics);
        if (auto* collection = dynamic_cast<StatisticsCollectionQuery*>(query.get()))
            return runCollection(query, *collection);
        if (auto* sample = dynamic_cast<SampleQuery*>(query.get()))
            return runSamples(*sample);
        if (auto* anchored = dynamic_cast<AnchoredObjectQuery*>(query.get()))
            return runAnchored(query, *anchored);
        if (auto* observer = dynamic_cast<ObserverQuery*>(query.get()))
            return runObserver(query, *observer);
        if (auto* route = dynamic_cast<WorkoutRouteQuery*>(query.get()))
            return runRoute(*route);
    }

    std::optional<HealthError> queryPrecondition(const Query& query, ObjectType type)
    {
        // Checked first, so a query stopped while it waited in the queue costs no database work.
        if (query.isStopped())
            return error(HealthError::Code::queryStopped, QStringLiteral("the query was stopped"));
        if (auto failure = precondition())
            return failure;
        // Must come before the permission check, so that a type without samples is reported as a
        // wrong argument and not as a missing permission.
        if (!isSampleType(type))
            return error(HealthError::Code::invalidArgument,
                         QStringLiteral("%1 has no samples to query").arg(typeName(type)));
        try {
            return readCheck(type);
        } catch (const std::exception& e) {
            return inaccessible(e);
        }
    }

    void runStatistics(StatisticsQuery& query)
    {
        const auto call = [&](std::optional<Statistics> statistics, std::optional<HealthError> failure) {
            if (query.handler)
                query.handler(std::move(statistics), std::move(failure));
        };
        if (auto failure = queryPrecondition(query, objectType(query.type)))
            return call(std::nullopt, failure);
        if (auto failure = checkOptions(query.type, query.options))
            return call(std::nullopt, failure);
        try {
            auto statistics = db_->statistics(query.type, query.predicate, query.options);
            // Nothing matched. Callers get an error with its own code and can tell this from a sum
            // that is really 0.
            if (!statistics)
                return call(std::nullopt, error(HealthError::Code::noData,
                                                QStringLiteral("No data available for the specified predicate.")));
            call(std::move(statistics), std::nullopt);
        } catch (const std::exception& e) {
            call(std::nullopt, inaccessible(e));
        }
    }

    std::optional<StatisticsCollection> computeCollection(const StatisticsCollectionQuery& query)
    {
        const ObjectType type = objectType(query.type);
        // Read once and used for the indexes, the boundaries and the result, so a change of time
        // zone halfway through cannot mix two calendars.
        const QTimeZone zone = Calendar::current().timeZone;
        // A sample can reach past its start by at most this much, which is what bounds the range
        // below.
        const qint64 longest = db_->longestSampleDuration(type);
        const auto span = db_->startSpan(type);
        std::vector<Statistics> computed;
        if (span) {
            // The data bounds the range: intervals before the first or after the last sample hold nothing.
            QDateTime start = span->first;
            if (query.predicate.startDate && *query.predicate.startDate > start)
                start = *query.predicate.startDate;
            // No sample ends later than the last start plus the longest duration. With a last
            // start at 10:00 and a longest sample of 30 minutes the range ends at 10:30; a
            // predicate that ends at 09:00 cuts it to 09:30, since a sample starting just before
            // 09:00 may run on that long.
            QDateTime end = span->second.addMSecs(longest);
            if (query.predicate.endDate) {
                const QDateTime reach = query.predicate.endDate->addMSecs(longest);
                if (reach < end)
                    end = reach;
            }
            // A predicate that starts after all the data leaves an empty range, and the collection
            // comes back without intervals, as it does when the type has no samples.
            if (start <= end) {
                const qint64 first = intervals::indexOf(query.anchorDate, query.intervalComponents, zone, start);
                const qint64 last = intervals::indexOf(query.anchorDate, query.intervalComponents, zone, end);
                std::vector<QDateTime> boundaries;
                // n intervals have n + 1 boundaries. Intervals 3 to 5 need boundaries 3, 4, 5 and
                // 6, which is 5 - 3 + 2 = 4.
                boundaries.reserve(static_cast<size_t>(last - first + 2));
                for (qint64 k = first; k <= last + 1; ++k)
                    boundaries.push_back(intervals::boundary(query.anchorDate, query.intervalComponents, zone, k));
                computed = db_->intervalStatistics(query.type, query.predicate, query.options, boundaries);
            }
        }
        return StatisticsCollection(query.type, query.anchorDate, query.intervalComponents, zone, std::move(computed));
    }

    void runCollection(const std::shared_ptr<Query>& shared, StatisticsCollectionQuery& query)
    {
        const auto call = [&](std::optional<StatisticsCollection> collection, std::optional<HealthError> failure) {
            if (query.initialResultsHandler)
                query.initialResultsHandler(std::move(collection), std::move(failure));
        };
        if (auto failure = queryPrecondition(query, objectType(query.type)))
            return call(std::nullopt, failure);
        if (auto failure = checkOptions(query.type, query.options))
            return call(std::nullopt, failure);
        // The interval arithmetic divides time by this length from this anchor, so both must be
        // valid before it starts.
        if (!query.intervalComponents.isValid() || !query.anchorDate.isValid())
            return call(std::nullopt, error(HealthError::Code::invalidArgument,
                                            QStringLiteral("a collection needs an anchor and one interval")));
        try {
            auto collection = computeCollection(query);
            const qint64 version = db_->typeVersions()[objectType(query.type)];
            call(std::move(collection), std::nullopt);
            // Without an update handler the query is done after its first result. The handler just
            // called may have stopped it, hence the second look at `isStopped`.
            if (query.updateHandler && !query.isStopped())
                addLive({shared, objectType(query.type), version, std::nullopt});
        } catch (const std::exception& e) {
            call(std::nullopt, inaccessible(e));
        }
    }

    void runSamples(SampleQuery& query)
    {
        const auto call = [&](std::optional<std::vector<Sample>> samples, std::optional<HealthError> failure) {
            if (query.handler)
                query.handler(std::move(samples), std::move(failure));
        };
        if (auto failure = queryPrecondition(query, query.sampleType))
            return call(std::nullopt, failure);
        // Zero is allowed: it is `queryNoLimit`.
        if (query.limit < 0)
            return call(std::nullopt, error(HealthError::Code::invalidArgument, QStringLiteral("negative limit")));
        try {
            call(db_->samples(query.sampleType, query.predicate, query.limit, query.sortDescriptors), std::nullopt);
        } catch (const std::exception& e) {
            call(std::nullopt, inaccessible(e));
        }
    }

    void runAnchored(const std::shared_ptr<Query>& shared, AnchoredObjectQuery& query)
    {
        // A null `changes` means failure: the handler then gets the error and no lists and no
        // anchor.
        const auto call = [&](HealthDatabase::Changes* changes, std::optional<HealthError> failure) {
            if (!query.resultsHandler)
                return;
            if (changes)
                query.resultsHandler(std::move(changes->added), std::move(changes->deleted),
                                     QueryAnchor(changes->anchor), std::nullopt);
            else
                query.resultsHandler(std::nullopt, std::nullopt, std::nullopt, std::move(failure));
        };
        if (auto failure = queryPrecondition(query, query.sampleType))
            return call(nullptr, failure);
        if (query.limit < 0)
            return call(nullptr, error(HealthError::Code::invalidArgument, QStringLiteral("negative limit")));
        try {
            // Read before the changes on purpose. If another process commits between the two
            // reads, the stored version is already out of date and the next check looks again; the
            // other way round that commit could go unnoticed.
            const qint64 version = db_->typeVersions()[query.sampleType];
            std::optional<qint64> anchor;
            if (query.anchor)
                anchor = query.anchor->value();
            auto changes = db_->changes(query.sampleType, query.predicate, anchor, query.limit);
            const qint64 next = changes.anchor;
            call(&changes, std::nullopt);
            if (query.updateHandler && !query.isStopped())
                addLive({shared, query.sampleType, version, next});
        } catch (const std::exception& e) {
            call(nullptr, inaccessible(e));
        }
    }

    void runObserver(const std::shared_ptr<Query>& shared, ObserverQuery& query)
    {
        // An observer that was stopped before it ran hears nothing; other failures reach its
        // handler.
        if (auto failure = queryPrecondition(query, query.sampleType)) {
            if (query.updateHandler && failure->code != HealthError::Code::queryStopped)
                query.updateHandler(
                    query, [] {}, failure);
            return;
        }
        try {
            // An observer has no first result. It starts from the version of this moment, so its
            // handler is called only for changes that come later.
            addLive({shared, query.sampleType, db_->typeVersions()[query.sampleType], std::nullopt});
        } catch (const std::exception& e) {
            if (query.updateHandler)
                query.updateHandler(
                    query, [] {}, inaccessible(e));
        }
    }

    void runRoute(WorkoutRouteQuery& query)
    {
        const auto fail = [&](const HealthError& failure) {
            if (query.handler)
                query.handler(std::nullopt, true, failure);
        };
        if (auto failure = queryPrecondition(query, ObjectType::workoutRoute))
            return fail(*failure);
        try {
            // A batch shorter than the limit is the last one. 1200 locations arrive as 500, 500
            // and 200; exactly 1000 arrive as 500, 500 and an empty batch that carries the end
            // mark.
            for (int offset = 0;; offset += routeBatchSize) {
                auto batch = db_->routeLocations(query.route.uuid, offset, routeBatchSize);
                // No batch means that the route is unknown, unlike an empty batch, which is a
                // normal end.
                if (!batch)
                    return fail(error(HealthError::Code::invalidArgument, QStringLiteral("the route is not there")));
                // Worked out before the batch is moved into the handler, after which its size says
                // nothing.
                const bool done = batch->size() < static_cast<size_t>(routeBatchSize);
                // Looked at between batches, so a handler can stop a long route halfway. It then
                // gets no closing call.
                if (query.isStopped())
                    return;
                if (query.handler)
                    query.handler(std::move(*batch), done, std::nullopt);
                if (done)
                    return;
            }
        } catch (const std::exception& e) {
            fail(inaccessible(e));
        }
    }

    // Live queries and change detection ---------------------------------------------------------------------

    void addLive(Live live)
    {
        // A query executed twice is listed once, otherwise each change would fire it twice.
        if (std::any_of(live_.begin(), live_.end(), [&](const Live& other) { return other.query == live.query; }))
            return;
        // While nothing is live nobody follows the data version, so the remembered one may be old.
        // The first live query takes a fresh one, or -1 when it cannot be read, so that the next
        // poll does the full comparison.
        if (live_.empty()) {
            try {
                lastDataVersion_ = db_->dataVersion();
            } catch (const std::exception&) {
                lastDataVersion_ = -1;
            }
        }
        live_.push_back(std::move(live));
        liveCount_.store(static_cast<int>(live_.size()));
    }

    /// Fires the live queries whose type changed. `force`: this connection wrote (its data version only
    /// moves for other connections' commits).
    void checkForChanges(bool force)
    {
        if (live_.empty() || !db_)
            return;
        std::map<ObjectType, qint64> versions;
        try {
            // Two steps keep idle polls cheap: a single number for the whole file first, and the
            // versions per type only when it has moved or this connection wrote.
            const qint64 dataVersion = db_->dataVersion();
            if (!force && dataVersion == lastDataVersion_)
                return;
            lastDataVersion_ = dataVersion;
            versions = db_->typeVersions();
        } catch (const std::exception& e) {
            Log::line(u"HealthStore", QStringLiteral("change check failed: %1").arg(e.what()));
            return;
        }
        // Handlers may stop queries (or start new ones): walk a copy.
        const std::vector<Live> live = live_;
        for (const auto& entry : live) {
            // A type missing from the map counts as version 0 here and also where queries are
            // registered, so a type without any changes does not fire.
            const qint64 version = versions[entry.type];
            // Looked at for each entry because the handler of an earlier one may have stopped this
            // one, which the copy would not show.
            if (version == entry.seenVersion || entry.query->isStopped())
                continue;
            // Noted before the handler runs, and in `live_` itself, since `entry` is only a copy.
            // Otherwise the next check would report the same change again.
            updateSeen(entry.query, version);
            fire(entry);
        }
    }

    void updateSeen(const std::shared_ptr<Query>& query, qint64 version)
    {
        for (auto& entry : live_) {
            // Finds the entry by its query, because positions in `live_` may have shifted since
            // the copy was made. A query stopped meanwhile is simply not found.
            if (entry.query == query)
                entry.seenVersion = version;
        }
    }

    void fire(const Live& entry)
    {
        Query& query = *entry.query;
        if (auto* observer = dynamic_cast<ObserverQuery*>(&query)) {
            // Observers are registered even without a handler, so it is tested here. The other two
            // kinds become live only when they have an update handler, and theirs is called
            // without a test.
            if (observer->updateHandler)
                observer->updateHandler(
                    *observer, [] {}, std::nullopt);
        } else if (auto* anchored = dynamic_cast<AnchoredObjectQuery*>(&query)) {
            try {
                auto changes = db_->changes(anchored->sampleType, anchored->predicate, entry.anchor, anchored->limit);
                // The anchor moves on even when nothing is reported, so the same stretch of
                // changes is not read again next time.
                for (auto& other : live_) {
                    if (other.query == entry.query)
                        other.anchor = changes.anchor;
                }
                // Versions are kept per type, but the query also has a predicate: a new sample of
                // the type that it does not select fires nothing.
                if (changes.added.empty() && changes.deleted.empty())
                    return;
                anchored->updateHandler(std::move(changes.added), std::move(changes.deleted),
                                        QueryAnchor(changes.anchor), std::nullopt);
            } catch (const std::exception& e) {
                anchored->updateHandler(std::nullopt, std::nullopt, std::nullopt, inaccessible(e));
            }
        } else if (auto* collection = dynamic_cast<StatisticsCollectionQuery*>(&query)) {
            try {
                // Computed anew as a whole, since one changed sample can touch several intervals.
                collection->updateHandler(computeCollection(*collection), std::nullopt);
            } catch (const std::exception& e) {
                collection->updateHandler(std::nullopt, inaccessible(e));
            }
        }
    }

    /// An answer from now on finds no store; one given before is on the queue already, and requests still waiting
    /// for the sheet fail.
    void detachAccessSheet()
    {
        {
            std::lock_guard lock(answerTarget_->mutex);
            answerTarget_->store = nullptr;
        }
        // The lock is released before this wait, so a job on the queue that needs it cannot block
        // the two for good. Answers queued earlier run ahead of this job and are still stored.
        queue_.sync([this] { failWaitingAccessRequests(); });
    }

    const QString path_;
    // Not owned: the prompt must outlive the store.
    AccessPrompt& prompt_;
    std::unique_ptr<HealthDatabase> db_; // queue only
    bool closed_ = false;                // queue only
    QString lastOpenError_;
    std::vector<Live> live_; // queue only
    qint64 lastDataVersion_ = -1;
    // Follows the size of `live_` and is set wherever that list changes.
    std::atomic<int> liveCount_{0};

    std::deque<AccessRequestWaiting> accessRequests_; // queue only
    bool sheetUp_ = false;                            // queue only
    // Shared with the callbacks given to the prompt, which may outlive the store.
    const std::shared_ptr<AnswerTarget> answerTarget_ = makeAnswerTarget(this);

    mutable std::mutex statusMutex_;
    // Opened by the first status call, not with the store.
    mutable std::unique_ptr<HealthDatabase> statusDb_;
    bool statusClosed_ = false;    // guarded by statusMutex_
    std::promise<void> firstOpen_; // set on the queue after its first open, whether that succeeded or not
    // Takes its state from `firstOpen_`, so it must stay declared after it. It is shared so that
    // status calls from several threads can wait on it, also after it is set.
    const std::shared_future<void> firstOpened_ = firstOpen_.get_future().share();

    // Declared last: the queue's thread is joined before the members it uses go away.
    SerialQueue queue_;
    /// Looks for other processes' changes on the queue while live queries exist.
    Timer pollTimer_{queue_, [this] {
                         if (liveCount_.load() > 0)
                             checkForChanges(false);
                     }};
};

} // namespace

std::unique_ptr<HealthStore> HealthStore::open(const QString& path, AccessPrompt& prompt)
{
    return std::make_unique<SQLiteHealthStore>(path, prompt);
}

std::unique_ptr<HealthStore> HealthStore::open(const QString& path)
{
    // Static because the store keeps only a reference to it; a local one would be gone when this
    // function returns.
    static NoAccessPrompt noOne; // answers and keeps nothing
    return open(path, noOne);
}

QString HealthStore::defaultPath()
{
    return DataDirectory::platform() + QStringLiteral("/health.sqlite3");
}

bool HealthStore::isHealthDataAvailable()
{
    const int override = availabilityOverride.load();
    // -1 leaves health data available, 1 says so explicitly and 0 switches it off; `precondition`
    // then fails every operation that goes through it.
    return override < 0 ? true : override == 1;
}

void HealthStore::setHealthDataAvailableForTesting(std::optional<bool> available)
{
    availabilityOverride.store(available ? (*available ? 1 : 0) : -1);
}

QDateTime HealthStore::earliestPermittedSampleDate()
{
    // Given in UTC, so the limit is the same instant in every time zone. `writeBatch` compares
    // sample and workout starts with it.
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
}

void HealthStore::setDeniesAuthorizationRequests(bool deny)
{
    // Acts on requests made from now on; those already waiting keep the value they were made with.
    denyRequests.store(deny);
}

bool HealthStore::deniesAuthorizationRequests()
{
    return denyRequests.load();
}

} // namespace vexlo::health

/*
 * The service owns one serial queue and passes it by reference to the sessions, workout builders
 * and route builders it makes. A call from the controller is recorded on the calling thread, while
 * completions and delegate messages are posted to that queue, so a test has to let the queue run
 * before it checks an answer. Session state changes at once, ahead of the message that reports it.
 * Queued tasks capture plain `this`, so a fake must stay alive until its tasks have run; the
 * service's vectors of shared pointers see to that.
 */
#pragma once
// In-memory workout sessions for the controller's tests. Like the health store's, every report and completion
// comes on the fake service's own serial queue; a test holds or fails an answer where it needs to, and drives
// state reports, collected data and mirrored deliveries by hand.
#include "platform/health/WorkoutSession.h"

#include <mutex>

namespace vexlo::testing {

class FakeWorkoutSessionService;

// Answers each request from the flags a test sets. A flag is copied when the answer is queued, so
// changing it afterwards does not alter an answer already on its way.
class FakeLiveWorkoutBuilder : public health::LiveWorkoutBuilder
{
public:
    explicit FakeLiveWorkoutBuilder(SerialQueue& queue) : queue_(queue) {}

    // What the test sets --------------------------------------------------------------------------------
    bool failBegin = false;
    bool failEnd = false;
    bool failFinish = false;
    // Finishing then completes with neither a workout nor an error. If `failFinish` is set too,
    // the error is given.
    bool finishWithoutWorkout = false;
    /// While set, the end of collection waits for `releaseEnd`.
    bool holdEnd = false;
    // Neither number is worked out from the dates: `elapsedTime` returns `elapsed` as set, and a
    // finished workout takes `finishedDuration` even if its start and end say otherwise.
    double elapsed = 0;
    double finishedDuration = 0;
    std::map<health::QuantityType, health::Statistics> statisticsByType;

    // What the controller did --------------------------------------------------------------------------
    std::optional<QDateTime> beganAt;
    std::optional<QDateTime> endedAt;
    int finishCalls = 0;
    // A copy of the workout handed to the completion, so a test can compare its random uuid; it
    // stays empty if no finish has produced a workout.
    std::optional<health::Workout> finished;

    // Held weakly, so the builder does not keep its delegate alive.
    void setDelegate(std::weak_ptr<health::LiveWorkoutBuilderDelegate> delegate) override { delegate_ = delegate; }
    void setDataSource(std::shared_ptr<health::LiveWorkoutDataSource> dataSource) override { source_ = dataSource; }
    std::shared_ptr<health::LiveWorkoutDataSource> dataSource() const override { return source_; }

    void beginCollection(const QDateTime& startDate, Completion completion) override
    {
        // The date is kept even when the begin is going to fail, so `startDate` shows what was
        // asked for, not what succeeded.
        beganAt = startDate;
        const bool fail = failBegin;
        queue_.async(
            [completion, fail] { completion(!fail, fail ? std::optional(health::HealthError{}) : std::nullopt); });
    }
    void endCollection(const QDateTime& endDate, Completion completion) override
    {
        endedAt = endDate;
        if (holdEnd) {
            // There is one slot: a second end while the first is held replaces its completion, and
            // only the later one is answered on release.
            heldEnd_ = completion;
            return;
        }
        answerEnd(completion);
    }
    void releaseEnd()
    {
        // Clearing the flag first lets later ends answer directly. The exchange empties the slot
        // before the answer is queued, so a second release answers nothing.
        holdEnd = false;
        if (heldEnd_)
            answerEnd(std::exchange(heldEnd_, {}));
    }
    bool isEndHeld() const { return bool(heldEnd_); }

    void finishWorkout(WorkoutCompletion completion) override
    {
        ++finishCalls;
        std::optional<health::Workout> workout;
        // No check is made that collection began or ended: a finish without them still yields a
        // workout, with invalid dates, and with the type `other` if no data source was set.
        if (!failFinish && !finishWithoutWorkout) {
            health::Workout w;
            w.uuid = QUuid::createUuid();
            w.activityType = source_ ? source_->configuration().activityType : health::WorkoutActivityType::other;
            w.startDate = beganAt.value_or(QDateTime());
            w.endDate = endedAt.value_or(QDateTime());
            w.duration = finishedDuration;
            workout = w;
            finished = w;
        }
        const bool fail = failFinish;
        queue_.async([completion, workout, fail] {
            completion(workout, fail ? std::optional(health::HealthError{}) : std::nullopt);
        });
    }

    double elapsedTime() const override { return elapsed; }
    std::optional<QDateTime> startDate() const override { return beganAt; }
    std::optional<health::Statistics> statistics(health::QuantityType type) const override
    {
        const auto found = statisticsByType.find(type);
        // A type the test did not fill in has no statistics at all, which is different from
        // statistics of zero.
        if (found == statisticsByType.end())
            return std::nullopt;
        return found->second;
    }

    /// Reports collected types to the delegate from the queue.
    void collect(std::vector<health::ObjectType> types)
    {
        // The delegate is looked up when the task runs, so one that was released after `collect`
        // is simply not told.
        queue_.async([this, types] {
            if (auto delegate = delegate_.lock())
                delegate->workoutBuilderDidCollectData(*this, types);
        });
    }

private:
    void answerEnd(Completion completion)
    {
        // Read here and not in `endCollection`, so for a held end the value of `failEnd` at
        // release decides the answer.
        const bool fail = failEnd;
        queue_.async(
            [completion, fail] { completion(!fail, fail ? std::optional(health::HealthError{}) : std::nullopt); });
    }

    SerialQueue& queue_;
    std::weak_ptr<health::LiveWorkoutBuilderDelegate> delegate_;
    std::shared_ptr<health::LiveWorkoutDataSource> source_;
    Completion heldEnd_;
};

// A small state machine: notStarted, prepared, running and paused in turn, stopped, ended. The
// control calls go through `move`, which ignores one made in the wrong state; `report` and
// `setState` skip that check, so a test can force any state. The mutex covers the state and the
// delegate, which the test's thread and the queue both reach.
class FakeWorkoutSession : public health::WorkoutSession
{
public:
    FakeWorkoutSession(SerialQueue& queue, health::WorkoutConfiguration configuration, bool mirrored)
        : queue_(queue), configuration_(configuration), mirrored_(mirrored),
          builder_(mirrored ? nullptr : std::make_shared<FakeLiveWorkoutBuilder>(queue))
    {
    }

    /// While set, every call that changes the state reports it (as the platform does); else only `report` does.
    bool reportsOnItsOwn = true;
    /// While set, a stop cannot be recorded (a full disk): the session stays as it is and reports the failure.
    bool failStop = false;
    /// The same for a pause and a resume.
    bool failControls = false;
    // Names of the control calls in order, including those refused or made in a state where they
    // do nothing.
    std::vector<QString> calls;

    QUuid identifier() const override { return uuid_; }
    health::WorkoutConfiguration configuration() const override { return configuration_; }
    health::WorkoutSessionState state() const override
    {
        std::lock_guard lock(mutex_);
        return state_;
    }
    bool isMirrored() const override { return mirrored_; }
    std::shared_ptr<health::LiveWorkoutBuilder> associatedWorkoutBuilder() override { return builder_; }
    FakeLiveWorkoutBuilder* builder() const { return builder_.get(); }
    void setDelegate(std::weak_ptr<health::WorkoutSessionDelegate> delegate) override
    {
        std::lock_guard lock(mutex_);
        delegate_ = delegate;
    }

    void prepare() override
    {
        move("prepare", {health::WorkoutSessionState::notStarted}, health::WorkoutSessionState::prepared);
    }
    // The start date is not kept; the report of the running state carries the current time.
    // Starting straight from notStarted is allowed, so `prepare` may be left out.
    void startActivity(const QDateTime&) override
    {
        move("startActivity", {health::WorkoutSessionState::notStarted, health::WorkoutSessionState::prepared},
             health::WorkoutSessionState::running);
    }
    void pause() override
    {
        // Checked before the state, so with the flag set even a pause of a session that is not
        // running is answered with a failure.
        if (failControls)
            return refuse("pause");
        move("pause", {health::WorkoutSessionState::running}, health::WorkoutSessionState::paused);
    }
    void resume() override
    {
        if (failControls)
            return refuse("resume");
        move("resume", {health::WorkoutSessionState::paused}, health::WorkoutSessionState::running);
    }
    void stopActivity(const QDateTime& date) override
    {
        // Stored before the refusal, so a test can see the date the controller asked for even when
        // the stop fails.
        stopDate = date;
        if (failStop)
            return refuse("stopActivity");
        move("stopActivity", {health::WorkoutSessionState::running, health::WorkoutSessionState::paused},
             health::WorkoutSessionState::stopped, date);
    }
    void end() override
    {
        // Ending works from every state but ended, so it does not use `move` with its list of
        // states. A second end is recorded in `calls` but reports nothing.
        calls.push_back(QStringLiteral("end"));
        if (state() == health::WorkoutSessionState::ended)
            return;
        if (reportsOnItsOwn)
            report(health::WorkoutSessionState::ended);
        else
            setState(health::WorkoutSessionState::ended);
    }

    std::optional<QDateTime> stopDate;

    /// Sets the state at once and tells the delegate from the queue (the date: `date`, else now).
    void report(health::WorkoutSessionState to, QDateTime date = QDateTime::currentDateTimeUtc())
    {
        // The swap returns the old state, so the delegate gets the true pair, such as running to
        // paused, even if the state has moved on again before the task runs.
        const health::WorkoutSessionState from = setState(to);
        queue_.async([this, to, from, date] {
            std::shared_ptr<health::WorkoutSessionDelegate> delegate;
            {
                // The lock is held only while the delegate is fetched. The delegate may call
                // `state` or `pause` from its handler, and these lock the same non-recursive
                // mutex, so calling it under the lock would deadlock.
                std::lock_guard lock(mutex_);
                delegate = delegate_.lock();
            }
            if (delegate)
                delegate->workoutSessionDidChangeState(*this, to, from, date);
        });
    }
    health::WorkoutSessionState setState(health::WorkoutSessionState to)
    {
        std::lock_guard lock(mutex_);
        return std::exchange(state_, to);
    }

    /// Delivers data items of the watch's side from the queue.
    void sendRemoteData(std::vector<QByteArray> items)
    {
        // All items arrive in one delegate call, in the order given. The state does not matter,
        // and neither does whether the session is mirrored.
        queue_.async([this, items] {
            std::shared_ptr<health::WorkoutSessionDelegate> delegate;
            {
                std::lock_guard lock(mutex_);
                delegate = delegate_.lock();
            }
            if (delegate)
                delegate->workoutSessionDidReceiveDataFromRemote(*this, items);
        });
    }

    int count(const char* call) const { return int(std::count(calls.begin(), calls.end(), QString::fromLatin1(call))); }

private:
    // Records the call and tells the delegate of a failure from the queue. The state stays as it
    // was, and no state change is reported.
    void refuse(const char* call)
    {
        calls.push_back(QString::fromLatin1(call));
        queue_.async([this] {
            std::shared_ptr<health::WorkoutSessionDelegate> delegate;
            {
                std::lock_guard lock(mutex_);
                delegate = delegate_.lock();
            }
            if (delegate)
                delegate->workoutSessionDidFail(*this, health::HealthError{});
        });
    }
    void move(const char* call, std::initializer_list<health::WorkoutSessionState> from, health::WorkoutSessionState to,
              QDateTime date = QDateTime::currentDateTimeUtc())
    {
        // Recorded before the state is checked. A pause while stopped therefore adds "pause" to
        // `calls`, but leaves the state stopped and tells the delegate nothing, not even a
        // failure.
        calls.push_back(QString::fromLatin1(call));
        if (std::find(from.begin(), from.end(), state()) == from.end())
            return;
        if (reportsOnItsOwn)
            report(to, date);
        else
            setState(to);
    }

    SerialQueue& queue_;
    const QUuid uuid_ = QUuid::createUuid();
    const health::WorkoutConfiguration configuration_;
    const bool mirrored_;
    std::shared_ptr<FakeLiveWorkoutBuilder> builder_;
    // Mutable because `state` is const and still has to lock.
    mutable std::mutex mutex_;
    health::WorkoutSessionState state_ = health::WorkoutSessionState::notStarted;
    std::weak_ptr<health::WorkoutSessionDelegate> delegate_;
};

// Keeps what was asked for apart from what was stored: `batches` grows on the call, `inserted`
// only when a successful insertion runs on the queue.
class FakeWorkoutRouteBuilder : public health::WorkoutRouteBuilder
{
public:
    explicit FakeWorkoutRouteBuilder(SerialQueue& queue) : queue_(queue) {}

    bool failInsert = false;
    /// The store refuses the route (as when writing routes is not allowed): finishing fails.
    bool failFinish = false;
    /// While set, insertions wait for `releaseInserts`.
    bool holdInserts = false;

    // One entry for each insertion call, with held and failing ones included.
    std::vector<std::vector<health::Location>> batches;
    std::vector<health::Location> inserted; ///< every location whose insertion succeeded, in order
    std::optional<health::Workout> finishedWith;
    int finishCalls = 0;
    /// How many locations the route held when it was finished.
    std::optional<size_t> finishedCount;

    void insertRouteData(std::vector<health::Location> locations, Completion completion) override
    {
        batches.push_back(locations);
        if (holdInserts) {
            held_.emplace_back(std::move(locations), std::move(completion));
            return;
        }
        answer(std::move(locations), std::move(completion));
    }
    void releaseInserts()
    {
        // The flag is cleared first so that later insertions are not held. Held batches are
        // answered in the order they came, and each takes `failInsert` as it is now, not as it was
        // when the batch arrived.
        holdInserts = false;
        for (auto& [locations, completion] : std::exchange(held_, {}))
            answer(std::move(locations), std::move(completion));
    }
    void finishRoute(const health::Workout& workout, const health::Metadata&, RouteCompletion completion) override
    {
        ++finishCalls;
        if (failFinish) {
            // A refused route leaves `finishedWith` and `finishedCount` empty, while `finishCalls`
            // still counts the attempt.
            queue_.async([completion] {
                completion(std::nullopt, health::HealthError{health::HealthError::Code::authorizationDenied,
                                                             QStringLiteral("not authorized to share routes")});
            });
            return;
        }
        // Counting on the queue takes in the insertions queued earlier but leaves out those still
        // held. After a batch of 3 that was answered and a batch of 2 that is held, the route
        // finishes with 3.
        queue_.async([this, workout, completion] {
            finishedWith = workout;
            finishedCount = inserted.size();
            health::WorkoutRoute route;
            route.uuid = QUuid::createUuid();
            route.count = int(inserted.size());
            route.workoutUuid = workout.uuid;
            completion(route, std::nullopt);
        });
    }

private:
    void answer(std::vector<health::Location> locations, Completion completion)
    {
        const bool fail = failInsert;
        queue_.async([this, locations = std::move(locations), completion, fail] {
            // Appended before the completion is called, so the locations are already in `inserted`
            // when the controller hears of the success.
            if (!fail)
                inserted.insert(inserted.end(), locations.begin(), locations.end());
            completion(!fail, fail ? std::optional(health::HealthError{}) : std::nullopt);
        });
    }

    SerialQueue& queue_;
    std::vector<std::pair<std::vector<health::Location>, Completion>> held_;
};

// Makes the fakes and keeps a shared pointer to each, so a test can reach them after the
// controller has let go, and their queued tasks still find them alive.
class FakeWorkoutSessionService : public health::WorkoutSessionService
{
public:
    bool failSessions = false;
    /// Every route builder made from now on refuses to finish its route.
    bool refuseRoutes = false;
    std::vector<std::shared_ptr<FakeWorkoutSession>> sessions;
    std::vector<std::shared_ptr<FakeWorkoutRouteBuilder>> routeBuilders;
    // Runs parallel to `routeBuilders`: the device at an index was given for the builder at that
    // index.
    std::vector<std::optional<health::Device>> routeBuilderDevices;
    /// What `recoverActiveWorkoutSession` gives (make it with `makeRecoverable`, which keeps it alive).
    std::shared_ptr<FakeWorkoutSession> recoverable;
    MirroringStartHandler mirroringHandler;

    SerialQueue& queue() override { return queue_; }
    void close() override {}

    std::shared_ptr<health::WorkoutSession> makeSession(const health::WorkoutConfiguration& configuration,
                                                        std::optional<health::HealthError>* error) override
    {
        // A refused session is not added to `sessions`, so `last` still gives the one before it,
        // or null. The error is written only if the caller passed a place for it.
        if (failSessions) {
            if (error)
                *error = health::HealthError{health::HealthError::Code::authorizationDenied, QString()};
            return nullptr;
        }
        sessions.push_back(std::make_shared<FakeWorkoutSession>(queue_, configuration, false));
        return sessions.back();
    }
    /// A session as the watch mirrors it (no builder); the service keeps it alive as long as its queue.
    std::shared_ptr<FakeWorkoutSession> makeMirrored(const health::WorkoutConfiguration& configuration)
    {
        sessions.push_back(std::make_shared<FakeWorkoutSession>(queue_, configuration, true));
        return sessions.back();
    }
    std::shared_ptr<health::WorkoutRouteBuilder> makeRouteBuilder(const std::optional<health::Device>& device) override
    {
        routeBuilderDevices.push_back(device);
        routeBuilders.push_back(std::make_shared<FakeWorkoutRouteBuilder>(queue_));
        // Copied at creation: changing `refuseRoutes` later does not touch builders already made,
        // though a test can set `failFinish` on one of them.
        routeBuilders.back()->failFinish = refuseRoutes;
        return routeBuilders.back();
    }
    health::Device localDevice() const override { return {QStringLiteral("Test Phone"), {}, {}, {}, {}}; }

    void recoverActiveWorkoutSession(SessionCompletion completion) override
    {
        // `recoverable` is read when the task runs. If none was made, the completion gets null and
        // no error, meaning there is nothing to recover.
        queue_.async([this, completion] { completion(recoverable, std::nullopt); });
    }
    void setWorkoutSessionMirroringStartHandler(MirroringStartHandler handler) override
    {
        mirroringHandler = std::move(handler);
    }
    std::shared_ptr<FakeWorkoutSession> makeRecoverable(const health::WorkoutConfiguration& configuration)
    {
        // Starts in notStarted like the other sessions, so a test that recovers a workout in
        // progress has to set its state first. It also becomes the session `last` returns.
        sessions.push_back(std::make_shared<FakeWorkoutSession>(queue_, configuration, false));
        recoverable = sessions.back();
        return recoverable;
    }
    /// Hands a session to the mirroring start handler from the queue.
    void offerMirrored(std::shared_ptr<health::WorkoutSession> session)
    {
        // The handler is looked up when the task runs; if none is set by then, the offer is
        // dropped.
        queue_.async([this, session] {
            if (mirroringHandler)
                mirroringHandler(session);
        });
    }

    /// The newest session, local or mirrored.
    FakeWorkoutSession* last() const { return sessions.empty() ? nullptr : sessions.back().get(); }
    FakeWorkoutRouteBuilder* lastRoute() const { return routeBuilders.empty() ? nullptr : routeBuilders.back().get(); }

private:
    // Declared after the vectors, so it is destroyed before them, while the fakes that refer to it
    // and are captured by its tasks still exist.
    SerialQueue queue_{QStringLiteral("test.workoutSessions")};
};

} // namespace vexlo::testing

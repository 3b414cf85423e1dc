/*
 * Runs one workout at a time from selection through preparing, running and pausing to the save, or
 * follows a session mirrored from the watch. Session and builder reports arrive on the service's
 * queue, are posted to the GUI thread and change the state there; session changes then go on
 * through stream_ to the end handling. The end is a chain of callbacks: end the collection, finish
 * the workout, finish the route, fetch the weather, store, reset. The callbacks compare builder_
 * or session_ with the object they began with, so a late one leaves a newer workout alone. A
 * pause, resume or end that could not be recorded is retried on a timer.
 */
#include "app/live-workout/manager/WorkoutManager.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"

#include <QPointer>

namespace vexlo {

using health::WorkoutSessionState;

namespace {

constexpr auto timerInterval = std::chrono::milliseconds(1000);
/// The live activity stays on the lock screen for a minute with the final numbers.
constexpr double endedActivityDismissal = 60;

// The activities for which makeDataSource asks for step counts in addition to what the
// configuration brings.
bool isStepActivity(health::WorkoutActivityType type)
{
    using health::WorkoutActivityType;
    return type == WorkoutActivityType::hiking || type == WorkoutActivityType::running ||
           type == WorkoutActivityType::soccer || type == WorkoutActivityType::walking;
}

// A missing quantity, or one that does not convert to the unit, gives nullopt, so the metric reads
// as absent and not as a measured 0.
std::optional<double> valueIn(const std::optional<health::Quantity>& quantity, const health::Unit& unit)
{
    if (!quantity || !quantity->isCompatible(unit))
        return std::nullopt;
    return quantity->doubleValue(unit);
}

} // namespace

/// The session's and the builder's delegate. Called on the service's queue: it only posts to the GUI thread.
class WorkoutManager::Delegate final : public health::WorkoutSessionDelegate, public health::LiveWorkoutBuilderDelegate
{
public:
    explicit Delegate(WorkoutManager* manager) : manager_(manager) {}

    void workoutSessionDidChangeState(health::WorkoutSession& session, WorkoutSessionState toState, WorkoutSessionState,
                                      const QDateTime& date) override
    {
        // The raw session pointer is only an identity to compare with session_ on the GUI thread.
        // The session may be gone by then, so the receiving method must not dereference it before
        // that comparison. The same holds for the failure report and for the builder pointer
        // below.
        MainThread::dispatch([self = manager_, session = &session, toState, date] {
            if (self)
                self->sessionDidChangeState(session, toState, date);
        });
    }

    void workoutSessionDidFail(health::WorkoutSession& session, const health::HealthError&) override
    {
        MainThread::dispatch([self = manager_, session = &session] {
            if (self)
                self->sessionDidFail(session);
        });
    }

    void workoutSessionDidReceiveDataFromRemote(health::WorkoutSession&, const std::vector<QByteArray>& data) override
    {
        // Decoding happens on the calling queue, so the GUI thread gets finished messages; a
        // delivery that decodes to none posts nothing.
        const QList<WorkoutMirrorMessage> messages = decodeMirrorDelivery(data);
        if (messages.isEmpty())
            return;
        MainThread::dispatch([self = manager_, messages] {
            if (self)
                self->applyMirrorMessages(messages);
        });
    }

    void workoutBuilderDidCollectData(health::LiveWorkoutBuilder& builder,
                                      const std::vector<health::ObjectType>& types) override
    {
        // The types are copied into the closure because the reference is good only for the length
        // of this call.
        MainThread::dispatch([self = manager_, builder = &builder, types] {
            if (self)
                self->builderDidCollectData(builder, types);
        });
    }

    void workoutBuilderDidCollectEvent(health::LiveWorkoutBuilder&) override {}

private:
    // Becomes null when the manager is destroyed. Each posted closure takes a copy and tests it on
    // the GUI thread, so a report that lands too late is dropped.
    const QPointer<WorkoutManager> manager_;
};

// The access to ask for combines this class's own types with the caller's. The stream handler must
// call done for a change it has dealt with: at once for anything but a stop, and at the end of the
// save chain, or at a failed save, for a stop.
WorkoutManager::WorkoutManager(health::WorkoutSessionService& sessions, health::HealthStore* healthStore,
                               LocationManager& location, LiveWorkoutServices services,
                               const health::AccessRequest& healthAccess, QObject* parent)
    : LiveWorkoutSource(parent), sessions_(sessions), healthStore_(healthStore),
      healthAccess_(health::AccessRequest{sharedTypes(), readTypes()} | healthAccess), location_(location),
      services_(services), delegate_(std::make_shared<Delegate>(this)), metrics_(MetricsModel::fresh(Clock::now())),
      stream_([this](const SessionStateChange& change, std::function<void()> done) {
          handleSessionStateChange(change, std::move(done));
      })
{
}

WorkoutManager::~WorkoutManager()
{
    // Takes the consumer back so that location_ delivers no points to a manager that no longer
    // exists.
    if (isCollectingRoute_)
        location_.setWorkoutLocationConsumer({});
}

void WorkoutManager::post(std::function<void()> work) const
{
    MainThread::dispatch(this, std::move(work));
}

// Observed fields ---------------------------------------------------------------------------------------------

void WorkoutManager::setState(WorkoutSessionState state)
{
    if (state_ != state) {
        state_ = state;
        Q_EMIT stateChanged();
    }
    // Compares with state_ and not with the argument, because a stateChanged handler may have set
    // another state meanwhile. If running is set and the handler sets stopped, the nested call has
    // already brought both values to stopped, and this outer call finds them equal and emits
    // nothing stale.
    if (animatedState_ != state_) {
        animatedState_ = state_;
        Q_EMIT animatedStateChanged();
    }
}

void WorkoutManager::setConfiguration(const std::optional<health::WorkoutConfiguration>& configuration)
{
    if (configuration_ == configuration)
        return;
    configuration_ = configuration;
    Q_EMIT workoutConfigurationChanged();
}

void WorkoutManager::setMetrics(const MetricsModel& metrics)
{
    if (metrics_ == metrics)
        return;
    metrics_ = metrics;
    Q_EMIT metricsChanged();
}

void WorkoutManager::setMirrored(bool mirrored)
{
    if (isMirrored_ == mirrored)
        return;
    isMirrored_ = mirrored;
    Q_EMIT isMirroredChanged();
}

void WorkoutManager::setMirroredRoute(QList<health::Location> route)
{
    // Signals without comparing, since the signal stands for a replaced list even when both are
    // empty. Batches from the watch do not come through here; they are appended in
    // applyMirrorMessages.
    mirroredRoute_ = std::move(route);
    Q_EMIT mirroredRouteCoordinatesChanged();
}

void WorkoutManager::setIsLiveActivityActive(bool active)
{
    if (isLiveActivityActive_ == active)
        return;
    isLiveActivityActive_ = active;
    Q_EMIT isLiveActivityActiveChanged();
}

QString WorkoutManager::workoutTitle() const
{
    return configuration_ ? WorkoutTypeCatalogue::displayName(*configuration_) : QString();
}

QString WorkoutManager::workoutSymbol() const
{
    return configuration_ ? WorkoutTypeCatalogue::symbolName(*configuration_) : QStringLiteral("figure.run");
}

double WorkoutManager::builderElapsedTime() const
{
    return builder_ ? builder_->elapsedTime() : 0;
}

std::optional<QDateTime> WorkoutManager::builderStartDate() const
{
    return builder_ ? builder_->startDate() : std::nullopt;
}

bool WorkoutManager::isTimerRunning() const
{
    return timer_ && timer_->isActive();
}

bool WorkoutManager::watchWorkoutActive() const
{
    return services_.watch.watchWorkoutActive();
}

void WorkoutManager::sendPhoneWorkoutActive(bool active)
{
    services_.watch.sendPhoneWorkoutActive(active);
}

// Selecting and preparing -------------------------------------------------------------------------------------

void WorkoutManager::selectWorkout(health::WorkoutActivityType activityType,
                                   health::WorkoutSessionLocationType locationType)
{
    setSelectedWorkout(health::WorkoutConfiguration{activityType, locationType});
}

void WorkoutManager::setSelectedWorkout(const std::optional<health::WorkoutConfiguration>& configuration)
{
    selectedWorkout_ = configuration;
    if (!configuration)
        return;
    // While the end of the last workout is still saving, its builder and route are in use: a new workout waits.
    if (isMirrored_ || watchWorkoutActive() || state_ == WorkoutSessionState::stopped) {
        // The refused choice is dropped, not queued: configuration_ stays as it was, and the
        // workout has to be selected again once the block is over.
        selectedWorkout_.reset();
        return;
    }
    setConfiguration(configuration);
    // Posted, so this call returns before a session is made. The configuration can be cleared in
    // between, which is why prepareWorkout tests it again.
    post([this] { prepareWorkout(); });
}

void WorkoutManager::prepareWorkout()
{
    if (!configuration_)
        return;
    setState(WorkoutSessionState::prepared);
    // A session prepared for an earlier selection that never started would keep the store from making another.
    if (session_ && !isMirrored_ && session_->state() != WorkoutSessionState::ended)
        session_->end();
    // A route builder belongs to one workout; one left by a workout that finished without a workout holds its points.
    routeBuilder_.reset();
    forgetQueuedRoutePoints();
    lastIndoorLocation_.reset();
    std::optional<health::HealthError> error;
    std::shared_ptr<health::WorkoutSession> session = sessions_.makeSession(*configuration_, &error);
    if (!session) {
        // configuration_ is kept, and session_ may still hold the earlier session here. It is the
        // notStarted state that makes startWorkout do nothing when the countdown ends.
        setState(WorkoutSessionState::notStarted);
        return;
    }
    // Reports are matched against session_ and builder_, so both hold the new objects before the
    // delegate is attached and the session is told to prepare.
    session_ = session;
    builder_ = session->associatedWorkoutBuilder();
    session->setDelegate(delegate_);
    if (builder_) {
        builder_->setDelegate(delegate_);
        builder_->setDataSource(makeDataSource(*configuration_));
    }
    setUpRouteBuilder();
    session->prepare();
}

std::shared_ptr<health::LiveWorkoutDataSource>
WorkoutManager::makeDataSource(const health::WorkoutConfiguration& configuration)
{
    auto source = std::make_shared<health::LiveWorkoutDataSource>(configuration);
    if (isStepActivity(configuration.activityType))
        source->enableCollection(health::QuantityType::stepCount);
    // updateMetrics uses the same catalogue lookup to recognise distance, so the type collected
    // here is the one shown. An activity without a distance type adds nothing.
    if (const auto distance = WorkoutTypeCatalogue::distanceQuantityType(configuration.activityType))
        source->enableCollection(*distance);
    return source;
}

// Running -----------------------------------------------------------------------------------------------------

void WorkoutManager::startWorkout()
{
    // A workout runs only on a prepared session of its own: a countdown that ends after its session could not be
    // created starts nothing, so no timer, live activity or watch flag claims a workout that is not recorded.
    if (!session_ || isMirrored_ || state_ != WorkoutSessionState::prepared)
        return;
    // Points still stored from an earlier workout must go before this one records its own, or the
    // two routes would mix.
    clearPersistedRoute();
    routeStore_.reserveEnd();
    const std::shared_ptr<health::WorkoutSession> session = session_;
    // One start time serves the session, the metrics and the builder's collection, so the three
    // agree to the millisecond.
    const QDateTime start = Clock::now();
    session->startActivity(start);
    setState(WorkoutSessionState::running);
    MetricsModel metrics = metrics_;
    metrics.startTime = start;
    setMetrics(metrics);
    sendPhoneWorkoutActive(true);
    // Without a builder there is no collection to wait for and the rest of the start follows at
    // once. With one, the live activity, route and timer wait until beginCollection reports
    // success.
    if (!builder_)
        return continueStart(session);
    builder_->beginCollection(
        start, [self = QPointer(this), session](bool success, const std::optional<health::HealthError>&) {
            MainThread::dispatch([self, session, success] {
                // Collection may take a while to begin. If a reset or a new selection has replaced
                // the session by then, this answer belongs to a workout that is gone and must not
                // touch the current state.
                if (!self || self->session_ != session)
                    return;
                if (!success)
                    return self->setState(WorkoutSessionState::notStarted);
                self->continueStart(session);
            });
        });
}

// The second half of the start, run for the session that is still current: the live activity, the
// route and the clock come on together once collection is under way.
void WorkoutManager::continueStart(const std::shared_ptr<health::WorkoutSession>& session)
{
    if (session_ != session)
        return;
    startLiveActivity();
    startRouteUpdates();
    startTimer();
}

void WorkoutManager::startLiveActivity()
{
    // The configuration can be gone by the time this runs; the live activity then gets a
    // placeholder symbol, type 0 and an empty title instead of being skipped.
    const QString symbol = configuration_ ? WorkoutTypeCatalogue::symbolName(*configuration_)
                                          : QStringLiteral("exclamationmark.questionmark");
    const quint64 activityType = configuration_ ? quint64(configuration_->activityType) : 0;
    services_.liveActivity.startLiveActivity(symbol, activityType, workoutTitle());
}

void WorkoutManager::pauseWorkout()
{
    if (isMirrored_)
        return;
    // The clock and the route stop right after the request, ahead of the answer, while state_
    // stays running until the session reports paused. If the pause is refused instead,
    // controlRefused starts both again.
    requestControl({Control::pause});
    stopTimer();
    stopRouteUpdates();
}

void WorkoutManager::resumeWorkout()
{
    if (isMirrored_)
        return;
    // The mirror image of pauseWorkout: clock and route start before the session has answered, and
    // controlRefused stops them again if the resume could not be recorded.
    requestControl({Control::resume});
    startTimer();
    startRouteUpdates();
}

// A pause or resume the store cannot record ----------------------------------------------------------------------

void WorkoutManager::requestControl(ControlRequest request)
{
    if (!session_)
        return;
    // Noted before the session is asked, because sessionDidFail takes a failure for a refused
    // pause or resume only while a request is noted. There is room for one request; a newer one
    // replaces it.
    requestedControl_ = request;
    if (request.control == Control::pause)
        session_->pause();
    else
        session_->resume();
}

void WorkoutManager::controlRecorded(WorkoutSessionState toState)
{
    const Control reported = toState == WorkoutSessionState::paused ? Control::pause : Control::resume;
    // Only the matching report answers the request: a running report that arrives while a pause is
    // waiting leaves the pause pending.
    if (requestedControl_ && requestedControl_->control == reported)
        requestedControl_.reset();
    // An empty optional equals neither control, so an ordinary pause with nothing unsaved ends
    // here. With an unsaved pause, a running report also returns here and the retry stays armed.
    if (unsavedControl_ != reported)
        return;
    // A retry went through: the clock and the route follow the state now recorded.
    controlRetry_.reset();
    setUnsavedControl(std::nullopt);
    if (reported == Control::pause) {
        stopTimer();
        stopRouteUpdates();
    } else {
        startTimer();
        startRouteUpdates();
    }
}

// Handles a pause or resume the session could not record. A request must be pending, as it is
// dereferenced without a test; sessionDidFail, the caller, checks that first.
void WorkoutManager::controlRefused()
{
    // Copied before the reset, since the control and its retry mark are both needed further down.
    // With the field cleared, the coming retry is free to make its own request.
    const ControlRequest request = *requestedControl_;
    requestedControl_.reset();
    // The workout goes on as it is stored: a pause that was not recorded keeps the clock and the route running,
    // a resume that was not recorded leaves them stopped.
    if (request.control == Control::pause) {
        startTimer();
        startRouteUpdates();
    } else {
        stopTimer();
        stopRouteUpdates();
    }
    setUnsavedControl(request.control);
    if (!controlRetry_)
        controlRetry_ = std::make_unique<Timer>(this, [this] { retryUnsavedControl(); });
    // Each refusal starts the wait again, which keeps the retries going until one is recorded or
    // forgetControls drops the timer.
    controlRetry_->start(saveRetryInterval);
    // Only the person's own request is announced. A refused pause shows the message once; the
    // retries that follow carry the retry mark, and when refused they just arm the timer again.
    if (!request.retry)
        Q_EMIT controlNotSaved(request.control == Control::pause ? pauseNotSavedMessage() : resumeNotSavedMessage());
}

void WorkoutManager::retryUnsavedControl()
{
    // A request still waiting for its answer is left alone: a retry now would overwrite it, for
    // instance an old pause taking the place of a resume just asked for.
    if (!unsavedControl_ || isMirrored_ || requestedControl_)
        return;
    requestControl({*unsavedControl_, true});
}

void WorkoutManager::setUnsavedControl(std::optional<Control> control)
{
    // The signal follows isPauseUnsaved and not the field itself, so that answer is read before
    // and after the write and emitted only when it differs.
    const bool pauseUnsaved = isPauseUnsaved();
    unsavedControl_ = control;
    if (pauseUnsaved != isPauseUnsaved())
        Q_EMIT isPauseUnsavedChanged();
}

// Drops the pending request and the retry together, so no late retry pauses or resumes a session
// that is being ended or reset.
void WorkoutManager::forgetControls()
{
    requestedControl_.reset();
    controlRetry_.reset();
    setUnsavedControl(std::nullopt);
}

QString WorkoutManager::pauseNotSavedMessage()
{
    //: Toast after Pause when the pause could not be recorded (the device is full or its health data cannot be
    //: written): the workout keeps running, the app tries again, and End is offered
    return tr("The workout could not be paused. Free up space, or end it.");
}

QString WorkoutManager::resumeNotSavedMessage()
{
    //: Toast after Resume when the resume could not be recorded (the device is full or its health data cannot be
    //: written): the workout stays paused and the app tries again
    return tr("The workout could not be resumed. Free up space on this device.");
}

void WorkoutManager::togglePause()
{
    if (isMirrored_)
        return;
    // Every state other than paused and running leads to endWorkout. From prepared, for example,
    // the session has never run, and endWorkout goes straight on to the reset.
    if (state_ == WorkoutSessionState::paused)
        resumeWorkout();
    else if (state_ == WorkoutSessionState::running)
        pauseWorkout();
    else
        endWorkout();
}

void WorkoutManager::endWorkout()
{
    if (isMirrored_)
        return;
    setState(WorkoutSessionState::stopped);
    // Asked of the session, because state_ has just been set to stopped, and asked before
    // stopActivity can move the session on. Only a running or paused session will answer with the
    // stop report that starts the save.
    const bool sessionWillReportStop = session_ && (session_->state() == WorkoutSessionState::running ||
                                                    session_->state() == WorkoutSessionState::paused);
    // The end the person chose: a save that has to wait for room keeps it.
    requestedEnd_ = Clock::now();
    if (session_) {
        // The chosen end is stored under the session's identifier before the stop is requested. If
        // the app goes away before the workout is saved, recoverWorkout finds it there and ends
        // the session at that time.
        if (sessionWillReportStop)
            routeStore_.recordEnd(session_->identifier(), *requestedEnd_);
        session_->stopActivity(*requestedEnd_);
    }
    leaveRunningWorkout();
    // A session that never ran reports no stop, so the end handling would never come: nothing was recorded, and
    // the end completes here instead of leaving the controller stopped for good.
    if (!sessionWillReportStop)
        resetWorkout();
}

// What the app's own End and a stop from elsewhere have in common. The session, the builder and
// the collected route are kept, because the save that follows still works on them; only what
// belongs to a workout in progress is let go.
void WorkoutManager::leaveRunningWorkout()
{
    forgetControls();
    setConfiguration(std::nullopt);
    stopTimer();
    stopRouteUpdates();
    sendPhoneWorkoutActive(false);
}

void WorkoutManager::sessionStoppedElsewhere(const QDateTime& date)
{
    // The watch's End stops the session itself: the workout ends as the app's own End would have ended it. With
    // its configuration kept, the workout tab would stay after the save and start a countdown of the same kind.
    setState(WorkoutSessionState::stopped);
    // The session has already stopped, so it is not asked again; its date becomes the requested
    // end. The same report goes on to stream_ when this returns, and the save starts from there.
    requestedEnd_ = date;
    routeStore_.recordEnd(session_->identifier(), date);
    leaveRunningWorkout();
}

// Brings the controller back to idle from any point, saved or not. configuration_ is the exception
// and keeps its value here: the end of a workout clears it earlier, and a cancelled countdown
// clears it separately.
void WorkoutManager::resetWorkout()
{
    if (session_ && session_->state() != WorkoutSessionState::ended)
        session_->end();
    clearPersistedRoute();
    selectedWorkout_.reset();
    // Letting go of the builder and session is what silences callbacks still under way: they hold
    // their own shared pointers, compare them with these members and find them different.
    builder_.reset();
    session_.reset();
    workout_.reset();
    setMetrics(MetricsModel::fresh(Clock::now()));
    stopTimer();
    stopRouteUpdates();
    routeBuilder_.reset();
    forgetQueuedRoutePoints();
    lastIndoorLocation_.reset();
    heldWhileRestoring_.clear();
    isFinishingRoute_ = false;
    requestedEnd_.reset();
    reportedStop_.reset();
    endUnsaved_ = false;
    toldEndUnsaved_ = false;
    saveRetry_.reset();
    forgetControls();
    // The state changes last, so a stateChanged handler that selects a new workout finds the old
    // one fully cleared, and nothing of the new one is wiped afterwards.
    setState(WorkoutSessionState::notStarted);
}

void WorkoutManager::clearWorkoutConfiguration()
{
    setConfiguration(std::nullopt);
}

// Timer -------------------------------------------------------------------------------------------------------

void WorkoutManager::startTimer()
{
    // Replacing the timer destroys the one before, so starting twice still gives a single run of
    // ticks, with the next one a full interval away.
    timer_ = std::make_unique<Timer>(this, [this] { tick(); });
    timer_->startRepeating(timerInterval);
}

void WorkoutManager::stopTimer()
{
    timer_.reset();
}

void WorkoutManager::tick()
{
    MetricsModel metrics = metrics_;
    // Read from the builder and not counted up by one second a tick, so a late or missed tick
    // causes no drift.
    metrics.elapsedTime = builderElapsedTime();
    setMetrics(metrics);
    // Sent on each tick, also when the metrics did not change and setMetrics stayed silent.
    services_.liveActivity.updateLiveActivity(metrics_);
}

// Reports -----------------------------------------------------------------------------------------------------

void WorkoutManager::sessionDidChangeState(health::WorkoutSession* session, WorkoutSessionState toState,
                                           const QDateTime& date)
{
    // A session this controller let go (ended by a reset, replaced by a new one) has nothing more to say.
    if (session != session_.get())
        return;
    switch (toState) {
    case WorkoutSessionState::running:
    case WorkoutSessionState::paused:
        // Applied before controlRecorded, so that the clock and route it may switch follow a state
        // that is already in place.
        setState(toState);
        controlRecorded(toState);
        break;
    case WorkoutSessionState::ended:
    case WorkoutSessionState::stopped:
        // A mirrored session is let go on either report. For a local one, a stop counts as coming
        // from elsewhere only while state_ is still running or paused: the app's own End has set
        // stopped before its report arrives, so the chosen end is not overwritten by the reported
        // date.
        if (isMirrored_)
            detachMirroredSession();
        else if (toState == WorkoutSessionState::stopped &&
                 (state_ == WorkoutSessionState::running || state_ == WorkoutSessionState::paused))
            sessionStoppedElsewhere(date);
        break;
    case WorkoutSessionState::notStarted:
    case WorkoutSessionState::prepared:
        break;
    }
    // Passed on after the switch, so when the end handling sees a stop, the state is already
    // stopped and the requested end is set.
    stream_.yield({toState, date});
}

void WorkoutManager::builderDidCollectData(health::LiveWorkoutBuilder* builder,
                                           const std::vector<health::ObjectType>& types)
{
    if (!builder_ || builder != builder_.get())
        return;
    for (const health::ObjectType type : types) {
        const std::optional<health::QuantityType> quantity = health::quantityType(type);
        if (!quantity)
            break;
        // The report names only the types; the numbers are read from the builder now, so reports
        // that queued up show the current values and not old ones.
        updateMetrics(builder_->statistics(*quantity));
    }
}

void WorkoutManager::updateMetrics(const std::optional<health::Statistics>& statistics)
{
    if (!statistics || !session_)
        return;
    using health::QuantityType;
    using health::Unit;
    const health::WorkoutActivityType activity = session_->configuration().activityType;
    const QuantityType type = statistics->type;
    MetricsModel metrics = metrics_;
    // Which type means distance or speed depends on the activity, so these two are looked up
    // before the fixed types. Distance, energy and steps are totals and take the sum, while speed
    // and heart rate take the latest sample. An activity without a distance type gives an empty
    // optional, which matches nothing, and a type not listed here leaves the metrics alone.
    if (type == WorkoutTypeCatalogue::distanceQuantityType(activity))
        metrics.distance = valueIn(statistics->sumQuantity, Unit::meter());
    else if (type == WorkoutTypeCatalogue::speedQuantityType(activity))
        metrics.speed = valueIn(statistics->mostRecentQuantity, Unit::meterPerSecond());
    else if (type == QuantityType::heartRate)
        metrics.heartRate = valueIn(statistics->mostRecentQuantity, Unit::countPerMinute());
    else if (type == QuantityType::activeEnergyBurned)
        metrics.activeEnergy = valueIn(statistics->sumQuantity, Unit::kilocalorie());
    else if (type == QuantityType::stepCount)
        metrics.stepCount = valueIn(statistics->sumQuantity, Unit::count());
    else
        return;
    setMetrics(metrics);
}

// The end -----------------------------------------------------------------------------------------------------

void WorkoutManager::handleSessionStateChange(const SessionStateChange& change, std::function<void()> done)
{
    // Only a stop with a builder has something to save; any other change is reported as done at
    // once so the stream is not held up.
    if (change.newState != WorkoutSessionState::stopped || !builder_)
        return done();
    // The callbacks keep these shared copies, so builder and session stay alive to the end of the
    // chain even if a reset drops the members meanwhile.
    const std::shared_ptr<health::LiveWorkoutBuilder> builder = builder_;
    const std::shared_ptr<health::WorkoutSession> session = session_;
    const QPointer<WorkoutManager> self(this);
    // Kept for retryUnsavedEnd, which repeats the finish with the same date. It also marks the
    // session's stop as recorded: from here on sessionDidFail no longer starts a retry of the
    // stop.
    reportedStop_ = change;
    // A failed end of collection still finishes the workout: the builder saves what it collected until then.
    // A finish the store could not save keeps everything as it is (session, builder, live activity) for a
    // retry: the workout is not lost, and ending never passes for done before it is saved.
    builder->endCollection(
        change.date, [self, builder, session, done = std::move(done)](bool, const std::optional<health::HealthError>&) {
            builder->finishWorkout([self, builder, session, done](const std::optional<health::Workout>& workout,
                                                                  const std::optional<health::HealthError>& error) {
                // Failure needs an error as well as a missing workout. A finish with neither is an
                // end with nothing to save, and it goes on to endWithWorkout.
                MainThread::dispatch([self, builder, session, workout, failed = !workout && error.has_value(), done] {
                    if (!self)
                        return;
                    // A failed finish is retried only while its builder is the current one. After
                    // a reset there is nothing left here to retry with, so the chain runs to its
                    // end instead.
                    if (failed && self->builder_ == builder) {
                        self->endNotSaved();
                        return done();
                    }
                    self->endWithWorkout(builder, session, workout, done);
                });
            });
        });
}

void WorkoutManager::sessionDidFail(health::WorkoutSession* session)
{
    // A failure report does not say which request failed, so the state decides. While running or
    // paused, with a request pending, it is a refused pause or resume. After End,
    // leaveRunningWorkout has cleared that request, so the same report is about the stop.
    if (session == session_.get() && requestedControl_ &&
        (state_ == WorkoutSessionState::running || state_ == WorkoutSessionState::paused))
        return controlRefused();
    // Only a stop that the session could not record matters here: the end waits for a retry.
    if (session != session_.get() || state_ != WorkoutSessionState::stopped || !requestedEnd_ || reportedStop_)
        return;
    endNotSaved();
}

void WorkoutManager::endNotSaved()
{
    endUnsaved_ = true;
    // The timer is made once and started again after each failure, so the attempts go on until the
    // save succeeds or the workout is reset.
    if (!saveRetry_)
        saveRetry_ = std::make_unique<Timer>(this, [this] { retryUnsavedEnd(); });
    saveRetry_->start(saveRetryInterval);
    // The message appears once for a workout, however many attempts fail; resetWorkout clears the
    // mark for the next one.
    if (!toldEndUnsaved_) {
        toldEndUnsaved_ = true;
        Q_EMIT workoutNotSaved(workoutNotSavedMessage());
    }
}

void WorkoutManager::retryUnsavedEnd()
{
    if (!endUnsaved_ || !session_)
        return;
    // No further attempt falls due while this one is under way; if it fails too, endNotSaved
    // starts the wait again.
    if (saveRetry_)
        saveRetry_->stop();
    // Without a reported stop it is the session that has not recorded the end, so it is asked
    // again with the time first chosen, and its report will start the save.
    if (!reportedStop_) {
        if (requestedEnd_)
            session_->stopActivity(*requestedEnd_);
        return;
    }
    // The session has stopped and only the builder's part is repeated. The callback is empty
    // because the stream was already told done when the first attempt failed.
    handleSessionStateChange(*reportedStop_, [] {});
}

QString WorkoutManager::workoutNotSavedMessage()
{
    //: Toast (one short line) after the person ended a workout that could not be saved (the device is full or
    //: its health data cannot be written); the workout keeps the end time they chose and is saved once it can be
    return tr("The workout could not be saved yet");
}

void WorkoutManager::endWithWorkout(const std::shared_ptr<health::LiveWorkoutBuilder>& builder,
                                    const std::shared_ptr<health::WorkoutSession>& session,
                                    std::optional<health::Workout> workout, std::function<void()> done)
{
    // Only the workout still held here is touched: a reset or a new workout since then keeps its own state.
    const bool current = builder_ == builder;
    if (current) {
        endUnsaved_ = false;
        saveRetry_.reset();
    }
    MetricsModel metrics = metrics_;
    // The workout's own duration replaces the last ticked value, which can be up to an interval
    // behind; without a workout the time shown is 0.
    metrics.elapsedTime = workout ? workout->duration : 0;
    if (current)
        setMetrics(metrics);
    services_.liveActivity.endLiveActivity(metrics, endedActivityDismissal);
    if (session)
        session->end();
    if (current)
        workout_ = workout;
    // Finishing the route can take time, so this closure compares builder_ afresh instead of
    // relying on current, which may no longer hold.
    auto afterRoute = [self = QPointer(this), builder, workout, done = std::move(done)] {
        if (!self)
            return;
        if (self->builder_ == builder)
            self->setState(WorkoutSessionState::ended);
        // With no workout there is nothing to store or show: the state stays at ended and no reset
        // follows from here.
        if (!workout)
            return done();
        self->saveFinishedWorkout(builder, *workout, done);
    };
    // The route being collected belongs to the workout held now, so a workout that has been
    // replaced skips this step and is stored without it.
    if (workout && current)
        finishRoute(*workout, afterRoute);
    else
        afterRoute();
}

void WorkoutManager::saveFinishedWorkout(const std::shared_ptr<health::LiveWorkoutBuilder>& builder,
                                         const health::Workout& workout, std::function<void()> done)
{
    // Fetching first lets the stored weather be brought up to date. The callback carries no
    // result: the values are read from the settings, and with no reading there the workout is
    // saved with both left empty.
    location_.fetchWorkoutWeather([self = QPointer(this), builder, workout, done = std::move(done)] {
        if (!self)
            return;
        std::optional<double> temperature;
        std::optional<double> humidity;
        if (const std::optional<WeatherData> weather = Settings::currentWeatherData().read()) {
            temperature = weather->temperature;
            // Percent, as every source writes it: 1 is 1 %.
            humidity = weather->humidity;
        }
        const WorkoutData saved = self->services_.store.saveFinishedWorkout(workout, temperature, humidity);
        Q_EMIT self->workoutRecorded(saved);
        self->services_.navigation.showWorkout(saved);
        // The save has happened whichever workout is current. The reset comes last and only for
        // the same builder, so a workout begun during the weather fetch keeps running.
        if (self->builder_ == builder)
            self->resetWorkout();
        done();
    });
}

// Recovery ----------------------------------------------------------------------------------------------------

void WorkoutManager::recoverWorkout(const std::shared_ptr<health::WorkoutSession>& session)
{
    // Recovery only fills an idle controller: a workout already prepared, running or mirrored is
    // never replaced by a recovered session.
    if (!session || session->isMirrored() || state_ != WorkoutSessionState::notStarted || isMirrored_)
        return;
    // A session the person ended whose end could not be saved ends at the time they chose, not now.
    const std::optional<WorkoutRouteStore::ChosenEnd> chosen = routeStore_.chosenEnd();
    const bool stopped = session->state() == WorkoutSessionState::stopped;
    // Two cases finish the workout instead of resuming it: an end was chosen for this very
    // session, or the session has already stopped. The identifier check keeps an end stored for
    // another session from stopping this one.
    if ((chosen && chosen->session == session->identifier()) || stopped) {
        session_ = session;
        builder_ = session->associatedWorkoutBuilder();
        session->setDelegate(delegate_);
        if (builder_)
            builder_->setDelegate(delegate_);
        setConfiguration(session->configuration());
        setUpRouteBuilder();
        restorePersistedRoute();
        setState(WorkoutSessionState::stopped);
        // A session that stopped without a stored end of its own has no chosen time to go by, so
        // it ends at the present one.
        requestedEnd_ = chosen && chosen->session == session->identifier() ? chosen->end : Clock::now();
        // A session still running or paused is told to stop, and its report then starts the save
        // through the delegate. One that has stopped already is not waited for: the end handling
        // is called directly.
        if (!stopped) {
            session->stopActivity(*requestedEnd_);
            return;
        }
        handleSessionStateChange({WorkoutSessionState::stopped, *requestedEnd_}, [] {});
        return;
    }
    routeStore_.reserveEnd();
    // A session recovered while paused stays paused: its timer and route wait for the resume.
    const bool paused = session->state() == WorkoutSessionState::paused;
    setState(paused ? WorkoutSessionState::paused : WorkoutSessionState::running);
    sendPhoneWorkoutActive(true);
    session_ = session;
    builder_ = session->associatedWorkoutBuilder();
    session->setDelegate(delegate_);
    if (builder_)
        builder_->setDelegate(delegate_);
    const health::WorkoutConfiguration configuration = session->configuration();
    setConfiguration(configuration);
    if (builder_) {
        builder_->setDataSource(makeDataSource(configuration));
        // The start and elapsed time come from the builder. Metrics made at launch start at that
        // moment, so a workout begun twenty minutes earlier would otherwise appear to begin at the
        // recovery.
        if (const std::optional<QDateTime> start = builder_->startDate()) {
            MetricsModel metrics = metrics_;
            metrics.startTime = *start;
            metrics.elapsedTime = builder_->elapsedTime();
            setMetrics(metrics);
        }
    }
    setUpRouteBuilder();
    restorePersistedRoute();
    startLiveActivity();
    if (!paused) {
        startTimer();
        startRouteUpdates();
    }
}

void WorkoutManager::recoverActiveWorkoutSession()
{
    sessions_.recoverActiveWorkoutSession(
        [self = QPointer(this)](const std::shared_ptr<health::WorkoutSession>& session,
                                const std::optional<health::HealthError>&) {
            if (!session)
                return;
            MainThread::dispatch([self, session] {
                // Tested again on the GUI thread, since a workout may have been selected while the
                // service was looking for the old session.
                if (self && self->state_ == WorkoutSessionState::notStarted)
                    self->recoverWorkout(session);
            });
        });
}

// Authorization -----------------------------------------------------------------------------------------------

health::TypeSet WorkoutManager::sharedTypes()
{
    // What this class needs to write: the workout and its route. The constructor combines these
    // with the caller's types.
    return {health::ObjectType::workout, health::ObjectType::workoutRoute};
}

health::TypeSet WorkoutManager::readTypes()
{
    using health::ObjectType;
    return {ObjectType::activitySummary,   ObjectType::workout,         ObjectType::activeEnergyBurned,
            ObjectType::basalEnergyBurned, ObjectType::heartRate,       ObjectType::walkingHeartRateAverage,
            ObjectType::stepCount,         ObjectType::distanceCycling, ObjectType::distanceWalkingRunning,
            ObjectType::cyclingSpeed,      ObjectType::runningSpeed,    ObjectType::walkingSpeed,
            ObjectType::workoutRoute,      ObjectType::activityMoveMode};
}

void WorkoutManager::requestHealthAuthorization(std::function<void()> done)
{
    // Reached with and without a health store. done runs through the GUI thread and is dropped if
    // the manager is gone by then. The outcome is not passed on, so done means that the request is
    // over, not that access was granted.
    auto finish = [self = QPointer(this), done = std::move(done)] {
        MainThread::dispatch([self, done] {
            if (self && done)
                done();
        });
    };
    if (!healthStore_)
        return finish();
    healthStore_->requestAuthorization(healthAccess_.share, healthAccess_.read,
                                       [finish](bool, const std::optional<health::HealthError>&) { finish(); });
}

// Mirroring ---------------------------------------------------------------------------------------------------

void WorkoutManager::registerMirroringStartHandler()
{
    // The service keeps this handler, possibly longer than the manager lives, hence the QPointer.
    // The shared pointer in the inner closure holds the session until it is attached.
    sessions_.setWorkoutSessionMirroringStartHandler(
        [self = QPointer(this)](const std::shared_ptr<health::WorkoutSession>& session) {
            MainThread::dispatch([self, session] {
                if (self)
                    self->attachMirroredSession(session);
            });
        });
}

void WorkoutManager::attachMirroredSession(const std::shared_ptr<health::WorkoutSession>& session)
{
    // Accepted when idle, or when already mirroring, where the newer session takes the place of
    // the old one. A local workout is not displaced, even one that is only prepared.
    if (!session || (state_ != WorkoutSessionState::notStarted && !isMirrored_))
        return;
    const bool wasMirrored = isMirrored_;
    // No builder is taken and no timer started: the metrics and route of a mirrored session arrive
    // in the watch's messages.
    session_ = session;
    session->setDelegate(delegate_);
    setMirrored(true);
    setMirroredRoute({});
    setMetrics(MetricsModel::fresh(Clock::now()));
    setConfiguration(session->configuration());
    setState(session->state() == WorkoutSessionState::paused ? WorkoutSessionState::paused
                                                             : WorkoutSessionState::running);
    // wasMirrored was read before the flag was set, so the start location is captured when
    // mirroring begins and not again when one mirrored session replaces another.
    if (!wasMirrored)
        location_.captureWorkoutStartLocation();
}

void WorkoutManager::detachMirroredSession()
{
    if (!isMirrored_)
        return;
    // With the flag off, messages still waiting in the queue are ignored by applyMirrorMessages.
    // Nothing is saved here; the controller just returns to idle.
    setMirrored(false);
    session_.reset();
    setConfiguration(std::nullopt);
    setMirroredRoute({});
    setMetrics(MetricsModel::fresh(Clock::now()));
    setState(WorkoutSessionState::notStarted);
}

void WorkoutManager::handleRemoteWorkoutData(const std::vector<QByteArray>& items)
{
    // A second way in for the same data the delegate receives: decoded on the caller's thread,
    // applied on the GUI thread.
    const QList<WorkoutMirrorMessage> messages = decodeMirrorDelivery(items);
    if (messages.isEmpty())
        return;
    MainThread::dispatch([self = QPointer(this), messages] {
        if (self)
            self->applyMirrorMessages(messages);
    });
}

void WorkoutManager::applyMirrorMessages(const QList<WorkoutMirrorMessage>& messages)
{
    if (!isMirrored_)
        return;
    // Messages are applied in the order they came, so the last metrics win, while route batches
    // add up: two messages with 5 and 3 points give two signals, for 5 and then 3.
    for (const WorkoutMirrorMessage& message : messages) {
        if (message.metrics)
            setMetrics(*message.metrics);
        if (message.routeBatch && !message.routeBatch->isEmpty()) {
            // Appended in place: a batch costs its own points, not the route so far.
            for (const MirrorCoordinate& coordinate : *message.routeBatch) {
                health::Location point;
                point.latitude = coordinate.latitude;
                point.longitude = coordinate.longitude;
                mirroredRoute_.append(point);
            }
            // Emitted once the points are in the list. With 120 points and a batch of 5 the list
            // holds 125 and the signal says 5, so a listener reads just the last five.
            Q_EMIT mirroredRouteCoordinatesAppended(static_cast<int>(message.routeBatch->size()));
        }
    }
}

void WorkoutManager::refreshWorkoutWeather()
{
    // Needs no callback: the reading goes to the stored weather, which is read again when the
    // workout is saved.
    location_.fetchWorkoutWeather();
}

void WorkoutManager::showActivitiesTab()
{
    services_.navigation.showActivitiesTab();
}

} // namespace vexlo

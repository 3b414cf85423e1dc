#include "app/steps/HealthSync.h"

#include "app/foundation/DayCalendar.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchGroup.h"
#include "platform/core/MainThread.h"
#include "platform/health/HealthStore.h"

#include <QPointer>

namespace vexlo {

HealthSync::HealthSync(DataStore& store, health::HealthStore& health, health::AccessRequest access)
    : store_(store), health_(health), access_(std::move(access)), alive_(std::make_shared<std::atomic<bool>>(true)),
      stepChanges_(health)
{
}

HealthSync::~HealthSync()
{
    alive_->store(false);
    if (stepObserver_)
        health_.stop(stepObserver_);
    if (workoutObserver_)
        health_.stop(workoutObserver_);
}

// Authorization and first sync --------------------------------------------------------------------------------

health::TypeSet HealthSync::readTypes()
{
    using health::ObjectType;
    return {ObjectType::stepCount,          ObjectType::distanceWalkingRunning,
            ObjectType::workoutRoute,       ObjectType::workout,
            ObjectType::heartRate,          ObjectType::walkingHeartRateAverage,
            ObjectType::activeEnergyBurned, ObjectType::flightsClimbed,
            ObjectType::workoutEffortScore, ObjectType::estimatedWorkoutEffortScore};
}

health::TypeSet HealthSync::shareTypes()
{
    using health::ObjectType;
    return {ObjectType::workout, ObjectType::workoutEffortScore};
}

void HealthSync::requestAuthorization(std::function<void(bool)> completion)
{
    if (!health::HealthStore::isHealthDataAvailable()) {
        if (completion)
            completion(false);
        return;
    }
    const health::TypeSet read = access_.read | readTypes();
    const health::TypeSet share = access_.share | shareTypes();
    QPointer<HealthSync> self(this);
    health_.getRequestStatusForAuthorization(
        share, read,
        [self, health = &health_, alive = alive_, share, read, completion = std::move(completion)](
            health::AuthorizationRequestStatus status, const std::optional<health::HealthError>&) {
            if (!alive->load()) {
                if (completion)
                    completion(false);
                return;
            }
            if (status == health::AuthorizationRequestStatus::unnecessary) {
                MainThread::dispatch([self] {
                    if (self)
                        self->quietStart();
                });
                if (completion)
                    completion(true);
                return;
            }
            health->requestAuthorization(share, read,
                                         [self, completion](bool success, const std::optional<health::HealthError>&) {
                                             MainThread::dispatch([self, success] {
                                                 if (self)
                                                     self->startFirstSync(success);
                                             });
                                             if (completion)
                                                 completion(success);
                                         });
        });
}

void HealthSync::quietStart()
{
    QPointer<HealthSync> self(this);
    store_.refreshSteps(Clock::now(), [self] {
        if (!self)
            return;
        self->store_.fetchMissingRecords(DataStore::distantPast(), {}, [self] {
            if (!self)
                return;
            self->enableStepUpdates();
            self->enableWorkoutUpdates();
        });
    });
    store_.fetchWorkouts();
}

void HealthSync::startFirstSync(bool granted)
{
    if (!granted)
        return;
    store_.setIsSyncing(true);
    DispatchGroup group;
    QPointer<HealthSync> self(this);
    group.enter();
    store_.refreshSteps(Clock::now(), [self, group]() mutable {
        if (!self) {
            group.leave();
            return;
        }
        self->store_.fetchMissingRecords(DataStore::distantPast(), {}, [self, group]() mutable {
            if (self) {
                self->enableStepUpdates();
                self->enableWorkoutUpdates();
            }
            group.leave();
        });
    });
    group.enter();
    store_.fetchWorkouts([group]() mutable { group.leave(); });
    group.notify([self] {
        if (!self)
            return;
        self->store_.setIsSyncing(false);
        self->store_.setIsSyncCompleted(true);
    });
}

void HealthSync::wholeHistoryFetchStarting()
{
    stepChanges_.mark();
}

// Observers ---------------------------------------------------------------------------------------------------

void HealthSync::enableStepUpdates()
{
    observeUpdates(
        health::ObjectType::stepCount, &HealthSync::stepObserver_,
        [](HealthSync& sync, std::function<void()> completionHandler) {
            sync.handleStepUpdate(std::move(completionHandler));
        },
        [](HealthSync& sync) { sync.catchUpOnStepChanges(); });
}

void HealthSync::enableWorkoutUpdates()
{
    observeUpdates(health::ObjectType::workout, &HealthSync::workoutObserver_,
                   [](HealthSync& sync, const std::function<void()>& completionHandler) {
                       QPointer<HealthSync> self(&sync);
                       sync.store_.fetchWorkouts([self, completionHandler] {
                           if (self)
                               self->store_.handleNewWorkout();
                           completionHandler();
                       });
                   });
}

void HealthSync::observeUpdates(health::ObjectType type, std::shared_ptr<health::Query> HealthSync::*observer,
                                std::function<void(HealthSync&, std::function<void()>)> onUpdate,
                                std::function<void(HealthSync&)> started)
{
    QPointer<HealthSync> self(this);
    health_.enableBackgroundDelivery(
        type, health::UpdateFrequency::immediate,
        [self, alive = alive_, type, observer, onUpdate = std::move(onUpdate),
         started = std::move(started)](bool, const std::optional<health::HealthError>& error) {
            if (error || !alive->load())
                return;
            auto query = std::make_shared<health::ObserverQuery>(
                type, std::nullopt,
                [self, alive, onUpdate](health::ObserverQuery&,
                                        health::ObserverQuery::CompletionHandler completionHandler,
                                        const std::optional<health::HealthError>& error) {
                    if (error || !alive->load()) {
                        completionHandler();
                        return;
                    }
                    MainThread::dispatch([self, onUpdate, completionHandler = std::move(completionHandler)] {
                        if (!self) {
                            completionHandler();
                            return;
                        }
                        onUpdate(*self, completionHandler);
                    });
                });
            MainThread::dispatch([self, query, observer, started] {
                if (!self)
                    return;
                auto& current = self.data()->*observer;
                if (current)
                    self->health_.stop(current);
                current = query;
                self->health_.execute(query);
                if (started)
                    started(*self);
            });
        });
}

QDateTime HealthSync::recentStart() const
{
    const DayCalendar calendar = DayCalendar::current();
    return calendar.startOfDay(calendar.dayOf(Clock::now()).addDays(-recentDays));
}

void HealthSync::handleStepUpdate(std::function<void()> completionHandler)
{
    const QDateTime recent = recentStart();
    QPointer<HealthSync> self(this);
    stepChanges_.takeChanges(recent, [self, recent, completionHandler = std::move(completionHandler)](
                                         std::optional<QDate> earliest) mutable {
        const auto refresh = [self, recent, earliest, completionHandler = std::move(completionHandler)] {
            if (!self) {
                completionHandler();
                return;
            }
            const QDateTime from = earliest ? std::min(recent, DayCalendar::current().startOfDay(*earliest)) : recent;
            self->refreshAfterStepUpdate(from, completionHandler);
        };
        // Before the first mark the answer comes at once, on the GUI thread: no need for a hop.
        if (MainThread::isCurrent())
            refresh();
        else
            MainThread::dispatch(refresh);
    });
}

void HealthSync::refreshAfterStepUpdate(const QDateTime& from, std::function<void()> completionHandler)
{
    const QDateTime now = Clock::now();
    DispatchGroup group;
    QPointer<HealthSync> self(this);
    group.enter();
    store_.fetchMissingRecords(from, {}, [group]() mutable { group.leave(); });
    group.enter();
    if (DayCalendar::current().isSameDay(store_.selectedDate(), now)) {
        store_.refreshSteps(store_.selectedDate(), [group]() mutable { group.leave(); });
    } else {
        store_.loadDay(now, true, [self, group](const StepDailyRecord&) mutable {
            if (!self) {
                group.leave();
                return;
            }
            self->store_.refreshSteps(self->store_.selectedDate(), [group]() mutable { group.leave(); });
        });
    }
    group.notify(std::move(completionHandler));
}

void HealthSync::catchUpOnStepChanges()
{
    QPointer<HealthSync> self(this);
    stepChanges_.takeChanges(recentStart(), [self](std::optional<QDate> earliest) {
        if (!earliest)
            return;
        MainThread::dispatch([self, earliest] {
            if (self)
                self->store_.fetchMissingRecords(DayCalendar::current().startOfDay(*earliest));
        });
    });
}

} // namespace vexlo

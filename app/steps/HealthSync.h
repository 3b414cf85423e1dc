#pragma once

#include "app/steps/StepChangeTracker.h"
#include "platform/health/HealthTypes.h"

#include <QDateTime>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace vexlo {

class DataStore;

namespace health {
class HealthStore;
class Query;
enum class ObjectType : int;
} // namespace health

/// The data store's traffic with the health store outside single fetches: the authorization request and the
/// first sync, and the background observers of steps and workouts. A step change refreshes the recent days, the
/// shown day and every older day written since the whole history was read.
///
/// Owned by its data store and used on the GUI thread.
class HealthSync : public QObject
{
public:
    /// The recent days that every step change fetches again.
    static constexpr int recentDays = 14;
    /// The health types the data store reads and the ones it writes (workouts and their effort ratings).
    static health::TypeSet readTypes();
    static health::TypeSet shareTypes();

    /// `access` is what the authorization request asks for: at least the data store's own types.
    HealthSync(DataStore& store, health::HealthStore& health, health::AccessRequest access);
    ~HealthSync() override;
    HealthSync(const HealthSync&) = delete;
    HealthSync& operator=(const HealthSync&) = delete;

    /// See DataStore::requestHealthAuthorization.
    void requestAuthorization(std::function<void(bool)> completion);
    void enableStepUpdates();
    void enableWorkoutUpdates();
    /// A fetch of the whole history is about to query: what it reads counts as seen.
    void wholeHistoryFetchStarting();

private:
    void quietStart();
    void startFirstSync(bool granted);
    void handleStepUpdate(std::function<void()> completionHandler);
    void refreshAfterStepUpdate(const QDateTime& from, std::function<void()> completionHandler);
    /// Fetches the older days written between the whole-history fetch and the start of the step observer.
    void catchUpOnStepChanges();
    /// Keeps one background observer of `type` in `observer`; `onUpdate` runs on the GUI thread and must call
    /// its completion handler. `started` runs on the GUI thread once the observer runs.
    void observeUpdates(health::ObjectType type, std::shared_ptr<health::Query> HealthSync::*observer,
                        std::function<void(HealthSync&, std::function<void()>)> onUpdate,
                        std::function<void(HealthSync&)> started = {});
    QDateTime recentStart() const;

    DataStore& store_;
    health::HealthStore& health_;
    const health::AccessRequest access_;
    std::shared_ptr<std::atomic<bool>> alive_;
    StepChangeTracker stepChanges_;
    std::shared_ptr<health::Query> stepObserver_;
    std::shared_ptr<health::Query> workoutObserver_;
};

} // namespace vexlo

#pragma once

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
/// first sync, and the background observers of steps and workouts. A step change refreshes the recent days and
/// the shown day.
///
/// Owned by its data store and used on the GUI thread.
class HealthSync : public QObject
{
public:
    /// The recent days that every step change fetches again.
    static constexpr int recentDays = 14;

    HealthSync(DataStore& store, health::HealthStore& health);
    ~HealthSync() override;
    HealthSync(const HealthSync&) = delete;
    HealthSync& operator=(const HealthSync&) = delete;

    /// See DataStore::requestHealthAuthorization.
    void requestAuthorization(std::function<void(bool)> completion);
    void enableStepUpdates();
    void enableWorkoutUpdates();

private:
    void quietStart();
    void startFirstSync(bool granted);
    void handleStepUpdate(std::function<void()> completionHandler);
    /// Keeps one background observer of `type` in `observer`; `onUpdate` runs on the GUI thread and must call
    /// its completion handler.
    void observeUpdates(health::ObjectType type, std::shared_ptr<health::Query> HealthSync::*observer,
                        std::function<void(HealthSync&, std::function<void()>)> onUpdate);

    DataStore& store_;
    health::HealthStore& health_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::shared_ptr<health::Query> stepObserver_;
    std::shared_ptr<health::Query> workoutObserver_;
};

} // namespace vexlo

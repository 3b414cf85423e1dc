#pragma once
// A session service on a temporary store with the clock fixed, and a delegate that writes down what it is told.

#include "platform/core/Clock.h"
#include "platform/health/WorkoutSession.h"
#include "platform/health/WorkoutSessionRecords.h"
#include "tests/platform/health/HealthTestSupport.h"

#include <mutex>

namespace vexlo::health::testing {

struct StateChange
{
    WorkoutSessionState from;
    WorkoutSessionState to;
    QDateTime date;
    bool operator==(const StateChange&) const = default;
};

/// Writes down every report of a session and of its builder.
class Recorder final : public WorkoutSessionDelegate, public LiveWorkoutBuilderDelegate
{
public:
    void workoutSessionDidChangeState(WorkoutSession&, WorkoutSessionState to, WorkoutSessionState from,
                                      const QDateTime& date) override
    {
        std::lock_guard lock(mutex_);
        changes_.push_back({from, to, date});
    }
    void workoutSessionDidFail(WorkoutSession&, const HealthError& error) override
    {
        std::lock_guard lock(mutex_);
        failures_.push_back(error);
    }
    void workoutSessionDidReceiveDataFromRemote(WorkoutSession&, const std::vector<QByteArray>& data) override
    {
        std::lock_guard lock(mutex_);
        deliveries_.push_back(data);
    }
    void workoutBuilderDidCollectData(LiveWorkoutBuilder&, const std::vector<ObjectType>& types) override
    {
        std::lock_guard lock(mutex_);
        collected_.push_back(types);
    }
    void workoutBuilderDidCollectEvent(LiveWorkoutBuilder&) override
    {
        std::lock_guard lock(mutex_);
        ++events_;
    }

    std::vector<StateChange> changes() const
    {
        std::lock_guard lock(mutex_);
        return changes_;
    }
    std::vector<HealthError> failures() const
    {
        std::lock_guard lock(mutex_);
        return failures_;
    }
    std::vector<std::vector<QByteArray>> deliveries() const
    {
        std::lock_guard lock(mutex_);
        return deliveries_;
    }
    std::vector<std::vector<ObjectType>> collected() const
    {
        std::lock_guard lock(mutex_);
        return collected_;
    }
    int events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<StateChange> changes_;
    std::vector<HealthError> failures_;
    std::vector<std::vector<QByteArray>> deliveries_;
    std::vector<std::vector<ObjectType>> collected_;
    int events_ = 0;
};

/// A store and its session service on one temporary file, every type authorized, the clock fixed.
class SessionFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        Clock::install(clock_);
        StoreFixture::SetUp();
        service_ = WorkoutSessionService::open(*store_, path());
    }
    void TearDown() override
    {
        service_.reset();
        StoreFixture::TearDown();
        Clock::install(nullptr);
    }

    /// Waits for the work queued on the service so far (and the reports it makes).
    void settle()
    {
        service_->queue().sync([] {});
    }

    /// A new session of the service with `recorder` as the delegate of it and of its builder.
    std::shared_ptr<WorkoutSession> makeSession(const WorkoutConfiguration& configuration,
                                                const std::shared_ptr<Recorder>& recorder)
    {
        std::optional<HealthError> error;
        auto session = service_->makeSession(configuration, &error);
        EXPECT_TRUE(session) << (error ? error->message.toStdString() : std::string());
        if (!session)
            return nullptr;
        session->setDelegate(recorder);
        if (auto builder = session->associatedWorkoutBuilder())
            builder->setDelegate(recorder);
        return session;
    }

    /// A walk whose builder collects steps and walking distance, started and collecting at the clock's time.
    std::shared_ptr<WorkoutSession> startWalk(const std::shared_ptr<Recorder>& recorder,
                                              WorkoutSessionLocationType where = WorkoutSessionLocationType::outdoor)
    {
        const WorkoutConfiguration walk{WorkoutActivityType::walking, where};
        auto session = makeSession(walk, recorder);
        if (!session)
            return nullptr;
        auto source = std::make_shared<LiveWorkoutDataSource>(walk);
        source->enableCollection(QuantityType::stepCount);
        source->enableCollection(QuantityType::distanceWalkingRunning);
        session->associatedWorkoutBuilder()->setDataSource(source);
        session->prepare();
        session->startActivity(Clock::now());
        Answer<bool> begun;
        session->associatedWorkoutBuilder()->beginCollection(
            Clock::now(), [set = begun.setter()](bool success, std::optional<HealthError>) { set(success); });
        EXPECT_TRUE(begun.get());
        settle();
        return session;
    }

    /// Hands samples to the service's running builder as the device's sensors do.
    void collect(WorkoutSessionService& service, const WorkoutSession& session, std::vector<QuantitySample> samples)
    {
        auto* target = sessions::liveSampleTarget(service);
        ASSERT_TRUE(target);
        target->queue().sync([&] { target->collect(session.identifier(), std::move(samples)); });
    }

    QuantitySample sample(QuantityType type, double value, qint64 secondsBack = 5)
    {
        const QDateTime now = Clock::now();
        return quantity(type, value, type == QuantityType::heartRate ? now : now.addSecs(-secondsBack), now);
    }

    std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(utc(2026, 5, 4, 7, 30));
    std::unique_ptr<WorkoutSessionService> service_;
};

} // namespace vexlo::health::testing

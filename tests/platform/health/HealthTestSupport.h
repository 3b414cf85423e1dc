#pragma once
// A health store on a temporary file, fixtures written as the device would, and waiting for answers.

#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

namespace vexlo::health::testing {

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
QDateTime inZone(const char* zone, int year, int month, int day, int hour = 0, int minute = 0);

QuantitySample quantity(QuantityType type, double value, const QDateTime& start, const QDateTime& end);
QuantitySample steps(double value, const QDateTime& start, const QDateTime& end);
Workout workout(WorkoutActivityType type, const QDateTime& start, const QDateTime& end);

/// Waits for a value handed over from another thread.
template <typename T> class Answer
{
public:
    Answer() : promise_(std::make_shared<std::promise<T>>()), future_(promise_->get_future()) {}
    /// The setter to hand to a completion; a second call is ignored (tests that count calls do so themselves).
    std::function<void(T)> setter() const
    {
        auto promise = promise_;
        auto once = std::make_shared<std::once_flag>();
        return [promise, once](T value) { std::call_once(*once, [&] { promise->set_value(std::move(value)); }); };
    }
    /// True once the value has been handed over.
    bool ready() const { return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    /// The value, or fails the test after `timeout`.
    T get(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        if (future_.wait_for(timeout) != std::future_status::ready) {
            ADD_FAILURE() << "no answer within " << timeout.count() << " ms";
            return T{};
        }
        return future_.get();
    }

private:
    std::shared_ptr<std::promise<T>> promise_;
    std::future<T> future_;
};

/// A store on its own temporary file, every type authorized unless a test says otherwise.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path() const { return dir_.path() + QStringLiteral("/platform/health.sqlite3"); }
    HealthDatabase& device() { return *device_; }
    void write(const std::vector<QuantitySample>& samples);
    void grantAll();

    using StatisticsAnswer = std::pair<std::optional<Statistics>, std::optional<HealthError>>;
    using CollectionAnswer = std::pair<std::optional<StatisticsCollection>, std::optional<HealthError>>;
    using SamplesAnswer = std::pair<std::optional<std::vector<Sample>>, std::optional<HealthError>>;

    StatisticsAnswer statistics(QuantityType type, const Predicate& predicate, int options);
    CollectionAnswer collection(QuantityType type, const Predicate& predicate, int options, const QDateTime& anchor,
                                DateComponents interval);
    SamplesAnswer samples(ObjectType type, const Predicate& predicate, int limit = queryNoLimit,
                          std::vector<SortDescriptor> sort = {});

    QTemporaryDir dir_;
    std::unique_ptr<HealthDatabase> device_;
    std::unique_ptr<HealthStore> store_;
};

/// Pins the calendar to a time zone for one test.
class ZonePin
{
public:
    explicit ZonePin(const char* zone);
    ~ZonePin();
};

} // namespace vexlo::health::testing

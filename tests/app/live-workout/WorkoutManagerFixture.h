/*
 * Gives a test a newly built WorkoutManager and the handles to drive it and to read what it did.
 * SetUp resets the settings, installs a fixed clock, connects the service callbacks to plain
 * vectors, builds the manager and empties its route store before the test acts. The sessions and
 * the route store answer through queues, so a test calls the manager, then settle(), and then
 * reads the state and the records. start(), end() and deliver() bundle these steps. TearDown lets
 * the last answers arrive before the manager goes, and the location manager after it.
 */
#pragma once
// A controller over in-memory sessions, a location manager on a fake location service, and seams that record
// what the controller asks of the live activity, the watch, the data store and the navigation state.
#include "app/live-workout/manager/WorkoutManager.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "tests/app/live-workout/FakeWorkoutSessions.h"
#include "tests/app/live-workout/ScriptedLiveWorkoutServices.h"
#include "tests/support/Drain.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace vexlo::testing {

class FakeLocationService : public location::LocationService
{
public:
    // Asking for authorization does not change this; it stays as the test sets it.
    location::AuthorizationStatus status = location::AuthorizationStatus::AuthorizedAlways;
    int alwaysRequests = 0;
    int locationRequests = 0;
    bool updating = false;

    location::AuthorizationStatus authorizationStatus() const override { return status; }
    void requestWhenInUseAuthorization() override {}
    void requestAlwaysAuthorization() override { ++alwaysRequests; }
    void requestLocation() override { ++locationRequests; }
    void startUpdatingLocation() override { updating = true; }
    void stopUpdatingLocation() override { updating = false; }
};

/// Answers no weather: the workout's weather is what the test writes into the setting.
class NoWeather : public weather::WeatherProvider
{
public:
    void currentWeather(double, double, Completion completion) override
    {
        // Queued, so the answer arrives after currentWeather has returned and not inside the call.
        // guard is the context object: once it is destroyed, Qt drops an answer that is still
        // waiting.
        QMetaObject::invokeMethod(
            &guard,
            [completion] {
                completion({std::nullopt, QStringLiteral("offline")});
            },
            Qt::QueuedConnection);
    }
    QObject guard;
};

struct LiveActivityStart
{
    QString symbol;
    quint64 activityType = 0;
    QString name;
    // Lets a test compare the whole list of starts at once, so that a repeated start fails as well
    // as a wrong one.
    bool operator==(const LiveActivityStart&) const = default;
};

struct SavedWorkout
{
    health::Workout workout;
    // Empty means that no reading was handed over, which is not the same as a reading of 0.
    std::optional<double> temperature;
    std::optional<double> humidity;
};

// In UTC, so that expected times do not depend on the time zone of the machine.
inline const QDateTime startTime = QDateTime(QDate(2026, 5, 4), QTime(7, 30), QTimeZone::utc());

inline health::WorkoutConfiguration
configuration(health::WorkoutActivityType type,
              health::WorkoutSessionLocationType where = health::WorkoutSessionLocationType::outdoor)
{
    return {type, where};
}

inline const health::WorkoutConfiguration outdoorRun =
    configuration(health::WorkoutActivityType::running, health::WorkoutSessionLocationType::outdoor);
inline const health::WorkoutConfiguration indoorWalk =
    configuration(health::WorkoutActivityType::walking, health::WorkoutSessionLocationType::indoor);
inline const health::WorkoutConfiguration strength =
    configuration(health::WorkoutActivityType::traditionalStrengthTraining, health::WorkoutSessionLocationType::indoor);

class WorkoutManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlive the fixture: weather written by one test would otherwise turn up in the
        // next test's save.
        for (const auto* key : Settings::allKeys())
            key->reset();
        // Installed before the manager is built, so that it has the fixed time from its first
        // moment.
        clock = std::make_shared<FixedClock>(startTime);
        Clock::install(clock);
        locationService = new FakeLocationService;
        location = std::make_unique<LocationManager>(locationService, weather);
        services.onStartLiveActivity = [this](const QString& symbol, quint64 type, const QString& name) {
            liveActivityStarts.push_back({symbol, type, name});
        };
        // Stores a copy, so each entry keeps the metrics as they were at that update.
        services.onUpdateLiveActivity = [this](const MetricsModel& metrics) { liveActivityUpdates.push_back(metrics); };
        services.onEndLiveActivity = [this](std::optional<double> dismissAfter, const MetricsModel& metrics) {
            liveActivityEnds.emplace_back(dismissAfter, metrics);
        };
        // Reads the flag when asked, so a test can change it midway.
        services.onWatchWorkoutActive = [this] { return watchWorkoutActive; };
        services.onSendPhoneWorkoutActive = [this](bool active) { phoneWorkoutActive.push_back(active); };
        services.onSave = [this](const health::Workout& workout, std::optional<double> temperature,
                                 std::optional<double> humidity) {
            saved.push_back({workout, temperature, humidity});
            // Only the id and the duration are filled in; the id ties what is shown later to the
            // workout that was saved.
            WorkoutData data;
            data.id = workout.uuid;
            data.duration = workout.duration;
            return data;
        };
        services.onShowWorkout = [this](const WorkoutData& data) { shown.push_back(data); };
        manager = std::make_unique<WorkoutManager>(sessions, nullptr, *location, services);
        // The route store's contents can outlast a manager. Pending writes must be through before
        // the directory is removed, or a late one could put a file back.
        manager->routeStore().clear();
        manager->routeStore().waitForPendingWrites();
        QDir(manager->routeStore().keptDirectory()).removeRecursively();
    }

    void TearDown() override
    {
        settle();
        manager.reset();
        location.reset();
        Clock::install(nullptr);
    }

    /// Lets every answer travel: the session queue, the route file's queue and the GUI thread, a few rounds over.
    void settle()
    {
        // One answer may cause work on another queue, so a single pass is not enough.
        for (int round = 0; round < 8; ++round) {
            sessions.queue().sync([] {});
            // A test may have destroyed the manager to act out a restart.
            if (manager)
                manager->routeStore().waitForPendingWrites();
            ASSERT_TRUE(drainMainThread());
        }
    }

    /// Selects, prepares and starts a workout; the running session.
    FakeWorkoutSession& start(const health::WorkoutConfiguration& what = outdoorRun)
    {
        // The selection must be one the manager accepts, because the newest session is returned
        // without a check.
        manager->setSelectedWorkout(what);
        settle();
        manager->startWorkout();
        settle();
        return *sessions.last();
    }

    /// Ends the running workout and lets the end run.
    void end()
    {
        manager->endWorkout();
        settle();
    }

    location::Location fix(double accuracy, double latitude = 52.5, qint64 secondsAfterStart = 0) const
    {
        location::Location l;
        l.latitude = latitude;
        l.longitude = 13.4;
        l.altitude = 34;
        l.horizontalAccuracy = accuracy;
        l.verticalAccuracy = 3;
        l.speed = 2.5;
        l.course = 90;
        l.timestamp = startTime.addSecs(secondsAfterStart);
        return l;
    }

    /// Delivers a batch as the location service does.
    void deliver(const QList<location::Location>& batch)
    {
        // Goes straight to the location manager, so a batch arrives whether or not the fake
        // service is updating.
        location->handleLocationUpdate(batch);
        settle();
    }

    std::shared_ptr<FixedClock> clock;
    FakeWorkoutSessionService sessions;
    FakeLocationService* locationService = nullptr;
    NoWeather weather;
    std::unique_ptr<LocationManager> location;
    test::ScriptedLiveWorkoutServices services;
    // The records below are declared later and would be destroyed first, which is why TearDown
    // resets the manager itself.
    std::unique_ptr<WorkoutManager> manager;

    bool watchWorkoutActive = false;
    std::vector<LiveActivityStart> liveActivityStarts;
    std::vector<MetricsModel> liveActivityUpdates;
    std::vector<std::pair<std::optional<double>, MetricsModel>> liveActivityEnds;
    std::vector<bool> phoneWorkoutActive;
    std::vector<SavedWorkout> saved;
    std::vector<WorkoutData> shown;
};

} // namespace vexlo::testing

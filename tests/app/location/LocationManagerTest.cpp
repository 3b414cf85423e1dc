/*
 * Tests the location manager's permission handling, workout tracking, start-point capture, venue
 * requests and weather fetching, with fakes for the location and weather services. Calls to the
 * manager show up as counters and settings on the fake service; the test then plays the platform
 * by calling the manager's handle functions. Weather answers arrive later through the event loop,
 * so tests wait for a result, or let queued work run before checking that nothing happened.
 * Settings are shared between tests and are reset before each one. Ages and throttling follow a
 * fixed clock.
 */
#include "app/location/LocationManager.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "tests/support/Drain.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using location::AuthorizationStatus;
using location::Location;

namespace {

/// A location service that records what it is asked and delivers what the test sends.
class FakeLocationService : public location::LocationService
{
public:
    // Set by open() before the manager is built. Later permission changes are passed straight to
    // handleAuthorizationChange(), and this field keeps its first value.
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    // The requests are counted and not answered, so a test decides when, and whether, a fix or a
    // permission arrives.
    int whenInUseRequests = 0;
    int alwaysRequests = 0;
    int locationRequests = 0;
    bool updating = false;

    AuthorizationStatus authorizationStatus() const override { return status; }
    void requestWhenInUseAuthorization() override { ++whenInUseRequests; }
    void requestAlwaysAuthorization() override { ++alwaysRequests; }
    void requestLocation() override { ++locationRequests; }
    void startUpdatingLocation() override { updating = true; }
    void stopUpdatingLocation() override { updating = false; }
};

/// A weather service that answers each request at once (later, on the event loop) with the set result.
class FakeWeather : public weather::WeatherProvider
{
public:
    weather::WeatherResult result{
        weather::CurrentWeather{21.5, 40, QStringLiteral("mostlyClear"), QStringLiteral("Mostly Clear"), QDateTime()},
        QString()};
    // Raised at the moment of the request, before its answer is delivered. Waiting for this number
    // alone does not mean that the weather has been stored.
    int requests = 0;
    // The result is copied when the request is made, so changing it afterwards affects later
    // requests and not an answer already queued.
    void currentWeather(double, double, Completion completion) override
    {
        ++requests;
        // Queued on an object of its own, so an answer still on its way when a test ends is dropped.
        QMetaObject::invokeMethod(
            &guard, [answer = result, completion] { completion(answer); }, Qt::QueuedConnection);
    }
    QObject guard;
};

// A time on one fixed day in UTC; utc(9) is the moment each test starts at.
QDateTime utc(int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(2024, 6, 10), QTime(h, mi, s), QTimeZone::utc());
}

class LocationManagerTest : public ::testing::Test
{
protected:
    // Stored weather, a stored start point or the weather switch left by one test would change
    // what the next one fetches, so the settings are reset first.
    void SetUp() override
    {
        for (const auto* key : Settings::allKeys())
            key->reset();
        clock = std::make_shared<FixedClock>(utc(9));
        Clock::install(clock);
    }
    // The manager is destroyed while the fixed clock is still installed.
    void TearDown() override
    {
        manager.reset();
        Clock::install(nullptr);
    }

    // Builds a new manager with a new fake service, so the service's counters begin at zero. The
    // manager of an earlier call is destroyed by the assignment, and references to it must not be
    // used afterwards. The weather fake is kept, so its request count runs on. The status is set
    // first because the manager copies it on construction.
    LocationManager& open(AuthorizationStatus status)
    {
        service = new FakeLocationService;
        service->status = status;
        manager = std::make_unique<LocationManager>(service, weather);
        return *manager;
    }

    // The age counts back from the clock's present time, so a fix made here grows older as the
    // test advances the clock.
    Location at(double lat, double lon, qint64 ageSeconds = 0, double accuracy = 5) const
    {
        Location l;
        l.latitude = lat;
        l.longitude = lon;
        l.horizontalAccuracy = accuracy;
        l.timestamp = clock->currentTime().addSecs(-ageSeconds);
        return l;
    }

    /// Lets what is queued to the GUI thread (the weather's answers, the fetch started by an update) run.
    static void settle() { ASSERT_TRUE(vexlo::testing::drainMainThread()); }

    std::shared_ptr<FixedClock> clock;
    FakeLocationService* service = nullptr;
    FakeWeather weather;
    std::unique_ptr<LocationManager> manager;
};

} // namespace

TEST_F(LocationManagerTest, ConstructionConfiguresForIdleAndCopiesTheStatus)
{
    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    // The value is the status as a plain number: 4 for when-in-use here, and 2 for denied in the
    // last test.
    EXPECT_EQ(m.authorizationStatusValue(), 4);
    EXPECT_EQ(service->desiredAccuracy, 5.0);
    EXPECT_EQ(service->activityType, location::ActivityType::Other);
    EXPECT_TRUE(service->pausesLocationUpdatesAutomatically);
}

TEST_F(LocationManagerTest, RequestAuthorizationByStatus)
{
    struct Case
    {
        AuthorizationStatus status;
        bool always;
        // Expected number of calls for each kind: the when-in-use prompt, the always prompt, and a
        // single location request.
        int whenInUse, alwaysAsks, location;
    };
    // An undetermined status leads to the when-in-use prompt even if always is wanted; the upgrade
    // is asked for once when-in-use is granted. When the permission held is enough and always is
    // not wanted, a location is requested. Denied and restricted ask for nothing.
    for (const auto& c :
         {Case{AuthorizationStatus::AuthorizedWhenInUse, true, 0, 1, 0},
          Case{AuthorizationStatus::AuthorizedWhenInUse, false, 0, 0, 1},
          Case{AuthorizationStatus::AuthorizedAlways, true, 0, 0, 0},
          Case{AuthorizationStatus::AuthorizedAlways, false, 0, 0, 1},
          Case{AuthorizationStatus::NotDetermined, true, 1, 0, 0},
          Case{AuthorizationStatus::NotDetermined, false, 1, 0, 0}, Case{AuthorizationStatus::Denied, false, 0, 0, 0},
          Case{AuthorizationStatus::Restricted, true, 0, 0, 0}}) {
        auto& m = open(c.status);
        m.requestAuthorization(c.always);
        EXPECT_EQ(service->whenInUseRequests, c.whenInUse) << int(c.status) << c.always;
        EXPECT_EQ(service->alwaysRequests, c.alwaysAsks) << int(c.status) << c.always;
        EXPECT_EQ(service->locationRequests, c.location) << int(c.status) << c.always;
    }
}

TEST_F(LocationManagerTest, AnEmptyUpdateChangesNothing)
{
    auto& m = open(AuthorizationStatus::AuthorizedAlways);
    int consumed = 0;
    m.setWorkoutLocationConsumer([&](const QList<Location>&) { ++consumed; });
    m.startWorkoutTracking();
    // The outer optional tells whether the callback ran, the inner one whether it was given a
    // location. An empty batch must leave the outer one empty, so the request is still waiting.
    std::optional<std::optional<Location>> venue;
    m.workoutVenueLocation([&](std::optional<Location> l) { venue = l; });
    m.handleLocationUpdate({});
    settle();
    EXPECT_EQ(consumed, 0);
    EXPECT_FALSE(venue.has_value());
    EXPECT_FALSE(m.hasCurrentLocation());
}

TEST_F(LocationManagerTest, StartLocationCaptureKeepsOnlyAFreshAccurateFix)
{
    struct Case
    {
        double accuracy;
        qint64 age;
        bool stored;
    };
    // Each refused case breaks one limit: a negative accuracy is invalid, an age of 30 s is too
    // old, and 1000 m is too coarse. The last case, 999 m and 29 s, lies just inside both bounds.
    for (const auto& c : {Case{-1, 0, false}, Case{5, 30, false}, Case{1000, 0, false}, Case{999, 29, true}}) {
        // Cleared for each case, so a value found afterwards can come from this round's fix alone.
        Settings::pendingWorkoutStartLocation().reset();
        auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
        m.captureWorkoutStartLocation();
        EXPECT_TRUE(m.isCapturingWorkoutStartLocation());
        m.handleLocationUpdate({at(52.5, 13.4, c.age, c.accuracy)});
        EXPECT_FALSE(m.isCapturingWorkoutStartLocation()) << "disarmed by the next update, never retried";
        const auto stored = Settings::pendingWorkoutStartLocation().read();
        EXPECT_EQ(stored.has_value(), c.stored) << c.accuracy << " " << c.age;
        if (stored) {
            // For the accepted case this is 08:59:31, 29 s before the clock's 09:00:00, and not
            // the time of the update.
            EXPECT_EQ(stored->capturedAt, clock->currentTime().addSecs(-c.age)) << "the fix's own time";
        }
    }
    // Without permission nothing is armed.
    auto& m = open(AuthorizationStatus::Denied);
    m.captureWorkoutStartLocation();
    EXPECT_FALSE(m.isCapturingWorkoutStartLocation());
    EXPECT_EQ(service->locationRequests, 0);
}

TEST_F(LocationManagerTest, WeatherFollowsTheFirstFixAndMovesOfMoreThanFiveKilometres)
{
    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    // A record for the very same place, with values unlike the fake's answer. By distance it would
    // need no refresh, so a new temperature proves that the first fix fetched.
    Settings::currentWeatherData().write(WeatherData{10, QStringLiteral("cloudy"), QStringLiteral("Cloudy"),
                                                     QStringLiteral("52.5, 13.4"), utc(8), 50.0});
    m.handleLocationUpdate({at(52.5, 13.4)}); // the first fix fetches even beside the stored record
    ASSERT_TRUE(QTest::qWaitFor([&] { return weather.requests == 1 && m.hasCurrentWeather(); }));
    const auto stored = Settings::currentWeatherData().read();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->temperature, 21.5);
    EXPECT_EQ(stored->humidity, 40.0);
    EXPECT_EQ(stored->condition, QStringLiteral("mostlyClear"));
    EXPECT_EQ(stored->location, QStringLiteral("52.5, 13.4"));
    EXPECT_EQ(stored->timestamp, clock->currentTime());

    // 0.0449 degrees of latitude are about 4993 m: no fetch; a little more is past 5 km.
    m.handleLocationUpdate({at(52.5449, 13.4)});
    // Gives a wrongly started fetch the chance to run; without this the count would be unchanged
    // simply because nothing had run yet.
    settle();
    EXPECT_EQ(weather.requests, 1);
    // This fix is only about 22 m from the one before but about 5015 m from the place of the
    // stored weather. Distance is therefore measured from the last fetched weather, so small steps
    // add up.
    m.handleLocationUpdate({at(52.5451, 13.4)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return weather.requests == 2; }));
}

TEST_F(LocationManagerTest, WeatherDistanceTest)
{
    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    const Location here = at(52.5, 13.4);
    EXPECT_TRUE(m.weatherNeedsRefresh(here)) << "no record";
    // The stored place must be two numbers separated by a comma and one space. Text in another
    // form counts as needing a refresh, as does 52.6, about 11 km to the north. Exponent notation
    // is still a number: 5.25e1 is 52.5.
    for (const auto& [text, needs] : {std::pair{"52.5, 13.4", false},
                                      {"52.5,13.4", true},
                                      {" 52.5, 13.4", true},
                                      {"52.5, ", true},
                                      {"north, east", true},
                                      {"52.5, 13.4, 1", true},
                                      {"52.6, 13.4", true},
                                      {"5.25e1, 13.4", false}}) {
        Settings::currentWeatherData().write(
            WeatherData{10, QStringLiteral("clear"), QStringLiteral("Clear"), QString::fromLatin1(text), utc(8), {}});
        EXPECT_EQ(m.weatherNeedsRefresh(here), needs) << text;
    }
    // Writes the same form that the distance test reads. A different separator here would make
    // each stored record unreadable and trigger a refresh each time.
    EXPECT_EQ(LocationManager::locationText(52.52, -0.1), QStringLiteral("52.52, -0.1"));
}

TEST_F(LocationManagerTest, AFailedFetchClearsTheStoredWeather)
{
    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    weather.result = {std::nullopt, QStringLiteral("offline")};
    // An old record from a distant place. After a failed fetch it must be removed, not kept as if
    // it were current.
    Settings::currentWeatherData().write(
        WeatherData{10, QStringLiteral("clear"), QStringLiteral("Clear"), QStringLiteral("1, 1"), utc(8), {}});
    m.handleLocationUpdate({at(52.5, 13.4)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Settings::currentWeatherData().read().has_value(); }));
}

TEST_F(LocationManagerTest, GeneralRefreshIsThrottledByAge)
{
    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    m.handleLocationUpdate({at(52.5, 13.4)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return weather.requests == 1; }));
    // The wait above ends with the request count; this lets the answer arrive and be stored, so
    // that the record has an age to test.
    settle();
    bool done = false;
    m.refreshWeatherIfNeeded([&] { done = true; });
    // The callback runs even when nothing is fetched, and before the call returns, so a caller
    // waiting for it is not left hanging.
    EXPECT_TRUE(done);
    EXPECT_EQ(weather.requests, 1) << "weather hidden";

    Settings::showWeather().write(true);
    // The record was stored at 09:00:00. At 899 s it is still fresh; one second more reaches the
    // 15-minute limit, which itself counts as old.
    clock->advance(899);
    done = false;
    m.refreshWeatherIfNeeded([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(weather.requests, 1) << "899 s old";
    clock->advance(1);
    m.refreshWeatherIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return weather.requests == 2; })) << "900 s old";

    // Without a location it asks for one, and the update fetches.
    auto& fresh = open(AuthorizationStatus::AuthorizedWhenInUse);
    // The new manager has no location yet, and the record of the earlier part is removed so that
    // its age cannot prevent the refresh.
    Settings::currentWeatherData().reset();
    fresh.refreshWeatherIfNeeded();
    EXPECT_EQ(service->locationRequests, 1);
    auto& denied = open(AuthorizationStatus::Denied);
    denied.refreshWeatherIfNeeded();
    EXPECT_EQ(service->locationRequests, 0);
}

TEST_F(LocationManagerTest, WorkoutWeatherAtMostEveryFiveMinutes)
{
    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    bool done = false;
    m.fetchWorkoutWeather([&] { done = true; });
    EXPECT_TRUE(done) << "no location: nothing to do";
    m.handleLocationUpdate({at(52.5, 13.4)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return weather.requests == 1; }));
    settle();

    // Waits inside the lambda because the callback writes to a local variable, which has to live
    // until the answer comes. A call that is throttled also finishes, so the wait covers both
    // outcomes.
    auto fetch = [&] {
        bool finished = false;
        m.fetchWorkoutWeather([&] { finished = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }));
    };
    fetch();
    // The fix's own fetch a moment ago does not count towards the workout interval, so the first
    // workout fetch goes out at once.
    EXPECT_EQ(weather.requests, 2);
    EXPECT_EQ(m.lastWorkoutWeatherFetch(), clock->currentTime());
    clock->advance(299);
    fetch();
    EXPECT_EQ(weather.requests, 2);
    // Reaches exactly 300 s after the last success, which is enough; at 299 s the count stayed at
    // 2.
    clock->advance(1);
    fetch();
    EXPECT_EQ(weather.requests, 3);

    // A failure leaves the last fetch time alone, so the next call tries again at once.
    weather.result = {std::nullopt, QStringLiteral("offline")};
    clock->advance(300);
    fetch();
    // Read after one failure and compared after a second. The count of 5 shows that both calls
    // really asked, with no five-minute wait between them.
    const auto lastSuccess = m.lastWorkoutWeatherFetch();
    fetch();
    EXPECT_EQ(weather.requests, 5);
    EXPECT_EQ(m.lastWorkoutWeatherFetch(), lastSuccess);
}

TEST_F(LocationManagerTest, VenueLocation)
{
    auto& denied = open(AuthorizationStatus::Denied);
    // An outer value means the callback was called; an inner empty one means that it was told
    // there is no location. Denial gives that answer before the call returns.
    std::optional<std::optional<Location>> answer;
    denied.workoutVenueLocation([&](auto l) { answer = l; });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);

    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    m.handleLocationUpdate({at(52.5, 13.4, 59)});
    answer.reset();
    m.workoutVenueLocation([&](auto l) { answer = l; });
    ASSERT_TRUE(answer && *answer) << "59 s old: served without asking";
    EXPECT_EQ(service->locationRequests, 0);

    clock->advance(1); // now 60 s old
    // Counts the changes of the waiting slot. One request gives two of them, one when the callback
    // is stored and one when it is answered.
    QSignalSpy slot(&m, &LocationManager::venueLocationContinuationChanged);
    std::optional<std::optional<Location>> first;
    std::optional<std::optional<Location>> second;
    m.workoutVenueLocation([&](auto l) { first = l; });
    EXPECT_EQ(service->locationRequests, 1);
    // Accuracy is relaxed for this single request and must return to the idle 5.0 afterwards, as
    // checked after the update.
    EXPECT_EQ(service->desiredAccuracy, location::accuracyHundredMeters);
    m.workoutVenueLocation([&](auto l) { second = l; });
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second) << "one slot: the second caller gets nothing at once";
    EXPECT_FALSE(first);
    // The waiting caller receives this new fix and not the 60 s old one, hence the different
    // coordinates.
    m.handleLocationUpdate({at(52.6, 13.5)});
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->latitude, 52.6);
    EXPECT_EQ(service->desiredAccuracy, 5.0) << "idle again";
    EXPECT_EQ(slot.count(), 2);

    // A failure answers a waiting request with nothing.
    clock->advance(120);
    first.reset();
    m.workoutVenueLocation([&](auto l) { first = l; });
    m.handleLocationFailure();
    ASSERT_TRUE(first);
    EXPECT_FALSE(*first);
}

TEST_F(LocationManagerTest, AWorkoutsTrackingKeepsToItsSpeedAlsoAfterPermissionArrives)
{
    auto& m = open(AuthorizationStatus::NotDetermined);
    EXPECT_EQ(service->maximumSpeed, location::maximumSpeedNone);
    // The speed given is remembered while permission is missing and handed to the service when
    // tracking really begins.
    m.startWorkoutTracking(12.5);
    EXPECT_EQ(service->maximumSpeed, location::maximumSpeedNone) << "nothing is tracked yet";
    m.handleAuthorizationChange(AuthorizationStatus::AuthorizedWhenInUse);
    ASSERT_TRUE(service->updating);
    EXPECT_EQ(service->maximumSpeed, 12.5);
    m.stopWorkoutTracking();
    EXPECT_EQ(service->maximumSpeed, location::maximumSpeedNone) << "idle updates are never held back";
    // Started without a speed, this workout must not inherit the 12.5 of the one before.
    m.startWorkoutTracking();
    EXPECT_EQ(service->maximumSpeed, location::maximumSpeedNone);
    m.stopWorkoutTracking();
    m.startWorkoutTracking(35);
    EXPECT_EQ(service->maximumSpeed, 35);
}

TEST_F(LocationManagerTest, TrackingWaitsForPermissionAndStaysInTheForegroundUntilAlways)
{
    auto& m = open(AuthorizationStatus::NotDetermined);
    QList<int> batches;
    m.setWorkoutLocationConsumer([&](const QList<Location>& l) { batches.append(int(l.size())); });
    m.startWorkoutTracking();
    // Active means that a workout wants tracking, not that updates are running: the service stays
    // off until permission is given.
    EXPECT_TRUE(m.isWorkoutTrackingActive());
    EXPECT_EQ(service->whenInUseRequests, 1);
    EXPECT_FALSE(service->updating);

    m.handleAuthorizationChange(AuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_EQ(service->alwaysRequests, 1) << "asks for the upgrade";
    EXPECT_TRUE(service->updating);
    EXPECT_EQ(service->desiredAccuracy, location::accuracyNearestTenMeters);
    EXPECT_EQ(service->activityType, location::ActivityType::Fitness);
    EXPECT_FALSE(service->pausesLocationUpdatesAutomatically);
    EXPECT_FALSE(service->allowsBackgroundLocationUpdates) << "never with when-in-use";

    // Two fixes in one update reach the consumer as one list of 2, so the recorded sizes read {2}
    // and not {1, 1}.
    m.handleLocationUpdate({at(52.5, 13.4), at(52.5001, 13.4)});
    EXPECT_EQ(batches, QList<int>{2}) << "the whole batch";

    // The change takes effect during the workout, without a stop and a new start.
    m.handleAuthorizationChange(AuthorizationStatus::AuthorizedAlways);
    EXPECT_TRUE(service->allowsBackgroundLocationUpdates);
    EXPECT_TRUE(service->showsBackgroundLocationIndicator);

    m.stopWorkoutTracking();
    EXPECT_FALSE(service->updating);
    // Stopping undoes the workout settings as well: background updates are switched off and
    // accuracy returns to the idle value.
    EXPECT_FALSE(service->allowsBackgroundLocationUpdates);
    EXPECT_EQ(service->desiredAccuracy, 5.0);
    m.handleLocationUpdate({at(52.5, 13.4)});
    EXPECT_EQ(batches.size(), 1) << "no batches once stopped";

    // Without "location" among the background modes, always permission still tracks in the foreground.
    auto& foreground = open(AuthorizationStatus::AuthorizedAlways);
    // Set before tracking starts. Background updates need both always permission and this mode,
    // and here the second is missing.
    foreground.setBackgroundModes({});
    foreground.startWorkoutTracking();
    EXPECT_FALSE(service->allowsBackgroundLocationUpdates);
}

TEST_F(LocationManagerTest, DenialClearsLocationAndWeather)
{
    auto& m = open(AuthorizationStatus::AuthorizedWhenInUse);
    Settings::showWeather().write(true);
    m.handleLocationUpdate({at(52.5, 13.4)});
    // Waits until the weather has arrived, since otherwise there would be nothing for the denial
    // to clear and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.hasCurrentWeather(); }));
    m.handleAuthorizationChange(AuthorizationStatus::Denied);
    EXPECT_FALSE(m.hasCurrentLocation());
    EXPECT_FALSE(m.hasCurrentWeather());
    // The stored record has to go together with the value in memory, or the weather could be read
    // back from the settings later.
    EXPECT_FALSE(Settings::currentWeatherData().read());
    EXPECT_EQ(m.authorizationStatusValue(), 2);
}

// The session screen's presenter over a stand-in workout: pace and speed refreshed every 5 s only while running,
// the weather every 300 s while running, the clock following the builder and standing still while paused, the
// mirrored workout's own clock and route, and the controls with their haptics.
#include "app/live-workout/session/SessionPresenter.h"
#include "app/live-workout/session/WorkoutTitlePresenter.h"
#include "app/location/LocationManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "platform/ui/style/Colors.h"
#include "tests/app/live-workout/QuietLocation.h"
#include "tests/app/live-workout/StandInWorkoutSource.h"
#include "tests/support/TemporarySettings.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace vexlo {
namespace {

using namespace std::chrono_literals;
using State = health::WorkoutSessionState;

// Delivers posted events first and then whatever else waits on the loop, so a refresh that was
// queued rather than called directly has reached the source before a test counts it.
void drain()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Walks the rows until the tile's key matches and returns the asked role as text. A missing tile
// gives "<no tile>", which equals no expected value, so the failure message says what went wrong.
QString tileRole(SessionPresenter& presenter, const QString& key, int role)
{
    SessionTileModel* model = presenter.tiles();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->data(model->index(row), SessionTileModel::KeyRole).toString() == key)
            return model->data(model->index(row), role).toString();
    return QStringLiteral("<no tile>");
}

QString tileValue(SessionPresenter& presenter, const QString& key)
{
    return tileRole(presenter, key, SessionTileModel::ValueRole);
}

using test::QuietLocationService;
using test::SilentWeather;

class SessionPresenterTest : public ::testing::Test
{
protected:
    // The fixed clock goes in before a test makes its presenter, so the presenter's timers run on
    // it. The source is already a running outdoor walk when it is handed over, and its signals up
    // to then have no listener.
    void SetUp() override
    {
        clock = std::make_shared<FixedClock>(start);
        Clock::install(clock);
        source.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::walking,
                                                             health::WorkoutSessionLocationType::outdoor});
        source.setState(State::running);
        source.setBuilder(0, start);
        setSpeed(2.5);
    }
    void TearDown() override { Clock::install(nullptr); }

    // Distance and elapsed time stay at 1000 m and 400 s, an average of 6:40 per km, while only
    // the speed moves. A pace of 8:20 after setSpeed(2.0) therefore comes from the current speed
    // and not from the average. Setting the same speed twice signals nothing, since the source
    // compares the metrics first.
    void setSpeed(double speed)
    {
        MetricsModel metrics = source.metrics();
        metrics.speed = speed;
        metrics.distance = 1000;
        metrics.elapsedTime = 400;
        source.setMetrics(metrics);
    }

    const QDateTime start{QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc()};
    std::shared_ptr<FixedClock> clock;
    test::StandInWorkoutSource source;
    // A live view of the source's counter, not a copy. It has to be declared after source, because
    // members are initialised in declaration order and the reference binds to one inside it.
    const int& weatherFetches = source.weatherRefreshes;
};

TEST_F(SessionPresenterTest, PaceStartsAbsentThenRefreshesAtOnceAndEveryFiveSecondsWhileRunning)
{
    // The presenter is local to the test and the source belongs to the fixture, so the presenter
    // is destroyed first and never outlives the workout it points to.
    SessionPresenter presenter;
    EXPECT_EQ(tileValue(presenter, "heartRate"), "--") << "no workout yet: the tiles of none";
    presenter.setWorkoutManager(&source);
    // 1000 m at 2.5 m/s take 400 s, which is 6:40. The clock has not moved yet, so this value
    // comes from the handover itself and not from a timer tick.
    EXPECT_EQ(tileValue(presenter, "pace"), "6:40");

    setSpeed(2.0); // 8:20 per km
    EXPECT_EQ(tileValue(presenter, "pace"), "6:40") << "pace waits for the timer";
    // 4900 ms and then 100 ms bring the clock to exactly 5 s, which pins the refresh to that edge:
    // the old pace still stands just before it and the new one is there on it.
    clock->advance(4900ms);
    EXPECT_EQ(tileValue(presenter, "pace"), "6:40");
    clock->advance(100ms);
    EXPECT_EQ(tileValue(presenter, "pace"), "8:20");

    // Paused: the timer's events leave the value frozen.
    source.setState(State::paused);
    // 4.0 m/s would read 4:10 (250 s per km). The 10 s that follow span two timer periods, so a
    // pause that let even one tick through would show it.
    setSpeed(4.0);
    clock->advance(10s);
    EXPECT_EQ(tileValue(presenter, "pace"), "8:20");

    // Running again: refreshed at once.
    source.setState(State::running);
    // The clock does not advance between the state change and this check, so the refresh has to
    // come from resuming and not from the next tick.
    EXPECT_EQ(tileValue(presenter, "pace"), "4:10");
}

TEST_F(SessionPresenterTest, TheWeatherIsRefreshedAtTheStartOnResumingAndEveryFiveMinutesWhileRunning)
{
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    // Without draining, the count could be read before a queued refresh has run. The same holds
    // for the checks below that expect no new refresh: they mean something only once the queue is
    // empty.
    drain();
    EXPECT_EQ(weatherFetches, 1);
    clock->advance(300s);
    drain();
    EXPECT_EQ(weatherFetches, 2);

    source.setState(State::paused);
    // A whole period passes while paused, so a timer that kept fetching would make the count 3
    // here.
    clock->advance(300s);
    drain();
    EXPECT_EQ(weatherFetches, 2) << "no refresh while paused";

    source.setState(State::running);
    // Resuming fetches with no clock movement at all, which takes the count from 2 to 3.
    drain();
    EXPECT_EQ(weatherFetches, 3);
}

TEST_F(SessionPresenterTest, TheClockFollowsTheBuilderAndStandsStillWhilePaused)
{
    SessionPresenter presenter;
    // Chosen before the workout is handed over, so the clock runs at the low rate from the start
    // and the one-second steps below are enough to see a redraw.
    presenter.setLowFrequency(true);
    presenter.setWorkoutManager(&source);
    EXPECT_EQ(presenter.elapsedText(), "00:00");

    // setBuilder emits no signal, so the text can change only when the presenter reads the builder
    // by itself, here on its tick. 61 s become 01:01.
    source.setBuilder(61, start);
    clock->advance(1s);
    EXPECT_EQ(presenter.elapsedText(), "01:01");

    // The new time is set before the pause, with no tick in between. Only a reading taken at the
    // pause itself can show 75 s as 01:15; in the reverse order that reading would still find 61
    // s.
    source.setBuilder(75, start);
    source.setState(State::paused);
    clock->advance(5s);
    EXPECT_EQ(presenter.elapsedText(), "01:15") << "read once when the pause begins";
    // 90 s would read 01:30 if a tick still came through. The same 90 s do appear after resuming,
    // once the clock has moved by a second.
    source.setBuilder(90, start);
    clock->advance(5s);
    EXPECT_EQ(presenter.elapsedText(), "01:15") << "no redraws while paused";

    source.setState(State::running);
    clock->advance(1s);
    EXPECT_EQ(presenter.elapsedText(), "01:30");
}

TEST_F(SessionPresenterTest, TheFullRateClockRedrawsThirtyTimesASecond)
{
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    QSignalSpy redraws(&presenter, &SessionPresenter::elapsedTimeChanged);
    int reads = 0;
    // Each redraw moves the builder on to a new whole second, so no two ticks read the same time.
    // The count then holds even for a presenter that skips the signal when the time has not
    // changed.
    QObject::connect(&presenter, &SessionPresenter::elapsedTimeChanged, [&] { source.setBuilder(++reads, start); });
    // Differs from the 0 read at the handover, so the first tick already finds a changed time.
    source.setBuilder(0.5, start);
    clock->advance(1s);
    // Thirty a second is a period of 33.3 ms, which does not divide a second into whole
    // milliseconds. One redraw either way leaves room for that rounding.
    EXPECT_GE(redraws.count(), 29);
    EXPECT_LE(redraws.count(), 31);
}

TEST_F(SessionPresenterTest, AMirroredWorkoutShowsItsOwnClockRouteAndTheLiveLabel)
{
    // Everything is set before the presenter exists, so the expectations below test what it reads
    // at the handover and not how it follows signals.
    source.setMirrored(true);
    MetricsModel metrics = source.metrics();
    // 125 s are 02:05. The builder still stands at 0, so a clock taken from it would read 00:00.
    metrics.elapsedTime = 125;
    source.setMetrics(metrics);
    // The local route gets one point and the mirrored route two, with different starting points.
    // The start coordinate and the presence of a line therefore both tell which list the presenter
    // is using.
    source.setRoute({WorkoutSessionLocation{51.0, -0.1, 0, 0, 0, 0, 0, start}});
    health::Location first;
    first.latitude = 51.5;
    first.longitude = -0.12;
    health::Location second = first;
    second.latitude = 51.51;
    source.setMirroredRoute({first, second});

    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    EXPECT_EQ(presenter.elapsedText(), "02:05");
    EXPECT_FALSE(presenter.showsControls());
    EXPECT_FALSE(presenter.showsEndButton());
    EXPECT_EQ(presenter.liveTitle(), "Live");
    EXPECT_TRUE(presenter.showsRouteLine());
    EXPECT_EQ(presenter.startCoordinate(), (maps::Coordinate{51.5, -0.12}));

    QSignalSpy routeChanged(&presenter, &SessionPresenter::routeChanged);
    // The source only signals that the mirrored flag changed. The presenter has to turn that into
    // a single route change and switch to the local list by itself.
    source.setMirrored(false);
    EXPECT_EQ(routeChanged.count(), 1);
    EXPECT_FALSE(presenter.showsRouteLine()) << "one local point draws no line";
    EXPECT_TRUE(presenter.showsStartAnnotation());
    EXPECT_EQ(presenter.startCoordinate(), (maps::Coordinate{51.0, -0.1}));
    EXPECT_TRUE(presenter.showsControls());

    // The local point is still there, so the marker goes only because the configuration does. The
    // activity colour then falls back to the system blue.
    source.setConfiguration(std::nullopt);
    EXPECT_FALSE(presenter.showsStartAnnotation()) << "the marker needs the configuration's symbol";
    EXPECT_EQ(presenter.activityColor(false), ui::Colors::value(ui::Colors::Name::SystemBlue, false));
}

TEST_F(SessionPresenterTest, ABatchComesAsItsOwnPointsAndTheRouteIsReplacedOnlyWhenTheListIs)
{
    // The longitude is the same for every point, so a latitude is enough to tell them apart, and
    // the checks below compare latitudes only.
    const auto at = [](double latitude) {
        health::Location point;
        point.latitude = latitude;
        point.longitude = -0.12;
        return point;
    };
    const auto local = [&](double latitude) { return WorkoutSessionLocation::fromLocation(at(latitude)); };
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    // The spies are attached after the handover, so whatever that step signals is not counted and
    // the counts below start at zero.
    QSignalSpy replaced(&presenter, &SessionPresenter::routeChanged);
    QSignalSpy appended(&presenter, &SessionPresenter::routeAppended);
    QSignalSpy summary(&presenter, &SessionPresenter::routeSummaryChanged);
    // Unpacks the first argument of the recorded signal at that index, the list of added
    // coordinates. The index must exist, which is why the counts are asserted before it is called.
    const auto appendedLatitudes = [&](int index) {
        QList<double> latitudes;
        for (const QVariant& value : appended[index][0].toList())
            latitudes.append(value.value<maps::Coordinate>().latitude);
        return latitudes;
    };

    // One point is enough for the start marker but not for a line. The next batch brings the route
    // to three points and with them the line.
    source.appendRoute({local(51.0)});
    EXPECT_TRUE(presenter.showsStartAnnotation());
    EXPECT_FALSE(presenter.showsRouteLine());
    source.appendRoute({local(51.1), local(51.2)});
    EXPECT_TRUE(presenter.showsRouteLine());
    source.appendRoute({local(51.3)});
    EXPECT_EQ(replaced.count(), 0) << "a batch is never the whole route again";
    ASSERT_EQ(appended.count(), 3);
    EXPECT_EQ(appendedLatitudes(1), (QList<double>{51.1, 51.2}));
    EXPECT_EQ(appendedLatitudes(2), (QList<double>{51.3}));
    // The first batch brings the marker and the second the line. The third changes neither, so the
    // summary stays quiet although a point was added.
    EXPECT_EQ(summary.count(), 2) << "only while the start and the line come";
    // Batches of 1, 2 and 1 points add up to 4, and the start is still the first point of the
    // first batch.
    EXPECT_EQ(presenter.routeCoordinates().size(), 4);
    EXPECT_EQ(presenter.startCoordinate(), (maps::Coordinate{51.0, -0.12}));

    // The watch's points while mirrored; the local list's batches are not this screen's route then.
    source.setMirrored(true);
    // The mirrored list is still empty here. Switching replaces the route as a whole, after which
    // batches are added to the new list.
    EXPECT_EQ(replaced.count(), 1);
    source.appendMirroredRoute({at(60.0), at(60.1)});
    source.appendRoute({local(51.4)});
    // Four and not five: three local batches and one mirrored batch. The local batch sent while
    // mirrored is left out.
    ASSERT_EQ(appended.count(), 4);
    EXPECT_EQ(appendedLatitudes(3), (QList<double>{60.0, 60.1}));
    EXPECT_EQ(presenter.startCoordinate(), (maps::Coordinate{60.0, -0.12}));

    // A batch announced that the list does not hold (a change the screen missed) adds nothing twice: the screen
    // reads the whole list again.
    Q_EMIT source.mirroredRouteCoordinatesAppended(1);
    // The presenter already has both points and the signal announces one more, but the list still
    // holds 2 and not 3. The sizes do not agree, so nothing is passed on as a batch and the route
    // ends up as the list is.
    EXPECT_EQ(appended.count(), 4);
    EXPECT_EQ(presenter.routeCoordinates().size(), 2);
}

TEST_F(SessionPresenterTest, AWorkoutWithoutPaceShowsItsOwnNumbersAtOnce)
{
    // No speed and no distance: the throttled values stay absent, the other tiles still take the workout's.
    source.setConfiguration(std::nullopt);
    // Fresh metrics replace those from SetUp, so the speed, distance and elapsed time set there
    // are gone before the presenter sees the workout.
    MetricsModel metrics = MetricsModel::fresh(start);
    metrics.heartRate = 131;
    metrics.activeEnergy = 96;
    source.setMetrics(metrics);
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    EXPECT_EQ(tileValue(presenter, "heartRate"), "131");
    EXPECT_EQ(tileValue(presenter, "energy"), "96");
}

TEST_F(SessionPresenterTest, PauseResumeAndEndPlayTheirHapticsBeforeTheyAct)
{
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    QList<SessionPresenter::Feedback> feedback;
    // Connected after the handover and before the first control, so the list holds only what the
    // three presses below play, in their order.
    QObject::connect(&presenter, &SessionPresenter::feedbackPlayed,
                     [&](SessionPresenter::Feedback kind) { feedback.append(kind); });

    EXPECT_EQ(presenter.pauseTitle(), "Pause");
    EXPECT_FALSE(presenter.showsEndButton());
    presenter.togglePause();
    // The source records togglePause without acting on it, so the test makes the state change
    // itself. The second press then counts as a resume.
    source.setState(State::paused);
    EXPECT_EQ(presenter.pauseTitle(), "Resume");
    EXPECT_EQ(presenter.pauseSymbol(), "arrow.clockwise");
    EXPECT_TRUE(presenter.showsEndButton());
    presenter.togglePause();
    presenter.endWorkout();
    using Feedback = SessionPresenter::Feedback;
    // The same call plays a different haptic depending on the state it finds: error when it
    // pauses, warning when it resumes. Ending plays success.
    EXPECT_EQ(feedback, (QList<Feedback>{Feedback::error, Feedback::warning, Feedback::success}));
    EXPECT_EQ(source.calls, (QStringList{"togglePause", "togglePause", "endWorkout"}));
}

TEST_F(SessionPresenterTest, APauseThatCouldNotBeRecordedStillOffersEnd)
{
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    source.setState(State::running);
    QSignalSpy stateChanged(&presenter, &SessionPresenter::stateChanged);
    EXPECT_FALSE(presenter.showsEndButton());
    // The state itself stays running; only the unsaved flag changes. The presenter still announces
    // it through stateChanged, since the End button depends on both.
    source.setPauseUnsaved(true);
    EXPECT_EQ(stateChanged.count(), 1);
    // Still running as stored: Pause stays Pause, and End is there for the person who wants to stop.
    EXPECT_EQ(presenter.pauseTitle(), "Pause");
    EXPECT_TRUE(presenter.showsEndButton());
    // Being mirrored outranks the unsaved pause: the flag is still set, yet End goes away because
    // this screen does not control a mirrored workout.
    source.setMirrored(true);
    EXPECT_FALSE(presenter.showsEndButton());
    source.setMirrored(false);
    source.setPauseUnsaved(false);
    EXPECT_FALSE(presenter.showsEndButton());
}

TEST_F(SessionPresenterTest, TheLayoutPicksTheColumnsAndTheRouteTakesTheActivityColour)
{
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    // Three columns is the compact layout, which is also the default before setRegular is called.
    EXPECT_EQ(presenter.columns(), 3);
    presenter.setRegular(true);
    EXPECT_EQ(presenter.columns(), 2);
    EXPECT_EQ(presenter.activityColor(false), ui::Colors::value(ui::Colors::Name::SystemBlue, false));
    source.setConfiguration(
        health::WorkoutConfiguration{health::WorkoutActivityType::cycling, health::WorkoutSessionLocationType::indoor});
    // A different activity leaves the column count alone; it follows the layout only.
    EXPECT_EQ(presenter.columns(), 2);
    // The configuration is cycling by now, so this holds the cycling green, and the two route
    // colours below are measured against it.
    const QColor walk = presenter.activityColor(false);
    EXPECT_EQ(walk, ui::Colors::value(ui::Colors::Name::SystemGreen, false));
    // The route colours keep the activity colour and scale its alpha, by 0.9 at the top and 0.4 at
    // the bottom. The small tolerance covers the limited precision in which QColor stores alpha.
    EXPECT_NEAR(presenter.routeTopColor(false).alphaF(), walk.alphaF() * 0.9, 1e-3);
    EXPECT_NEAR(presenter.routeBottomColor(false).alphaF(), walk.alphaF() * 0.4, 1e-3);
    // rgb() leaves the alpha out, so this compares the red, green and blue channels alone.
    EXPECT_EQ(presenter.routeTopColor(false).rgb(), walk.rgb());
}

TEST_F(SessionPresenterTest, ANewCurrentLocationMovesTheUserAndTheMapFollowsAgain)
{
    SilentWeather weather;
    // The manager takes the weather by reference, so the weather is declared first and destroyed
    // last. The presenter comes after both for the same reason.
    LocationManager locations(new QuietLocationService, weather);
    SessionPresenter presenter;
    presenter.setWorkoutManager(&source);
    presenter.setLocationManager(&locations);
    EXPECT_FALSE(presenter.hasUserLocation());
    QSignalSpy follow(&presenter, &SessionPresenter::followUserLocation);

    LocationManager::Location fix;
    fix.latitude = 51.5033;
    fix.longitude = -0.1196;
    fix.horizontalAccuracy = 5;
    // Stamped with the test's own clock, so the fix is exactly as old as now and its age cannot be
    // a reason to drop it.
    fix.timestamp = clock->currentTime();
    locations.handleLocationUpdate({fix});
    EXPECT_TRUE(presenter.hasUserLocation());
    EXPECT_EQ(presenter.userLocation(), (maps::Coordinate{51.5033, -0.1196}));
    // One fix asks the map to follow exactly once. The spy was attached before the fix was fed in,
    // so a second request would be counted.
    EXPECT_EQ(follow.count(), 1);

    // Anything that is no location manager is no location.
    QObject other;
    // The setter accepts any QObject, so it has to check the type itself. An object of another
    // type also clears the location shown so far.
    presenter.setLocationManager(&other);
    EXPECT_FALSE(presenter.hasUserLocation());
}

TEST(SessionSettings, TheTilesAndTheWeatherRowFollowTheSettingsTheyWereHanded)
{
    // Comes before everything that reads or writes settings, and as the first local it is also
    // destroyed last, after the presenters and the manager.
    test::TemporarySettings suite;
    SettingsManager settings;
    test::StandInWorkoutSource source;
    source.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::walking,
                                                         health::WorkoutSessionLocationType::outdoor});
    source.setState(State::running);
    MetricsModel metrics = source.metrics();
    metrics.distance = 1000;
    source.setMetrics(metrics);
    WeatherData weather;
    weather.temperature = 18.4;
    weather.condition = QStringLiteral("partlyCloudy");
    weather.timestamp = QDateTime(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc());
    ASSERT_TRUE(Settings::currentWeatherData().write(weather));

    SessionPresenter session;
    WorkoutTitlePresenter title;
    QSignalSpy handedIn(&session, &SessionPresenter::settingsManagerChanged);
    session.setSettingsObject(&settings);
    session.setSettingsObject(&settings);
    // Handing over the same object twice is one change, not two; the second call does not signal.
    EXPECT_EQ(handedIn.count(), 1);
    title.setSettingsObject(&settings);
    session.setWorkoutManager(&source);
    title.setWorkoutManager(&source);
    // Remembered and not spelled out, since the test only needs to see the unit change and not
    // what it is called.
    const QString metricUnit = tileRole(session, "distance", SessionTileModel::UnitRole);
    EXPECT_EQ(title.weather().temperatureText, QString::fromUtf8("18°C"));

    ASSERT_TRUE(Settings::unitSystem().write(UnitSystem::imperial));
    ASSERT_TRUE(Settings::temperatureUnit().write(TemperatureUnit::fahrenheit));
    EXPECT_NE(tileRole(session, "distance", SessionTileModel::UnitRole), metricUnit);
    // 18.4 °C is 65.12 °F, shown as 65. Converting the already rounded 18 would give 64.4 and show
    // 64, so the conversion has to start from the stored value.
    EXPECT_EQ(title.weather().temperatureText, QString::fromUtf8("65°F"));

    // Handed none, they keep what they show until something else changes.
    session.setSettingsObject(nullptr);
    title.setSettingsObject(nullptr);
    // Read after the manager has been taken away, so it also shows that letting go of the settings
    // does not change the tile by itself.
    const QString imperialUnit = tileRole(session, "distance", SessionTileModel::UnitRole);
    ASSERT_TRUE(Settings::unitSystem().write(UnitSystem::metric));
    ASSERT_TRUE(Settings::temperatureUnit().write(TemperatureUnit::celsius));
    EXPECT_EQ(tileRole(session, "distance", SessionTileModel::UnitRole), imperialUnit);
    EXPECT_EQ(title.weather().temperatureText, QString::fromUtf8("65°F"));
}

} // namespace
} // namespace vexlo

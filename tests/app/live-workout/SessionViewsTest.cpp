// The session screen in the harness: a walk with its route in the compact layout running and paused, an indoor
// cycle in the regular layout, and a mirrored workout with the "Live" label, with grabs in light and dark.
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/maps/MapPolyline.h"
#include "tests/app/live-workout/StandInWorkoutSource.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// A statically built QML module is registered only if something refers to its plugin, and these
// lines do that; otherwise loading the view would fail on its imports. They stay outside the
// namespace because the macro declares symbols at global scope.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_LiveWorkoutPlugin)

using vexlo::test::QmlHarness;

namespace vexlo {
namespace {

using namespace std::chrono_literals;
using State = health::WorkoutSessionState;

const QUrl sessionUrl(QStringLiteral("qrc:/qt/qml/Vexlo/LiveWorkout/SessionView.qml"));
// Shared by the metrics, the route's timestamps and the builder, so the start line in the regular
// header and the elapsed times agree.
const QDateTime start(QDate(2027, 1, 1), QTime(9, 41), QTimeZone::utc());

/// A walk along a park's paths: a loop of points a few metres apart.
QList<WorkoutSessionLocation> parkRoute()
{
    QList<WorkoutSessionLocation> route;
    const double lat = 51.5033, lon = -0.1196;
    // Both ends are included, so there are 41 points, which is the count the tests check, and t
    // runs from 0 to 1. The points are 20 s apart and cover 800 s.
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        WorkoutSessionLocation point;
        // Built from fixed numbers alone, so each call returns the same route. A test can call
        // parkRoute again and compare it with what the view was given.
        point.latitude = lat + 0.004 * std::sin(t * 3.1) + 0.0006 * std::sin(t * 17);
        point.longitude = lon + 0.006 * t + 0.0008 * std::cos(t * 11);
        point.timestamp = start.addSecs(i * 20);
        route.append(point);
    }
    return route;
}

class SessionViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock stands 1474 s after the start, the same elapsed time that walk() gives the
        // workout, so time of day and duration match.
        clock = std::make_shared<FixedClock>(start.addSecs(1474));
        Clock::install(clock);
        WeatherData weather;
        weather.temperature = 18.4;
        weather.condition = QStringLiteral("partlyCloudy");
        weather.timestamp = start;
        weather.humidity = 62;
        // The title row takes its weather from the settings and not from the workout source, so it
        // has to be there before the view is loaded.
        Settings::currentWeatherData().write(weather);
    }
    void TearDown() override
    {
        // Settings are not part of the fixture and would outlast it, so the weather written in
        // SetUp is removed again before the next test.
        Settings::currentWeatherData().write(std::nullopt);
        Clock::install(nullptr);
    }

    void walk()
    {
        source.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::walking,
                                                             health::WorkoutSessionLocationType::outdoor});
        MetricsModel metrics = MetricsModel::fresh(start);
        // These numbers produce the texts checked later: 1474 s is 24:34, 2414 m is 2.41 km, and
        // 3125.4 steps show as 3,125.
        metrics.elapsedTime = 1474;
        metrics.distance = 2414;
        metrics.stepCount = 3125.4;
        metrics.activeEnergy = 148.2;
        metrics.heartRate = 112;
        metrics.speed = 1.6;
        source.setMetrics(metrics);
        // setRoute signals even when the route is unchanged, while most of the other setters
        // compare first. Calling walk() twice therefore replaces the route again but is otherwise
        // quiet.
        source.setRoute(parkRoute());
        source.setBuilder(1474, start);
        source.setState(State::running);
    }

    void indoorCycle()
    {
        source.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::cycling,
                                                             health::WorkoutSessionLocationType::indoor});
        MetricsModel metrics = MetricsModel::fresh(start);
        metrics.elapsedTime = 2710;
        metrics.distance = 18650;
        metrics.activeEnergy = 402;
        metrics.heartRate = 138;
        // 6.9 m/s is 24.84 km/h, which the speed tile shows as 24.8. No route is set, since the
        // cycle is indoors.
        metrics.speed = 6.9;
        source.setMetrics(metrics);
        source.setBuilder(2710, start);
        source.setState(State::running);
    }

    QVariantMap properties(bool regular)
    {
        // Passed as a plain QObject pointer, the form QML takes. The view does not own it: the
        // source is a fixture member and outlives the harness that each test makes locally.
        return {{QStringLiteral("workoutManager"), QVariant::fromValue<QObject*>(&source)},
                {QStringLiteral("regular"), regular}};
    }

    /// The item of that name in the layout on show (both layouts are made).
    static QQuickItem* shownItem(QmlHarness& harness, const QString& name)
    {
        // Because both layouts exist at once, one name can match an item in each. The first one
        // actually shown wins, and none shown gives null, which the tests read as "not on screen".
        for (QObject* object : harness.findAll(name)) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (item && QmlHarness::isShown(item))
                return item;
        }
        return nullptr;
    }
    static QRectF shownRect(QmlHarness& harness, const QString& name)
    {
        QQuickItem* item = shownItem(harness, name);
        // A missing item gives an empty rectangle and not a crash, so a geometry check on it fails
        // by its numbers.
        return item ? QmlHarness::sceneRect(item) : QRectF();
    }

    /// The tile named `key` in the shown layout's card.
    static QString value(QmlHarness& harness, const QString& key)
    {
        QQuickItem* tile = shownTile(harness, key);
        if (!tile)
            return QStringLiteral("<none>");
        // Searched inside the tile and not in the whole scene, because the value item has the same
        // name in each tile.
        const auto texts = tile->findChildren<QQuickItem*>(QStringLiteral("statCardValue"));
        return texts.isEmpty() ? QStringLiteral("<no value>") : texts.first()->property("text").toString();
    }
    static QQuickItem* shownTile(QmlHarness& harness, const QString& key)
    {
        // Tiles are named by their key with a prefix, so "distance" is looked up as
        // "tile_distance".
        return shownItem(harness, QStringLiteral("tile_") + key);
    }

    std::shared_ptr<FixedClock> clock;
    test::StandInWorkoutSource source;
};

TEST_F(SessionViews, ACompactWalkShowsFiveTilesInThreeColumnsUnderItsMap)
{
    walk();
    QmlHarness harness;
    ASSERT_TRUE(harness.load(sessionUrl, properties(false)));
    // Gives bindings, layout and fades time to finish; the geometry and visibility checks below
    // need the final picture.
    harness.settle(300);
    EXPECT_EQ(harness.text("workoutTitle"), "Outdoor Walk");
    EXPECT_EQ(harness.text("temperatureText"), QString::fromUtf8("18°C"));
    EXPECT_EQ(harness.text("humidityText"), "62%");
    EXPECT_EQ(value(harness, "distance"), "2.41");
    EXPECT_EQ(value(harness, "steps"), "3,125");
    EXPECT_EQ(value(harness, "energy"), "148");
    EXPECT_EQ(value(harness, "pace"), "10:24"); // 10.42 min/km: the seconds are whole
    EXPECT_EQ(harness.text("durationClock"), "24:34");
    EXPECT_EQ(harness.accessibleName("pauseButton"), "Pause");
    EXPECT_FALSE(harness.isShown("endButton"));
    EXPECT_FALSE(harness.isShown("liveLabel"));
    // The route in the walk's colour, fading from 90 % at the top to 40 % at the bottom, from the Start marker.
    QObject* line = harness.find("sessionRouteLine");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->property("visible").toBool());
    // All 41 points of parkRoute reach the line, with none dropped or thinned out.
    EXPECT_EQ(line->property("coordinates").toList().size(), 41);
    EXPECT_NEAR(line->property("strokeColor").value<QColor>().alphaF(), 0.9, 0.01);
    EXPECT_NEAR(line->property("gradientBottomColor").value<QColor>().alphaF(), 0.4, 0.01);
    EXPECT_TRUE(shownItem(harness, "startAnnotation"));
    EXPECT_EQ(harness.accessibleName("startAnnotation"), "Start");

    // Three columns: duration, distance, steps on the first row, energy and pace on the second.
    QQuickItem* duration = shownTile(harness, "duration");
    QQuickItem* distance = shownTile(harness, "distance");
    QQuickItem* steps = shownTile(harness, "steps");
    QQuickItem* energy = shownTile(harness, "energy");
    // The rectangles below are read through these pointers, so a missing tile has to stop the test
    // here.
    ASSERT_TRUE(duration && distance && steps && energy);
    const QRectF first = QmlHarness::sceneRect(duration);
    // Steps on the same row as duration and to the right of distance, together with energy back at
    // the left edge one row down, leave exactly three columns.
    EXPECT_NEAR(QmlHarness::sceneRect(steps).top(), first.top(), 1);
    EXPECT_GT(QmlHarness::sceneRect(steps).left(), QmlHarness::sceneRect(distance).left());
    EXPECT_NEAR(QmlHarness::sceneRect(energy).left(), first.left(), 1);
    EXPECT_GT(QmlHarness::sceneRect(energy).top(), first.bottom());
    // The map sits between the top bar and the card, inset 16 on each side.
    const QRectF map = harness.sceneRect("compactMap");
    const QRectF card = harness.sceneRect("compactCard");
    EXPECT_NEAR(map.left(), 16, 0.5);
    // The window is 393 wide, so an inset of 16 puts the map's right edge at 377. Half a pixel of
    // tolerance allows for rounding in the layout.
    EXPECT_NEAR(map.right(), 393 - 16, 0.5);
    EXPECT_LT(map.bottom(), card.top());
    EXPECT_GT(map.height(), 250);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("SessionView_CompactWalkRunning"), 300));

    // The clock runs on the builder's time.
    source.setBuilder(1475, start);
    clock->advance(1s);
    EXPECT_EQ(harness.text("durationClock"), "24:35");
}

TEST_F(SessionViews, EachBatchOfTheRecordingWorkoutJoinsTheLineDrawnSoFar)
{
    walk();
    QmlHarness harness;
    ASSERT_TRUE(harness.load(sessionUrl, properties(false)));
    harness.settle();
    // Both layouts are made, each with its map.
    QList<maps::MapPolyline*> lines;
    // Finds the hidden layout's line as well as the visible one. Both are checked, since each has
    // to keep up with the route even when it is not on show.
    for (QObject* object : harness.findAll("sessionRouteLine"))
        lines.append(qobject_cast<maps::MapPolyline*>(object));
    ASSERT_FALSE(lines.isEmpty());
    const QList<WorkoutSessionLocation> earlier = parkRoute();
    QList<maps::Coordinate> expected;
    for (const WorkoutSessionLocation& point : earlier)
        expected.append({point.latitude, point.longitude});

    // Runs on across the batches, so the five added points get latitude offsets of 1e-4 to 5e-4
    // and times 1 to 5 s after the last park point. No two are equal.
    int second = 0;
    // One point, then several, then one again: covers a single addition, a larger batch, and going
    // on after a larger batch.
    for (const int batch : {1, 3, 1}) {
        // projectedCount keeps adding up over the line's life, so only its growth during a batch
        // says how much work that batch caused.
        QList<qsizetype> before;
        for (const maps::MapPolyline* line : lines)
            before.append(line->projectedCount());
        QList<WorkoutSessionLocation> points;
        for (int i = 0; i < batch; ++i, ++second) {
            WorkoutSessionLocation point = earlier.last();
            point.latitude += (second + 1) * 1e-4;
            point.timestamp = point.timestamp.addSecs(second + 1);
            points.append(point);
            expected.append({point.latitude, point.longitude});
        }
        source.appendRoute(points);
        harness.settle();
        // For the first batch the growth must be 1. Projecting the whole line again would add 42,
        // the 41 earlier points and the new one.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The batch's points are added; the 41 before it are neither copied nor projected again.
            EXPECT_EQ(lines[i]->projectedCount() - before[i], batch);
            // The growth alone does not show where the points went, so the full list is compared
            // too, in order.
            EXPECT_EQ(lines[i]->coordinates(), expected);
        }
    }

    // A new workout: the line starts again, and shows once it has two points.
    source.setRoute({});
    harness.settle();
    for (const maps::MapPolyline* line : lines) {
        EXPECT_TRUE(line->coordinates().isEmpty());
        EXPECT_FALSE(line->isVisible());
    }
    // Sent as two batches of one, so the line has to appear on an append and not on a replacement.
    source.appendRoute({earlier[0]});
    source.appendRoute({earlier[1]});
    harness.settle();
    for (const maps::MapPolyline* line : lines) {
        // The first two entries of expected are the first two park points, the same ones just
        // appended; nothing of the old line may remain.
        EXPECT_EQ(line->coordinates(), expected.mid(0, 2));
        EXPECT_TRUE(line->isVisible());
    }
    EXPECT_TRUE(shownItem(harness, "startAnnotation"));
}

TEST_F(SessionViews, PausedTheEndButtonComesAndResumeTakesPausesPlace)
{
    walk();
    QmlHarness harness;
    ASSERT_TRUE(harness.load(sessionUrl, properties(false)));
    // Paused after loading, so the End button has to appear in a view that is already on screen.
    source.setState(State::paused);
    harness.settle(500);
    EXPECT_TRUE(harness.isShown("endButton"));
    EXPECT_EQ(harness.accessibleName("endButton"), "End");
    EXPECT_EQ(harness.accessibleName("pauseButton"), "Resume");
    // End sits at the leading side of the top bar, wholly to the left of the title.
    EXPECT_LT(harness.sceneRect("endButton").right(), harness.sceneRect("workoutTitle").left());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("SessionView_CompactWalkPaused"), 300));

    // The source only records the press and stays paused, so End is still there for the second
    // tap.
    ASSERT_TRUE(harness.tap("pauseButton"));
    ASSERT_TRUE(harness.tap("endButton"));
    EXPECT_EQ(source.calls, (QStringList{"togglePause", "endWorkout"}));

    source.setState(State::running);
    harness.settle(500);
    EXPECT_FALSE(harness.isShown("endButton"));
}

TEST_F(SessionViews, APauseThatCouldNotBeRecordedKeepsPauseAndOffersEndInBothLayouts)
{
    struct Case
    {
        bool regular;
        QSize size;
        const char* end;
        const char* pause;
        const char* picture;
    };
    // The two layouts name their buttons differently and need different window sizes, so each case
    // carries both.
    const Case cases[] = {
        {false, {393, 852}, "endButton", "pauseButton", "SessionView_CompactPauseUnsaved"},
        {true, {1200, 900}, "regularEndButton", "regularPauseButton", "SessionView_RegularPauseUnsaved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Both cases share one source. Setting the workout up again and clearing the unsaved flag
        // undoes what the previous case left, before the new view is loaded.
        walk();
        source.setPauseUnsaved(false);
        QmlHarness harness(c.size);
        ASSERT_TRUE(harness.load(sessionUrl, properties(c.regular)));
        harness.settle(300);
        EXPECT_FALSE(shownItem(harness, c.end));
        source.setPauseUnsaved(true);
        harness.settle(800);
        // Still running as stored: Pause stays Pause, and End is there to stop.
        ASSERT_TRUE(shownItem(harness, c.end));
        EXPECT_EQ(QmlHarness::accessibleName(shownItem(harness, c.pause)), "Pause");
        EXPECT_EQ(QmlHarness::accessibleName(shownItem(harness, c.end)), "End");
        EXPECT_TRUE(harness.grabPngLightAndDark(QString::fromLatin1(c.picture), 300));
        // Drops what the previous case recorded, so the check below sees this click alone.
        source.calls.clear();
        // Clicks where the shown End button really is, at its centre in the window, so the press
        // has to arrive through the scene as a person's would.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, shownRect(harness, c.end).center().toPoint());
        harness.settle(100);
        EXPECT_EQ(source.calls, QStringList{"endWorkout"});
    }
}

TEST_F(SessionViews, ARegularIndoorCycleHasTheCardBesideTheMapWithItsHeaderAndControls)
{
    indoorCycle();
    QmlHarness harness({1180, 820});
    ASSERT_TRUE(harness.load(sessionUrl, properties(true)));
    harness.settle(300);
    EXPECT_FALSE(harness.isShown("compactBody"));
    EXPECT_EQ(harness.text("sessionHeaderTitle"), "Indoor Cycle");
    // The character between the time and AM is a narrow no-break space, U+202F. An ordinary space
    // looks the same here but would fail the comparison.
    EXPECT_EQ(harness.text("sessionStartLine"), QString::fromUtf8("Friday, January 1, 2027 at 9:41\u202FAM"));
    EXPECT_EQ(value(harness, "speed"), "24.8");
    // A cycle has a speed tile in place of pace and no steps, so neither of these may be on show.
    EXPECT_FALSE(shownTile(harness, "steps"));
    EXPECT_FALSE(shownTile(harness, "pace"));

    // Two columns: distance beside duration, energy below it.
    const QRectF duration = QmlHarness::sceneRect(shownTile(harness, "duration"));
    // Distance level with duration and energy back at duration's left edge make two columns.
    EXPECT_NEAR(QmlHarness::sceneRect(shownTile(harness, "distance")).top(), duration.top(), 1);
    EXPECT_NEAR(QmlHarness::sceneRect(shownTile(harness, "energy")).left(), duration.left(), 1);
    const QRectF card = harness.sceneRect("regularCard");
    const QRectF map = harness.sceneRect("regularMap");
    EXPECT_LE(card.width(), 380);
    // The card keeps to at most 380 wide, and the map starts 16 to its right with its top at the
    // same height.
    EXPECT_NEAR(map.left(), card.right() + 16, 0.5);
    EXPECT_NEAR(map.top(), card.top(), 0.5);
    EXPECT_TRUE(shownItem(harness, "regularPauseButton"));
    EXPECT_FALSE(shownItem(harness, "regularEndButton"));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("SessionView_RegularIndoorCycleRunning"), 300));

    source.setState(State::paused);
    harness.settle(800);
    EXPECT_TRUE(shownItem(harness, "regularEndButton"));
    // Once End has appeared the two buttons share the width equally, End on the left. The longer
    // settle lets that change finish before it is measured.
    EXPECT_NEAR(shownRect(harness, "regularEndButton").width(), shownRect(harness, "regularPauseButton").width(), 1);
    EXPECT_GT(shownRect(harness, "regularPauseButton").left(), shownRect(harness, "regularEndButton").right());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("SessionView_RegularIndoorCyclePaused"), 300));
}

TEST_F(SessionViews, AMirroredWorkoutShowsLiveInPlaceOfTheControls)
{
    // Neither walk() nor indoorCycle() is called, so there is no configuration and the builder
    // stays at 0. That is why no title is shown.
    source.setMirrored(true);
    MetricsModel metrics = MetricsModel::fresh(start);
    metrics.elapsedTime = 765;
    metrics.activeEnergy = 96;
    metrics.heartRate = 131;
    source.setMetrics(metrics);
    source.setState(State::running);
    QmlHarness harness;
    ASSERT_TRUE(harness.load(sessionUrl, properties(false)));
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("liveLabel"));
    EXPECT_EQ(harness.text("liveText"), "Live");
    EXPECT_FALSE(harness.isShown("pauseButton"));
    EXPECT_FALSE(harness.isShown("endButton"));
    EXPECT_FALSE(harness.isShown("workoutTitle")) << "no configuration yet";
    // 765 s from the metrics are 12:45; the builder's 0 would show 00:00.
    EXPECT_EQ(harness.text("durationClock"), "12:45");
    EXPECT_EQ(value(harness, "heartRate"), "131");
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("SessionView_MirroredLive"), 300));
}

} // namespace
} // namespace vexlo

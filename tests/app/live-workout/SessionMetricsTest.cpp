// The session screen's rules: pace and speed from the live numbers, the tiles of each kind of workout with their
// texts, units, symbols and colours, and the grid's columns.
#include "app/live-workout/metrics/SessionMetrics.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

namespace vexlo {
namespace {

using health::WorkoutActivityType;
using health::WorkoutConfiguration;
using health::WorkoutSessionLocationType;

// Outdoor unless a test says otherwise.
WorkoutConfiguration config(WorkoutActivityType type,
                            WorkoutSessionLocationType location = WorkoutSessionLocationType::outdoor)
{
    return WorkoutConfiguration{type, location};
}

// An empty speed or distance means it was never measured, which the tests keep apart from a
// measured 0. The fixed start time keeps the results independent of the clock.
MetricsModel metricsWith(std::optional<double> speed, std::optional<double> distance, double elapsed)
{
    MetricsModel metrics = MetricsModel::fresh(QDateTime(QDate(2027, 1, 1), QTime(9, 41), QTimeZone::utc()));
    metrics.speed = speed;
    metrics.distance = distance;
    metrics.elapsedTime = elapsed;
    return metrics;
}

// The tiles' titles in display order, so one comparison checks both which tiles are there and how
// they are arranged.
QStringList keys(const QList<SessionTile>& tiles)
{
    QStringList names;
    for (const SessionTile& tile : tiles)
        names.append(tile.title);
    return names;
}

// Points into the caller's list, so the list must outlive the result. It is null if there is no
// tile of that kind, so the tests ask only for kinds the workout has.
const SessionTile* tileOf(const QList<SessionTile>& tiles, SessionTileKind kind)
{
    for (const SessionTile& tile : tiles)
        if (tile.kind == kind)
            return &tile;
    return nullptr;
}

TEST(SessionPaceAndSpeed, FromTheSpeedSampleOrElseFromDistanceAndTime)
{
    const MetricsModel sampled = metricsWith(2.5, 100, 10);
    // Pace is in minutes per kilometre: 1000 m at 2.5 m/s takes 400 s, or 6.6667 minutes. The
    // sample wins over distance and time, since 100 m in 10 s would have given 10 m/s.
    EXPECT_NEAR(*sessionPace(sampled), 6.6667, 1e-4);
    EXPECT_DOUBLE_EQ(*sessionSpeed(sampled), 2.5);

    // 1500 m in 600 s is 2.5 m/s, so the fallback has to reach the same pace and speed as the
    // sample above.
    const MetricsModel noSample = metricsWith(std::nullopt, 1500, 600);
    EXPECT_NEAR(*sessionPace(noSample), 6.6667, 1e-4);
    EXPECT_DOUBLE_EQ(*sessionSpeed(noSample), 2.5);

    const MetricsModel stillSample = metricsWith(0, 1500, 600);
    EXPECT_NEAR(*sessionPace(stillSample), 6.6667, 1e-4) << "a zero sample falls back to distance and time";

    // The fallback needs both a distance and a time above zero; without them the result is empty
    // rather than zero or infinite.
    EXPECT_EQ(sessionPace(metricsWith(std::nullopt, std::nullopt, 600)), std::nullopt);
    EXPECT_EQ(sessionSpeed(metricsWith(std::nullopt, 0, 600)), std::nullopt);
    EXPECT_EQ(sessionSpeed(metricsWith(std::nullopt, 100, 0)), std::nullopt) << "no time, no speed";
}

TEST(SessionPaceAndSpeed, TextsInBothUnitSystems)
{
    // 6.6667 minutes reads 6:40 per kilometre. Per mile it is 6.6667 × 1.609344 = 10.729 minutes,
    // or 10 min 43.7 s, and the text drops the fraction to give 10:43. The speed of 2.5 m/s is 9.0
    // km/h or 5.59 mph, which is rounded to 5.6.
    const double pace = 1000.0 / (2.5 * 60);
    EXPECT_EQ(sessionPaceText(pace, UnitSystem::metric), "6:40");
    EXPECT_EQ(sessionPaceText(pace, UnitSystem::imperial), "10:43");
    EXPECT_EQ(sessionSpeedText(2.5, UnitSystem::metric), "9.0");
    EXPECT_EQ(sessionSpeedText(2.5, UnitSystem::imperial), "5.6");
    // Absent, zero, negative and infinite values all show the dashes, so no caller has to filter
    // them first.
    for (const std::optional<double> none :
         {std::optional<double>{}, std::optional<double>{0.0}, std::optional<double>{-1.0},
          std::optional<double>{std::numeric_limits<double>::infinity()}}) {
        EXPECT_EQ(sessionPaceText(none, UnitSystem::metric), "--");
        EXPECT_EQ(sessionSpeedText(none, UnitSystem::metric), "--");
    }
}

TEST(SessionPaceAndSpeed, StepsAreWholeAndGroupedByTheLocale)
{
    // Passed explicitly so that the grouping does not depend on the machine's default locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The fraction is cut off, not rounded: 12345.6 steps show as 12,345, because a step not yet
    // completed does not count.
    EXPECT_EQ(sessionStepText(12345.6, english), "12,345");
    EXPECT_EQ(sessionStepText(12345.6, QLocale(QLocale::German, QLocale::Germany)), "12.345");
    EXPECT_EQ(sessionStepText(0, english), "0");
    // A negative count shows as 0, the same as an absent one.
    EXPECT_EQ(sessionStepText(-4, english), "0");
    EXPECT_EQ(sessionStepText(std::nullopt, english), "0");
}

TEST(SessionTiles, EachKindOfWorkoutShowsItsTilesInItsColumns)
{
    struct Case
    {
        const char* name;
        std::optional<WorkoutConfiguration> configuration;
        QStringList titles;
        int compactColumns;
    };
    // Walking and running show pace, cycling speed, and the others heart rate. Swimming, yoga and
    // a missing configuration leave out distance and steps as well. Cycling has the only compact
    // grid of two columns, for its four tiles.
    const Case cases[] = {
        {"walk", config(WorkoutActivityType::walking), {"Duration", "Distance", "Steps", "Energy", "Pace"}, 3},
        {"run", config(WorkoutActivityType::running), {"Duration", "Distance", "Steps", "Energy", "Pace"}, 3},
        {"cycle",
         config(WorkoutActivityType::cycling, WorkoutSessionLocationType::indoor),
         {"Duration", "Distance", "Energy", "Speed"},
         2},
        {"hike", config(WorkoutActivityType::hiking), {"Duration", "Distance", "Steps", "Energy", "Heart Rate"}, 3},
        {"swim", config(WorkoutActivityType::swimming), {"Duration", "Energy", "Heart Rate"}, 3},
        {"yoga", config(WorkoutActivityType::yoga), {"Duration", "Energy", "Heart Rate"}, 3},
        {"none", std::nullopt, {"Duration", "Energy", "Heart Rate"}, 3},
    };
    for (const Case& c : cases) {
        // Pace and speed are passed as empty here, yet their tiles are still expected: the kind of
        // workout decides which tiles appear, not whether they have a value.
        const auto tiles =
            sessionTiles(c.configuration, metricsWith(2.5, 1500, 600), std::nullopt, std::nullopt, UnitSystem::metric);
        EXPECT_EQ(keys(tiles), c.titles) << c.name;
        EXPECT_EQ(sessionGridColumns(false, c.configuration), c.compactColumns) << c.name;
        // With the first argument true the grid has two columns for every kind of workout.
        EXPECT_EQ(sessionGridColumns(true, c.configuration), 2) << c.name;
    }
}

TEST(SessionTiles, ValuesUnitsSymbolsAndColours)
{
    // The values are picked to show the rounding: 2414 m gives 2.41 km, 211.6 kcal rounds up to
    // 212, 142.4 bpm rounds down to 142, while 12345.6 steps are cut to 12,345.
    MetricsModel metrics = metricsWith(2.5, 2414, 900);
    metrics.stepCount = 12345.6;
    metrics.activeEnergy = 211.6;
    metrics.heartRate = 142.4;
    const auto walk = sessionTiles(config(WorkoutActivityType::walking), metrics, 1000.0 / 150, 2.5, UnitSystem::metric,
                                   QLocale(QLocale::English, QLocale::UnitedStates));
    // The order counts, as the lists are compared whole. The duration tile has an empty value and
    // unit, so whoever draws it has to supply the running time.
    const QList<SessionTile> expected{
        {SessionTileKind::duration, "Duration", "", "", "timer", "indigo"},
        {SessionTileKind::distance, "Distance", "2.41", "km", "point.bottomleft.forward.to.point.topright.scurvepath",
         "teal"},
        {SessionTileKind::steps, "Steps", "12,345", "", "figure.walk", "blue"},
        {SessionTileKind::energy, "Energy", "212", "kcal", "flame.fill", "orange"},
        {SessionTileKind::pace, "Pace", "6:40", "/km", "speedometer", "cyan"},
    };
    EXPECT_EQ(walk, expected);

    const auto imperialWalk =
        sessionTiles(config(WorkoutActivityType::walking), metrics, 1000.0 / 150, 2.5, UnitSystem::imperial);
    // The unit system changes the number and the unit together: the same pace that reads 6:40 /km
    // reads 10:43 /miles.
    EXPECT_EQ(tileOf(imperialWalk, SessionTileKind::pace)->value, "10:43");
    EXPECT_EQ(tileOf(imperialWalk, SessionTileKind::pace)->unit, "/miles");
    EXPECT_EQ(tileOf(imperialWalk, SessionTileKind::distance)->unit, "miles");

    const auto ride =
        sessionTiles(config(WorkoutActivityType::cycling), metrics, std::nullopt, 2.5, UnitSystem::metric);
    const SessionTile speed{SessionTileKind::speed, "Speed", "9.0", "km/h", "speedometer", "cyan"};
    EXPECT_EQ(*tileOf(ride, SessionTileKind::speed), speed);
    // The temporary list lives until the end of the whole expression, so the pointer from `tileOf`
    // is still valid when its unit is read.
    EXPECT_EQ(
        tileOf(sessionTiles(config(WorkoutActivityType::cycling), metrics, std::nullopt, 2.5, UnitSystem::imperial),
               SessionTileKind::speed)
            ->unit,
        "mph");

    const auto hike =
        sessionTiles(config(WorkoutActivityType::hiking), metrics, std::nullopt, std::nullopt, UnitSystem::metric);
    const SessionTile heart{SessionTileKind::heartRate, "Heart Rate", "142", "bpm", "heart.fill", "red"};
    EXPECT_EQ(*tileOf(hike, SessionTileKind::heartRate), heart);
}

TEST(SessionTiles, AbsentNumbersShowTheirPlaceholders)
{
    // Counts that add up over a workout, steps and energy, start at "0", while momentary readings,
    // pace, speed and heart rate, show "--" until there is one.
    const MetricsModel empty = metricsWith(std::nullopt, std::nullopt, 0);
    const auto walk =
        sessionTiles(config(WorkoutActivityType::walking), empty, std::nullopt, std::nullopt, UnitSystem::metric);
    EXPECT_EQ(tileOf(walk, SessionTileKind::steps)->value, "0");
    EXPECT_EQ(tileOf(walk, SessionTileKind::energy)->value, "0");
    EXPECT_EQ(tileOf(walk, SessionTileKind::pace)->value, "--");
    const auto none = sessionTiles(std::nullopt, empty, std::nullopt, std::nullopt, UnitSystem::metric);
    EXPECT_EQ(tileOf(none, SessionTileKind::heartRate)->value, "--");
    const auto ride =
        sessionTiles(config(WorkoutActivityType::cycling), empty, std::nullopt, std::nullopt, UnitSystem::metric);
    EXPECT_EQ(tileOf(ride, SessionTileKind::speed)->value, "--");
}

TEST(SessionTexts, ControlsAndTheStartLine)
{
    // The argument tells whether the workout is paused, and the button names what a press will do:
    // a running workout offers Pause, a paused one Resume.
    EXPECT_EQ(sessionPauseTitle(false), "Pause");
    EXPECT_EQ(sessionPauseSymbol(false), "pause.fill");
    EXPECT_EQ(sessionPauseTitle(true), "Resume");
    EXPECT_EQ(sessionPauseSymbol(true), "arrow.clockwise");
    EXPECT_EQ(sessionEndTitle(), "End");
    EXPECT_EQ(sessionLiveTitle(), "Live");
    // The character before AM is a narrow no-break space, U+202F, not a plain space. The two look
    // alike in a failure message but do not compare equal.
    EXPECT_EQ(sessionStartLine(QDateTime(QDate(2027, 1, 1), QTime(9, 41), QTimeZone::utc())),
              QString::fromUtf8("Friday, January 1, 2027 at 9:41\u202FAM"));
}

} // namespace
} // namespace vexlo

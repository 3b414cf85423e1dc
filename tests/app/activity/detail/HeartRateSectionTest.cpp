// The heart-rate section's rules: time in zones from the readings (capped gaps, bounds, runs), the recorded
// times that win over them, the chart's range, gradient and time ticks, elapsed texts, and the presenter that
// puts them together.
#include "app/activity/detail/HeartRateSection.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/HeartRateSectionPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/style/Colors.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vexlo::activity {
namespace {

// Feeds small sets of readings to the section's functions and checks the exact results, then
// passes the same kind of data through the presenter to see the pieces work together. Readings
// become zone runs, runs are summed per zone, recorded times take the place of sums, and the total
// is fitted to the workout's duration. The chart's range, gradient and ticks are checked on their
// own before the presenter combines them. All sample times are offsets from this one start, which
// is in UTC so that no local clock change can shift them.
const QDateTime start(QDate(2025, 6, 4), QTime(7, 0), QTimeZone::utc());

/// Zones bounded at 100, 120, 140 and 160 bpm: zone 1 below 100, zone 5 from 160 up.
HeartRateZones fiveZones()
{
    HeartRateZones zones;
    const std::optional<double> bounds[] = {std::nullopt, 100, 120, 140, 160, std::nullopt};
    // Neighbouring zones share a bound: zone 2 takes bounds[1] and bounds[2], 100 to 120. The
    // empty ends leave zones 1 and 5 open, and the last empty value means no recorded time, so the
    // readings decide until a test sets one.
    for (int i = 0; i < 5; ++i)
        zones.zones.append({i + 1, bounds[i], bounds[i + 1], std::nullopt});
    return zones;
}

/// Readings at {seconds from the start, bpm}.
QList<HeartRateSample> readings(const QList<std::pair<int, double>>& at)
{
    QList<HeartRateSample> samples;
    for (const auto& [seconds, bpm] : at)
        samples.append({start.addSecs(seconds), bpm});
    return samples;
}

TEST(TimeInZones, RunsFromTheReadings)
{
    struct Case
    {
        const char* name;
        QList<std::pair<int, double>> samples;
        int endSeconds;
        QList<ZoneRun> runs;
    };
    // A reading counts for its zone until the next reading, at most 60 seconds, and the last one
    // counts until the end. In the second case 130 bpm gets 60 of its 600 seconds plus 30 up to
    // the next reading, so zone 3 has 90. In the fifth the end at 20 limits just the last reading:
    // the first still counts its full 30 seconds.
    const Case cases[] = {
        {"neighbours in one zone join a run", {{0, 110}, {30, 112}, {50, 150}}, 80, {{2, 50}, {4, 30}}},
        {"a ten-minute gap counts one minute", {{0, 130}, {600, 130}, {630, 90}}, 640, {{3, 90}, {1, 10}}},
        {"a reading on a bound belongs to the next zone", {{0, 120}, {20, 119.9}}, 40, {{3, 20}, {2, 20}}},
        {"above every bound is the last zone", {{0, 230}}, 45, {{5, 45}}},
        {"the last reading after the end counts nothing", {{0, 100}, {30, 100}}, 20, {{2, 30}}},
        {"a run that comes back is a new run", {{0, 90}, {10, 130}, {20, 90}}, 30, {{1, 10}, {3, 10}, {1, 10}}},
    };
    const HeartRateZones zones = fiveZones();
    for (const Case& c : cases) {
        const auto runs = timeInZoneRuns(readings(c.samples), start.addSecs(c.endSeconds), zones);
        EXPECT_EQ(runs, c.runs) << c.name;
    }

    // No zones at all gives no runs, which differs from a zones value whose list is empty, checked
    // below.
    EXPECT_TRUE(timeInZoneRuns(readings({{0, 100}}), start.addSecs(10), std::nullopt).isEmpty());
    EXPECT_TRUE(timeInZoneRuns({}, start.addSecs(10), zones).isEmpty());
    // Without zones in the list every reading falls into zone 1.
    EXPECT_EQ(timeInZoneRuns(readings({{0, 100}, {5, 200}}), start.addSecs(10), HeartRateZones{}),
              (QList<ZoneRun>{{1, 10}}));
}

TEST(TimeInZones, SumsRunsAndPrefersTheRecordedTimes)
{
    const auto samples = readings({{0, 90}, {10, 130}, {20, 90}, {30, 165}});
    const QMap<qint64, double> sums = timeInZones(samples, start.addSecs(50), fiveZones());
    // The two separate zone 1 runs of 10 seconds add up to 20. Zones without time have no key in
    // the map, so readers must cope with a missing one.
    EXPECT_EQ(sums, (QMap<qint64, double>{{1, 20}, {3, 10}, {5, 20}}));

    HeartRateZones zones = fiveZones();
    zones.zones[2].recordedDuration = 600; // the health store says otherwise: it wins
    zones.zones[3].recordedDuration = 0;
    const double expected[] = {20, 0, 600, 0, 20};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(zoneSeconds(zones.zones[i], sums), expected[i]) << i;
    // The total mixes both sources: 600 recorded seconds for zone 3 plus 20 each from the readings
    // for zones 1 and 5.
    EXPECT_EQ(totalZoneSeconds(zones.zones, sums), 640);

    // 160 of 640 is a quarter, and 800 of 640 is held at 1 so a bar can't outgrow its track. A
    // total of zero or less gives 0 instead of a division.
    EXPECT_EQ(zoneFraction(160, 640), 0.25);
    EXPECT_EQ(zoneFraction(800, 640), 1.0);
    EXPECT_EQ(zoneFraction(10, 0), 0.0);
    EXPECT_EQ(zoneFraction(10, -5), 0.0);
}

TEST(TimeInZones, TheZonesOfAWorkoutNeverAddUpToMoreThanItsDuration)
{
    struct Case
    {
        const char* name;
        QMap<qint64, double> seconds;
        double duration;
        QMap<qint64, double> fitted;
    };
    // Times that exceed the duration are all scaled by the same factor: 60, 90 and 50 make 200, so
    // a duration of 100 halves each. A duration of 0 sets no limit; scaling by it would wipe out
    // the times.
    const Case cases[] = {
        {"readings across a pause: 115 s in a 91 s workout", {{1, 115}}, 91, {{1, 91}}},
        {"every zone gives up its share", {{1, 60}, {2, 90}, {3, 50}}, 100, {{1, 30}, {2, 45}, {3, 25}}},
        {"times that fit stay as they are", {{1, 20}, {4, 30}}, 60, {{1, 20}, {4, 30}}},
        {"exactly the duration stays", {{2, 45}, {3, 15}}, 60, {{2, 45}, {3, 15}}},
        {"a workout without a duration keeps them", {{1, 40}}, 0, {{1, 40}}},
        {"no zones", {}, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<qint64, double> fitted = fittedToDuration(c.seconds, c.duration);
        // The loop below visits just the expected keys, so an extra zone in the result would go
        // unnoticed without this check.
        ASSERT_EQ(fitted.keys(), c.fitted.keys());
        for (auto it = c.fitted.begin(); it != c.fitted.end(); ++it)
            EXPECT_DOUBLE_EQ(fitted.value(it.key()), it.value()) << it.key();
    }

    // The recorded times are fitted too, together with the readings' times of zones without a record.
    HeartRateZones zones = fiveZones();
    zones.zones[0].recordedDuration = 120;
    zones.zones[1].recordedDuration = 0;
    // Zone 1's recorded 120 replaces the 999 from the readings before anything is scaled. With
    // zone 3's 60 that makes 180 seconds in a 90-second workout, so both are halved to 60 and 30.
    const QMap<qint64, double> shown = workoutZoneSeconds(zones.zones, QMap<qint64, double>{{1, 999}, {3, 60}}, 90);
    EXPECT_DOUBLE_EQ(shown.value(1), 60);
    EXPECT_DOUBLE_EQ(shown.value(2), 0);
    EXPECT_DOUBLE_EQ(shown.value(3), 30);
    EXPECT_DOUBLE_EQ(shown.value(4) + shown.value(5), 0);
}

TEST(HeartRateChart, YDomainPadsTheReadingsToWholeTens)
{
    struct Case
    {
        const char* name;
        QList<std::pair<int, double>> samples;
        YDomain domain;
    };
    // Equal readings still need a range with some height, so a flat 120 opens to 110 and 130. The
    // low end of 95 goes to 80, not 90, because rounding alone would leave too little room below
    // the line. No readings still give a usable range.
    const Case cases[] = {
        {"flat 120", {{0, 120}, {10, 120}}, {110, 130}},
        {"95 to 180", {{0, 95}, {10, 180}, {20, 140}}, {80, 190}},
        {"never below 0", {{0, 2}, {10, 4}}, {0, 10}},
        {"none", {}, {0, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(heartRateYDomain(readings(c.samples)), c.domain) << c.name;
}

TEST(HeartRateChart, GradientStopsSitAtTheZoneBounds)
{
    // Each zone adds two stops of one colour, at its lower and upper ends. The domain is 100 bpm
    // wide, so the bound at 120 sits at (120 - 80) / 100 = 0.4. Two stops at one location make the
    // colour change sharply there instead of blending.
    const auto stops = zoneGradientStops(fiveZones(), {80, 180});
    ASSERT_EQ(stops.size(), 10);
    const double locations[] = {0, 0.2, 0.2, 0.4, 0.4, 0.6, 0.6, 0.8, 0.8, 1};
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(stops[i].location, locations[i], 1e-12) << i;
        // Stops 0 and 1 belong to zone 1, stops 2 and 3 to zone 2, and so on, hence i / 2 + 1.
        EXPECT_EQ(stops[i].color, HeartRateZones::color(i / 2 + 1, fiveZones().zones)) << i;
    }
    // Bounds outside the domain are held to its ends.
    const auto narrow = zoneGradientStops(fiveZones(), {130, 150});
    EXPECT_EQ(narrow[2].location, 0); // zone 2 lies wholly below
    EXPECT_EQ(narrow[3].location, 0);
    // Zone 3's upper bound: (140 - 130) / 20.
    EXPECT_EQ(narrow[5].location, 0.5);
    // Zone 5 starts at 160, which would be 1.5 in this domain, so it is held at 1.
    EXPECT_EQ(narrow[8].location, 1);
    EXPECT_TRUE(zoneGradientStops(HeartRateZones{}, {80, 180}).isEmpty());
}

TEST(HeartRateChart, TickStepsAndTicksFollowTheDuration)
{
    struct Case
    {
        double duration;
        double step;
    };
    // The limits belong to the smaller step: 300 seconds still ticks each minute, 301 already
    // every two.
    const Case steps[] = {{1, 60},     {300, 60},    {301, 120},   {900, 120},   {1800, 300},   {2700, 600},
                          {3600, 600}, {3601, 1200}, {7200, 1200}, {9000, 1800}, {14400, 1800}, {14401, 3600}};
    for (const Case& c : steps)
        EXPECT_EQ(timeTickStep(c.duration), c.step) << c.duration;

    QStringList fortyFive;
    // 2700 seconds has a step of 600, so the last tick is at 2400; the next would pass the end. A
    // tick that falls exactly on the end is kept, as 2:30:00 and 600 show below.
    for (double tick : timeTicks(45 * 60))
        fortyFive.append(elapsedText(tick));
    EXPECT_EQ(fortyFive, (QStringList{"0:00", "10:00", "20:00", "30:00", "40:00"}));
    QStringList twoAndAHalfHours;
    for (double tick : timeTicks(2.5 * 3600))
        twoAndAHalfHours.append(elapsedText(tick));
    EXPECT_EQ(twoAndAHalfHours, (QStringList{"0:00", "30:00", "1:00:00", "1:30:00", "2:00:00", "2:30:00"}));
    EXPECT_EQ(timeTicks(600), (QList<double>{0, 120, 240, 360, 480, 600}));
    EXPECT_TRUE(timeTicks(0).isEmpty());
    EXPECT_TRUE(timeTicks(-10).isEmpty());
}

TEST(HeartRateChart, ElapsedTexts)
{
    // Seconds are rounded before they are split into parts, so 3599.6 becomes 1:00:00 and not
    // 59:60. Minutes get a leading zero once hours are shown: 3727 is 1:02:07.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},       {59.4, "0:59"},      {59.6, "1:00"},    {1541, "25:41"},
        {3599.4, "59:59"}, {3599.6, "1:00:00"}, {3727, "1:02:07"}, {36000, "10:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(elapsedText(seconds), text) << seconds;
}

// A 45-minute run whose end date and duration agree. The presenter test relies on the 2700 seconds
// for its time axis and ticks.
WorkoutData workout(std::optional<double> average, std::optional<double> max)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QStringLiteral("Running");
    w.startDate = start;
    w.endDate = start.addSecs(2700);
    w.duration = 2700;
    w.averageHeartRate = average;
    w.maxHeartRate = max;
    return w;
}

TEST(HeartRateChart, AChartOfMillionsOfReadingsDrawsABoundedLineWithItsPeaks)
{
    QList<HeartRateSample> many;
    // The sine stays between 100 and 140 bpm, so the spike of 199 and the dip of 41 set below are
    // the sole extremes. Thinning that took readings at fixed intervals could easily miss both.
    for (int s = 0; s < 1000000; ++s)
        many.append({start.addMSecs(s * 100), 120 + 20 * std::sin(s / 5000.0)});
    many[123456].bpm = 199; // one spike
    many[654321].bpm = 41;  // one dip
    const QList<HeartRateSample> charted = chartedReadings(many);
    EXPECT_LE(charted.size(), maximumChartedReadings);
    // Guards the other side: thinning must not throw away far more detail than the limit asks for.
    EXPECT_GE(charted.size(), maximumChartedReadings / 2);
    EXPECT_TRUE(std::is_sorted(charted.begin(), charted.end(),
                               [](const auto& a, const auto& b) { return a.timestamp < b.timestamp; }));
    const auto [low, high] =
        std::minmax_element(charted.begin(), charted.end(), [](const auto& a, const auto& b) { return a.bpm < b.bpm; });
    EXPECT_EQ(high->bpm, 199);
    EXPECT_EQ(low->bpm, 41);
    EXPECT_EQ(chartedReadings(many.mid(0, 50)), many.mid(0, 50)) << "a real workout's readings stay as they are";
    // Even a limit of 0 leaves two readings, enough for a line.
    EXPECT_EQ(chartedReadings(many.mid(0, 5), 0).size(), 2);

    HeartRateSectionPresenter presenter;
    presenter.setWorkout(workoutValue(workout(130, 199)));
    presenter.setHeartRateSamples(heartRateSampleValues(many));
    // Must stop the test here: value(0) on an empty list gives a default line without points, and
    // the size check below would then pass for nothing.
    ASSERT_TRUE(presenter.hasChart());
    EXPECT_LE(presenter.chartLines().value(0).points.size(), maximumChartedReadings);
}

TEST(HeartRateSectionPresenter, ShowsWhatTheWorkoutHas)
{
    // One presenter goes through all the steps, and each builds on the state left by the last. The
    // zones set before the readings arrive are the ones that later colour the line and fill the
    // rows.
    HeartRateSectionPresenter presenter;
    EXPECT_FALSE(presenter.shown());

    // An average alone: the heading and the figure, no chart and no zones.
    presenter.setWorkout(workoutValue(workout(148.4, std::nullopt)));
    EXPECT_TRUE(presenter.shown());
    EXPECT_EQ(presenter.averageText(), "148");
    EXPECT_TRUE(presenter.maxText().isEmpty());
    EXPECT_FALSE(presenter.hasChart());
    EXPECT_FALSE(presenter.hasZones());
    presenter.setHeartRateZones(heartRateZonesValue(fiveZones()));
    EXPECT_FALSE(presenter.hasZones()) << "no time in any zone";

    // The zones are still set here, but without figures or readings they don't make the section
    // appear.
    presenter.setWorkout(workoutValue(workout(std::nullopt, std::nullopt)));
    EXPECT_FALSE(presenter.shown());

    // Readings alone show the section with its chart.
    presenter.setHeartRateSamples(heartRateSampleValues(readings({{0, 95}, {30, 130}, {60, 180}, {90, 165}})));
    EXPECT_TRUE(presenter.shown());
    EXPECT_TRUE(presenter.hasChart());
    EXPECT_EQ(presenter.yDomain(), (ui::ChartDomain{80.0, 190.0}));
    // The axis spans the whole workout, not just the 90 seconds that have readings.
    EXPECT_EQ(presenter.xDomain(), (ui::ChartDomain{0.0, 2700.0}));
    EXPECT_EQ(presenter.xTicks(), (QVariantList{0.0, 600.0, 1200.0, 1800.0, 2400.0}));
    EXPECT_EQ(presenter.elapsedLabel(600).toString(), "10:00");
    EXPECT_FALSE(presenter.elapsedLabel(QStringLiteral("Tuesday")).isValid());

    const ui::ChartLine line = presenter.chartLines().value(0);
    const QList<ui::ChartLinePoint> points = line.points;
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points[2].x.toDouble(), 60);
    EXPECT_EQ(points[2].y, 180);
    // The zone gradient goes by value: zone 3 (120...140) has its stops at 120 and 140 bpm.
    const QList<ui::ChartGradientStop> stops = line.stops;
    ASSERT_EQ(stops.size(), 10);
    // These stops are in bpm rather than fractions of the range, which here runs from 80 to 190.
    // The tolerance allows for rounding in the conversion.
    EXPECT_NEAR(stops[4].value, 120, 1e-9);
    EXPECT_NEAR(stops[5].value, 140, 1e-9);
    EXPECT_NEAR(stops[9].value, 190, 1e-9);

    // Zone rows: 30 s in zone 1, 30 s in zone 3, 30 + 60 s in zone 5 (the last reading counts a minute of its
    // 43 minutes to the end).
    const QList<HeartRateZoneRow> rows = presenter.zoneRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].label, "Zone 1");
    EXPECT_TRUE(rows[0].hasDurationLabel);
    EXPECT_EQ(rows[0].durationLabel, "0:30");
    // 30 of 150 seconds in all zones together.
    EXPECT_DOUBLE_EQ(rows[0].fraction, 0.2);
    EXPECT_FALSE(rows[1].hasDurationLabel) << "no time: no label";
    EXPECT_EQ(rows[1].fraction, 0);
    EXPECT_EQ(rows[4].durationLabel, "1:30");
    EXPECT_EQ(rows[4].rangeText, "\u2265 160 bpm");
    // Zones 2 and 4 have rows but no entry here, since they have no time.
    EXPECT_EQ(presenter.timeInZonesValue(), (QList<ZoneTimeValue>{{1, 30.0}, {3, 30.0}, {5, 90.0}}));

    // Without zones the line is solid red and there are no rows.
    presenter.setHeartRateZones(QVariant());
    EXPECT_TRUE(presenter.chartLines().value(0).stops.isEmpty()) << "the line's own colour";
    EXPECT_FALSE(presenter.hasZones());
    EXPECT_TRUE(presenter.timeInZonesValue().isEmpty());

    // The solid line follows the appearance.
    const auto lineColor = [&] { return presenter.chartLines().value(0).color; };
    presenter.setDark(false);
    const QColor light = lineColor();
    EXPECT_EQ(light, ui::Colors::value(QStringLiteral("systemRed"), false));
    presenter.setDark(true);
    EXPECT_EQ(lineColor(), ui::Colors::value(QStringLiteral("systemRed"), true));
    // Without this, both checks above would also pass if the palette gave one red for both
    // appearances.
    EXPECT_NE(lineColor(), light);
}

} // namespace
} // namespace vexlo::activity

// The comparison of a workout with the average of its recent predecessors: the metric catalogue and its rules,
// the rows, how differences are written and coloured, the spoken summaries, and the section's inputs and texts.
#include "app/activity/detail/WorkoutComparison.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/WorkoutComparisonPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

using Favorability = WorkoutComparisonRow::Favorability;

// Builds a workout with a fresh random id, so two calls with equal numbers still give different
// workouts. Effort scores are keyed by that id and not by content. Duration is in seconds,
// distance and elevation in metres and pace in minutes per kilometre; an optional left out means
// the value was not recorded.
WorkoutData workoutOf(const QString& type, double duration, double distance, double energy,
                      std::optional<double> heartRate = {}, std::optional<double> pace = {},
                      std::optional<double> elevation = {})
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = type;
    w.duration = duration;
    w.distance = distance;
    w.activeEngery = energy;
    w.averageHeartRate = heartRate;
    w.averagePace = pace;
    w.elevationGain = elevation;
    return w;
}

// Keeps the list order, so comparing the result with an expected list checks the order of the
// metrics as well as which ones are present.
QStringList idsOf(const QList<ComparisonMetric>& metrics)
{
    QStringList ids;
    for (const auto& metric : metrics)
        ids.append(metric.id);
    return ids;
}

// Same as above for finished rows. A metric can be in the catalogue and still give no row, which
// is why the two lists are checked separately.
QStringList idsOf(const QList<WorkoutComparisonRow>& rows)
{
    QStringList ids;
    for (const auto& row : rows)
        ids.append(row.id);
    return ids;
}

// Returns a pointer into the caller's list, or nullptr when no row has the id. The list must
// outlive the pointer, so tests that read the row first keep the list in a local variable.
const WorkoutComparisonRow* rowOf(const QList<WorkoutComparisonRow>& rows, const QString& id)
{
    for (const auto& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// Each case compares the complete ordered id list, so an extra, absent or moved metric fails.
// Later tests pick metrics by index and depend on this order.
TEST(WorkoutComparison, TheCatalogueTakesOnlyTheMetricsThatApply)
{
    struct Case
    {
        const char* what;
        WorkoutData workout;
        bool hasEffort;
        QStringList ids;
    };
    // Two rules for hiking meet in the third case: the pace of 9.0 is given but not listed, while
    // elevation is listed although no gain was recorded. For the walk, a gain of 0.0 leaves
    // elevation out.
    const Case cases[] = {
        {"a full run",
         workoutOf("Running", 1800, 5000, 300, 150, 6.0, 40),
         true,
         {"duration", "distance", "activeEnergy", "pace", "heartRate", "elevation", "effort"}},
        {"a bare yoga session", workoutOf("Yoga", 1800, 0, 120), false, {"duration", "activeEnergy"}},
        {"a hike without gain or pace still lists elevation",
         workoutOf("Hiking", 3600, 8000, 500, {}, 9.0),
         false,
         {"duration", "distance", "activeEnergy", "elevation"}},
        {"zero pace, heart rate and gain count as none",
         workoutOf("Walking", 900, 1000, 50, 0.0, 0.0, 0.0),
         false,
         {"duration", "distance", "activeEnergy"}},
        {"negative distance is no distance", workoutOf("Walking", 900, -5, 50), false, {"duration", "activeEnergy"}},
    };
    for (const Case& c : cases) {
        EffortScores scores;
        scores.insert(QUuid::createUuid(), 4); // another workout's score never brings the effort metric
        // Effort is listed when the score map holds an entry under this workout's own id, so the
        // score is added after the workout and its id exist.
        if (c.hasEffort)
            scores.insert(c.workout.id, 7);
        EXPECT_EQ(idsOf(comparisonMetrics(c.workout, UnitSystem::metric, scores)), c.ids) << c.what;
    }
}

TEST(WorkoutComparison, MetricsCarryTheirUnitsDirectionsAndStyles)
{
    // This run has all optional values and a score, so the catalogue holds its seven metrics and
    // each can be checked by position.
    const auto run = workoutOf("Running", 1800, 5000, 300, 150, 6.0, 40);
    const EffortScores scores{{run.id, 7}};
    struct Expected
    {
        const char* id;
        const char* label;
        const char* metricUnit;
        const char* imperialUnit;
        Favorability favorability;
        DeltaStyle style;
    };
    const Expected expected[] = {
        {"duration", "Duration", "", "", Favorability::higherIsBetter, DeltaStyle::percent},
        {"distance", "Distance", "km", "miles", Favorability::higherIsBetter, DeltaStyle::percent},
        {"activeEnergy", "Active Energy", "kcal", "kcal", Favorability::higherIsBetter, DeltaStyle::percent},
        {"pace", "Average Pace", "/km", "/miles", Favorability::lowerIsBetter, DeltaStyle::paceTime},
        {"heartRate", "Avg HR", "bpm", "bpm", Favorability::neutral, DeltaStyle::absolute},
        {"elevation", "Elevation", "m", "ft", Favorability::higherIsBetter, DeltaStyle::percent},
        {"effort", "Effort", "", "", Favorability::neutral, DeltaStyle::decimal},
    };
    const auto metric = comparisonMetrics(run, UnitSystem::metric, scores);
    const auto imperial = comparisonMetrics(run, UnitSystem::imperial, scores);
    // The sizes must match before the loop, which indexes all three lists with the same counter; a
    // shorter catalogue would be read past its end.
    ASSERT_EQ(metric.size(), std::size(expected));
    ASSERT_EQ(imperial.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(metric[i].id, e.id);
        EXPECT_EQ(metric[i].label, e.label) << e.id;
        EXPECT_EQ(metric[i].unit, e.metricUnit) << e.id;
        EXPECT_EQ(imperial[i].unit, e.imperialUnit) << e.id;
        EXPECT_EQ(metric[i].favorability, e.favorability) << e.id;
        EXPECT_EQ(metric[i].deltaStyle, e.style) << e.id;
    }
}

// Extract takes a workout and returns the value in display units, while format takes a number that
// is already converted. Converting again inside format would apply the unit factor twice.
TEST(WorkoutComparison, ExtractConvertsAndFormatWrites)
{
    const auto run = workoutOf("Running", 3725, 10000, 612.4, 151.6, 5.5, 87.5);
    const EffortScores scores{{run.id, 6}};
    const auto metric = comparisonMetrics(run, UnitSystem::metric, scores);
    const auto imperial = comparisonMetrics(run, UnitSystem::imperial, scores);
    struct Case
    {
        // Position in the catalogue: 0 duration, 1 distance, 2 active energy, 3 pace, 4 heart
        // rate, 5 elevation, 6 effort. It holds because the run qualifies for all seven.
        int index;
        double metricValue;
        double imperialValue;
        // Passed to format directly, separately from the extracted value, so that a rounding edge
        // can be tested: 612.6 is written "613", and 5.99 minutes is 5 minutes and 59.4 seconds,
        // written "5:59".
        double formatInput;
        const char* formatted;
    };
    // The imperial column shows which way each factor goes. Distance is multiplied by 0.621371
    // because miles are longer, but pace is multiplied by 1.60934 because a mile takes longer to
    // cover than a kilometre. Duration, energy, heart rate and effort are the same in both
    // systems.
    const Case cases[] = {
        {0, 3725, 3725, 3725, "1h 2m 5s"},
        {1, 10, 10 * 0.621371, 5.5, "5.50"},
        {2, 612.4, 612.4, 612.6, "613"},
        {3, 5.5, 5.5 * 1.60934, 5.99, "5:59"},
        {4, 151.6, 151.6, 151.6, "152"},
        {5, 87.5, 87.5 * 3.28084, 87.4, "87"},
        {6, 6, 6, 6.24, "6.2"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(*metric[c.index].extract(run), c.metricValue) << metric[c.index].id.toStdString();
        EXPECT_DOUBLE_EQ(*imperial[c.index].extract(run), c.imperialValue) << metric[c.index].id.toStdString();
        EXPECT_EQ(metric[c.index].format(c.formatInput), c.formatted) << metric[c.index].id.toStdString();
    }
    // A workout without the value gives none, also for effort without an entry.
    const auto bare = workoutOf("Running", 0, 0, 0);
    // The metrics were made for another workout, yet extract reads the one it is given. That lets
    // one metric serve both the current workout and its predecessors. The effort extractor
    // likewise looks up the id of its argument, and this workout's fresh id has no score.
    for (const auto& each : metric)
        EXPECT_FALSE(each.extract(bare).has_value()) << each.id.toStdString();
    // The pace format truncates both parts toward zero.
    EXPECT_EQ(metric[3].format(4.999), "4:59");
    // The counterpart of 4.999 above, whose 59.94 seconds are cut to 59: an exact whole minute
    // must keep its two zero digits.
    EXPECT_EQ(metric[3].format(5.0), "5:00");
    // Duration, unlike pace, is rounded to whole seconds first: 59.6 becomes 60 seconds, which is
    // one minute, and the zero seconds are then left out.
    EXPECT_EQ(metric[0].format(59.6), "1m");
}

// The sign is dropped from the text because the direction is carried separately by the row's
// isIncrease flag. Without that flag 12 above and 12 below the average would look the same.
TEST(WorkoutComparison, DeltasAreUnsignedAndNegligibleBelowTheirThresholds)
{
    struct Case
    {
        DeltaStyle style;
        double difference;
        double average;
        const char* text;
        bool negligible;
    };
    // Negligible is judged on the unrounded difference, not on the text: decimal 0.19 and 0.2 both
    // read "0.2", but only the first is negligible. Pace differences are in minutes, so 0.5 reads
    // "0:30", and the cut lies between 1.4 and 2.1 seconds.
    const Case cases[] = {
        {DeltaStyle::percent, 12, 100, "12%", false},
        {DeltaStyle::percent, -12, 100, "12%", false},
        {DeltaStyle::percent, 0.49, 100, "0%", true},
        {DeltaStyle::percent, 0.6, 100, "1%", false},
        {DeltaStyle::percent, 0, 50, "0%", true},
        {DeltaStyle::paceTime, 0.5, 5, "0:30", false},
        {DeltaStyle::paceTime, -1.25, 5, "1:15", false},
        {DeltaStyle::paceTime, 0.125, 5, "0:08", false}, // 7.5 s rounds away from zero
        {DeltaStyle::paceTime, 1.4 / 60, 5, "0:01", true},
        {DeltaStyle::paceTime, 2.1 / 60, 5, "0:02", false},
        {DeltaStyle::paceTime, 0, 5, "0:00", true},
        {DeltaStyle::paceTime, 2.0, 5, "2:00", false},
        {DeltaStyle::absolute, 0.4, 150, "0", true},
        {DeltaStyle::absolute, -1, 150, "1", false},
        {DeltaStyle::absolute, 7.6, 150, "8", false},
        {DeltaStyle::absolute, 0, 150, "0", true},
        {DeltaStyle::decimal, 0.19, 5, "0.2", true},
        {DeltaStyle::decimal, -0.2, 5, "0.2", false},
        {DeltaStyle::decimal, 1.5, 5, "1.5", false},
        {DeltaStyle::decimal, 0, 5, "0.0", true},
    };
    for (const Case& c : cases) {
        // The result is a pair: the text for the badge and whether the difference is too small to
        // matter. Rows carry both on, to the colour and the spoken summary.
        const auto [text, negligible] = formatDelta(c.style, c.difference, c.average);
        EXPECT_EQ(text, c.text) << int(c.style) << " " << c.difference;
        EXPECT_EQ(negligible, c.negligible) << int(c.style) << " " << c.difference;
    }
}

TEST(WorkoutComparison, BadgeColourFollowsDirectionAndFavorability)
{
    struct Case
    {
        Favorability favorability;
        bool increase;
        bool negligible;
        const char* color;
    };
    // Direction and favorability together pick green or orange: an increase is green when higher
    // is better and orange when lower is better. Neutral metrics have no good direction and stay
    // secondary, and a negligible difference overrides a direction that would otherwise be
    // coloured.
    const Case cases[] = {
        {Favorability::higherIsBetter, true, false, "green"},
        {Favorability::higherIsBetter, false, false, "orange"},
        {Favorability::lowerIsBetter, true, false, "orange"},
        {Favorability::lowerIsBetter, false, false, "green"},
        {Favorability::neutral, true, false, "secondary"},
        {Favorability::neutral, false, false, "secondary"},
        {Favorability::higherIsBetter, true, true, "secondary"},
        {Favorability::lowerIsBetter, false, true, "secondary"},
    };
    for (const Case& c : cases) {
        // Just the three deciding fields are set; the texts stay empty, which shows that the
        // colour does not come from parsing the delta.
        WorkoutComparisonRow row;
        row.favorability = c.favorability;
        row.isIncrease = c.increase;
        row.isNegligible = c.negligible;
        EXPECT_EQ(deltaColor(row), c.color) << int(c.favorability) << c.increase << c.negligible;
    }
}

TEST(WorkoutComparison, RowAveragesComparesAndScalesTheBars)
{
    // Predecessors are passed newest first, while the bars run from oldest to newest. Turning the
    // list round is part of making the row, so callers must not reverse it themselves.
    const QList<WorkoutData> recent = {
        workoutOf("Running", 1800, 5000, 300, {}, 5.0), // most recent
        workoutOf("Running", 1500, 4000, 250, {}, 5.2),
        workoutOf("Running", 1200, 3000, 200, {}, 4.8),
    };
    const auto current = workoutOf("Running", 2100, 6000, 350, {}, 5.5);
    const auto metrics = comparisonMetrics(current, UnitSystem::metric, {});

    // The distances 5, 4 and 3 km average 4.00. This workout's 6 km is 2 above that, and 2 / 4
    // gives the 50% checked below. The current workout does not enter the average.
    const auto distance = makeComparisonRow(metrics[1], current, recent);
    // Making a row can fail and yields an optional, so the test has to stop here before the result
    // is dereferenced.
    ASSERT_TRUE(distance);
    EXPECT_EQ(distance->id, "distance");
    EXPECT_EQ(distance->label, "Distance");
    EXPECT_EQ(distance->averageValue, "4.00");
    EXPECT_EQ(distance->unit, "km");
    EXPECT_EQ(distance->delta, "50%");
    EXPECT_TRUE(distance->isIncrease);
    EXPECT_FALSE(distance->isNegligible);
    EXPECT_EQ(distance->favorability, Favorability::higherIsBetter);
    // Oldest first, then this workout, relative to the tallest (this one).
    EXPECT_EQ(distance->barHeights, (QList<double>{0.5, 4.0 / 6, 5.0 / 6, 1.0}));

    // Pace 5.5 against 5.0: 0:30 slower, an increase and unfavourable.
    const auto pace = makeComparisonRow(metrics[3], current, recent);
    ASSERT_TRUE(pace);
    EXPECT_EQ(pace->averageValue, "5:00");
    EXPECT_EQ(pace->unit, "/km");
    EXPECT_EQ(pace->delta, "0:30");
    EXPECT_TRUE(pace->isIncrease);
    EXPECT_FALSE(pace->isNegligible);
    EXPECT_EQ(deltaColor(*pace), "orange");
}

// The minimum of two counts recorded values for the metric, not workouts. A workout may therefore
// be compared by distance and have no heart rate row.
TEST(WorkoutComparison, RowNeedsAValueHereAndTwoBefore)
{
    const auto current = workoutOf("Running", 1800, 5000, 300, 150.4);
    // With no pace on this run, heart rate moves up to index 3, where pace stands in a full run.
    // The id check on the next line guards against reading the wrong metric.
    const auto heartRate = comparisonMetrics(current, UnitSystem::metric, {})[3];
    ASSERT_EQ(heartRate.id, "heartRate");
    // Two workouts but a single heart rate, so there is no average to compare with.
    const QList<WorkoutData> onceRecorded = {workoutOf("Running", 1800, 5000, 300, 150),
                                             workoutOf("Running", 1800, 5000, 300)};
    EXPECT_FALSE(makeComparisonRow(heartRate, current, onceRecorded));

    const QList<WorkoutData> twice = {workoutOf("Running", 1800, 5000, 300, 148),
                                      workoutOf("Running", 1800, 5000, 300, 152),
                                      workoutOf("Running", 1800, 5000, 300)};
    // The third workout is skipped rather than counted as zero: (148 + 152) / 2 gives 150, where a
    // zero would pull the average down to 100. The remaining 0.4 rounds to "0".
    const auto row = makeComparisonRow(heartRate, current, twice);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->averageValue, "150");
    EXPECT_EQ(row->delta, "0");
    EXPECT_TRUE(row->isNegligible);
    EXPECT_TRUE(row->isIncrease); // 0.4 above, though too little to mention
    EXPECT_EQ(deltaColor(*row), "secondary");
    EXPECT_EQ(row->barHeights.size(), 3); // the workout without a value adds no bar

    // There are enough earlier values here, but this workout has none of its own, so there is
    // still no row.
    EXPECT_FALSE(makeComparisonRow(heartRate, workoutOf("Running", 1800, 5000, 300), twice));
}

TEST(WorkoutComparison, EqualValuesAreNegligibleAndNoIncrease)
{
    const auto current = workoutOf("Walking", 1800, 3000, 200);
    const QList<WorkoutData> recent = {workoutOf("Walking", 1800, 3000, 200), workoutOf("Walking", 1800, 3000, 200)};
    // Returns the rows together with the number of predecessors taken into account, which the
    // section uses in its subtitle.
    const auto [rows, count] = makeComparisonRows(current, recent, UnitSystem::metric, {});
    EXPECT_EQ(count, 2);
    ASSERT_EQ(idsOf(rows), (QStringList{"duration", "distance", "activeEnergy"}));
    for (const auto& row : rows) {
        EXPECT_TRUE(row.isNegligible) << row.id.toStdString();
        // An increase means strictly above the average; an equal value must not count as one.
        EXPECT_FALSE(row.isIncrease) << row.id.toStdString();
        EXPECT_EQ(row.barHeights, (QList<double>{1, 1, 1})) << row.id.toStdString();
    }
}

TEST(WorkoutComparison, TinyBarsAreRaisedToTheFloor)
{
    // With no distance, the catalogue starts with duration and then active energy, which makes
    // energy index 1 below.
    const auto current = workoutOf("Yoga", 100, 0, 1);
    const QList<WorkoutData> recent = {workoutOf("Yoga", 100, 0, 100), workoutOf("Yoga", 100, 0, 50)};
    const auto energy = makeComparisonRow(comparisonMetrics(current, UnitSystem::metric, {})[1], current, recent);
    ASSERT_TRUE(energy);
    // Against the tallest value, 100, the bars would be 0.5, 1.0 and 0.01; the last is raised to
    // 0.08 so that it stays visible. The floor touches the bar alone: the delta still comes from
    // the real value, with an average of 75 and 74 / 75 rounding to 99%.
    EXPECT_EQ(energy->barHeights, (QList<double>{0.5, 1.0, 0.08}));
    EXPECT_EQ(energy->delta, "99%");
    EXPECT_FALSE(energy->isIncrease);
    EXPECT_EQ(deltaColor(*energy), "orange");
}

TEST(WorkoutComparison, RowsUseTheFirstFiveAndNeedTwo)
{
    const auto current = workoutOf("Walking", 1800, 3000, 200);
    QList<WorkoutData> recent;
    // Each duration differs from the others, so the average reveals which workouts were used: the
    // first five give 1200 s, while all eight would give 1350 s.
    for (int i = 0; i < 8; ++i)
        recent.append(workoutOf("Walking", 1000 + 100 * i, 2000, 100));
    struct Case
    {
        int available;
        int used;
        bool rows;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, true}, {5, 5, true}, {8, 5, true}};
    for (const Case& c : cases) {
        // The count is reported even when there are no rows: one predecessor gives a count of 1
        // and an empty list. Callers must test the rows, not the count, to know whether there is
        // something to show.
        const auto [rows, count] = makeComparisonRows(current, recent.mid(0, c.available), UnitSystem::metric, {});
        EXPECT_EQ(count, c.used) << c.available;
        EXPECT_EQ(!rows.isEmpty(), c.rows) << c.available;
        if (c.available == 8) {
            const auto* duration = rowOf(rows, "duration");
            ASSERT_TRUE(duration);
            EXPECT_EQ(duration->barHeights.size(), 6); // five recent and this one
            EXPECT_EQ(duration->averageValue, "20m");  // 1000 ... 1400 average 1200 s
        }
    }
}

TEST(WorkoutComparison, HikingAlwaysAsksForElevationAndNeverPace)
{
    // Each hike here has a pace, so the absence of a pace row comes from the activity type and not
    // from absent data.
    const QList<WorkoutData> recent = {workoutOf("Hiking", 3600, 8000, 500, {}, 10.0, 300),
                                       workoutOf("Hiking", 3600, 8000, 500, {}, 11.0, 500)};
    const auto withGain = workoutOf("Hiking", 3600, 8000, 500, {}, 10.5, 600);
    const auto [rows, count] = makeComparisonRows(withGain, recent, UnitSystem::imperial, {});
    EXPECT_EQ(idsOf(rows), (QStringList{"duration", "distance", "activeEnergy", "elevation"}));
    const auto* elevation = rowOf(rows, "elevation");
    ASSERT_TRUE(elevation);
    EXPECT_EQ(elevation->unit, "ft") << "feet beside miles";
    // The average of 300 and 500 m is 400 m, and 400 × 3.28084 is 1312.3, written without
    // decimals.
    EXPECT_EQ(elevation->averageValue, "1312") << "400 m";
    EXPECT_EQ(rowOf(rows, "distance")->averageValue, QString::asprintf("%.2f", 8 * 0.621371));
    EXPECT_EQ(rowOf(rows, "distance")->unit, "miles");

    // The catalogue still lists elevation for this hike, but extract finds no gain on it, so the
    // row is dropped at the later step even though both predecessors have one.
    const auto noGain = workoutOf("Hiking", 3600, 8000, 500);
    EXPECT_EQ(idsOf(makeComparisonRows(noGain, recent, UnitSystem::metric, {}).first),
              (QStringList{"duration", "distance", "activeEnergy"}));
}

TEST(WorkoutComparison, ImperialPaceIsPerMile)
{
    const auto current = workoutOf("Running", 1800, 5000, 300, {}, 5.0);
    const QList<WorkoutData> recent = {workoutOf("Running", 1800, 5000, 300, {}, 5.0),
                                       workoutOf("Running", 1800, 5000, 300, {}, 5.0)};
    const auto rows = makeComparisonRows(current, recent, UnitSystem::imperial, {}).first;
    const auto* pace = rowOf(rows, "pace");
    ASSERT_TRUE(pace);
    // The fraction 0.0467 of a minute is 2.8 seconds, cut to 2 by the truncating pace format;
    // rounding would give "8:03".
    EXPECT_EQ(pace->averageValue, "8:02"); // 5 × 1.60934 = 8.0467 min
    EXPECT_EQ(pace->unit, "/miles");
}

TEST(WorkoutComparison, EffortRowOnlyWithThisWorkoutsScore)
{
    const auto current = workoutOf("Yoga", 1800, 0, 100);
    const QList<WorkoutData> recent = {workoutOf("Yoga", 1800, 0, 100), workoutOf("Yoga", 1800, 0, 100),
                                       workoutOf("Yoga", 1800, 0, 100)};
    // Scores for two of the three predecessors are enough for an average, yet without one for this
    // workout the metric is not even in the catalogue. The list in the next check is a temporary,
    // so the pointer is tested for null within that expression and not kept.
    EffortScores scores{{recent[0].id, 4}, {recent[1].id, 6}};
    EXPECT_FALSE(rowOf(makeComparisonRows(current, recent, UnitSystem::metric, scores).first, "effort"));

    scores.insert(current.id, 8);
    const auto rows = makeComparisonRows(current, recent, UnitSystem::metric, scores).first;
    const auto* effort = rowOf(rows, "effort");
    ASSERT_TRUE(effort);
    // The average of 4 and 6; the third predecessor has no score and is left out. This workout's 8
    // is 3.0 above, and being neutral it gets no good or bad colour.
    EXPECT_EQ(effort->averageValue, "5.0");
    EXPECT_EQ(effort->delta, "3.0");
    EXPECT_TRUE(effort->isIncrease);
    EXPECT_EQ(deltaColor(*effort), "secondary");
    // Oldest first, relative to this workout's 8: 6 / 8, then 4 / 8, then 1. The predecessor
    // without a score adds no bar.
    EXPECT_EQ(effort->barHeights, (QList<double>{0.75, 0.5, 1.0}));
}

TEST(WorkoutComparison, SpokenSummaries)
{
    WorkoutComparisonRow row;
    row.label = QStringLiteral("Distance");
    row.averageValue = QStringLiteral("5.20");
    row.unit = QStringLiteral("km");
    row.delta = QStringLiteral("12%");
    struct Case
    {
        const char* unit;
        bool increase;
        bool negligible;
        const char* spoken;
    };
    // The negligible flag wins over the direction, and the delta text is then not spoken at all.
    // An empty unit must not leave a space before the comma.
    const Case cases[] = {
        {"km", true, false, "Distance, Average 5.20 km, This workout 12% higher"},
        {"km", false, false, "Distance, Average 5.20 km, This workout 12% lower"},
        {"km", true, true, "Distance, Average 5.20 km, This workout is about the same"},
        {"", false, true, "Distance, Average 5.20, This workout is about the same"},
    };
    for (const Case& c : cases) {
        row.unit = QString::fromLatin1(c.unit);
        row.isIncrease = c.increase;
        row.isNegligible = c.negligible;
        EXPECT_EQ(rowAccessibilityLabel(row), c.spoken);
    }
}

// The effort on screen is newer than the stored map, so it decides this workout's entry entirely:
// the rating first, then the estimate, and with neither the stored entry is removed. Other
// workouts keep their scores.
TEST(WorkoutComparison, CurrentEffortReplacesTheStoredScore)
{
    const QUuid self = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    const EffortScores stored{{self, 3}, {other, 6}};
    struct Case
    {
        std::optional<int> score;
        std::optional<int> estimate;
        std::optional<int> expected;
    };
    // The stored 3 is not expected in any case. In the third case, where both are empty, keeping
    // it would show a score that has been cleared.
    const Case cases[] = {{8, 5, 8}, {std::nullopt, 5, 5}, {std::nullopt, std::nullopt, std::nullopt}, {2, {}, 2}};
    for (const Case& c : cases) {
        const auto scores = comparisonEffortScores(stored, self, c.score, c.estimate);
        EXPECT_EQ(scores.value(other), 6);
        EXPECT_EQ(scores.contains(self), c.expected.has_value());
        // The fallback of -1 tells an absent entry apart from a real score, since a plain lookup
        // would return 0 for an absent key.
        EXPECT_EQ(scores.value(self, -1), c.expected.value_or(-1));
    }
    EXPECT_FALSE(comparisonEffortScores({}, self, {}, {}).contains(self));
}

TEST(WorkoutComparison, ActivityNameSaysWhereForTheKindsThatCanBeIndoors)
{
    struct Case
    {
        const char* type;
        std::optional<bool> indoor;
        const char* name;
    };
    // An unknown place gives the short name without a prefix, so it is not treated as outdoor.
    // Yoga and hiking ignore the flag and keep the type's own name.
    const Case cases[] = {
        {"Running", true, "Indoor Run"},  {"Running", false, "Outdoor Run"}, {"Running", std::nullopt, "Run"},
        {"Walking", true, "Indoor Walk"}, {"Rowing", false, "Outdoor Row"},  {"Yoga", true, "Yoga"},
        {"Hiking", false, "Hiking"},
    };
    for (const Case& c : cases) {
        auto w = workoutOf(QString::fromLatin1(c.type), 1, 1, 1);
        w.isIndoor = c.indoor;
        EXPECT_EQ(comparisonActivityName(w), c.name) << c.type;
    }
    EXPECT_EQ(comparisonSubtitle(3, QStringLiteral("Indoor Run")), "Average of your last 3 workouts (Indoor Run)");
}

TEST(WorkoutComparisonPresenter, RowsFollowTheEffortOnScreen)
{
    auto current = workoutOf("Running", 1800, 5000, 300);
    current.isIndoor = true;
    const QList<WorkoutData> recent = {workoutOf("Running", 1700, 4800, 280), workoutOf("Running", 1600, 4500, 260),
                                       workoutOf("Running", 1900, 5100, 320)};
    // Settings outlive a single test, so a unit system left by another one could change the texts
    // below. The reset brings back the defaults, under which distance is in km.
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    // Declared before the presenter, which is handed a pointer to it. Locals are destroyed in
    // reverse order, so the settings outlive the presenter.
    SettingsManager settings;
    WorkoutComparisonPresenter presenter;
    presenter.setSettings(&settings);
    QSignalSpy changes(&presenter, &WorkoutComparisonPresenter::valuesChanged);
    EXPECT_FALSE(presenter.hasRows());
    presenter.setWorkout(workoutValue(current));
    presenter.setPreviousWorkouts(workoutValues(recent));
    // The map includes a stored 9 for the current workout, so the steps below can tell a stored
    // score from the one on screen.
    presenter.setPreviousEffortScores(effortScoreValues({{recent[0].id, 4}, {recent[1].id, 6}, {current.id, 9}}));
    ASSERT_TRUE(presenter.hasRows());
    EXPECT_EQ(presenter.count(), 3);
    EXPECT_EQ(presenter.subtitle(), "Average of your last 3 workouts (Indoor Run)");
    EXPECT_EQ(presenter.title(), "Comparison");
    EXPECT_TRUE(presenter.kindColor().isValid());

    // Fetches the rows anew on each call, so it reflects the presenter's state after the latest
    // setter. An empty map stands for an absent row.
    auto effortRow = [&presenter]() -> QVariantMap {
        for (const QVariant& row : presenter.rows()) {
            if (row.toMap().value("id") == "effort")
                return row.toMap();
        }
        return {};
    };
    // Without an effort record on screen the stored 9 of this workout is left out.
    EXPECT_TRUE(effortRow().isEmpty());
    // The first field is the rating and the second the estimate. The rating of 9 against the
    // average of 4 and 6 gives 4.0 above.
    presenter.setEffort(effortValue(WorkoutEffort{9, std::nullopt, false, QStringLiteral("Trainer")}));
    EXPECT_EQ(effortRow().value("isIncrease").toBool(), true);
    EXPECT_EQ(effortRow().value("delta").toString(), "4.0");

    // Rating 3 on screen replaces the stored 9 at once.
    presenter.setEffort(effortValue(WorkoutEffort{3, 5, true, std::nullopt}));
    // Rating 3 is 2.0 below the average of 5. The estimate of 5 in the same record must be
    // ignored; using it would give "0.0".
    EXPECT_EQ(effortRow().value("delta").toString(), "2.0");
    EXPECT_EQ(effortRow().value("isIncrease").toBool(), false);
    EXPECT_EQ(effortRow().value("accessibilityLabel").toString(), "Effort, Average 5.0, This workout 2.0 lower");
    EXPECT_EQ(effortRow().value("deltaColorName").toString(), "secondary");

    // Clearing leaves the estimate standing in; a record with neither removes the row.
    presenter.setEffort(effortValue(WorkoutEffort{std::nullopt, 5, false, std::nullopt}));
    // The estimate of 5 equals the average, so the row is present but negligible.
    EXPECT_EQ(effortRow().value("isNegligible").toBool(), true);
    presenter.setEffort(effortValue(WorkoutEffort{}));
    EXPECT_TRUE(effortRow().isEmpty());
    EXPECT_TRUE(presenter.hasRows());

    // The unit system is followed as it changes.
    auto distanceUnit = [&presenter] { return presenter.rows().value(1).toMap().value("unit").toString(); };
    EXPECT_EQ(distanceUnit(), "km");
    // Only the setting is written and no presenter setter is called, so the new unit has to reach
    // the rows through the settings themselves.
    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_EQ(distanceUnit(), "miles");
    Settings::unitSystem().reset();
    EXPECT_EQ(distanceUnit(), "km");

    // Fewer than two earlier workouts: nothing to compare.
    const qsizetype before = changes.count();
    presenter.setPreviousWorkouts(workoutValues(recent.mid(0, 1)));
    EXPECT_FALSE(presenter.hasRows());
    // The count still tells how many predecessors there were, although one is too few for any row.
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_GT(changes.count(), before);
}

} // namespace
} // namespace vexlo::activity

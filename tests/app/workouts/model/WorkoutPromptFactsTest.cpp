/*
 * Checks the plain-text facts about one workout that go into a prompt, together with the zone
 * summary, coaching focus and progression rule that accompany them. Two builders at the top make a
 * workout and its splits, and the tests change single fields before passing them in with a step
 * count, zone times, splits and unit settings. Most expectations are exact text, so wording, line
 * order, rounding and omitted lines are all part of what is held fixed. The tests share only
 * constant unit settings and can run in any order.
 */
#include "app/workouts/model/WorkoutPromptFacts.h"

#include "tests/app/workouts/WorkoutTestSupport.h"

using namespace vexlo;
using namespace vexlo::test;
using WorkoutPromptFacts::UnitSettings;

namespace {

const UnitSettings metric{UnitSystem::metric, TemperatureUnit::automatic};
// The automatic temperature unit follows the unit system here: the walk below stores 20 degrees
// Celsius and is expected to print 68°F.
const UnitSettings imperial{UnitSystem::imperial, TemperatureUnit::automatic};

// The fractions are deliberate: 151.7 bpm, 512.9 kcal and 600.2 kcal must come out as 151, 512 and
// 600, so these values are cut off, not rounded.
WorkoutData indoorRun()
{
    WorkoutData run = workout(1, utc(2024, 5, 1, 6, 30), QStringLiteral("Running"));
    run.duration = 45 * 60;
    run.distance = 7500;
    run.averagePace = 6.0;
    run.isIndoor = true;
    run.averageHeartRate = 151.7;
    run.maxHeartRate = 176;
    run.activeEngery = 512.9;
    run.totalEngery = 600.2;
    // Weather is filled in so that its absence from the indoor text comes from the indoor rule and
    // not from missing data.
    run.temperature = 21;
    run.humidity = 40;
    return run;
}

// Without a heart rate the split line must end after the pace, with no empty HR part.
WorkoutSplitStat split(qint64 index, double metres, double seconds, bool partial = false,
                       std::optional<qint64> heart = std::nullopt)
{
    WorkoutSplit s;
    s.index = index;
    s.distanceMeters = metres;
    s.duration = seconds;
    s.isPartial = partial;
    return {s, heart};
}

} // namespace

TEST(WorkoutPromptFacts, IndoorRunLinesInOrderWithoutWeather)
{
    const QString text = WorkoutPromptFacts::facts(indoorRun(), 8123, {}, {}, metric);
    EXPECT_EQ(text, QStringLiteral("Activity: Run (indoor)\n"
                                   "When: Wednesday, May 1, 2024 at 6:30 AM\n"
                                   "Duration: 45m 0s\n"
                                   "Distance: 7.50 km\n"
                                   "Average pace: 6:00 per km\n"
                                   "Active energy: 512 kcal\n"
                                   "Total energy: 600 kcal\n"
                                   "Steps: 8123\n"
                                   "Average heart rate: 151 bpm\n"
                                   "Max heart rate: 176 bpm"));
}

TEST(WorkoutPromptFacts, ImperialOutdoorWalkWithZonesWeatherAndSplits)
{
    WorkoutData walk = workout(2, utc(2024, 5, 1, 18, 5));
    walk.duration = 62 * 60 + 5;
    walk.averagePace = 12.5;
    walk.elevationGain = 33.9;
    walk.temperature = 20;
    walk.humidity = 65.4; // percent, as the health store and the weather service give it
    const QList<WorkoutSplitStat> splits{split(1, 1609.344, 770, false, 101), split(2, 430, 310, true)};
    // Zones arrive out of order and must be sorted by number. Their seconds are rounded, so 59.5
    // becomes 1:00, while 200 becomes 3:20 and the zone with zero seconds disappears.
    const QString text = WorkoutPromptFacts::facts(walk, 0, {{2, 59.5}, {1, 200}, {3, 0}}, splits, imperial);
    const QStringList lines = text.split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("Activity: Walk")); // no venue without an indoor state
    EXPECT_EQ(lines[2], QStringLiteral("Duration: 62m 5s"));
    EXPECT_EQ(lines[3], QStringLiteral("Distance: 1.86 mi"));
    // Pace is stored in minutes per kilometre: 12.5 times 1.609344 is about 20.117 minutes, which
    // gives 20:07 for a mile.
    EXPECT_EQ(lines[4], QStringLiteral("Average pace: 20:07 per miles"));
    // Elevation stays in metres even with imperial units, and 33.9 is cut to 33.
    EXPECT_EQ(lines[5], QStringLiteral("Elevation gain: 33 m"));
    EXPECT_FALSE(text.contains(QStringLiteral("Steps:"))); // a zero step count is left out
    EXPECT_TRUE(lines.contains(QStringLiteral("Time in heart rate zones: Zone 1 3:20, Zone 2 1:00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Temperature: 68°F")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Humidity: 65%")));
    // Splits close the text. The partial one is labelled with its own length, 430 m or 0.27 mi,
    // and its 310 seconds are scaled up to a whole mile, giving 19:20.
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{"Splits (per mi):", "  1 mi: 12:49 per mi, HR 101 bpm", "  0.27 mi: 19:20 per mi"}));
}

TEST(WorkoutPromptFacts, KindRulesForPaceDistanceStepsAndCyclingSplits)
{
    // Yoga receives both a pace and 5000 steps but prints only the pace, so the kind of workout
    // decides which lines appear, not the presence of a value.
    WorkoutData yoga = workout(3, utc(2024, 5, 1), QStringLiteral("Yoga"));
    yoga.averagePace = 30;
    const QString yogaText = WorkoutPromptFacts::facts(yoga, 5000, {}, {}, metric);
    EXPECT_FALSE(yogaText.contains(QStringLiteral("Distance:")));
    EXPECT_TRUE(yogaText.contains(QStringLiteral("Average pace: 30:00 per km")));
    EXPECT_FALSE(yogaText.contains(QStringLiteral("Steps:")));

    // Hiking is the reverse case: the pace is withheld and the steps are kept.
    WorkoutData hike = workout(4, utc(2024, 5, 1), QStringLiteral("Hiking"));
    hike.averagePace = 14;
    const QString hikeText = WorkoutPromptFacts::facts(hike, 9000, {}, {}, metric);
    EXPECT_FALSE(hikeText.contains(QStringLiteral("pace")));
    EXPECT_TRUE(hikeText.contains(QStringLiteral("Steps: 9000")));

    // Cycling splits show speed instead of pace: 1000 m in 150 s is 24.0 km/h. A split of zero
    // seconds must give 0.0, not the result of a division by zero.
    WorkoutData ride = workout(5, utc(2024, 5, 1), QStringLiteral("Cycling"));
    const QString rideText =
        WorkoutPromptFacts::facts(ride, std::nullopt, {}, {split(1, 1000, 150), split(2, 1000, 0)}, metric);
    EXPECT_TRUE(rideText.endsWith(QStringLiteral("  1 km: 24.0 km/h\n  2 km: 0.0 km/h"))) << rideText;

    WorkoutData unknown = workout(6, utc(2024, 5, 1), QStringLiteral("Parkour"));
    // Values that are not finite must not reach the prompt; a NaN duration reads as zero.
    unknown.duration = qQNaN();
    unknown.activeEngery = qInf();
    const QString unknownText = WorkoutPromptFacts::facts(unknown, std::nullopt, {{1, qQNaN()}}, {}, metric);
    EXPECT_TRUE(unknownText.startsWith(QStringLiteral("Activity: Other\n")));
    EXPECT_TRUE(unknownText.contains(QStringLiteral("Duration: 0m 0s")));
    EXPECT_FALSE(unknownText.contains(QStringLiteral("nan")));
}

TEST(WorkoutPromptFacts, ZoneSummaryFocusAndProgression)
{
    EXPECT_EQ(WorkoutPromptFacts::zoneSummary({{2, 59.5}, {1, 200}, {3, 0}}),
              QStringLiteral("Zone 1 3:20, Zone 2 1:00"));
    // With no zone above zero there is no summary at all, rather than an empty string, so a caller
    // can leave out the whole line.
    EXPECT_FALSE(WorkoutPromptFacts::zoneSummary({{1, 0}, {2, -4}}));
    EXPECT_FALSE(WorkoutPromptFacts::zoneSummary({}));

    EXPECT_TRUE(WorkoutPromptFacts::coachingFocus("Hiking").startsWith(QStringLiteral("Distance-based cardio.")));
    EXPECT_TRUE(WorkoutPromptFacts::coachingFocus("Strength").startsWith(QStringLiteral("Strength training.")));
    EXPECT_TRUE(WorkoutPromptFacts::coachingFocus("Table Tennis").startsWith(QStringLiteral("Sport activity.")));
    // Kind names are matched with their case: lower-case running falls through to the general
    // advice.
    EXPECT_TRUE(WorkoutPromptFacts::coachingFocus("running").startsWith(QStringLiteral("Focus on overall effort")));

    const auto rule = [](double metres, const QString& type, const UnitSettings& units) {
        WorkoutData w = workout(9, utc(2024, 5, 1), type);
        w.distance = metres;
        return WorkoutPromptFacts::progressionRule(w, units);
    };
    // The step is a tenth of the distance with a lower limit: 3 km would give 0.3 and is raised to
    // 0.5, while 12 km gives 1.2. For two miles, 0.2 is raised to 0.3.
    EXPECT_TRUE(rule(3000, "Running", metric).contains(QStringLiteral("at least 0.5 km.")));
    EXPECT_TRUE(rule(12000, "Running", metric).contains(QStringLiteral("at least 1.2 km.")));
    EXPECT_TRUE(rule(3218.7, "Walking", imperial).contains(QStringLiteral("at least 0.3 mi.")));
    // A distance alone is not enough: strength training with 4000 m still gets the general rule,
    // as does a run of zero metres.
    EXPECT_TRUE(rule(4000, "Functional Strength Training", metric).startsWith(QStringLiteral("Any progression")));
    EXPECT_TRUE(rule(0, "Running", metric).startsWith(QStringLiteral("Any progression")));
}

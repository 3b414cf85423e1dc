// What the year-in-review cards say: equivalents and their sentences, number and record texts, picks by a count,
// verdicts, the training clock, the yearly goal's status and the year comparison's window.
#include "app/insights/FunEquivalents.h"
#include "app/insights/InsightsFormat.h"
#include "app/insights/YearCards.h"

#include "tests/app/steps/DataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexlo;
using namespace vexlo::insights;
using test::at;

namespace {

// The measure decides which comparisons qualify and the step count picks one of them, so the same
// distance can read differently from one total to the next.
TEST(FunEquivalents, StepEquivalentsPickAmongTheQualifyingRowsByTheStepCount)
{
    struct Case
    {
        double measure;
        qint64 steps;
        // A pointer to the function under test, which lets one table cover distance, CO2 and
        // calories.
        EquivalentText (*make)(double, qint64);
        EquivalentText expected;
    };
    // At a measure of 5, three distance rows take turns: 1,233 leaves 0 when divided by 3 and
    // gives football fields, 1,234 leaves 1 and gives the bridge, 1,235 leaves 2 and gives laps.
    // The zero rows and the small CO2 amount show the plain texts used when no comparison is made.
    // For the calories, 2 and 22 have to land on the same row.
    const QList<Case> cases{
        {0, 0, distanceEquivalent, {"0.0 km", "", "👟"}},
        {5, 1234, distanceEquivalent, {"1.8 trips", "across the Golden Gate Bridge 🌉", "🌉"}},
        {5, 1233, distanceEquivalent, {"50 football fields 🏈", "", "🏈"}},
        {5, 1235, distanceEquivalent, {"12 laps 🏟️", "around a track", "🏟️"}},
        {0, 0, co2Equivalent, {"0.0 kg", "of CO2", "🌱"}},
        {3, 7, co2Equivalent, {"0.4 kg", "of CO2", "🌱"}},
        {7, 12345, co2Equivalent, {"1.0 kg 🌱", "of CO2", "🌱"}},
        {100, 3, co2Equivalent, {"6.7 car commutes 🚗", "", "🚗"}},
        {0, 0, caloriesEquivalent, {"0 Thanksgiving feasts 🦃", "worth of food", "🦃"}},
        {5700, 2, caloriesEquivalent, {"20 pizza slices 🍕", "worth of calories", "🍕"}},
        {5700, 22, caloriesEquivalent, {"20 pizza slices 🍕", "worth of calories", "🍕"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.make(c.measure, c.steps), c.expected) << c.measure << " / " << c.steps;
}

// In C++ the remainder of -1 divided by 3 is -1, which would be no valid row. It has to wrap round
// to 2, the last of the three.
TEST(FunEquivalents, ANegativeSelectorStillPicksARow)
{
    EXPECT_EQ(distanceEquivalent(5, -1), distanceEquivalent(5, 2));
}

// 35,000 for 10 pounds means 3,500 to the pound; the metric text gives the same amount as 4.5 kg.
// Unit and emoji both change with the system, and zero keeps its decimal.
TEST(FunEquivalents, BodyFatByUnitSystem)
{
    EXPECT_EQ(bodyFatEquivalent(35000, UnitSystem::imperial), (EquivalentText{"10 lbs 🔥", "of body fat", "🔥"}));
    EXPECT_EQ(bodyFatEquivalent(35000, UnitSystem::metric), (EquivalentText{"4.5 kg 💪", "of body fat", "💪"}));
    EXPECT_EQ(bodyFatEquivalent(0, UnitSystem::metric).value, "0.0 kg 💪");
}

// The word must agree with the number as printed, not with the exact value behind it.
TEST(FunEquivalents, WorkoutEquivalentsChooseSingularOrPluralByTheRoundedCount)
{
    struct Case
    {
        EquivalentText actual;
        EquivalentText expected;
    };
    // Two and a half hours make exactly one movie, so the word is singular. Too little for a
    // comparison falls back to the plain amount, as with 45 minutes and 0.3 km. The 21,100 metres
    // divided by 5,000 give the 4.2 races.
    const QList<Case> cases{
        {workoutDurationEquivalent(2.5 * 3600, 5), {"1.0 Marvel movie 🍿", "", "🍿"}},
        {workoutDurationEquivalent(45 * 60, 3), {"45 minutes", "", "💪"}},
        {workoutDistanceEquivalent(21100, 1), {"4.2 5K races 🏃", "", "🏃"}},
        {workoutDistanceEquivalent(300, 1), {"0.3 km", "", "🏋️"}},
        // 9.96 half marathons: rounds to 10.0 for the word, prints with one decimal below 10.
        {workoutDistanceEquivalent(9.96 * 21100, 1), {"10.0 half marathons 🥇", "", "🥇"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.expected.value.toStdString();
}

// The two sentences appear on the same page, so one index has to give them matching wording.
TEST(FunEquivalents, BothSentencesShareTheVariantPickedByTheIndex)
{
    // One equivalent with a description and one without, to cover both ways of joining the parts.
    const EquivalentText distance{"12", "football fields 🏈", "🏈"};
    const EquivalentText bare{"3 tacos 🌮", "", "🌮"};
    struct Case
    {
        qint64 index;
        const char* fun;
        const char* impact;
    };
    // Indexes a multiple of 6 apart must agree: 0, 6 and -6 share one wording, and 11 and -7 share
    // another. The negative ones show that the index wraps instead of running off the front of the
    // list.
    const QList<Case> cases{
        {0, "This year, you walked 12 football fields 🏈, and burned 3 tacos 🌮!",
         "You also saved 12 football fields 🏈, and burned 3 tacos 🌮."},
        {6, "This year, you walked 12 football fields 🏈, and burned 3 tacos 🌮!",
         "You also saved 12 football fields 🏈, and burned 3 tacos 🌮."},
        {11, "Look at you! 12 football fields 🏈, and 3 tacos 🌮 this year!",
         "Bonus: 12 football fields 🏈 saved, and 3 tacos 🌮 burned."},
        {1000000, "Wow! 12 football fields 🏈, and 3 tacos 🌮 this year!",
         "Even better \u2013 12 football fields 🏈 saved, and 3 tacos 🌮 gone."},
        {-7, "Look at you! 12 football fields 🏈, and 3 tacos 🌮 this year!",
         "Bonus: 12 football fields 🏈 saved, and 3 tacos 🌮 burned."},
        {-6, "This year, you walked 12 football fields 🏈, and burned 3 tacos 🌮!",
         "You also saved 12 football fields 🏈, and burned 3 tacos 🌮."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plainText(funSentence(distance, bare, c.index)), QString::fromUtf8(c.fun)) << c.index;
        EXPECT_EQ(plainText(impactSentence(distance, bare, c.index)), QString::fromUtf8(c.impact)) << c.index;
    }
    // The value in the title style, the description after a space in the surrounding one.
    const TextRuns runs = funSentence(distance, bare, 0);
    // Run 0 is the lead-in, so the value sits at 1, its description at 2 and the joining words at
    // 3.
    EXPECT_EQ(runs.at(1), (TextRun{"12", TextRun::Role::title}));
    EXPECT_EQ(runs.at(2), (TextRun{" football fields 🏈", TextRun::Role::plain}));
    EXPECT_EQ(runs.at(3).text, ", and burned ") << "an empty description adds no space";
}

// The duration and the distance sentence are chosen by the same index, each from its own set of
// wordings.
TEST(FunEquivalents, WorkoutSentencesByIndexModuloFour)
{
    struct Case
    {
        qint64 index;
        const char* duration;
        const char* distance;
    };
    // Modulo 4 the indexes 0, 6, 7, -1 and -4 become 0, 2, 3, 3 and 0, so the last two rows repeat
    // the texts of earlier ones.
    const QList<Case> cases{
        {0, "You worked out for 5h 0m. That's enough time to watch 2.0 Marvel movies 🍿!",
         "Along the way, you traveled 21.1 km \u2013 that's 1.0 half marathon 🥇!"},
        {6, "5h 0m of workouts \u2013 that's 2.0 Marvel movies 🍿!",
         "Plus, your 21.1 km is like running 1.0 half marathon 🥇!"},
        {7, "You spent 5h 0m working out, equivalent to 2.0 Marvel movies 🍿!",
         "Oh, and you went 21.1 km \u2013 that's 1.0 half marathon 🥇!"},
        {-1, "You spent 5h 0m working out, equivalent to 2.0 Marvel movies 🍿!",
         "Oh, and you went 21.1 km \u2013 that's 1.0 half marathon 🥇!"},
        {-4, "You worked out for 5h 0m. That's enough time to watch 2.0 Marvel movies 🍿!",
         "Along the way, you traveled 21.1 km \u2013 that's 1.0 half marathon 🥇!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plainText(workoutDurationSentence("5h 0m", "2.0 Marvel movies 🍿", c.index)),
                  QString::fromUtf8(c.duration));
        // The empty argument is the description, which must leave no stray space before the
        // exclamation mark.
        EXPECT_EQ(plainText(workoutDistanceSentence("21.1 km", "1.0 half marathon 🥇", "", c.index)),
                  QString::fromUtf8(c.distance));
    }
}

// Gathers the small formatters with the values where they could slip: just under a full hour,
// midnight and noon, one against many, and numbers that are not finite.
TEST(InsightsFormat, NumberTexts)
{
    // Seconds are cut off, not rounded, so one second short of an hour stays at 59 minutes.
    EXPECT_EQ(formattedWorkoutDuration(3599), "59m");
    EXPECT_EQ(formattedWorkoutDuration(3600), "1h 0m");
    // 90,061 seconds are 25 hours and 61 seconds. Hours go on past 24 because the text has no
    // days.
    EXPECT_EQ(formattedWorkoutDuration(90061), "25h 1m");
    // The input is in kilometres: 5,000.04 times 0.621371 is about 3,106.9 miles. A whole value,
    // as on the next line, drops its decimal.
    EXPECT_EQ(formattedDistance(5000.04, UnitSystem::imperial), "3,106.9");
    EXPECT_EQ(formattedDistance(10, UnitSystem::metric), "10");
    EXPECT_EQ(formattedCalories(12345.6), "12,346");
    EXPECT_EQ(formattedCalories(std::numeric_limits<double>::infinity()), "0") << "never inf on screen";
    EXPECT_EQ(monthName(3), "March");
    EXPECT_EQ(monthName(std::nullopt), "--");
    EXPECT_EQ(yearText(2025), "2025");
    EXPECT_EQ(ticketWorkoutCount(1), "1 WORKOUT");
    EXPECT_EQ(ticketWorkoutCount(0), "0 WORKOUTS");
    EXPECT_EQ(ticketWorkoutCount(12), "12 WORKOUTS");
    // Hour 0 and hour 12 both read as 12 and differ in AM and PM; a missing hour gives the same
    // dashes as a missing month.
    const QList<std::pair<std::optional<int>, const char*>> hours{{std::nullopt, "--"}, {0, "12 AM"}, {9, "9 AM"},
                                                                  {12, "12 PM"},        {15, "3 PM"}, {23, "11 PM"}};
    for (const auto& [hour, text] : hours)
        EXPECT_EQ(hourLabel(hour), text);
    EXPECT_EQ(fixedDecimal(12.5, 0), "12") << "an exact half rounds to even, as printf does";
    EXPECT_EQ(fixedDecimal(std::nan(""), 1), "0");
    EXPECT_EQ(nonNegativeModulo(-1, 7), 6);
    // A modulus of zero gives 0 instead of dividing by it, so a pick from an empty list does not
    // crash here.
    EXPECT_EQ(nonNegativeModulo(5, 0), 0);
}

// The starting point for the record tests. Pace, heart rate, elevation and weather are left out on
// purpose, so a test sets the one it needs and can also check the text for a missing value.
WorkoutData recordWorkout()
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = "Running";
    w.startDate = at(2025, 3, 5, 5, 42);
    w.duration = 3900;
    w.distance = 10000;
    w.activeEngery = 1234.4;
    return w;
}

TEST(InsightsFormat, RecordCardValues)
{
    struct Case
    {
        PersonalRecordType type;
        // Adjusts the workout for this row before its text is read.
        std::function<void(WorkoutData&)> change;
        UnitSystem units;
        const char* value;
    };
    using T = PersonalRecordType;
    // For rows that need the base workout as it is, such as the missing pace or the start at 5:42.
    const auto none = [](WorkoutData&) {};
    // Paces and durations are cut, not rounded: 4.999 minutes read 4:59 and 3,599.9 seconds read
    // 59m, and a heart rate of 181.9 reads 181. A pace of 5.5 per kilometre times 1.609 is 8.85
    // per mile, or 8:51. Zero elevation, heart rate and calories count as missing and show dashes,
    // while a duration of zero still reads 0m.
    const QList<Case> cases{
        {T::fastestPace, [](WorkoutData& w) { w.averagePace = 5.5; }, UnitSystem::metric, "5:30 /km"},
        {T::fastestPace, [](WorkoutData& w) { w.averagePace = 5.5; }, UnitSystem::imperial, "8:51 /mi"},
        {T::fastestPace, [](WorkoutData& w) { w.averagePace = 4.999; }, UnitSystem::metric, "4:59 /km"},
        {T::fastestPace, none, UnitSystem::metric, "--"},
        {T::longest, [](WorkoutData& w) { w.duration = 3599.9; }, UnitSystem::metric, "59m"},
        {T::longest, [](WorkoutData& w) { w.duration = 0; }, UnitSystem::metric, "0m"},
        {T::longest, [](WorkoutData& w) { w.duration = 7260; }, UnitSystem::metric, "2h 1m"},
        {T::farthest, [](WorkoutData& w) { w.distance = 12345; }, UnitSystem::metric, "12.3 km"},
        {T::farthest, [](WorkoutData& w) { w.distance = 12345; }, UnitSystem::imperial, "7.7 miles"},
        {T::mostElevation, [](WorkoutData& w) { w.elevationGain = 150.4; }, UnitSystem::metric, "150 m"},
        {T::mostElevation, [](WorkoutData& w) { w.elevationGain = 150.4; }, UnitSystem::imperial, "493 ft"},
        {T::mostElevation, [](WorkoutData& w) { w.elevationGain = 0; }, UnitSystem::metric, "--"},
        {T::maxHeartRate, [](WorkoutData& w) { w.maxHeartRate = 181.9; }, UnitSystem::metric, "181 bpm"},
        {T::maxHeartRate, [](WorkoutData& w) { w.maxHeartRate = 0; }, UnitSystem::metric, "--"},
        {T::mostCalories, none, UnitSystem::metric, "1,234 kcal"},
        {T::mostCalories, [](WorkoutData& w) { w.activeEngery = 0; }, UnitSystem::metric, "--"},
        {T::earliest, none, UnitSystem::metric, "5:42 AM"},
    };
    for (const auto& c : cases) {
        // A fresh workout for each row, so a change made by one row cannot reach the next.
        WorkoutData w = recordWorkout();
        c.change(w);
        EXPECT_EQ(recordValue(c.type, w, c.units), c.value) << rawValue(c.type).toStdString() << " " << c.value;
    }
    EXPECT_EQ(recordValue(T::longest, std::nullopt, UnitSystem::metric), "--");
    EXPECT_EQ(recordSubtitle(recordWorkout()), "Mar 5");
    // Without a workout there is no subtitle at all, where the value above still shows dashes.
    EXPECT_FALSE(recordSubtitle(std::nullopt));
}

// The raw names are matched exactly, capitals included. The first two places of the order are the
// cards the insights tab shows first.
TEST(InsightsFormat, RecordTypesKeepTheirOrderNamesAndColours)
{
    EXPECT_EQ(personalRecordTypeFromRawValue(u"maxHeartRate"), PersonalRecordType::maxHeartRate);
    EXPECT_FALSE(personalRecordTypeFromRawValue(u"MaxHeartRate"));
    EXPECT_EQ(title(PersonalRecordType::mostCalories), "Most Burned");
    EXPECT_EQ(accentColorName(PersonalRecordType::farthest), "systemTeal");
    EXPECT_EQ(insightsRecordOrder().first(), PersonalRecordType::fastestPace);
    EXPECT_EQ(insightsRecordOrder().at(1), PersonalRecordType::longest);
}

TEST(InsightsFormat, TheRecordWorkoutCardsTexts)
{
    WorkoutData w = recordWorkout();
    EXPECT_EQ(plainText(recordSentence(PersonalRecordType::farthest, w, UnitSystem::metric)),
              "Your farthest workout was 10.0 km");
    EXPECT_EQ(plainText(recordSentence(PersonalRecordType::farthest, w, UnitSystem::imperial)),
              "Your farthest workout was 6.2 miles");
    // The base workout has no pace, so the sentence keeps its form and carries the dashes.
    EXPECT_EQ(plainText(recordSentence(PersonalRecordType::fastestPace, w, UnitSystem::metric)),
              "Your fastest pace was --");
    // Only the first run is compared: earliest and latest open with the same words, and what
    // follows may differ.
    EXPECT_EQ(recordSentence(PersonalRecordType::earliest, w, UnitSystem::metric).first().text,
              recordSentence(PersonalRecordType::latest, w, UnitSystem::metric).first().text);
    // 3,900 seconds are 1h 5m, and the 1,234.4 calories are rounded to a whole number.
    EXPECT_EQ(summaryLine(w, UnitSystem::metric), "1h 5m \u2022 10.0 km \u2022 1,234 kcal");
    EXPECT_EQ(activityLine(w), "Run") << "no place without the mark";
    w.isIndoor = false;
    EXPECT_EQ(activityLine(w), "Outdoor Run");
    // Yoga marked as indoor shows its name alone, with no word for the place.
    w.workoutType = "Yoga";
    w.isIndoor = true;
    EXPECT_EQ(activityLine(w), "Yoga");
    w.temperature = 31;
    // The temperature unit is a setting of its own and wins over the metric system: 31 × 9 / 5 +
    // 32 = 87.8, shown as 88.
    EXPECT_EQ(temperatureText(w, TemperatureUnit::fahrenheit, UnitSystem::metric), "88°F");
    // Checked before a humidity is set, as a missing one must give no text rather than 0%.
    EXPECT_FALSE(humidityText(w));
    w.humidity = 64.6;
    EXPECT_EQ(humidityText(w), "65%");
    EXPECT_EQ(dateText(w), "March 5, 2025");
}

// The index wraps at the end of the list. Counted modulo 8, 12,345 becomes 1 and -1 becomes 7, so
// -1 and 7 share the last receipt message and 8 starts again at the first.
TEST(YearCards, MessagesByIndex)
{
    EXPECT_EQ(receiptTotalMessage(0), "PRICELESS 💎");
    EXPECT_EQ(receiptTotalMessage(7), "∞");
    EXPECT_EQ(receiptTotalMessage(8), "PRICELESS 💎");
    EXPECT_EQ(receiptTotalMessage(12345), "INVALUABLE ✨");
    EXPECT_EQ(receiptTotalMessage(-1), "∞") << "a negative index still names a message";
    EXPECT_EQ(boardingMessage(0), "READY FOR TAKEOFF 🛫");
    EXPECT_EQ(boardingMessage(5), "ELITE MEMBER 👑");
    EXPECT_EQ(boardingMessage(12), "FLIGHT STATUS: CRUSHED IT 🔥");
}

// The stamp and the closing lines depend on the shown year, on the current year and, for the
// closing lines, on the totals.
TEST(YearCards, StampAndSignOff)
{
    EXPECT_EQ(passportStampFooter(2025, 2025), "AWAITS");
    EXPECT_EQ(passportStampFooter(2024, 2025), "COMPLETE");
    // The stamp asks whether the two years are equal, not which is earlier, so a later year counts
    // as complete too.
    EXPECT_EQ(passportStampFooter(2026, 2025), "COMPLETE");
    EXPECT_EQ(passportStampYear(2025), "✦ 2025 ✦");
    struct Case
    {
        qint64 steps;
        qint64 workouts;
        int year;
        const char* sentence;
        const char* line;
    };
    // The step bands start at 3,650,000, 2,555,000 and 1,825,000, which are 10,000, 7,000 and
    // 5,000 steps on each of 365 days. Below them, 50 workouts earn a band of their own. Steps
    // plus workouts modulo 4 then pick the entry: 1,824,999 + 50 gives 1, and 3,650,001 + 1 gives
    // 2. When the shown year is the current one, the next-year line is fixed.
    const QList<Case> cases{
        {3650000, 0, 2024, "You're a walking legend!🏆", "Keep moving forward in 2025!"},
        {3649999, 0, 2024, "What a journey it's been!🌟", "Your 2025 adventure awaits!"},
        {2555000, 0, 2024, "Amazing progress this year!⭐", "Keep moving forward in 2025!"},
        {1825000, 0, 2024, "Every step counted!👣", "Keep moving forward in 2025!"},
        {1824999, 50, 2024, "Consistency is your superpower!⚡", "Here's to crushing 2025!"},
        {1824999, 49, 2024, "Here's to more steps ahead!🌱", "Keep moving forward in 2025!"},
        {0, 0, 2024, "Here's to more steps ahead!🌱", "Keep moving forward in 2025!"},
        {3650001, 1, 2022, "Your feet deserve a trophy!👟", "Make 2023 even better!"},
        {3650001, 1, 2025, "Your feet deserve a trophy!👟", "See you in 2026!"},
    };
    for (const auto& c : cases) {
        const SignOff signOff = motivationalSignOff(c.steps, c.workouts, c.year, 2025);
        EXPECT_EQ(signOff.sentence, QString::fromUtf8(c.sentence)) << c.steps;
        EXPECT_EQ(signOff.nextYearLine, QString::fromUtf8(c.line)) << c.steps << " " << c.year;
    }
}

// Checks when two sides count as even, and how their shares are written.
TEST(YearCards, BalanceAndSplits)
{
    // The rows fit one rule: the smaller side must reach 90% of the larger. 45 of 50 is exactly
    // 90% and passes, 44 of 50 is 88% and fails. 100 against 111 passes because the gap of 11 is
    // measured against the larger side; against the smaller it would be 11%. Two zeros count as
    // balanced.
    const QList<std::tuple<qint64, qint64, bool>> pairs{{10, 11, true},  {50, 45, true},  {50, 44, false},
                                                        {0, 0, true},    {20, 18, true},  {20, 17, false},
                                                        {10, 12, false}, {111, 100, true}};
    for (const auto& [a, b, balanced] : pairs)
        EXPECT_EQ(isBalanced(a, b), balanced) << a << " " << b;
    // Each share is rounded by itself with halves going up, so 62.5 and 37.5 become 63 and 38 and
    // the two may add up to 101.
    EXPECT_EQ(splitPercents(5, 3), (std::pair<int, int>{63, 38}));
    EXPECT_EQ(splitPercents(1, 7), (std::pair<int, int>{13, 88}));
    // With nothing on either side the split is even, which avoids dividing by zero.
    EXPECT_EQ(splitPercents(0, 0), (std::pair<int, int>{50, 50}));
    EXPECT_DOUBLE_EQ(splitRatio(0, 0), 0.5);
}

// In this data weekday 1 is Sunday and 7 is Saturday. The text argument only decides where the
// week starts; the numbers stay the same.
TEST(YearCards, WeekdayCardTitleAndVerdict)
{
    const QList<WeekdaySteps> sunday = weekdayBreakdownData({}, "Sunday");
    ASSERT_EQ(sunday.size(), 7);
    EXPECT_EQ(sunday.first().weekday, 1);
    EXPECT_EQ(sunday.first().shortName, "Sun");
    // Days without an entry are filled in, so Monday can lead the list and Sunday still closes it.
    const QList<WeekdaySteps> monday = weekdayBreakdownData({{2, 500}}, "Monday");
    EXPECT_EQ(monday.first().weekday, 2);
    EXPECT_EQ(monday.last().weekday, 1);
    EXPECT_EQ(monday.first().steps, 500);
    EXPECT_EQ(weekdayBreakdownData({}, "monday").first().weekday, 1) << "only the exact text starts on Monday";

    EXPECT_EQ(plainText(weekdayChartTitle({})), "Your weekly rhythm");
    EXPECT_EQ(plainText(weekdayChartTitle(sunday)), "You shine brightest on Sundays! ✨") << "all zero: the first day";
    // The best day's total also chooses the wording: 6 modulo 5 is 1, the second title.
    EXPECT_EQ(plainText(weekdayChartTitle(weekdayBreakdownData({{2, 6}}, "Sunday"))), "Mondays are your power days! 💪");

    EXPECT_EQ(plainText(weekdayVerdict(0, 0)), "You keep a ⚖️ perfect balance all week!");
    // Weekdays come first and the weekend second. 17 of 20 is 85%, under the 90% that still counts
    // as balanced.
    EXPECT_EQ(plainText(weekdayVerdict(17, 20)), "You 🌴 live for the weekend!");
    EXPECT_EQ(plainText(weekdayVerdict(8000, 6500)), "You're a 💼 weekday warrior!");
}

// Each title builds its own plural into a different place in the sentence, so every wording is
// read once.
TEST(YearCards, EveryTitleSpeaksOfTheBestDayInThePlural)
{
    // The variant is the best total mod 5; Saturday (7) is the best day of each.
    const QList<QPair<qint64, QString>> titles{{10000, "You shine brightest on Saturdays! ✨"},
                                               {10001, "Saturdays are your power days! 💪"},
                                               {10002, "You crush it on Saturdays! 🔥"},
                                               {10003, "Saturdays bring out your best! 🌟"},
                                               {10004, "You're unstoppable on Saturdays! 🚀"}};
    // Monday's 900 stays well below every Saturday total, so it cannot take over the title.
    for (const auto& [best, title] : titles)
        EXPECT_EQ(plainText(weekdayChartTitle(weekdayBreakdownData({{7, best}, {2, 900}}, "Monday"))), title) << best;

    // The plural names count days as Qt does, with Monday as 1 and Sunday as 7. The breakdown data
    // starts at Sunday instead, so a day has to be converted between the two.
    const QStringList plurals{"Mondays", "Tuesdays", "Wednesdays", "Thursdays", "Fridays", "Saturdays", "Sundays"};
    for (int qtDay = 1; qtDay <= 7; ++qtDay)
        EXPECT_EQ(weekdayPluralName(qtDay), plurals.at(qtDay - 1)) << qtDay;
    // Numbers outside 1 to 7 give an empty text.
    EXPECT_TRUE(weekdayPluralName(0).isEmpty());
    EXPECT_TRUE(weekdayPluralName(8).isEmpty());
}

// The stored kind names are folded and renamed before they reach the chart, and the sentences use
// the same display names.
TEST(YearCards, WorkoutBreakdownMergesStrengthAndNamesKindsByTheirDisplayNames)
{
    // The three strength kinds become one entry of 3 + 2 + 1 = 6. A kind the table does not know
    // falls under Other, in grey. With 0 as the second argument its empty entry is kept; with 5,
    // further down, it is left out.
    const QList<TypeShare> merged = mergedTypes({{"Traditional Strength Training", 3},
                                                 {"Running", 4},
                                                 {"Functional Strength Training", 2},
                                                 {"Strength", 1},
                                                 {"Zumba", 0}},
                                                0);
    ASSERT_EQ(merged.size(), 3);
    EXPECT_EQ(merged.first().type, "Strength");
    EXPECT_EQ(merged.first().count, 6);
    EXPECT_EQ(merged.first().colorName, "systemOrange");
    EXPECT_EQ(merged.at(1).name, "Run") << "the display name, not the stored one";
    EXPECT_EQ(merged.at(2).name, "Other");
    EXPECT_EQ(merged.at(2).colorName, "systemGray");
    EXPECT_EQ(mergedTypes({{"Zumba", 0}, {"Walking", 1}}, 5).size(), 1) << "the chart leaves out empty kinds";

    EXPECT_EQ(plainText(mostCommonTypeSentence("Running", 12)), "You crush it with Run🥇!");
    EXPECT_EQ(plainText(mostCommonTypeSentence("Walking", 0)), "Walk leads the pack!🥇");
    EXPECT_EQ(plainText(locationSentence(18, 19)), "You keep a ⚖️ perfect balance between indoor and outdoor!");
    // 26 of 30 is about 87%, too far apart for the balanced text that 18 and 19 get.
    EXPECT_EQ(plainText(locationSentence(30, 26)), "You ☀️ thrive outdoors!");
    // Zero against zero says that nothing is recorded for the timing, while the location sentence
    // below calls it balanced.
    EXPECT_EQ(plainText(timingSentence(0, 0)), "No workouts recorded yet");
    EXPECT_EQ(plainText(locationSentence(0, 0)), "You keep a ⚖️ perfect balance between indoor and outdoor!");
}

// Rows are weekdays from Sunday at 0 and columns are hours. The tests fill in maxCount by hand
// along with the counts, because the cells are scaled against it.
TEST(YearCards, TrainingClock)
{
    TrainingClock clock;
    // An empty clock still names a persona, the first one, and its cells keep a faint 0.08 instead
    // of vanishing.
    EXPECT_EQ(trainingPersona(clock), TrainingPersona::earlyBird);
    EXPECT_DOUBLE_EQ(cellIntensity(clock, 0, 0), 0.08);
    clock.counts[1][9] = 10;
    clock.counts[2][17] = 10;
    clock.counts[3][7] = 4;
    clock.maxCount = 10;
    EXPECT_EQ(trainingPersona(clock), TrainingPersona::morningMover) << "a tie keeps the earlier persona";
    // One more than the 10 of the other two is enough to win, so the hour alone decides who gets
    // it.
    clock.counts[4][3] = 11;
    clock.maxCount = 11;
    EXPECT_EQ(trainingPersona(clock), TrainingPersona::nightOwl) << "3 o'clock belongs to the night owl";
    TrainingClock four;
    four.counts[0][4] = 4;
    four.counts[0][5] = 1;
    four.maxCount = 4;
    EXPECT_DOUBLE_EQ(cellIntensity(four, 0, 4), 1.0);
    // The values fit 0.25 + 0.75 × count / maximum: 1 of 4 gives 0.4375 and 4 of 4 gives 1. A
    // single workout therefore stands out clearly from an empty cell.
    EXPECT_DOUBLE_EQ(cellIntensity(four, 0, 5), 0.4375);
    EXPECT_EQ(orderedWeekdayRows(1), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // A week starting on Monday moves Sunday's row to the end, while the row numbers keep pointing
    // into the same counts.
    EXPECT_EQ(orderedWeekdayRows(2), (QList<int>{1, 2, 3, 4, 5, 6, 0}));
    TrainingClock row;
    row.counts[3][7] = 2;
    row.counts[3][18] = 2;
    row.maxCount = 2;
    // The workouts are added up over the row, 2 + 2 = 4, and of two equally busy hours the earlier
    // one is named.
    EXPECT_EQ(trainingClockRowSummary(row, 3), "Wednesday, 4 workouts, most often at " + trainingClockHourLabel(7));
    EXPECT_EQ(trainingClockRowSummary(row, 0), "Sunday, no workouts");
    TrainingClock one;
    one.counts[6][9] = 1;
    one.maxCount = 1;
    EXPECT_EQ(trainingClockRowSummary(one, 6), "Saturday, 1 workout, most often at " + trainingClockHourLabel(9));
    TrainingClock many;
    many.counts[1][6] = 1200;
    many.maxCount = 1200;
    EXPECT_EQ(trainingClockRowSummary(many, 1), "Monday, 1,200 workouts, most often at " + trainingClockHourLabel(6));
}

// The figures are fixed, not worked out from each other, so every tile text can be traced to one
// field: 4,000 is the average, 3,500 the daily need and 1,460,000 the projection. A reached goal
// has 1,234,567 steps, otherwise 400,000.
YearlyGoalProgress progress(bool reached, bool onTrack, qint64 days)
{
    YearlyGoalProgress p;
    p.year = 2025;
    p.goal = 1000000;
    p.stepsThisYear = reached ? 1234567 : 400000;
    p.fraction = p.stepsThisYear / 1000000.0;
    p.isReached = reached;
    if (reached)
        p.reachedDate = at(2025, 2, 1);
    p.isOnTrack = onTrack;
    p.daysAheadOrBehind = days;
    p.dailyAverage = 4000;
    p.stepsPerDayNeeded = 3500;
    p.projectedTotal = 1460000;
    return p;
}

// The status and the tiles change with three things: whether the goal is reached, whether the
// shown year is the current one, and how far ahead or behind it is.
TEST(YearCards, YearlyGoalStatusAndTiles)
{
    struct Case
    {
        YearlyGoalProgress p;
        int year;
        const char* symbol;
        const char* text;
        bool completed;
        const char* first;
        const char* second;
    };
    // Reached in the current year, the tiles show the surplus, 1,234,567 - 1,000,000, and the day
    // count: 1 February is day 32. A past year shows the share and the daily average instead. An
    // open year shows the steps needed per day and the projection, 1,460,000 shortened to 1.5M.
    // Zero days behind has its own wording, and -4 is written as 4 days.
    const QList<Case> cases{
        {progress(true, true, 5), 2025, "checkmark.seal.fill", "Goal reached on Feb 1", true, "+234,567", "32"},
        {progress(true, true, 5), 2024, "checkmark.seal.fill", "Goal reached on Feb 1", true, "123%", "4,000"},
        {progress(false, false, -3), 2024, "xmark.circle.fill", "Goal not reached", false, "40%", "4,000"},
        {progress(false, true, 0), 2025, "checkmark.circle.fill", "On track", true, "3,500", "1.5M"},
        {progress(false, true, 3), 2025, "checkmark.circle.fill", "On track, 3 days ahead", true, "3,500", "1.5M"},
        {progress(false, false, 0), 2025, "exclamationmark.triangle.fill", "Slightly behind pace", false, "3,500",
         "1.5M"},
        {progress(false, false, -4), 2026, "exclamationmark.triangle.fill", "4 days behind pace", false, "3,500",
         "1.5M"},
    };
    for (const auto& c : cases) {
        // The year passed here, not the one inside the progress, is compared with the current year
        // 2025.
        const GoalStatus status = yearlyGoalStatus(c.p, c.year, 2025);
        EXPECT_EQ(status.symbol, c.symbol) << c.text;
        EXPECT_EQ(status.text, c.text);
        EXPECT_EQ(status.completedColor, c.completed) << c.text;
        const auto [first, second] = yearlyGoalTiles(c.p, c.year, 2025);
        EXPECT_EQ(first.value, c.first) << c.text;
        EXPECT_EQ(second.value, c.second) << c.text;
    }
    // A goal can be marked as reached without a known day. The status then leaves the date out,
    // and the number of days becomes a dash.
    YearlyGoalProgress reachedWithoutDate = progress(true, true, 0);
    reachedWithoutDate.reachedDate.reset();
    EXPECT_EQ(yearlyGoalStatus(reachedWithoutDate, 2025, 2025).text, "Goal reached");
    EXPECT_EQ(daysToReachGoalText(reachedWithoutDate), "-");
    YearlyGoalProgress zeroGoal = progress(false, false, 0);
    // What dividing by a goal of zero would give.
    zeroGoal.fraction = std::numeric_limits<double>::infinity();
    EXPECT_EQ(yearlyGoalTiles(zeroGoal, 2024, 2025).first.value, "0%") << "a goal of 0 shows no inf";
}

// Covers the choice of years for the comparison, their colours and the labels on the step axis.
TEST(YearCards, YearComparisonWindowColoursAndAxis)
{
    // Out of order on purpose, since the windows must come back sorted.
    const QList<int> years{2023, 2021, 2025, 2024, 2022};
    // The window is centred on the selected year and pushed inwards at either end of the list.
    // With an even size the extra year falls after it: four years around 2023 are 2022 to 2025.
    EXPECT_EQ(displayedComparisonYears(years, 2023, 3), (QList<int>{2022, 2023, 2024}));
    EXPECT_EQ(displayedComparisonYears(years, 2025, 3), (QList<int>{2023, 2024, 2025}));
    EXPECT_EQ(displayedComparisonYears(years, 2021, 3), (QList<int>{2021, 2022, 2023}));
    EXPECT_EQ(displayedComparisonYears(years, 2023, 4), (QList<int>{2022, 2023, 2024, 2025}));
    // Asking for more years than there are gives all five.
    EXPECT_EQ(displayedComparisonYears(years, 2023, 7).size(), 5);
    // A selected year without data cannot be centred on, so the latest years are taken.
    EXPECT_EQ(displayedComparisonYears(years, 2019, 3), (QList<int>{2023, 2024, 2025}));
    EXPECT_EQ(displayedComparisonYears({2020}, 2020, 5), QList<int>{2020});
    EXPECT_TRUE(displayedComparisonYears({}, 2020, 3).isEmpty());
    EXPECT_EQ(comparisonYearColorName(2024), "systemPink");
    EXPECT_EQ(comparisonYearColorName(2025), "systemCyan");
    EXPECT_EQ(comparisonYearColorName(2030), "systemBlue");
    // Labels are cut, not rounded: 999,999 stays at 999K and 2,500,000 reads 2M.
    const QList<std::pair<double, const char*>> axis{
        {999, "999"}, {1000, "1K"}, {999999, "999K"}, {1000000, "1M"}, {2500000, "2M"}};
    for (const auto& [value, label] : axis)
        EXPECT_EQ(comparisonStepAxisLabel(value), label);
}

} // namespace

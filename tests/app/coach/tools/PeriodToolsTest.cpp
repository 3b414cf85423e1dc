// The period summary and fitness trend tools over workouts in a real workout database on a temporary directory.
#include "app/coach/tools/PeriodTools.h"

#include "tests/app/coach/tools/ToolTestSupport.h"

using namespace vexlo;
using test::at;
using test::callTool;
using test::json;

namespace {

// Each test sees the same seven workouts, placed around the week of 4 to 10 May 2026: one in the
// week before, four within it and two after it. The expected totals are worked out from this set,
// so changing a workout in SetUp changes most of the texts below.
class PeriodToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        test::resetSettings();
        ASSERT_TRUE(workouts_.isOpen());
        dependencies_.workouts = &workouts_;
        // The elevation is set on the field afterwards. This is the one workout given a climb, so
        // 20 m, from 20.6 with the fraction dropped, appears in a summary only when this run is in
        // the period.
        WorkoutData hilly = test::workout("Running", at(2026, 5, 4, 7), 30, 5000, 300, 6.0, 150);
        hilly.elevationGain = 20.6;
        // The walk at 23:30 on 10 May and the run at midnight of 11 May lie on either side of the
        // week's end, so an end bound that is off by a little changes the session count. Neither
        // the walk nor the strength session has a pace or a heart rate.
        ASSERT_TRUE(workouts_.upsertBatch({
            test::workout("Running", at(2026, 4, 28, 7), 30, 5000, 280, 6.0, 152),
            hilly,
            test::workout("Running", at(2026, 5, 6, 7), 40, 7000, 420, 5.5, 148),
            test::workout("Traditional Strength Training", at(2026, 5, 6, 18), 45, 0, 250),
            test::workout("Walking", at(2026, 5, 10, 23, 30), 20, 1500, 90),
            test::workout("Running", at(2026, 5, 11, 0, 0), 30, 5000, 300, 5.5, 146),
            test::workout("Running", at(2026, 5, 19, 7), 30, 5000, 300, 5.25, 144),
        }));
    }
    void TearDown() override { test::resetSettings(); }

    // As with trend() below, the tool is built anew for each question and reads the unit setting
    // in force at that moment.
    QString summary(const QJsonObject& arguments)
    {
        PeriodSummaryTool tool(dependencies_);
        return callTool(tool, arguments);
    }
    QString trend(const QJsonObject& arguments)
    {
        FitnessTrendTool tool(dependencies_);
        return callTool(tool, arguments);
    }

    // Comes first so that Berlin is already the zone when SetUp places the workouts, and stays so
    // until the other members are gone. Local midnights decide which day a workout falls on.
    test::PinnedZone berlin_{"Europe/Berlin"};
    QTemporaryDir dir_;
    // Opens its database inside dir_, so it has to be declared after it.
    WorkoutRepository workouts_{dir_.path()};
    CoachToolDependencies dependencies_;
};

} // namespace

TEST_F(PeriodToolsTest, SummaryTotalsAPeriodAndComparesItWithAnother)
{
    struct Case
    {
        const char* arguments;
        const char* answer;
    };
    // The week has 30 + 40 + 45 + 20 = 135 minutes, written 2h 15m, on the 4th, 6th and 10th,
    // which makes three active days. Against the 30 minutes of the week before, the change is 105
    // minutes, or +350%. Percentages are rounded, so 780 / 280 gives +279%. With nothing to
    // compare against there is no base to divide by, and words replace the percentage.
    const Case cases[] = {
        {R"({"startDate":"2026-05-04","endDate":"2026-05-10"})",
         "May 4 - May 10: 4 sessions over 3 active days, 2h 15m, 13.50 km, 1060 kcal, 20 m elevation.\n"
         "By activity: Run 2 (12.00 km), Traditional Strength Training 1 (45m), Walk 1 (1.50 km)."},
        // Backwards bounds are the same days.
        {R"({"startDate":"2026-05-10","endDate":"2026-05-04","workoutType":" run "})",
         "May 4 - May 10: 2 sessions over 2 active days, 1h 10m, 12.00 km, 720 kcal, 20 m elevation.\n"
         "By activity: Run 2 (12.00 km)."},
        {R"({"startDate":"2026-05-04","endDate":"2026-05-10","compareStartDate":"2026-04-27","compareEndDate":"2026-05-03"})",
         "May 4 - May 10: 4 sessions over 3 active days, 2h 15m, 13.50 km, 1060 kcal, 20 m elevation.\n"
         "By activity: Run 2 (12.00 km), Traditional Strength Training 1 (45m), Walk 1 (1.50 km).\n"
         "vs Apr 27 - May 3: 1 sessions, 30m, 5.00 km, 280 kcal.\n"
         "Change: +3 sessions (+300%), +1h 45m (+350%), +8.50 km (+170%), +780 kcal (+279%)."},
        {R"({"startDate":"2026-04-27","endDate":"2026-05-03","compareStartDate":"2026-05-04","compareEndDate":"2026-05-10"})",
         "Apr 27 - May 3: 1 sessions over 1 active days, 30m, 5.00 km, 280 kcal.\n"
         "By activity: Run 1 (5.00 km).\n"
         "vs May 4 - May 10: 4 sessions, 2h 15m, 13.50 km, 1060 kcal.\n"
         "Change: -3 sessions (-75%), -1h 45m (-78%), -8.50 km (-63%), -780 kcal (-74%)."},
        {R"({"startDate":"2026-05-06","endDate":"2026-05-06","compareStartDate":"2026-03-01","compareEndDate":"2026-03-07"})",
         "May 6 - May 6: 2 sessions over 1 active days, 1h 25m, 7.00 km, 670 kcal.\n"
         "By activity: Traditional Strength Training 1 (45m), Run 1 (7.00 km).\n"
         "vs Mar 1 - Mar 7: no workouts.\n"
         "Change: +2 sessions (none in the comparison period), +1h 25m (none in the comparison period), +7.00 km "
         "(none in the comparison period), +670 kcal (none in the comparison period)."},
        // A comparison needs both of its dates, readable.
        {R"({"startDate":"2026-05-06","endDate":"2026-05-06","compareStartDate":"2026-03-01"})",
         "May 6 - May 6: 2 sessions over 1 active days, 1h 25m, 7.00 km, 670 kcal.\n"
         "By activity: Traditional Strength Training 1 (45m), Run 1 (7.00 km)."},
        {R"({"startDate":"2026-05-06","endDate":"2026-05-06","compareStartDate":"March","compareEndDate":"2026-03-07"})",
         "May 6 - May 6: 2 sessions over 1 active days, 1h 25m, 7.00 km, 670 kcal.\n"
         "By activity: Traditional Strength Training 1 (45m), Run 1 (7.00 km)."},
        {R"({"startDate":"2026-06-01","endDate":"2026-06-07"})", "No workouts between Jun 1 and Jun 7."},
        {R"({"startDate":"2026-05-04","endDate":"2026-05-10","workoutType":"Swimming"})",
         "No workouts between May 4 and May 10."},
        {R"({"startDate":"last week","endDate":"2026-05-10"})",
         "Could not read the dates. Use the format yyyy-MM-dd, for example 2026-07-01."},
    };
    // Unreadable main dates get an answer asking for the right format, while a comparison with a
    // missing or unreadable date is simply left out and the summary stands alone. A kind with a
    // distance shows it in the activity line, and one without shows its time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(summary(json(c.arguments)), QString::fromUtf8(c.answer));
    }
    // The same 7.00 km run reads 4.35 mi. The filter "Running" also removes the strength session
    // of that day, so one session remains.
    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_EQ(summary(json(R"({"startDate":"2026-05-06","endDate":"2026-05-06","workoutType":"Running"})")),
              "May 6 - May 6: 1 sessions over 1 active days, 40m, 4.35 mi, 420 kcal.\nBy activity: Run 1 (4.35 mi).");
}

TEST_F(PeriodToolsTest, TrendShowsWeeksOfPacedCardioAndWhatFallsShort)
{
    // The walk of 10 May has no pace or heart rate, so this added one is the single walk that
    // qualifies. That makes the tool report how far walking falls short instead of leaving it out.
    WorkoutData pacedWalk = test::workout("Walking", at(2026, 5, 12, 9), 40, 3500, 150, 11.5, 105);
    ASSERT_TRUE(workouts_.upsert(pacedWalk));
    // Weeks run from Sunday to Saturday and are written whole, so a range starting on Monday 4 May
    // begins with the week of 3 May. That week averages (150 + 148) / 2 = 149 bpm at (6.0 + 5.5) /
    // 2 = 5.75 minutes, written 5:45. A week without a qualifying run keeps its line, so the gap
    // is visible.
    EXPECT_EQ(trend(json(R"({"startDate":"2026-05-04","endDate":"2026-05-24"})")),
              "Heart rate at comparable pace, Run, by week:\n"
              "May 3-May 9: 2 sessions, 149 bpm avg at 5:45/km\n"
              "May 10-May 16: 1 session, 146 bpm avg at 5:30/km\n"
              "May 17-May 23: 1 session, 144 bpm avg at 5:15/km\n"
              "May 24-May 30: no qualifying sessions\n"
              "Walk: 1 qualifying sessions across 1 weeks, not enough for a trend (needs 3).\n"
              "Traditional Strength Training: 1 sessions, none with both pace and heart rate.\n"
              "Describe the direction. Do not compute percentages from these numbers.\n"
              "Confounded by terrain, heat, and interval vs steady sessions.")
        << "kinds follow their session counts, then their names";

    Settings::unitSystem().write(UnitSystem::imperial);
    // The dates are backwards here too. The pace is converted after averaging: 5.75 x 1.609 = 9.25
    // minutes per mile, written 9:15. The heart rate does not change with the unit.
    const QString imperial = trend(json(R"({"startDate":"2026-05-24","endDate":"2026-05-04","workoutType":"run"})"));
    EXPECT_TRUE(
        imperial.startsWith("Heart rate at comparable pace, Run, by week:\nMay 3-May 9: 2 sessions, 149 bpm avg "
                            "at 9:15/mi\n"))
        << imperial.toStdString();
    // With the filter on runs, the other kinds disappear altogether, including the notes on what
    // they lack.
    EXPECT_FALSE(imperial.contains("Walk"));
}

TEST_F(PeriodToolsTest, TrendSaysWhyThereIsTooLittleData)
{
    struct Case
    {
        const char* arguments;
        const char* answer;
    };
    // Two answers have to stay apart: no workouts at all in the range, and workouts that can't
    // carry a trend. For the second, each kind found is listed with what it has, so the model can
    // tell the person what is missing. "Strength" matches part of a longer kind name.
    const Case cases[] = {
        {R"({"startDate":"2026-05-04","endDate":"2026-05-10"})",
         "Not enough paced cardio with heart rate between May 4 and May 10 to judge a fitness trend.\n"
         "Found: Run 2 (2 with pace and heart rate), Traditional Strength Training 1 (no pace or heart rate data), "
         "Walk 1 (no pace or heart rate data)."},
        {R"({"startDate":"2026-05-04","endDate":"2026-05-10","workoutType":"Strength"})",
         "Not enough paced cardio with heart rate between May 4 and May 10 to judge a fitness trend.\n"
         "Found: Traditional Strength Training 1 (no pace or heart rate data)."},
        {R"({"startDate":"2026-06-01","endDate":"2026-06-07","workoutType":"  "})",
         "No workouts between Jun 1 and Jun 7."},
        {R"({"startDate":"2026-06-01","endDate":"June"})",
         "Could not read the dates. Use the format yyyy-MM-dd, for example 2026-07-01."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(trend(json(c.arguments)), QString::fromUtf8(c.answer));
    }
}

TEST_F(PeriodToolsTest, SchemasCarryTheGuidesWithOptionalFilters)
{
    PeriodSummaryTool summaryTool(dependencies_);
    FitnessTrendTool trendTool(dependencies_);
    EXPECT_EQ(summaryTool.name(), "getPeriodSummary");
    EXPECT_EQ(trendTool.name(), "getFitnessTrend");
    const QJsonObject summarySchema = summaryTool.arguments().jsonSchema();
    // Only the two dates of the main period are required. The filter and both comparison dates may
    // be left out, which the summary test above makes use of.
    EXPECT_EQ(summarySchema.value("required").toArray(), QJsonArray({"startDate", "endDate"}));
    // QJsonObject sorts its keys, so the order in which the fields are declared would be lost. It
    // travels separately in "x-order".
    EXPECT_EQ(summarySchema.value("x-order").toArray(),
              QJsonArray({"startDate", "endDate", "workoutType", "compareStartDate", "compareEndDate"}));
    EXPECT_EQ(trendTool.arguments()
                  .jsonSchema()
                  .value("properties")
                  .toObject()
                  .value("workoutType")
                  .toObject()
                  .value("description")
                  .toString(),
              "Activity to limit to, for example Running; leave empty to cover every activity");
}

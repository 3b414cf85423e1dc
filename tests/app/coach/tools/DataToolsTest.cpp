// The clock, health data and workout history tools over a real health store and workout database on a temporary
// directory.
#include "app/coach/tools/DataTools.h"

#include "tests/app/coach/FakeCoachModels.h"
#include "tests/app/coach/tools/ToolTestSupport.h"

using namespace vexlo;
using health::QuantityType;
using health::Unit;
using test::at;
using test::callTool;
using test::json;

namespace {

// Gives each test its own empty health store and workout database, and asks the tools through
// health() and history(), which return the text the model would read. Tests may change settings
// and the fake models' locale, since the fixture is built anew for each test and the settings are
// reset.
class DataToolsTest : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on open
    // stores and granted access. The dependencies take a plain pointer to each store, which the
    // fixture keeps alive.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        test::resetSettings();
        ASSERT_TRUE(health_.authorized);
        ASSERT_TRUE(workouts_.isOpen());
        dependencies_.healthStore = health_.store.get();
        dependencies_.workouts = &workouts_;
        dependencies_.models = models_;
    }
    // Settings are reached through static accessors and would outlive the fixture. Without this
    // reset, a test that switches to imperial units could change the figures the next one sees.
    void TearDown() override { test::resetSettings(); }

    // A new tool is made for each question, so nothing a tool might keep can carry over from one
    // call to the next, and a changed setting applies to the next question.
    QString health(const QJsonObject& arguments)
    {
        HealthDataTool tool(dependencies_);
        return callTool(tool, arguments);
    }
    QString history(const QJsonObject& arguments)
    {
        WorkoutHistoryTool tool(dependencies_);
        return callTool(tool, arguments);
    }

    // Has to stay the first member: the two stores below build their paths from it while they are
    // initialised, and being destroyed in reverse order they are gone before the directory is
    // removed.
    QTemporaryDir dir_;
    test::HealthFixture health_{dir_.filePath(QStringLiteral("health.sqlite3"))};
    WorkoutRepository workouts_{dir_.path()};
    // Kept under its concrete type as well as in dependencies_, so a test can change the locale
    // after the tools' dependencies are set.
    std::shared_ptr<test::FakeCoachModels> models_ = std::make_shared<test::FakeCoachModels>();
    CoachToolDependencies dependencies_;
};

} // namespace

TEST_F(DataToolsTest, ClockNamesTheDayTimeAndZoneByIdentifier)
{
    // The instants are in UTC and the expected texts are local. 13:04 UTC is 15:04 in Berlin in
    // summer, while 04:30 UTC on 1 January 2027 is still 20:30 on 31 December 2026 in Los Angeles,
    // so there the weekday, the date and the year all have to follow the zone.
    struct Case
    {
        const char* zone;
        QDateTime now;
        const char* text;
    };
    // The locale's own spacing: English puts a narrow no-break space before the day period.
    const Case cases[] = {
        {"Europe/Berlin", QDateTime(QDate(2026, 5, 5), QTime(13, 4), QTimeZone::utc()),
         "Current date and time: Tuesday, May 5, 2026 at 3:04\u202FPM (timezone Europe/Berlin)."},
        {"America/Los_Angeles", QDateTime(QDate(2027, 1, 1), QTime(4, 30), QTimeZone::utc()),
         "Current date and time: Thursday, December 31, 2026 at 8:30\u202FPM (timezone America/Los_Angeles)."},
    };
    for (const Case& c : cases) {
        // Both pins live for one pass of the loop, so one case's zone and time are gone before the
        // next case sets its own.
        test::PinnedZone zone(c.zone);
        test::PinnedClock clock(c.now);
        DateTimeTool tool(dependencies_);
        EXPECT_EQ(callTool(tool, {}), QString::fromUtf8(c.text));
    }
    // No zone is pinned from here on, and the expected text names UTC, so 13:04 appears unshifted.
    test::PinnedClock clock(QDateTime(QDate(2026, 5, 5), QTime(13, 4), QTimeZone::utc()));
    // The locale decides the language, the order of the date and the 24-hour clock. It is set
    // before the tool is built, and the frame of the sentence around it stays English.
    models_->locale = QLocale(QLocale::German, QLocale::Germany);
    DateTimeTool german(dependencies_);
    EXPECT_EQ(callTool(german, {}), "Current date and time: Dienstag, 5. Mai 2026 um 13:04 (timezone UTC).");

    EXPECT_EQ(german.name(), "getCurrentDateTime");
    // The clock takes no arguments, so its schema has no properties to fill in.
    EXPECT_TRUE(german.arguments().jsonSchema().value("properties").toObject().isEmpty());
}

TEST_F(DataToolsTest, HealthDataReadsWholeDaysOfEveryMetric)
{
    test::PinnedZone berlin("Europe/Berlin");
    // The step samples sit close to midnight on purpose. 1 May holds 1200 + 800 = 2000, 2 May adds
    // 5000 to make 7000, and the 7000 saved at 23:50 on 30 April must not show up in a range that
    // starts on 1 May.
    ASSERT_TRUE(health_.save(QuantityType::stepCount, Unit::count(), at(2026, 5, 1, 0, 10), 1200));
    ASSERT_TRUE(health_.save(QuantityType::stepCount, Unit::count(), at(2026, 5, 1, 23, 50), 800, 5));
    ASSERT_TRUE(health_.save(QuantityType::stepCount, Unit::count(), at(2026, 5, 2, 0, 5), 5000));
    ASSERT_TRUE(health_.save(QuantityType::stepCount, Unit::count(), at(2026, 4, 30, 23, 50), 7000));
    ASSERT_TRUE(health_.save(QuantityType::distanceWalkingRunning, Unit::meter(), at(2026, 5, 3, 9), 5234));
    ASSERT_TRUE(health_.save(QuantityType::activeEnergyBurned, Unit::kilocalorie(), at(2026, 5, 3, 9), 431.9));
    ASSERT_TRUE(health_.save(QuantityType::flightsClimbed, Unit::count(), at(2026, 5, 4, 9), 14));
    // The two heart rates average (70 + 75.8) / 2 = 72.9, and the expected answer is 72: the
    // fraction is dropped, not rounded. The energy figure behaves the same way, with 431.9 kcal
    // written as 431.
    ASSERT_TRUE(health_.save(QuantityType::heartRate, Unit::countPerMinute(), at(2026, 5, 5, 9), 70, 0));
    ASSERT_TRUE(health_.save(QuantityType::heartRate, Unit::countPerMinute(), at(2026, 5, 6, 9), 75.8, 0));

    struct Case
    {
        const char* arguments;
        const char* answer;
    };
    // A range without samples gets a plain "no data" sentence instead of a zero, and a date that
    // can't be read gets an answer showing the right format, so the model can call again. Either
    // bound being unreadable is enough for that.
    const Case cases[] = {
        {R"({"metric":"steps","startDate":"2026-05-01","endDate":"2026-05-01"})",
         "Steps: 2000 steps (from 2026-05-01 to 2026-05-01)."},
        {R"({"metric":"steps","startDate":"2026-05-01","endDate":"2026-05-02"})",
         "Steps: 7000 steps (from 2026-05-01 to 2026-05-02)."},
        // Backwards bounds mean the same days; the answer repeats the model's own texts.
        {R"({"metric":"steps","startDate":" 2026-05-02","endDate":"2026-05-01"})",
         "Steps: 7000 steps (from  2026-05-02 to 2026-05-01)."},
        {R"({"metric":"distance","startDate":"2026-05-01","endDate":"2026-05-07"})",
         "Distance: 5.23 km (from 2026-05-01 to 2026-05-07)."},
        {R"({"metric":"activeEnergy","startDate":"2026-05-01","endDate":"2026-05-07"})",
         "Active energy: 431 kcal (from 2026-05-01 to 2026-05-07)."},
        {R"({"metric":"flightsClimbed","startDate":"2026-05-01","endDate":"2026-05-07"})",
         "Flights climbed: 14 flights (from 2026-05-01 to 2026-05-07)."},
        {R"({"metric":"heartRateAverage","startDate":"2026-05-01","endDate":"2026-05-07"})",
         "Average heart rate: 72 bpm (from 2026-05-01 to 2026-05-07)."},
        {R"({"metric":"distance","startDate":"2026-05-04","endDate":"2026-05-07"})",
         "No Distance data found for that range."},
        {R"({"metric":"steps","startDate":"May 1","endDate":"2026-05-07"})",
         "Could not read the dates. Use the format yyyy-MM-dd, for example 2026-05-01."},
        {R"({"metric":"steps","startDate":"2026-05-01","endDate":"next week"})",
         "Could not read the dates. Use the format yyyy-MM-dd, for example 2026-05-01."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(health(json(c.arguments)), QString::fromUtf8(c.answer));
    }

    // The unit is looked up when the tool answers, and the stored sample stays in metres: 5234 m
    // is written 5.23 km above and 3.25 mi here. TearDown puts the setting back.
    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_EQ(health(json(R"({"metric":"distance","startDate":"2026-05-03","endDate":"2026-05-03"})")),
              "Distance: 3.25 mi (from 2026-05-03 to 2026-05-03).");
}

TEST_F(DataToolsTest, HealthDataDaysFollowTheZoneAcrossClockChanges)
{
    // The two inside samples belong to the named local day and the outside one lies just beyond
    // one of its edges, all given in UTC so that the expected day can't depend on the conversion
    // under test.
    struct Case
    {
        const char* zone;
        QDateTime inside[2];
        QDateTime outside;
        const char* day;
    };
    // Berlin's 29 March runs from 23:00 UTC on the 28th to 22:00 UTC on the 29th, so 21:50 is in
    // and 22:05 is out; a fixed 24 hours would wrongly take it in. Santiago's 6 September begins
    // at 04:00 UTC, so 03:50 is still the evening of the 5th, and it ends at 03:00 UTC on the 7th.
    const Case cases[] = {
        // 29 March 2026 has 23 hours in Berlin; 6 September 2026 starts at 01:00 in Santiago.
        {"Europe/Berlin",
         {QDateTime(QDate(2026, 3, 28), QTime(23, 10), QTimeZone::utc()),
          QDateTime(QDate(2026, 3, 29), QTime(21, 50), QTimeZone::utc())},
         QDateTime(QDate(2026, 3, 29), QTime(22, 5), QTimeZone::utc()),
         "2026-03-29"},
        {"America/Santiago",
         {QDateTime(QDate(2026, 9, 6), QTime(4, 0), QTimeZone::utc()),
          QDateTime(QDate(2026, 9, 7), QTime(2, 50), QTimeZone::utc())},
         QDateTime(QDate(2026, 9, 6), QTime(3, 50), QTimeZone::utc()),
         "2026-09-06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        test::PinnedZone zone(c.zone);
        // The expected sum is 3 + 4 = 7. The outside sample is 50, so a wrong edge shows clearly
        // in the total. The cases share one store, which works because their dates are months
        // apart.
        ASSERT_TRUE(health_.save(QuantityType::flightsClimbed, Unit::count(), c.inside[0], 3));
        ASSERT_TRUE(health_.save(QuantityType::flightsClimbed, Unit::count(), c.inside[1], 4));
        ASSERT_TRUE(health_.save(QuantityType::flightsClimbed, Unit::count(), c.outside, 50));
        const QString day = QString::fromLatin1(c.day);
        EXPECT_EQ(health(QJsonObject{{"metric", "flightsClimbed"}, {"startDate", day}, {"endDate", day}}),
                  "Flights climbed: 7 flights (from " + day + " to " + day + ").");
    }
}

TEST_F(DataToolsTest, HealthDataSchemaNamesTheFiveMetricsAndRefusesOthers)
{
    HealthDataTool tool(dependencies_);
    EXPECT_EQ(tool.name(), "getHealthData");
    // The model reads where the data comes from on this machine.
    EXPECT_EQ(tool.description(), "Get total or average health data over a date range from Vexlo's health store.");
    const auto schema = tool.arguments();
    const QJsonObject metric = schema.jsonSchema().value("properties").toObject().value("metric").toObject();
    EXPECT_EQ(metric.value("enum").toArray(),
              QJsonArray({"steps", "distance", "activeEnergy", "flightsClimbed", "heartRateAverage"}));
    EXPECT_EQ(metric.value("description").toString(), "Which metric to fetch");
    // validate() returns a message when it refuses and nothing when it accepts. The message names
    // the field and the value, and its exact wording is part of what is checked.
    const auto refused = schema.validate(json(R"({"metric":"heart_rate","startDate":"a","endDate":"b"})"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "metric: Unexpected value \"heart_rate\" for Metric");
}

TEST_F(DataToolsTest, HealthDataAnswersNoDataWithoutHealthData)
{
    // A sample is stored for the very day asked about, so the "no data" answer below can only come
    // from health data being unavailable and not from an empty store.
    ASSERT_TRUE(health_.save(QuantityType::stepCount, Unit::count(), at(2026, 5, 1, 9), 1200));
    // This override is static and reaches beyond the fixture, so it has to be lifted again at the
    // end of the test. The check in between is an EXPECT, which carries on after a failure and
    // still reaches that last line.
    health::HealthStore::setHealthDataAvailableForTesting(false);
    EXPECT_EQ(health(json(R"({"metric":"steps","startDate":"2026-05-01","endDate":"2026-05-01"})")),
              "No Steps data found for that range.");
    health::HealthStore::setHealthDataAvailableForTesting(std::nullopt);
}

TEST_F(DataToolsTest, WorkoutLinesWriteEachFigureForTheKindsThatHaveIt)
{
    struct Case
    {
        WorkoutData workout;
        UnitSystem system;
        const char* line;
    };
    const QDateTime may5 = at(2026, 5, 5, 7);
    // Fractions are dropped: 31.9 minutes is written 31 and 151.6 bpm is written 151. Pace is in
    // minutes per kilometre, so 6.1667 becomes 6:10, and in miles 6.0 x 1.609 = 9.66 becomes 9:39.
    // The hike has a pace that is not written, the strength session has a distance and a pace that
    // are not written, and a kind the app does not know is listed as Other.
    const Case cases[] = {
        {test::workout("Running", may5, 31.9, 5020, 412.7, 6.1667, 151.6, 176.2), UnitSystem::metric,
         "May 5, 2026, Run, 31 min, 5.02 km, 6:10 per km pace, 412 kcal, avg HR 151 bpm, max HR 176 bpm"},
        {test::workout("Running", may5, 60, 10000, 700, 6.0), UnitSystem::imperial,
         "May 5, 2026, Run, 60 min, 6.21 mi, 9:39 per miles pace, 700 kcal"},
        {test::workout("Hiking", may5, 120, 8000, 600, 15.0), UnitSystem::metric,
         "May 5, 2026, Hiking, 120 min, 8.00 km, 600 kcal"},
        {test::workout("Walking", may5, 20, 1500, 80), UnitSystem::metric,
         "May 5, 2026, Walk, 20 min, 1.50 km, 80 kcal"},
        {test::workout("Traditional Strength Training", may5, 45, 300, 250, 4.0, 120), UnitSystem::metric,
         "May 5, 2026, Traditional Strength Training, 45 min, 250 kcal, avg HR 120 bpm"},
        {test::workout("Kite Flying", may5, 10, 0, 30), UnitSystem::metric, "May 5, 2026, Other, 10 min, 30 kcal"},
        {test::workout("Cycling", may5, 30, 0, 200, 2.0), UnitSystem::metric, "May 5, 2026, Cycle, 30 min, 200 kcal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkoutHistoryTool::workoutLine(c.workout, c.system), QString::fromUtf8(c.line));
}

TEST_F(DataToolsTest, HistoryListsRecentRangesKindsAndBests)
{
    test::PinnedZone berlin("Europe/Berlin");
    QList<WorkoutData> stored;
    // Twenty-five walks are more than the longest list the tool gives, which lets the limit be
    // tested. At most 45 minutes, 1250 m and 125 kcal, they also stay below the long run in
    // distance, duration and calories.
    for (int day = 1; day <= 25; ++day)
        stored.append(test::workout("Walking", at(2026, 4, day, 8), 20 + day, 1000 + day * 10, 100 + day));
    // These three sit on the edges of a day: the run starts at the first minute of 1 May, the
    // strength session at 23:59, and the functional one at midnight of 2 May.
    const WorkoutData longRun = test::workout("Running", at(2026, 5, 1, 0, 0), 95, 21100, 1500, 4.5, 160, 185);
    const WorkoutData strength = test::workout("Traditional Strength Training", at(2026, 5, 1, 23, 59), 50, 0, 300);
    const WorkoutData functional = test::workout("Functional Strength Training", at(2026, 5, 2, 0, 0), 40, 0, 280);
    stored << longRun << strength << functional;
    ASSERT_TRUE(workouts_.upsertBatch(stored));
    // The tool writes one workout per line, so the number of lines is the number of workouts
    // listed. An answer saying nothing was found also counts as one line, so the checks that
    // expect 1 rely on matches being stored.
    const auto lines = [](const QString& text) { return text.split(QLatin1Char('\n')); };

    // Without a limit five workouts are listed. A limit of 0 is raised to 1 and one of 50 is cut
    // to 20, so an odd number from the model still gives a usable list.
    EXPECT_EQ(lines(history(json(R"({"query":"recent"})"))).size(), 5);
    EXPECT_EQ(lines(history(json(R"({"query":"recent","limit":0})"))).size(), 1);
    EXPECT_EQ(lines(history(json(R"({"query":"recent","limit":50})"))).size(), 20);
    // The newest workout comes first, which is the functional session on 2 May.
    EXPECT_EQ(lines(history(json(R"({"query":"recent","limit":2})"))).first(),
              WorkoutHistoryTool::workoutLine(functional, UnitSystem::metric));

    // One day's workouts, from its first moment to its last; the next day's midnight is not part of it.
    const QStringList mayFirst =
        lines(history(json(R"({"query":"dateRange","startDate":"2026-05-01","endDate":"2026-05-01"})")));
    // Both ends of 1 May are included, newest first, and the session at midnight of 2 May is left
    // out.
    EXPECT_EQ(mayFirst, (QStringList{WorkoutHistoryTool::workoutLine(strength, UnitSystem::metric),
                                     WorkoutHistoryTool::workoutLine(longRun, UnitSystem::metric)}));
    EXPECT_EQ(history(json(R"({"query":"dateRange","startDate":"2026-05-02","endDate":"2026-05-01"})")),
              history(json(R"({"query":"dateRange","startDate":"2026-05-01","endDate":"2026-05-02"})")))
        << "backwards bounds list the same days";
    // The range holds 25 walks and 3 later workouts, 28 in all, yet five lines come back: the
    // default limit applies to date ranges too.
    EXPECT_EQ(lines(history(json(R"({"query":"dateRange","startDate":"2026-04-01","endDate":"2026-05-02"})"))).size(),
              5);
    EXPECT_EQ(history(json(R"({"query":"dateRange","startDate":"2026-06-01","endDate":"2026-06-30"})")),
              "No matching workouts found.");
    // A missing date, an unreadable one and an explicit null get the same answer, which tells the
    // model what to provide.
    for (const char* missing : {R"({"query":"dateRange","startDate":"2026-05-01"})",
                                R"({"query":"dateRange","startDate":"2026-05-01","endDate":"tomorrow"})",
                                R"({"query":"dateRange","startDate":null,"endDate":"2026-05-01"})"}) {
        EXPECT_EQ(history(json(missing)),
                  "Provide a start and end date in the format yyyy-MM-dd for a date range lookup.")
            << missing;
    }

    // The text is trimmed, compared without regard to case and may be just part of a kind's name,
    // so "strength" finds both strength sessions. It doesn't work the other way round: "Morning
    // Run" is longer than the name and finds nothing.
    const QString strengths = history(json(R"({"query":"byType","workoutType":"  strength\t"})"));
    EXPECT_EQ(lines(strengths).size(), 2);
    EXPECT_TRUE(strengths.contains("Traditional Strength Training") &&
                strengths.contains("Functional Strength Training"));
    EXPECT_EQ(lines(history(json(R"({"query":"byType","workoutType":"Run"})"))).size(), 1);
    EXPECT_EQ(history(json(R"({"query":"byType","workoutType":"Morning Run"})")), "No matching workouts found.");
    EXPECT_EQ(lines(history(json(R"({"query":"byType","workoutType":"walking","limit":3})"))).size(), 3);
    for (const char* missing : {R"({"query":"byType","workoutType":"   "})", R"({"query":"byType"})"})
        EXPECT_EQ(history(json(missing)), "Provide a workout type, for example Running, for a by-type lookup.");

    // Personal bests give one line for each of the four records whatever the limit says. The run
    // holds three of them with 21.1 km, 95 minutes and 1500 kcal. For the pace only the label is
    // checked.
    const QStringList bests = lines(history(json(R"({"query":"personalBest","limit":1})")));
    ASSERT_EQ(bests.size(), 4);
    EXPECT_EQ(bests[0], "Longest distance: " + WorkoutHistoryTool::workoutLine(longRun, UnitSystem::metric));
    EXPECT_EQ(bests[1], "Longest duration: " + WorkoutHistoryTool::workoutLine(longRun, UnitSystem::metric));
    EXPECT_TRUE(bests[2].startsWith("Fastest pace: ")) << bests[2].toStdString();
    EXPECT_EQ(bests[3], "Most calories: " + WorkoutHistoryTool::workoutLine(longRun, UnitSystem::metric));
}

TEST_F(DataToolsTest, HistoryOnAnEmptyStoreFindsNothing)
{
    // With nothing stored, personal bests give the same single sentence as the other queries and
    // not four empty headings.
    for (const char* query :
         {R"({"query":"personalBest"})", R"({"query":"recent"})", R"({"query":"byType","workoutType":"Running"})"})
        EXPECT_EQ(history(json(query)), "No matching workouts found.") << query;
    WorkoutHistoryTool tool(dependencies_);
    const auto refused = tool.arguments().validate(json(R"({"query":"latest"})"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "query: Unexpected value \"latest\" for Query");
    EXPECT_FALSE(tool.arguments().validate(json(R"({"query":"recent"})"))) << "the other four are optional";
}

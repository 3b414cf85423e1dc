/*
 * Checks how workouts and boards are turned into searchable items: the words, the sentence-like
 * body, the title, the subtitle and the link. The first two tests call the text helpers in
 * WorkoutEntityTexts directly, at their limits and with fields unset, zero or infinite. The last
 * two build whole items and compare them field by field, the workout item partly against those
 * same helpers. Nothing is stored; each test works on values it builds itself.
 */
#include "app/searchindex/SearchableEntities.h"
#include "app/workouts/model/WorkoutEntity.h"

#include "tests/app/workouts/WorkoutTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexlo::searchindex {
namespace {

using vexlo::test::utc;

// A running workout in which only the two values that decide a long run vary.
WorkoutData run(double distance, double duration)
{
    WorkoutData data = vexlo::test::workout(1, utc(2027, 1, 1, 7, 30), QStringLiteral("Running"));
    data.distance = distance;
    data.duration = duration;
    return data;
}

TEST(SearchableEntities, TemperatureWordsAndLongRunsAtTheirEdges)
{
    const struct
    {
        // Both limits belong to the outer words: 28 is already hot and 5 is already cold, with
        // mild strictly between them. NaN compares false with every limit and is expected to end
        // up as cold.
        double celsius;
        const char* word;
    } temperatures[] = {{28, "hot"}, {27.9, "mild"}, {5.1, "mild"},
                        {5, "cold"}, {-3, "cold"},   {std::numeric_limits<double>::quiet_NaN(), "cold"}};
    for (const auto& t : temperatures)
        EXPECT_EQ(WorkoutEntityTexts::temperatureWord(t.celsius), QString::fromLatin1(t.word)) << t.celsius;

    // Either value is enough by itself: 10000 of distance with a short duration, or a duration of
    // 4200 over a short distance.
    EXPECT_TRUE(WorkoutEntityTexts::isLongRun(run(10000, 1800)));
    EXPECT_TRUE(WorkoutEntityTexts::isLongRun(run(3000, 4200)));
    // One below both limits, so neither condition holds.
    EXPECT_FALSE(WorkoutEntityTexts::isLongRun(run(9999, 4199)));
    // Well past both limits, so only the workout type can be the reason for the refusal.
    WorkoutData walk = run(12000, 7200);
    walk.workoutType = QStringLiteral("Walking");
    EXPECT_FALSE(WorkoutEntityTexts::isLongRun(walk));
}

TEST(SearchableEntities, KeywordsAndBodyFollowTheWorkoutsFields)
{
    // Each case changes a plain walk through its function and then states the exact keywords,
    // order included, and the exact body.
    struct Case
    {
        const char* name;
        std::function<void(WorkoutData&)> change;
        QStringList keywords;
        QString body;
    };
    // The character before AM is a narrow no-break space, U+202F; an ordinary space would not
    // compare equal.
    const QString date = QStringLiteral("Friday, January 1, 2027 at 7:30\u202FAM");
    const Case cases[] = {
        {"plain walk, place unknown",
         [](WorkoutData&) {},
         {QStringLiteral("Walk"), QStringLiteral("Walking"), QStringLiteral("January"), QStringLiteral("2027")},
         QStringLiteral("Walk. ") + date + QStringLiteral(". 3.00 kilometers")},
        {"indoor, no distance",
         [](WorkoutData& w) {
             // isIndoor has three states: true adds "indoor", false adds "outdoor", and unset, as
             // in the case above, adds neither word.
             w.isIndoor = true;
             // A distance of zero drops the kilometers part altogether; no "0.00 kilometers" is
             // written.
             w.distance = 0;
         },
         {QStringLiteral("Walk"), QStringLiteral("Walking"), QStringLiteral("indoor"), QStringLiteral("January"),
          QStringLiteral("2027")},
         QStringLiteral("Walk. indoor. ") + date},
        {"long outdoor run with every value",
         [](WorkoutData& w) {
             w.workoutType = QStringLiteral("Running");
             w.isIndoor = false;
             // Distance is in meters and shown with two decimals, so 10234 gives 10.23. It is also
             // past 10000, which adds "long run" to both the keywords and the body.
             w.distance = 10234;
             // Pace is in decimal minutes per kilometer: half a minute is 30 seconds, so 5.5 reads
             // 5:30.
             w.averagePace = 5.5;
             // Elevation and humidity are rounded to whole numbers: 87.4 becomes 87 and 64.6
             // becomes 65.
             w.elevationGain = 87.4;
             w.temperature = -3;
             w.humidity = 64.6;
         },
         {QStringLiteral("Run"), QStringLiteral("Running"), QStringLiteral("outdoor"), QStringLiteral("January"),
          QStringLiteral("2027"), QStringLiteral("long run"), QStringLiteral("cold")},
         QStringLiteral("Run. outdoor. ") + date +
             QStringLiteral(". 10.23 kilometers. 5:30 per kilometer. 87 meters elevation. -3°C. cold. 65 percent "
                            "humidity. long run")},
        {"unknown kind is named Other but keeps its text; zero and endless values add nothing",
         [](WorkoutData& w) {
             // A type without a name of its own is still found by its raw text, which stays among
             // the keywords, while the body says only "Other".
             w.workoutType = QStringLiteral("Kayaking");
             w.averagePace = std::numeric_limits<double>::infinity();
             w.elevationGain = 0;
             w.temperature = 28;
         },
         {QStringLiteral("Other"), QStringLiteral("Kayaking"), QStringLiteral("January"), QStringLiteral("2027"),
          QStringLiteral("hot")},
         QStringLiteral("Other. ") + date + QStringLiteral(". 3.00 kilometers. 28°C. hot")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one case's changes do not leak into the next.
        WorkoutData workout = vexlo::test::workout(1, utc(2027, 1, 1, 7, 30));
        c.change(workout);
        EXPECT_EQ(WorkoutEntityTexts::keywords(workout), c.keywords);
        EXPECT_EQ(WorkoutEntityTexts::body(workout, std::nullopt), c.body);
    }
}

TEST(SearchableEntities, AWorkoutItemIsTitledSubtitledAndLinkedToItsDetailAndHoldsNoPlace)
{
    WorkoutData workout = vexlo::test::workout(7, utc(2027, 1, 1, 7, 30), QStringLiteral("Running"));
    const SearchableItem item = workoutSearchableItem(workout);
    EXPECT_EQ(item.entityType, QStringLiteral("WorkoutEntity"));
    EXPECT_EQ(item.identifier, QStringLiteral("00000007-0000-4000-8000-000000000000"));
    EXPECT_EQ(item.title, QStringLiteral("Run"));
    EXPECT_EQ(item.subtitle, QStringLiteral("Jan 1, 2027, 7:30\u202FAM"));
    // Both texts equal the body built with an empty second argument, so nothing that argument
    // could add reaches the item.
    EXPECT_EQ(item.contentDescription, WorkoutEntityTexts::body(workout, std::nullopt));
    EXPECT_EQ(item.textContent, WorkoutEntityTexts::body(workout, std::nullopt));
    EXPECT_EQ(item.keywords, WorkoutEntityTexts::keywords(workout));
    EXPECT_EQ(item.startDate, workout.startDate);
    EXPECT_EQ(item.link,
              QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=00000007-0000-4000-8000-000000000000"));
}

TEST(SearchableEntities, ABoardItemCarriesItsNameTheLeaderboardWordsAndItsLink)
{
    // The ampersand is there on purpose: it separates parameters in a link, but the link carries
    // the identifier and not the name, so it shows up only in the texts.
    const SearchableItem group = boardSearchableItem(
        {QStringLiteral("group:0000000A-0000-4000-8000-000000000000"), QStringLiteral("Office & Co")});
    EXPECT_EQ(group.entityType, QStringLiteral("TrodboardBoardEntity"));
    EXPECT_EQ(group.identifier, QStringLiteral("group:0000000A-0000-4000-8000-000000000000"));
    EXPECT_EQ(group.title, QStringLiteral("Office & Co"));
    EXPECT_EQ(group.contentDescription, QStringLiteral("Trodboard leaderboard"));
    EXPECT_EQ(group.keywords, (QStringList{QStringLiteral("Office & Co"), QStringLiteral("trodboard"),
                                           QStringLiteral("leaderboard"), QStringLiteral("steps club")}));
    EXPECT_EQ(group.textContent, QStringLiteral("Office & Co. Trodboard leaderboard. steps club."));
    // A board has no date, unlike a workout, whose item carries its start.
    EXPECT_EQ(group.startDate, std::nullopt);
    EXPECT_EQ(group.link,
              QStringLiteral("vexlo://open?screen=TRODBOARD&board=group:0000000A-0000-4000-8000-000000000000"));
    EXPECT_EQ(boardSearchableItem({QStringLiteral("world"), QStringLiteral("World")}).link,
              QStringLiteral("vexlo://open?screen=TRODBOARD&board=world"));
}

} // namespace
} // namespace vexlo::searchindex

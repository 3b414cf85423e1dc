// The app's intents run against a workout database of the test's own: each intent's answer and dialog in the
// user's words, what the navigating ones change, the workout entity and its search texts, the entity queries and
// the share cards with their pictures.
#include "app/intents/AppIntents.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"
#include "tests/app/intents/AppIntentFakes.h"
#include "tests/support/TestPrinting.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::intents;

namespace {

// Runs the app's intents by name through a registry, with a real workout database in a temporary
// folder and fakes for navigation, step days, card drawing and text parsing. A test stores its
// records, calls run, which waits for the callback and returns the outcome, then compares the
// dialog, value, error or transfer and the navigation log. Tests without the fixture check the
// shortcuts, the entity's search texts and the card identifiers, which need no database. Records
// start from this fixed UTC moment, a Monday, so the expected date texts can be written out.
const QDateTime march3 = QDateTime(QDate(2025, 3, 3), QTime(7, 5), QTimeZone::utc());

// Pace, elevation, temperature, humidity and the indoor mark stay unset, because the search texts
// mention such a value only when the record has it. A test sets just the ones it is about.
WorkoutData workout(const QString& type, const QDateTime& start, double meters, double seconds)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = type;
    w.startDate = start;
    w.endDate = start.addSecs(qint64(seconds));
    w.distance = meters;
    w.duration = seconds;
    w.activeEngery = 300;
    return w;
}

using test::idText;

// GoogleTest builds a new fixture object for each test, so the database, navigation log and fakes
// start empty each time. Inheriting the set of fakes lets the test bodies use repository,
// navigation and parser by their plain names.
class AppIntentsTest : public ::testing::Test, protected test::AppIntentsUnderTest
{
protected:
    // Hands the record back so that a test can create, store and keep it in one expression. It
    // checks with EXPECT because ASSERT cannot be used in a function that returns a value.
    WorkoutData store(WorkoutData w)
    {
        EXPECT_TRUE(repository.upsert(w));
        return w;
    }

    // Turns the registry's callback into a return value, so tests read as plain calls. Arguments
    // are passed as text under the intent's parameter names.
    IntentOutcome run(const QString& name, const IntentArguments& arguments = {})
    {
        std::optional<IntentOutcome> outcome;
        registry.perform({name, arguments}, [&](IntentOutcome o) { outcome = std::move(o); });
        // Keeps the event loop running while it waits, so an answer that comes later through
        // events still arrives. An answer given at once ends the wait immediately, and after 5
        // seconds the check fails.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
        // Without an answer the test goes on with a failed outcome, so the checks after it report
        // errors where reading an empty optional would be undefined.
        return outcome.value_or(IntentOutcome::failure(QStringLiteral("no answer")));
    }
};

} // namespace

TEST(AppShortcuts, TheStepShortcutComesFirstAndEveryPhraseEndsWithTheAppName)
{
    const QList<AppShortcut> shortcuts = AppIntents::shortcuts();
    ASSERT_EQ(shortcuts.size(), 2);
    EXPECT_EQ(shortcuts[0].intent, QStringLiteral("GetTodayStepsIntent"));
    EXPECT_EQ(shortcuts[0].shortTitle, QStringLiteral("Today's Steps"));
    EXPECT_EQ(shortcuts[0].phraseLiterals.size(), 16);
    // A literal ends in a space because the app's name is added straight after it.
    EXPECT_EQ(shortcuts[0].phraseLiterals.first(), QStringLiteral("Get my steps from "));
    EXPECT_EQ(shortcuts[0].phraseLiterals.last(), QStringLiteral("Daily steps from "));
    EXPECT_EQ(shortcuts[1].intent, QStringLiteral("OpenLastWorkoutIntent"));
    EXPECT_EQ(shortcuts[1].shortTitle, QStringLiteral("Open last workout"));
    EXPECT_EQ(shortcuts[1].phrases(QStringLiteral("Vexlo")),
              QStringList{QStringLiteral("Show my last workout in Vexlo")});
    for (const AppShortcut& shortcut : shortcuts) {
        EXPECT_EQ(shortcut.systemImage, QStringLiteral("figure.walk"));
        for (const QString& phrase : shortcut.phrases(QStringLiteral("Vexlo"))) {
            EXPECT_TRUE(phrase.endsWith(QStringLiteral(" Vexlo"))) << phrase.toStdString();
            // Exactly one occurrence shows that the name comes from the argument alone and is not
            // also written into a literal.
            EXPECT_EQ(phrase.count(QStringLiteral("Vexlo")), 1) << phrase.toStdString();
        }
    }
    // Every shortcut runs a declared intent; the share card is none of them.
    IntentRegistry registry(AppIntents::descriptions(), shortcuts);
    for (const AppShortcut& shortcut : shortcuts)
        EXPECT_TRUE(registry.find(shortcut.intent));
    // Seven intents are declared but only two have a shortcut; the others can still be performed
    // by name.
    EXPECT_EQ(registry.intents().size(), 7);
}

TEST(WorkoutEntity, SearchTextsFollowTheRecord)
{
    struct Case
    {
        const char* what;
        WorkoutData record;
        // The place is handed to the entity beside the record, as it is not one of the record's
        // own fields.
        std::optional<WorkoutCoordinate> location;
        QStringList keywords;
        QString body;
    };
    // 10,000 m in 1,800 s: only the distance makes this a long run, and the limit itself counts.
    WorkoutData longRun = workout(QStringLiteral("Running"), march3, 10000, 1800);
    longRun.isIndoor = false;
    // 4,200 s are 70 minutes with no distance, so here time alone makes the long run. The body
    // leaves out a distance of 0.
    WorkoutData seventyMinutes = workout(QStringLiteral("Running"), march3, 0, 4200);
    seventyMinutes.temperature = -3;
    // 12 km in 150 minutes is beyond both figures that made the runs long, so only its kind keeps
    // the words "long run" away.
    WorkoutData longWalk = workout(QStringLiteral("Walking"), march3, 12000, 9000);
    longWalk.isIndoor = true;
    longWalk.temperature = 28;
    longWalk.humidity = 65;
    WorkoutData paced = workout(QStringLiteral("Cycling"), march3, 5234, 1200);
    // Minutes per kilometre as a decimal: 5.5 is spoken as 5:30.
    paced.averagePace = 5.5;
    paced.elevationGain = 0;
    // Printed as 5 degrees but called mild, because the word is chosen from the unrounded value.
    // The hike's exact 5 is printed the same and called cold.
    paced.temperature = 5.1;
    WorkoutData hike = workout(QStringLiteral("Hiking"), march3, 0, 600);
    hike.elevationGain = 312.4;
    hike.temperature = 5;
    WorkoutData unknown = workout(QStringLiteral("Parkour"), march3, 0, 60);
    // The character before AM is a narrow no-break space. An ordinary space looks the same but
    // would fail the comparison.
    const QString date = QStringLiteral("Monday, March 3, 2025 at 7:05\u202fAM");
    // Keywords hold the display name, the stored name, the setting if marked, month, year and then
    // the derived words. Hiking appears twice because both of its names are equal and duplicates
    // are kept. Coordinates close the body with four decimals, so 13.404954 becomes 13.4050.
    const Case cases[] = {
        {"a run of 10 km is a long run",
         longRun,
         std::nullopt,
         {"Run", "Running", "outdoor", "March", "2025", "long run"},
         "Run. outdoor. " + date + ". 10.00 kilometers. long run"},
        {"a run of 70 minutes is one too, and -3 degrees is cold",
         seventyMinutes,
         std::nullopt,
         {"Run", "Running", "March", "2025", "long run", "cold"},
         "Run. " + date + ". -3\u00B0C. cold. long run"},
        {"a 12 km walk is no long run; 28 degrees is hot",
         longWalk,
         WorkoutCoordinate{52.520008, 13.404954},
         {"Walk", "Walking", "indoor", "March", "2025", "hot"},
         "Walk. indoor. " + date + ". 12.00 kilometers. 28\u00B0C. hot. 65 percent humidity. 52.5200, 13.4050"},
        {"pace, no elevation, 5.1 degrees is mild",
         paced,
         std::nullopt,
         {"Cycle", "Cycling", "March", "2025", "mild"},
         "Cycle. " + date + ". 5.23 kilometers. 5:30 per kilometer. 5\u00B0C. mild"},
        {"elevation, and exactly 5 degrees is cold",
         hike,
         std::nullopt,
         {"Hiking", "Hiking", "March", "2025", "cold"},
         "Hiking. " + date + ". 312 meters elevation. 5\u00B0C. cold"},
        {"a kind of no known name is other, its own text kept",
         unknown,
         std::nullopt,
         {"Other", "Parkour", "March", "2025"},
         "Other. " + date},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorkoutEntity entity = WorkoutEntity::make(c.record, c.location);
        EXPECT_EQ(entity.spotlightKeywords, c.keywords);
        EXPECT_EQ(entity.spotlightBody, c.body);
    }
}

TEST(WorkoutEntity, MeasurementsAreTakenFromTheRecord)
{
    WorkoutData w = workout(QStringLiteral("Running"), march3, 0, 1800);
    w.averagePace = 5.5;
    w.elevationGain = 0;
    w.temperature = -3;
    const WorkoutEntity entity = WorkoutEntity::make(w, std::nullopt);
    EXPECT_EQ(entity.activityName, QStringLiteral("Run"));
    EXPECT_EQ(entity.symbol, QStringLiteral("figure.run"));
    // A distance of 0 is kept as a value, whereas an elevation of 0, below, becomes no value at
    // all.
    EXPECT_EQ(entity.distanceMeters, 0);
    ASSERT_TRUE(entity.paceMetersPerSecond);
    // 5.5 minutes per kilometre are 330 seconds for 1,000 m, and 1000 / 330 is about 3.0303 m/s.
    EXPECT_NEAR(*entity.paceMetersPerSecond, 3.0303, 1e-4);
    EXPECT_FALSE(entity.elevationMeters);
    EXPECT_EQ(entity.temperatureCelsius, -3);
    EXPECT_FALSE(entity.latitude);
    EXPECT_FALSE(entity.longitude);
    EXPECT_EQ(entity.subtitle(), QStringLiteral("Mar 3, 2025, 7:05\u202fAM"));

    w.averagePace = 0;
    // A pace of 0 has no speed, as the conversion would divide by zero, so the entity holds none.
    EXPECT_FALSE(WorkoutEntity::make(w, std::nullopt).paceMetersPerSecond);
}

TEST_F(AppIntentsTest, EntitiesByIdentifierKeepTheOrderAndSkipTheDeleted)
{
    const WorkoutData first = store(workout(QStringLiteral("Walking"), march3, 1000, 600));
    const WorkoutData middle = store(workout(QStringLiteral("Running"), march3.addDays(1), 5000, 1500));
    const WorkoutData last = store(workout(QStringLiteral("Yoga"), march3.addDays(2), 0, 1800));
    // Only the last workout gets a place, so the checks below can tell an entity with coordinates
    // from one without.
    ASSERT_TRUE(repository.saveLocation(52.5, 13.4, last.id));
    ASSERT_TRUE(repository.deleteWorkout(middle.id));

    // Asked for newest first with the deleted one in the middle. The answer follows the order
    // asked, not the dates, and closes the gap instead of leaving an empty entry.
    const QList<WorkoutEntity> found = query.entities({last.id, middle.id, first.id});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].id, last.id);
    EXPECT_EQ(found[0].latitude, 52.5);
    EXPECT_EQ(found[1].id, first.id);
    EXPECT_FALSE(found[1].latitude);

    // This answer is keyed by identifier, so a deleted workout shows as a missing key.
    const auto shown = query.displayRepresentations({first.id, middle.id});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.value(first.id),
              (WorkoutDisplayRepresentation{QStringLiteral("Walk"), QStringLiteral("Mar 3, 2025, 7:05\u202fAM"),
                                            QStringLiteral("figure.walk")}));
}

TEST_F(AppIntentsTest, SuggestionsAreTheTenNewest)
{
    QList<QUuid> ids;
    // Prepending leaves the newest at the front: ids[0] is day 11 and ids[9] is day 2. Days 1 and
    // 0 are the two that must not be suggested.
    for (int day = 0; day < 12; ++day)
        ids.prepend(store(workout(QStringLiteral("Walking"), march3.addDays(day), 1000, 600)).id);
    const QList<WorkoutEntity> suggested = query.suggestedEntities();
    ASSERT_EQ(suggested.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(suggested[i].id, ids[i]);
}

TEST_F(AppIntentsTest, WordsFindWorkoutsThroughTheParserOrByNameAndBody)
{
    // With the 100 walks and the hot run below, 102 workouts are stored. The 100 newest are the
    // run and the walks of days 1 to 99, so this one can be reached only by a query on the
    // database.
    const WorkoutData old = store(workout(QStringLiteral("Rowing"), march3.addDays(-400), 2000, 900));
    for (int day = 0; day < 100; ++day)
        store(workout(QStringLiteral("Walking"), march3.addDays(day), 1000, 600));
    WorkoutData hot = workout(QStringLiteral("Running"), march3.addDays(200), 3000, 900);
    // 31 degrees puts the word "hot" into the body, the only place where the search below can find
    // it.
    hot.temperature = 31;
    hot = store(hot);

    const auto match = [&](const QString& text) {
        std::optional<QList<WorkoutEntity>> found;
        query.entitiesMatching(text, [&](QList<WorkoutEntity> entities) { found = std::move(entities); });
        // Checked straight after the call without waiting. This works because the fake parser
        // answers before parse returns; a parser that answers later would need an event loop here.
        EXPECT_TRUE(found);
        return found.value_or(QList<WorkoutEntity>{});
    };

    EXPECT_TRUE(match(QStringLiteral("  \n ")).isEmpty());
    EXPECT_TRUE(parser.asked.isEmpty()); // blank text never reaches the parser

    // No structured query: the names and bodies of the 100 newest.
    EXPECT_EQ(match(QStringLiteral("walk")).size(), WorkoutEntityQuery::matchLimit);
    // Matching ignores case and accents, so this text finds "hot". The parser, however, gets the
    // text as typed, only without the spaces around it.
    const QList<WorkoutEntity> byBody = match(QStringLiteral("  HÒT "));
    ASSERT_EQ(byBody.size(), 1);
    EXPECT_EQ(byBody[0].id, hot.id);
    EXPECT_EQ(parser.asked.last(), QStringLiteral("HÒT")); // trimmed
    EXPECT_TRUE(match(QStringLiteral("row")).isEmpty());   // older than the 100 newest
    // Coordinates are no words.
    ASSERT_TRUE(repository.saveLocation(48.1374, 11.5755, hot.id));
    // The run is among the 100 newest and its coordinates are stored, so an empty result can only
    // mean that the place is left out of the text searched.
    EXPECT_TRUE(match(QStringLiteral("48.1374")).isEmpty());

    // An empty structured query counts as none.
    parser.query = WorkoutSearchQuery{};
    EXPECT_TRUE(match(QStringLiteral("row")).isEmpty());
    // A structured one is run on the database, at most fifteen.
    WorkoutSearchQuery rowing;
    rowing.activityTypes = {QStringLiteral("Rowing")};
    parser.query = rowing;
    const QList<WorkoutEntity> rows = match(QStringLiteral("rowing last year"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, old.id);
}

TEST_F(AppIntentsTest, TodaysStepsAnswerWithTheFormattedCount)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 2), QTime(0, 5), QTimeZone::utc()));
    // The clock is shared by the whole process. The guard below removes the fixed one even if an
    // assertion leaves the test early; otherwise later tests would run on 2 January 2027.
    Clock::install(clock);
    const auto uninstall = qScopeGuard([] { Clock::install(nullptr); });
    // Its 9,000 steps must not be taken for today's, though the day ended only five minutes ago.
    StepDailyRecord yesterday;
    yesterday.date = QDateTime(QDate(2027, 1, 1), QTime(12, 0), QTimeZone::utc());
    yesterday.stepCount = 9000;
    stepDays.records = {yesterday};

    // Just after midnight, before today's record exists.
    IntentOutcome outcome = run(QStringLiteral("GetTodayStepsIntent"));
    EXPECT_EQ(outcome.dialog, QStringLiteral("You have 0 steps today"));
    // No record for today gives the number 0, not an error or a null value.
    EXPECT_EQ(outcome.value, QJsonValue(0));

    StepDailyRecord today;
    today.date = QDateTime(QDate(2027, 1, 2), QTime(0, 0), QTimeZone::utc());
    today.stepCount = 12345;
    // A second record of the same day. The first one stored gives the answer: 12,345, neither the
    // copy's 1 nor the sum of 12,346.
    StepDailyRecord laterCopy = today;
    laterCopy.stepCount = 1;
    stepDays.records = {yesterday, today, laterCopy};
    outcome = run(QStringLiteral("GetTodayStepsIntent"));
    EXPECT_EQ(outcome.dialog, QStringLiteral("You have 12,345 steps today"));
    // The value stays a plain number for callers that compute with it; only the dialog has the
    // thousands separator.
    EXPECT_EQ(outcome.value, QJsonValue(12345));
    EXPECT_EQ(navigation.raised, 0); // it answers without bringing the app forward

    // One step takes the singular in the dialog.
    today.stepCount = 1;
    stepDays.records = {today};
    EXPECT_EQ(run(QStringLiteral("GetTodayStepsIntent")).dialog, QStringLiteral("You have 1 step today"));
}

TEST_F(AppIntentsTest, TheLastWorkoutOpensByKindOrLeavesTheScreenBe)
{
    // The run is the older of the two, so opening it proves that the kind was applied; without a
    // kind the newer walk opens.
    const WorkoutData run1 = store(workout(QStringLiteral("Running"), march3, 5000, 1500));
    const WorkoutData walk = store(workout(QStringLiteral("Walking"), march3.addDays(1), 2000, 1500));

    struct Case
    {
        const char* what;
        IntentArguments arguments;
        QStringList log;
        QString error;
    };
    // Yoga is a known kind without a record: the intent succeeds and leaves the screen alone.
    // Flying is no known kind, so it is an error that names the valid ones.
    const Case cases[] = {
        {"any kind", {}, {"show " + idText(walk.id)}, {}},
        {"by stored name", {{"workoutType", "Running"}}, {"show " + idText(run1.id)}, {}},
        {"by display name in any case", {{"workoutType", "run"}}, {"show " + idText(run1.id)}, {}},
        {"a kind never recorded", {{"workoutType", "Yoga"}}, {}, {}},
        {"no kind at all",
         {{"workoutType", "Flying"}},
         {},
         "\u201cFlying\u201d is no workout type (one of Walking, Running, Cycling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        navigation.log.clear();
        const IntentOutcome outcome = run(QStringLiteral("OpenLastWorkoutIntent"), c.arguments);
        EXPECT_EQ(navigation.log, c.log);
        // Only the beginning is compared, as the error goes on with the list of kinds. An empty
        // expected text begins any string, so for the successful cases the next check is the one
        // that rules out an error.
        EXPECT_TRUE(outcome.error.startsWith(c.error)) << outcome.error.toStdString();
        EXPECT_EQ(outcome.succeeded(), c.error.isEmpty());
    }
}

TEST_F(AppIntentsTest, GetWorkoutSpeaksTheStoredRecordAndFailsForADeletedOne)
{
    WorkoutData run1 = workout(QStringLiteral("Running"), march3, 5000, 1500);
    run1 = store(run1);
    const IntentOutcome outcome =
        run(QStringLiteral("GetWorkoutIntent"), {{QStringLiteral("workout"), idText(run1.id)}});
    ASSERT_TRUE(outcome.succeeded()) << outcome.error.toStdString();
    // Spoken in miles, 5,000 m being about 3.1, while the value below keeps the metres as stored.
    EXPECT_EQ(outcome.dialog, QStringLiteral("Run on Mar 3, 2025, 3.1 mi"));
    EXPECT_EQ(outcome.value.toObject().value(QStringLiteral("id")).toString(), idText(run1.id));
    EXPECT_EQ(outcome.value.toObject().value(QStringLiteral("distance")).toDouble(), 5000);
    // The workout's card goes with it, under the entity's name.
    ASSERT_TRUE(outcome.transfer);
    // The colon of the time becomes a hyphen to suit a file name; the comma and the narrow space
    // stay.
    EXPECT_EQ(outcome.transfer->suggestedFileName, QStringLiteral("Run Mar 3, 2025, 7-05\u202fAM.png"));
    // The fake renderer draws cards 30 pixels wide, so the width shows that the transferred bytes
    // are its picture and decode as PNG.
    EXPECT_TRUE(QImage::fromData(outcome.transfer->data, "PNG").width() == 30);

    // Words find it too.
    EXPECT_EQ(run(QStringLiteral("GetWorkoutIntent"), {{QStringLiteral("workout"), QStringLiteral("run")}}).dialog,
              outcome.dialog);
    EXPECT_EQ(run(QStringLiteral("GetWorkoutIntent"), {{QStringLiteral("workout"), QStringLiteral("swim")}}).error,
              QStringLiteral("No workout matches \u201cswim\u201d."));

    ASSERT_TRUE(repository.deleteWorkout(run1.id));
    // A well-formed identifier without a record gets its own message, different from words that
    // match nothing.
    EXPECT_EQ(run(QStringLiteral("GetWorkoutIntent"), {{QStringLiteral("workout"), idText(run1.id)}}).error,
              QStringLiteral("That workout is no longer in Vexlo."));
    EXPECT_EQ(run(QStringLiteral("GetWorkoutIntent")).error, QStringLiteral("Which workout? (give --workout)"));
}

TEST_F(AppIntentsTest, OpenTrodboardPicksTheWorldOrAGroupBoardAndNothingElse)
{
    const QUuid group = QUuid::createUuid();
    struct Case
    {
        QString target;
        QStringList log;
    };
    // The identifier may come in either letter case and is handed on in capitals. The word "world"
    // must match exactly, and an identifier without the "group:" prefix is not accepted. A target
    // that fits neither form still succeeds but selects no board.
    const Case cases[] = {
        {"world", {"board world"}},
        {"group:" + idText(group), {"board group:" + idText(group)}},
        {"group:" + group.toString(QUuid::WithoutBraces), {"board group:" + idText(group)}},
        {"group:not-a-uuid", {}},
        {"World", {}},
        {idText(group), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The fixture lasts for the whole loop, so without clearing, the entries of earlier cases
        // would be compared too.
        navigation.log.clear();
        const IntentOutcome outcome =
            run(QStringLiteral("OpenTrodboardIntent"), {{QStringLiteral("target"), c.target}});
        EXPECT_TRUE(outcome.succeeded());
        EXPECT_EQ(navigation.log, c.log);
    }
    // Once for each of the six cases: the app comes forward even for the three targets that pick
    // nothing.
    EXPECT_EQ(navigation.raised, 6);
}

TEST_F(AppIntentsTest, OpenWorkoutShowsAStoredWorkoutAndSucceedsForADeletedOne)
{
    const WorkoutData walk = store(workout(QStringLiteral("Walking"), march3, 2000, 1500));
    // Never stored, so to the intent it looks the same as a workout that has been deleted.
    const QUuid gone = QUuid::createUuid();
    IntentOutcome outcome = run(QStringLiteral("OpenWorkoutIntent"), {{QStringLiteral("target"), idText(walk.id)}});
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(navigation.log, QStringList{"show " + idText(walk.id)});
    // Already shown: shown again, unchanged.
    outcome = run(QStringLiteral("OpenWorkoutIntent"), {{QStringLiteral("target"), idText(walk.id)}});
    EXPECT_EQ(navigation.shown, walk.id);
    navigation.log.clear();
    outcome = run(QStringLiteral("OpenWorkoutIntent"), {{QStringLiteral("target"), idText(gone)}});
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_TRUE(navigation.log.isEmpty());
    // A missing workout does not clear the screen; the walk opened before stays.
    EXPECT_EQ(navigation.shown, walk.id);
}

TEST_F(AppIntentsTest, SearchClearsTheWorkoutThenPicksTheListTabThenHandsOverTheTerm)
{
    // Puts a workout on screen, the state in which a search has something to clear.
    navigation.shown = QUuid::createUuid();
    const IntentOutcome outcome =
        run(QStringLiteral("SearchWorkoutsIntent"), {{QStringLiteral("criteria"), QStringLiteral("long runs")}});
    EXPECT_TRUE(outcome.succeeded());
    // The log compares order as well as content, so swapping any two of these steps fails here.
    // Bringing the app forward is counted apart and has no place in this order.
    EXPECT_EQ(navigation.log, (QStringList{"clear", "workout list tab", "search long runs"}));
    EXPECT_EQ(navigation.raised, 1);
}

TEST(ShareCardIdentifiers, OnlyAWorkoutPrefixAndAUuidNameAWorkout)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(workoutCardId(id), QStringLiteral("workout-6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    struct Case
    {
        QString cardId;
        std::optional<QUuid> workout;
    };
    // Either letter case names the workout, but braces are refused although Qt's own UUID parser
    // accepts them. Anything after another prefix, without one, or with nothing behind it gives no
    // identifier.
    const Case cases[] = {
        {"workout-6F9619FF-8B86-D011-B42D-00C04FC964FF", id},
        {"workout-6f9619ff-8b86-d011-b42d-00c04fc964ff", id},
        {"workout-not-a-uuid", std::nullopt},
        {"workout-{6F9619FF-8B86-D011-B42D-00C04FC964FF}", std::nullopt},
        {"6F9619FF-8B86-D011-B42D-00C04FC964FF", std::nullopt},
        {"steps-2027-01-02", std::nullopt},
        {"workout-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardId.toStdString());
        EXPECT_EQ(workoutIdFromCardId(c.cardId), c.workout);
    }
}

TEST_F(AppIntentsTest, TheShareCardIntentHandsOutTheCardOnScreen)
{
    EXPECT_EQ(run(QStringLiteral("GetShareCardIntent")).error, QStringLiteral("Open a workout's share screen first."));

    const WorkoutData walk = store(workout(QStringLiteral("Walking"), march3, 2000, 1500));
    // Red and 12 by 8, unlike the fake renderer's transparent 30 by 20, so the pixel check below
    // can tell which picture was handed out.
    QImage onScreen(12, 8, QImage::Format_ARGB32);
    onScreen.fill(Qt::red);
    context.setCurrent({workoutCardId(walk.id), QStringLiteral("Outdoor Walk"), QStringLiteral("Monday 3/3 at 7:05"),
                        march3, onScreen});
    const IntentOutcome first = run(QStringLiteral("GetShareCardIntent"));
    const IntentOutcome second = run(QStringLiteral("GetShareCardIntent"));
    ASSERT_TRUE(first.succeeded()) << first.error.toStdString();
    // Asking again describes the card in the same way, as handing it out neither changes nor uses
    // it up.
    EXPECT_EQ(first.value, second.value);
    const QJsonObject entity = first.value.toObject();
    EXPECT_EQ(entity.value(QStringLiteral("id")).toString(), workoutCardId(walk.id));
    EXPECT_EQ(entity.value(QStringLiteral("name")).toString(), QStringLiteral("Outdoor Walk"));
    EXPECT_EQ(entity.value(QStringLiteral("assetType")).toString(), QStringLiteral("photo"));
    // The default of true is returned when the key is missing or no boolean, so these checks pass
    // only if a real false was written.
    EXPECT_FALSE(entity.value(QStringLiteral("isFavorite")).toBool(true));
    EXPECT_FALSE(entity.value(QStringLiteral("isHidden")).toBool(true));
    EXPECT_FALSE(entity.value(QStringLiteral("hasSuggestedEdits")).toBool(true));
    EXPECT_TRUE(first.dialog.isEmpty());
    ASSERT_TRUE(first.transfer);
    // Title and date joined by a space, with the slash and the colon turned into hyphens, neither
    // of which suits a file name.
    EXPECT_EQ(first.transfer->suggestedFileName, QStringLiteral("Outdoor Walk Monday 3-3 at 7-05.png"));
    EXPECT_EQ(QImage::fromData(first.transfer->data, "PNG").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(renderer.rendered.isEmpty()); // the picture on screen, not one drawn anew

    // Another screen's card withdrawn leaves this one; its own withdrawal ends it.
    context.clearCurrent(QStringLiteral("steps-2025-03-03"));
    EXPECT_TRUE(run(QStringLiteral("GetShareCardIntent")).succeeded());
    context.clearCurrent(workoutCardId(walk.id));
    EXPECT_EQ(run(QStringLiteral("GetShareCardIntent")).error, QStringLiteral("Open a workout's share screen first."));
}

TEST_F(AppIntentsTest, ShareCardEntitiesResolveFromTheScreenOrTheDatabase)
{
    const WorkoutData shown = store(workout(QStringLiteral("Walking"), march3, 2000, 1500));
    const WorkoutData other = store(workout(QStringLiteral("Running"), march3.addDays(1), 5000, 1500));
    // Two workouts are stored, yet nothing is suggested: suggestions come from the card on screen,
    // not from the database.
    EXPECT_TRUE(cards.suggestedEntities().isEmpty());
    // The picture is left null, since finding and describing a card does not need one.
    context.setCurrent(
        {workoutCardId(shown.id), QStringLiteral("Outdoor Walk"), QStringLiteral("3/3"), march3, QImage()});
    ASSERT_TRUE(repository.deleteWorkout(shown.id));

    // Five identifiers give three cards. "steps-x" is not on screen and names no workout, and
    // "workout-zzz" holds no UUID, so both are dropped without an error.
    const QList<ShareCardEntity> found =
        cards.entities({workoutCardId(shown.id), QStringLiteral("steps-x"), workoutCardId(other.id),
                        QStringLiteral("workout-zzz"), workoutCardId(shown.id)});
    ASSERT_EQ(found.size(), 3);
    // The card on screen even though its workout is gone; twice when asked twice.
    EXPECT_EQ(found[0].name, QStringLiteral("Outdoor Walk"));
    EXPECT_EQ(found[1].id, workoutCardId(other.id));
    // The fake texts put "Outdoor " before the stored kind. A card from the database is named this
    // way, while the one on screen keeps the name it was set with.
    EXPECT_EQ(found[1].name, QStringLiteral("Outdoor Running"));
    EXPECT_EQ(found[1].creationDate, other.startDate);
    EXPECT_EQ(found[2], found[0]);
    for (const ShareCardEntity& entity : found) {
        EXPECT_EQ(entity.assetType, QStringLiteral("photo"));
        EXPECT_FALSE(entity.isFavorite || entity.isHidden || entity.hasSuggestedEdits);
    }
    EXPECT_EQ(cards.suggestedEntities(), QList<ShareCardEntity>{found[0]});
}

TEST_F(AppIntentsTest, ExportingACardFallsBackToDrawingTheWorkout)
{
    const WorkoutData walk = store(workout(QStringLiteral("Walking"), march3, 2000, 1500));
    const auto exported = [&](const ShareCardEntity& entity) {
        std::optional<ShareCards::Export> result;
        cards.exportPNG(entity, [&](ShareCards::Export e) { result = std::move(e); });
        EXPECT_TRUE(result);
        // The result is either the PNG bytes or an error, and this default stands in if the
        // callback never ran. The fake renderer answers at once, so no waiting is needed.
        return result.value_or(ShareCardError::renderFailed);
    };
    ShareCardEntity walkCard = ShareCardEntity::fromWorkout(walk, cardTexts);
    ShareCardEntity steps;
    steps.id = QStringLiteral("steps-2025-03-03");

    // A card on screen whose image does not encode: the stored workout's is drawn.
    context.setCurrent({walkCard.id, walkCard.name, walkCard.date, march3, QImage()});
    EXPECT_TRUE(std::holds_alternative<QByteArray>(exported(walkCard)));
    EXPECT_EQ(renderer.rendered, QList<QUuid>{walk.id});

    // This card is neither on screen nor named after a workout, so there is nothing to draw it
    // from.
    EXPECT_EQ(std::get<ShareCardError>(exported(steps)), ShareCardError::cardUnavailable);
    renderer.fails = true;
    EXPECT_EQ(std::get<ShareCardError>(exported(walkCard)), ShareCardError::renderFailed);
    ASSERT_TRUE(repository.deleteWorkout(walk.id));
    // The renderer is still set to fail, yet the missing workout is what gets reported: the record
    // is looked up before any drawing starts.
    EXPECT_EQ(std::get<ShareCardError>(exported(walkCard)), ShareCardError::workoutUnavailable);

    EXPECT_EQ(shareCardErrorText(ShareCardError::workoutUnavailable),
              QStringLiteral("That workout is no longer in Vexlo."));
    EXPECT_EQ(shareCardErrorText(ShareCardError::renderFailed),
              QStringLiteral("The workout card could not be created."));
}

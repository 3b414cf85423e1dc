// The share card's texts of a workout, and the sheet's inputs loaded from the workout database and the route
// source by the workout's identifier.
#include "app/activity/share/ActivityShareInputs.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/support/Drain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace vexlo;
using namespace vexlo::activity;

namespace {

// The tests hand this identifier over in several spellings: upper case without braces, lower case
// without braces, and the braced form of toString(). QUuid ignores case and braces when it parses,
// so they name the same stored workout.
const QUuid workoutId = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301");

// The figures are chosen so that the expected texts can be worked out by hand: 3723 s is 3600 +
// 120 + 3, so "1h 2m 3s"; 5420 m is 5.42 km; 11.5 minutes per kilometre is 11:30. Tests compare
// loaded records with a fresh walk(), so the values must stay fixed and must not come from the
// clock.
WorkoutData walk()
{
    WorkoutData workout;
    workout.id = workoutId;
    workout.workoutType = QStringLiteral("Walking");
    workout.startDate = QDateTime(QDate(2025, 3, 2), QTime(7, 5), QTimeZone::utc());
    workout.endDate = workout.startDate.addSecs(3723);
    workout.duration = 3723;
    workout.distance = 5420;
    workout.averagePace = 11.5;
    workout.isIndoor = false;
    return workout;
}

// The timestamp is the same for each point, so two points differ just by the coordinates and
// altitude passed in. The order is latitude first, then longitude.
health::Location at(double latitude, double longitude, double altitude = 10)
{
    health::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    location.altitude = altitude;
    location.timestamp = QDateTime(QDate(2025, 3, 2), QTime(7, 5), QTimeZone::utc());
    return location;
}

} // namespace

TEST(WorkoutShareCardFields, FormatsEachFieldForTheUnitSystem)
{
    const WorkoutShareCardFields metric = shareCardFields(walk(), UnitSystem::metric);
    EXPECT_EQ(metric.workoutName, QStringLiteral("Outdoor Walk"));
    // ICU writes a narrow no-break space before the day period.
    EXPECT_EQ(metric.workoutDate, QStringLiteral("Sunday, March 2, 2025 at 7:05\u202FAM"));
    EXPECT_EQ(metric.distanceValue, QStringLiteral("5.42"));
    EXPECT_EQ(metric.distanceUnit, QStringLiteral("km"));
    EXPECT_EQ(metric.paceOrElevationValue, QStringLiteral("11:30"));
    EXPECT_EQ(metric.paceOrElevationLabel, QStringLiteral("Pace"));
    EXPECT_EQ(metric.paceOrElevationUnit, QStringLiteral("/km"));
    EXPECT_EQ(metric.durationValue, QStringLiteral("1h 2m 3s"));

    const WorkoutShareCardFields imperial = shareCardFields(walk(), UnitSystem::imperial);
    EXPECT_EQ(imperial.distanceValue, QStringLiteral("3.37")); // 5.42 km x 0.621371
    EXPECT_EQ(imperial.distanceUnit, QStringLiteral("miles"));
    // The remaining 0.507 of a minute is 30.4 seconds, shown as 30.
    EXPECT_EQ(imperial.paceOrElevationValue, QStringLiteral("18:30")); // 11.5 x 1.60934 = 18.507 min
    EXPECT_EQ(imperial.paceOrElevationUnit, QStringLiteral("/miles"));
}

TEST(WorkoutShareCardFields, NamesPacesElevationsAndDurationsByTheirRules)
{
    struct Case
    {
        const char* type;
        std::optional<bool> indoor;
        std::optional<double> pace;
        std::optional<double> elevation;
        double duration;
        const char* name;
        const char* value;
        const char* label;
        const char* unit;
        const char* durationText;
    };
    // The rows sit on the edges of the rules. A pace of 5.999 is 5 min 59.94 s and must read 5:59,
    // so seconds are cut and not rounded up. A pace that is zero, negative or unset gives a dash,
    // and so does a gain of 0. Zero parts of a duration are left out (3605 s is "1h 5s"), yet 0.4
    // s still reads "0s". An unset place gives no prefix, Yoga takes none even when indoor, and an
    // unknown type is named "Other".
    const Case cases[] = {
        {"Running", true, 5.5, {}, 1800, "Indoor Run", "5:30", "Pace", "/km", "30m"},
        {"Running", {}, 5.999, {}, 59, "Run", "5:59", "Pace", "/km", "59s"},
        {"Rowing", false, 0, {}, 3605, "Outdoor Row", "\u2014", "Pace", "/km", "1h 5s"},
        // Hiking shows the gain; the place never prefixes it.
        {"Hiking", false, 12, 312.4, 7200, "Hiking", "312", "Elevation", "m", "2h"},
        {"Hiking", {}, {}, 0, 0.4, "Hiking", "\u2014", "Elevation", "m", "0s"},
        {"Yoga", true, {}, {}, 2700, "Yoga", "\u2014", "Pace", "/km", "45m"},
        {"Kitesurfing", {}, -3, {}, 90, "Other", "\u2014", "Pace", "/km", "1m 30s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each row starts from a new walk(), so no field carries over from the row before.
        WorkoutData workout = walk();
        workout.workoutType = QString::fromLatin1(c.type);
        workout.isIndoor = c.indoor;
        workout.averagePace = c.pace;
        workout.elevationGain = c.elevation;
        workout.duration = c.duration;
        const auto fields = shareCardFields(workout, UnitSystem::metric);
        // The expected texts are read as UTF-8 because the dash takes several bytes; Latin-1 would
        // turn it into other characters.
        EXPECT_EQ(fields.workoutName, QString::fromUtf8(c.name));
        EXPECT_EQ(fields.paceOrElevationValue, QString::fromUtf8(c.value));
        EXPECT_EQ(fields.paceOrElevationLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(fields.paceOrElevationUnit, QString::fromUtf8(c.unit));
        EXPECT_EQ(fields.durationValue, QString::fromUtf8(c.durationText));
    }
    // A duration that is not a number falls back to "0m", unlike the "0s" of a real duration below
    // one second.
    EXPECT_EQ(abbreviatedDuration(std::nan("")), QStringLiteral("0m"));

    WorkoutData hike = walk();
    hike.workoutType = QStringLiteral("Hiking");
    // 94 m x 3.28084 is 308.4 ft, shown as 308. The pace of 11.5 that walk() left in the record
    // must not appear, since a hike shows its gain.
    hike.elevationGain = 94;
    const auto imperial = shareCardFields(hike, UnitSystem::imperial);
    EXPECT_EQ(imperial.paceOrElevationValue, QStringLiteral("308")) << "feet beside miles";
    EXPECT_EQ(imperial.paceOrElevationUnit, QStringLiteral("ft"));
    EXPECT_EQ(imperial.distanceUnit, QStringLiteral("miles"));
}

TEST(ActivityShareInputs, DisplayedRouteSmoothsThreePointsOrMoreTwice)
{
    // Two points have no corner to round, so they come back unchanged.
    const std::vector<health::Location> two{at(1, 1), at(2, 2)};
    EXPECT_EQ(displayedRoute(two), two);
    const std::vector<health::Location> three{at(0, 0), at(0, 4), at(4, 4)};
    const auto smoothed = displayedRoute(three);
    // A pass keeps both ends and replaces each leg by points at a quarter and three quarters of
    // it. Three points have two legs, so 2 x 2 + 2 = 6 points after the first pass, and 5 x 2 + 2
    // = 12 after the second.
    ASSERT_EQ(smoothed.size(), 3u * 4); // n points become 2n, twice
    EXPECT_EQ(smoothed.front(), three.front());
    EXPECT_EQ(smoothed.back(), three.back());
    // The first pass puts a point at longitude 1 (a quarter of the way to 4); the second a quarter of that.
    EXPECT_DOUBLE_EQ(smoothed[1].longitude, 0.25);
}

TEST(ActivityShareInputs, ALongRouteIsThinnedToABoundedLine)
{
    std::vector<health::Location> route;
    for (int i = 0; i < 300001; ++i)
        route.push_back(at(0.00001 * i, 0.00002 * i));
    // Two passes of smoothing would turn 300001 points into 1200004. The line must still come out
    // at exactly the maximum, with both ends of the recorded route in place.
    const auto shown = displayedRoute(route);
    EXPECT_EQ(shown.size(), maximumDrawnRoutePoints);
    EXPECT_EQ(shown.front(), route.front());
    EXPECT_EQ(shown.back(), route.back());

    // 300001 points have 300000 steps between them; 11 points leave 10 gaps, so a kept point falls
    // on each 30000th index, the last one included.
    const auto thinned = thinnedRoute(route, 11);
    ASSERT_EQ(thinned.size(), 11u);
    for (size_t i = 0; i < thinned.size(); ++i)
        EXPECT_EQ(thinned[i], route[i * 30000]) << "evenly spread, at " << i;
    EXPECT_EQ(thinnedRoute(route, 0).size(), 2u) << "at least both ends";
    const std::vector<health::Location> few(route.begin(), route.begin() + 5);
    // A route shorter than the limit is returned as it is, not padded or resampled.
    EXPECT_EQ(thinnedRoute(few, 11), few);
}

// The members are built in the order they are declared, and that order matters: the repository
// needs the folder's path, and the services need the repository. Going down in reverse, the inputs
// are destroyed before the services they point to, and the repository before its folder is
// removed.
struct InputsFixture
{
    InputsFixture()
    {
        // The walk is stored before a test sets an identifier, because the record is looked up at
        // that moment.
        repository.upsert(walk());
        inputs.setUnitSystem(UnitSystem::metric);
        inputs.setServices(&records.services);
    }
    /// The database's record and kept place; the route questions wait for the test's answers.
    test::ScriptedDetailServices scripted()
    {
        test::ScriptedDetailServices scripted;
        scripted.stored = [this](const QUuid& id) { return repository.get(id); };
        scripted.storedLocation = [this](const QUuid& id) { return repository.getLocation(id); };
        // The completion is kept and not called, which leaves the route question open until
        // answer(). Both lists grow together, so an index means the same question in asked and in
        // pending.
        scripted.route = [this](const WorkoutData& workout, ActivityShareInputs::RouteCompletion done) {
            asked.append(workout.id);
            pending.push_back(std::move(done));
        };
        return scripted;
    }
    /// Answers the oldest open route question from a thread of its own, as the store does.
    void answer(size_t index, std::optional<std::vector<health::Location>> locations)
    {
        // Answered entries stay in the list, so the second question of a test is index 1 even
        // after the first was answered. Joining the thread before draining makes sure that
        // whatever the completion posted to the main thread is already queued, and so handled
        // before the test looks.
        std::thread([done = pending.at(index), locations] { done(locations); }).join();
        ASSERT_TRUE(vexlo::testing::drainMainThread());
    }

    QTemporaryDir container;
    WorkoutRepository repository{container.path()};
    test::HeldDetailServices records{scripted()};
    ActivityShareInputs inputs;
    QList<QUuid> asked;
    std::vector<ActivityShareInputs::RouteCompletion> pending;
};

TEST(ActivityShareInputs, LoadsTheWorkoutByIdentifierThenItsSmoothedRoute)
{
    InputsFixture f;
    // The spy is attached before the identifier is set, so an early signal would be counted too.
    QSignalSpy routes(&f.inputs, &ActivityShareInputs::routeLoaded);
    f.inputs.setWorkoutId(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    // Nothing was drained since the identifier was set: the record is there as soon as
    // setWorkoutId returns, while the route is still open.
    ASSERT_TRUE(f.inputs.loaded());
    EXPECT_EQ(f.inputs.workout(), walk());
    EXPECT_EQ(workoutFromValue(f.inputs.workoutVariant()), walk());
    EXPECT_EQ(f.inputs.workoutName(), QStringLiteral("Outdoor Walk"));
    EXPECT_EQ(f.inputs.durationValue(), QStringLiteral("1h 2m 3s"));
    EXPECT_EQ(f.inputs.workoutIcon(), QStringLiteral("figure.walk"));
    EXPECT_TRUE(f.inputs.routeColor().isValid());
    EXPECT_FALSE(f.inputs.routeResolved());
    EXPECT_EQ(f.asked, QList<QUuid>{workoutId});

    f.answer(0, std::vector<health::Location>{at(0, 0), at(0, 4), at(4, 4)});
    EXPECT_TRUE(f.inputs.routeResolved());
    EXPECT_EQ(routes.count(), 1);
    // Three recorded points smoothed twice give 3 x 4 = 12.
    EXPECT_EQ(f.inputs.routeCoordinates().size(), 12);
    EXPECT_EQ(f.inputs.property("routeCoordinates").value<QList<maps::Coordinate>>().size(), 12);
}

TEST(ActivityShareInputs, WithoutARouteTheStoredPlaceStandsInAndOtherwiseNothing)
{
    InputsFixture f;
    f.inputs.setWorkoutId(workoutId.toString(QUuid::WithoutBraces));
    // No route and no stored place still resolves the question, with an empty line, so a view need
    // not wait forever.
    f.answer(0, std::nullopt);
    EXPECT_TRUE(f.inputs.routeResolved());
    EXPECT_TRUE(f.inputs.routeCoordinates().isEmpty());

    ASSERT_TRUE(f.repository.saveLocation(51.5, -0.12, workoutId));
    // Going through an empty identifier makes the same workout load again: its route is asked for
    // a second time and answered below as question 1.
    f.inputs.setWorkoutId(QString());
    f.inputs.setWorkoutId(workoutId.toString(QUuid::WithoutBraces).toUpper());
    // An empty route counts as no route, just like nullopt above. This time a place is stored, and
    // it becomes the single coordinate.
    f.answer(1, std::vector<health::Location>{});
    ASSERT_EQ(f.inputs.routeCoordinates().size(), 1);
    EXPECT_DOUBLE_EQ(f.inputs.routeCoordinates().front().latitude, 51.5);
}

TEST(ActivityShareInputs, AnUnknownWorkoutLoadsNothingAndALateRouteOfAnotherIsDropped)
{
    InputsFixture f;
    f.inputs.setWorkoutId(workoutId.toString());
    f.inputs.setWorkoutId(QStringLiteral("not a uuid"));
    EXPECT_FALSE(f.inputs.loaded());
    EXPECT_EQ(f.inputs.workoutName(), QString());
    EXPECT_EQ(f.asked.size(), 1); // nothing to ask for an unknown workout
    // The first workout's answer arrives after the identifier has changed. It must be ignored, or
    // the sheet would show a route that belongs to no loaded workout.
    f.answer(0, std::vector<health::Location>{at(1, 1), at(2, 2)});
    EXPECT_FALSE(f.inputs.routeResolved());
    EXPECT_TRUE(f.inputs.routeCoordinates().isEmpty());

    // This identifier is well formed but has no record, so it loads nothing, just like text that
    // does not parse.
    f.inputs.setWorkoutId(QUuid::createUuid().toString());
    EXPECT_FALSE(f.inputs.loaded());
}

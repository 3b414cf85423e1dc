// The workout detail screen's state: what its loads ask for and set, the effort writes with their optimistic
// value and revert, deletion, the review request and the viewing activity. The store is canned and answers on a
// queue of its own, as the real one answers on the health store's; answers can be held back and released later.
#include "app/activity/detail/ActivityDetailModel.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/ActivityDetailStores.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/SettingsSuite.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/health/HealthStore.h"
#include "platform/maps/MapCoordinate.h"
#include "platform/ui/SystemVersion.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace vexlo::activity {
namespace {

// Drives ActivityDetailModel through its loads, effort writes, deletion, coach feedback and
// stopping, mostly against canned services. A service call is noted in Store at once, its answer
// runs on the store's own queue, and the model takes it up when the main thread is drained, so a
// test can look at the state between those steps. The usual order is to set the answers and the
// names to hold, start a model, then release and settle. Coach adds hand-finished generations on
// top of Store, and the review and coach fixtures install a fixed clock so that delays pass only
// when advanced. Two tests run over real stores in a temporary directory instead.
const QDateTime morning(QDate(2026, 5, 4), QTime(7, 0), QTimeZone::utc());

// Every call makes a new random id, so a test that keys an effort or feedback to the workout must
// keep the returned value. The 1800 s and 3000 m lie above the limits for a short note, so full
// feedback is the default case.
WorkoutData workout(const QString& type, std::optional<bool> isIndoor = std::nullopt, QDateTime start = morning)
{
    WorkoutData data;
    data.id = QUuid::createUuid();
    data.workoutType = type;
    data.startDate = start;
    data.endDate = start.addSecs(1800);
    data.duration = 1800;
    data.distance = 3000;
    data.isIndoor = isIndoor;
    return data;
}

// Only the position and the altitude vary; the remaining fields are the same for every point, so
// differences in a smoothed route come from these three arguments alone.
health::Location place(double latitude, double longitude, double altitude = 0)
{
    return {latitude, longitude, altitude, 5, 3, -1, -1, morning};
}

class VersionScope
{
public:
    // Declare the scope before the model, so that the model is destroyed while the version still
    // holds. The destructor sets 0, not the version found here, so an inner scope would also end
    // an outer one.
    explicit VersionScope(int version) { SystemVersion::setMajorVersion(version); }
    ~VersionScope() { SystemVersion::setMajorVersion(0); }
};

/// The canned store. Every call is noted by name; its answer goes to the store's queue at once, or waits in
/// `held` while its name is in `holding` until `release`.
class Store
{
public:
    Store() = default;
    ~Store()
    {
        // Replies on the queue capture this store and read its members. The empty synchronous job
        // returns once those queued before it have run, so none is left to touch the members as
        // they go.
        queue.sync([] {});
    }

    // The answers.
    std::optional<std::vector<health::Location>> route;
    std::optional<WorkoutCoordinate> storedLocation;
    // Starts as an empty list, not as nullopt, so that "no samples" and "no answer from the store"
    // can be told apart; a test that wants the second sets it.
    std::optional<QList<DistanceSample>> distanceSamples = QList<DistanceSample>{};
    std::optional<WorkoutRecordingDevice> device;
    // Not owned. While it is null there are no earlier workouts; a test that needs some points it
    // at a real repository, which then does the filtering, sorting and limiting itself.
    WorkoutRepository* repository = nullptr;
    std::optional<qint64> steps;
    std::optional<QList<HeartRateSample>> heartRate;
    std::optional<HeartRateZones> systemZones;
    double maxHeartRate = 0;
    bool effortAvailable = true;
    // The cache answers inside the call, while healthEfforts answers through the queue. Giving one
    // workout different records in the two shows which source a value on the screen came from.
    QHash<QUuid, WorkoutEffort> cachedEfforts;
    QHash<QUuid, WorkoutEffort> healthEfforts;
    bool authorized = true;
    // Holds either a record or an error. It is read when the reply runs, not when the save is
    // asked for.
    WorkoutEffort::WriteResult saveResult = WorkoutEffort{};
    WorkoutEffort::WriteResult clearResult = WorkoutEffort{};
    WorkoutDeletionResult deletion;

    // What was asked.
    QStringList asked;
    QList<int> savedScores;
    // The list of asked names only says "effort", so the ids are kept apart here; the order shows
    // that earlier workouts are looked up one after another.
    QList<QUuid> effortsAsked;
    QList<std::pair<QString, QVariantMap>> events;
    QList<std::pair<ReviewRequestManager::Trigger, std::chrono::milliseconds>> reviews;
    int reviewActionsRun = 0;
    // Atomic because the store's queue counts up while the test thread reads. It counts answers
    // that ran, even those the model ignored, which proves that a late answer was really
    // delivered.
    std::atomic<int> answersRun = 0;

    // Looked at when a call is made, so a name has to be in here before the model asks. Adding it
    // later does not stop a reply that is already queued.
    QSet<QString> holding;

    void release(const QString& name)
    {
        // The name leaves the set before the replies go out, so a follow-up call made by one of
        // these answers is not held. A test that wants to hold the next call must set the name
        // again.
        holding.remove(name);
        for (auto& reply : held.take(name))
            queue.async(std::move(reply));
    }

    /// Until every answer sent has been applied, including answers to calls those answers made.
    void settle()
    {
        // An answer goes from the queue to the main thread, and handling it may ask something new.
        // Each round carries such a chain one link further, so four rounds cover short chains
        // only; a longer one needs another settle. A failed ASSERT here leaves this method, not
        // the calling test.
        for (int round = 0; round < 4; ++round) {
            queue.sync([] {});
            ASSERT_TRUE(testing::drainMainThread(2));
        }
    }

    test::ScriptedDetailServices services()
    {
        // Every function below captures this store, so the store must outlive each model it is
        // attached to. Calls that go through reply can be held; the stored location, earlier
        // workouts, cached effort, maximum heart rate and effort availability answer inside the
        // call and cannot.
        test::ScriptedDetailServices s;
        // The answer field is read inside the inner function, when the reply runs. A test may
        // therefore start the load with the reply held and still choose what it will say.
        s.route = [this](const WorkoutData&, auto answer) { reply("route", [this, answer] { answer(route); }); };
        s.storedLocation = [this](const QUuid&) {
            asked.append("storedLocation");
            return storedLocation;
        };
        s.distanceSamples = [this](const WorkoutData&, auto answer) {
            reply("distanceSamples", [this, answer] { answer(distanceSamples); });
        };
        s.recordingDevice = [this](const QUuid&, auto answer) {
            reply("recordingDevice", [this, answer] { answer(device); });
        };
        s.previousWorkouts = [this](const QString& type, const WorkoutRepository::IndoorFilter& indoor,
                                    const QDateTime& before, int limit) {
            asked.append("previousWorkouts");
            return repository ? repository->previousWorkouts(type, indoor, before, limit) : QList<WorkoutData>{};
        };
        s.stepCount = [this](const QDateTime&, const QDateTime&, auto answer) {
            reply("stepCount", [this, answer] { answer(steps); });
        };
        s.heartRate = [this](const WorkoutData&, auto answer) {
            reply("heartRate", [this, answer] { answer(heartRate); });
        };
        s.systemZones = [this](const QUuid&, auto answer) {
            reply("systemZones", [this, answer] { answer(systemZones); });
        };
        s.maxHeartRate = [this] { return maxHeartRate; };
        s.effortAvailable = [this] { return effortAvailable; };
        s.cachedEffort = [this](const QUuid& id) -> std::optional<WorkoutEffort> {
            // Noted although it answers at once, so that a test can show the cache was not even
            // read.
            asked.append("cachedEffort");
            if (cachedEfforts.contains(id))
                return cachedEfforts.value(id);
            return std::nullopt;
        };
        s.effort = [this](const QUuid& id, WorkoutEffort::Completion answer) {
            effortsAsked.append(id);
            reply("effort", [this, id, answer] {
                // A workout without an entry answers nullopt, which is how the health store says
                // it has no record; the reply still runs and the model can move on.
                answer(healthEfforts.contains(id) ? std::optional(healthEfforts.value(id)) : std::nullopt);
            });
        };
        s.requestEffortAuthorization = [this](auto answer) {
            reply("authorization", [this, answer] { answer(authorized); });
        };
        s.saveEffort = [this](int score, const QUuid&, WorkoutEffort::WriteCompletion answer) {
            savedScores.append(score);
            reply("saveEffort", [this, answer] { answer(saveResult); });
        };
        s.clearEffort = [this](const QUuid&, WorkoutEffort::WriteCompletion answer) {
            reply("clearEffort", [this, answer] { answer(clearResult); });
        };
        s.deleteWorkout = [this](const WorkoutData&, auto answer) {
            reply("deleteWorkout", [this, answer] { answer(deletion); });
        };
        s.analytics = [this](const QString& event, const QVariantMap& properties) {
            events.append({event, properties});
        };
        // As the review manager does: the action runs on the GUI thread after the delay of the installed clock.
        s.review = [this](const ReviewRequestManager::Trigger& trigger, std::chrono::milliseconds delay,
                          std::function<void()> action) {
            reviews.append({trigger, delay});
            Timer::singleShot(delay, &timerContext, [this, action] {
                // Counted before the action runs, so an action that finds its model stopped or
                // gone and does nothing still leaves a trace.
                ++reviewActionsRun;
                action();
            });
        };
        return s;
    }

private:
    void reply(const QString& name, std::function<void()> answer)
    {
        // The name is noted on the caller's side before anything is queued or held, so a test can
        // check what was asked directly after start().
        asked.append(name);
        auto run = [this, answer = std::move(answer)] {
            ++answersRun;
            answer();
        };
        if (holding.contains(name))
            held[name].append(std::move(run));
        else
            queue.async(std::move(run));
    }

    // Replies wait here per name in the order they were asked. Two open calls of the same name are
    // thus released oldest first, which the retry test needs for its stale answer.
    QHash<QString, QList<std::function<void()>>> held;
    /// The review delays end with the store.
    QObject timerContext;
    // Declared last, so it is destroyed first, while the members its replies use still exist.
    SerialQueue queue{QStringLiteral("test.activityDetail.store")};
};

class ActivityDetailModelTest : public ::testing::Test
{
protected:
    // The settings are reached through static keys, so a value written by one test, such as the
    // unit system, would reach the next. They are reset before each test as well as after it, so a
    // test does not depend on what ran earlier.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    /// A model over `store` for `data`, started.
    std::unique_ptr<ActivityDetailModel> started(const WorkoutData& data)
    {
        auto model = std::make_unique<ActivityDetailModel>();
        model->setSettings(&settings);
        test::attachServices(*model, store.services());
        model->setUserActivities(&userActivities);
        // The services and the workout have to be in place before start(), which sends the queries
        // within the call and asks nothing without a workout. On return no queued answer has been
        // applied yet: that takes a drained main thread, so callers can still attach a spy and
        // miss nothing.
        model->setProperty("workout", workoutValue(data));
        model->start();
        return model;
    }

    static std::optional<WorkoutEffort> effortOf(const ActivityDetailModel& model)
    {
        return effortFromValue(model.property("effort"));
    }
    static std::optional<WorkoutEffortError> errorOf(const ActivityDetailModel& model)
    {
        return effortErrorFromValue(model.property("effortError").value<EffortErrorValue>());
    }
    static bool flag(const ActivityDetailModel& model, const char* name) { return model.property(name).toBool(); }

    // These members outlive the models, which are locals of the test bodies. The model is given
    // plain pointers to the first two, so this order of lifetimes must stay.
    SettingsManager settings;
    intents::UserActivityCenter userActivities; // outlives the models of a test
    Store store;
};

// Loads ----------------------------------------------------------------------------------------------------------

TEST_F(ActivityDetailModelTest, StartsInTheLoadingStateWithTheSheetAtMedium)
{
    ActivityDetailModel model;
    model.setSettings(&settings);
    EXPECT_TRUE(flag(model, "isLoadingRoute"));
    EXPECT_FALSE(flag(model, "hasRoute"));
    EXPECT_FALSE(flag(model, "isStatsSheetPresented"));
    EXPECT_EQ(model.property("selectedDetent").toInt(), 1);
    // An invalid variant means "not known" and stays distinct from zero steps.
    EXPECT_FALSE(model.property("stepCount").isValid());
    EXPECT_FALSE(model.property("effort").isValid());
    // Without a workout, starting asks nothing.
    test::attachServices(model, store.services());
    model.start();
    EXPECT_TRUE(store.asked.isEmpty());
}

TEST_F(ActivityDetailModelTest, TheSheetOpensOnceTheQueriesAreAskedBeforeAnyAnswer)
{
    // All seven queued queries are held, so everything checked before settling is the state before
    // any answer. The earlier workouts are not in the list because that call answers at once and
    // cannot be held.
    store.holding = {"route", "distanceSamples", "recordingDevice", "stepCount", "heartRate", "systemZones", "effort"};
    const auto model = started(workout("Walking"));
    EXPECT_TRUE(flag(*model, "isStatsSheetPresented"));
    EXPECT_TRUE(flag(*model, "isLoadingRoute"));
    for (const char* query :
         {"route", "distanceSamples", "recordingDevice", "previousWorkouts", "stepCount", "heartRate", "systemZones"})
        EXPECT_TRUE(store.asked.contains(query)) << query;
    // With every reply held, settling delivers nothing; the flags must not turn true merely
    // because time passed.
    store.settle();
    EXPECT_FALSE(flag(*model, "heartRateResolved"));
    EXPECT_FALSE(flag(*model, "workoutMetricsLoaded"));
}

TEST_F(ActivityDetailModelTest, TheKindDecidesWhichAnswersTheMetricsWaitFor)
{
    struct Case
    {
        const char* type;
        bool asksSteps;
        bool asksDistance;
    };
    const Case cases[] = {
        {"Yoga", false, false}, {"Cycling", false, true},   {"Walking", true, true},
        {"Hiking", true, true}, {"Swimming", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        store.asked.clear();
        // Steps are canned for every kind, so an empty step count for Yoga shows that the question
        // was not asked, not that the answer was missing.
        store.steps = 4210;
        store.holding = {"heartRate", "systemZones", "stepCount", "distanceSamples"};
        const auto model = started(workout(c.type));
        EXPECT_EQ(store.asked.contains("stepCount"), c.asksSteps);
        EXPECT_EQ(store.asked.contains("distanceSamples"), c.asksDistance);

        // Heart rate and zones are waited for with every kind; steps and distance join only where
        // the table says they are asked. Yoga therefore waits for two answers and Walking for
        // four.
        QStringList required{"heartRate", "systemZones"};
        if (c.asksSteps)
            required.append("stepCount");
        if (c.asksDistance)
            required.append("distanceSamples");
        // Releases one answer per round and checks before each that the metrics are still open.
        // For Walking the flag stays false through three answers and turns true with the fourth.
        // The route, the device and the effort are not held, so their arrival alone must not
        // complete the metrics either.
        for (const QString& name : required) {
            store.settle();
            EXPECT_FALSE(flag(*model, "workoutMetricsLoaded")) << "before " << name.toStdString();
            EXPECT_FALSE(flag(*model, "feedbackResolved"));
            store.release(name);
        }
        store.settle();
        EXPECT_TRUE(flag(*model, "workoutMetricsLoaded"));
        EXPECT_TRUE(flag(*model, "heartRateResolved"));
        EXPECT_TRUE(flag(*model, "zonesResolved"));
        // A query that is not asked leaves its own flag false. workoutMetricsLoaded thus means
        // that the needed answers are in, not that all the single flags are true.
        EXPECT_EQ(flag(*model, "stepCountResolved"), c.asksSteps);
        EXPECT_EQ(flag(*model, "distanceSamplesResolved"), c.asksDistance);
        EXPECT_EQ(model->property("stepCount"), c.asksSteps ? QVariant(qint64(4210)) : QVariant());
        // No language model: the feedback is resolved without content and nothing generates.
        EXPECT_TRUE(flag(*model, "feedbackResolved"));
        EXPECT_FALSE(flag(*model, "isGeneratingFeedback"));
        EXPECT_FALSE(model->property("aiFeedback").isValid());
    }
}

TEST_F(ActivityDetailModelTest, EmptyAnswersStillResolveTheirFlags)
{
    // Together with the defaults for steps, heart rate, zones and device, this makes those answers
    // come back without data. Each must still count as an answer, or the metrics would stay open
    // for good.
    store.distanceSamples = std::nullopt;
    const auto model = started(workout("Running"));
    store.settle();
    EXPECT_TRUE(flag(*model, "workoutMetricsLoaded"));
    EXPECT_FALSE(model->property("stepCount").isValid());
    EXPECT_TRUE(model->property("heartRateSamples").value<QList<HeartRateSampleValue>>().isEmpty());
    EXPECT_TRUE(model->property("splits").toList().isEmpty());
    EXPECT_FALSE(model->property("recordingDevice").value<RecordingDeviceValue>().hasDevice);
}

TEST_F(ActivityDetailModelTest, SamplesAndTheDeviceArriveAsValues)
{
    store.heartRate = QList<HeartRateSample>{{morning, 120}, {morning.addSecs(5), 131}};
    store.device = WorkoutRecordingDevice{"Apple Watch", "applewatch"};
    const auto model = started(workout("Yoga"));
    store.settle();
    // The samples are turned back from the values the property exposes and compared as a whole, so
    // a time or a reading lost on the way shows up.
    EXPECT_EQ(heartRateSamplesFromValues(model->property("heartRateSamples").value<QList<HeartRateSampleValue>>()),
              *store.heartRate);
    EXPECT_EQ(recordingDeviceFromValue(model->property("recordingDevice").value<RecordingDeviceValue>()), store.device);
}

TEST_F(ActivityDetailModelTest, EarlierWorkoutsMatchThePlaceOnlyForKindsThatHaveOne)
{
    QTemporaryDir container;
    WorkoutRepository repository{container.path()};
    store.repository = &repository;
    // Stores a workout the given number of days before this one and returns its id; a negative
    // number places it after, as the last Walking entry does.
    const auto earlier = [&](const QString& type, std::optional<bool> indoor, int daysBefore) {
        WorkoutData data = workout(type, indoor, morning.addDays(-daysBefore));
        EXPECT_TRUE(repository.upsert(data));
        return data.id;
    };
    const QUuid indoorWalk1 = earlier("Walking", true, 1);
    earlier("Walking", false, 2);
    const QUuid indoorWalk3 = earlier("Walking", true, 3);
    earlier("Walking", false, 4);
    const QUuid unknownWalk = earlier("Walking", std::nullopt, 5);
    earlier("Running", true, 1);
    earlier("Walking", true, -1); // after this workout
    QList<QUuid> yoga;
    for (int day = 1; day <= 7; ++day)
        yoga.append(earlier("Yoga", day % 2 == 0, day));

    struct Case
    {
        const char* type;
        std::optional<bool> indoor;
        QList<QUuid> expected;
    };
    // An indoor walk matches days 1 and 3 only: the outdoor ones, the unknown one, the run and the
    // later walk drop out. An unset place matches only the walk whose place is also unset, not
    // every walk. Yoga ignores the place, so days 1 to 5 come back mixed, cut at five of the
    // seven.
    const Case cases[] = {
        {"Walking", true, {indoorWalk1, indoorWalk3}},
        {"Walking", std::nullopt, {unknownWalk}},
        {"Yoga", true, yoga.mid(0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto model = started(workout(c.type, c.indoor));
        QList<QUuid> ids;
        for (const WorkoutData& data : workoutsFromValues(model->property("previousWorkouts")))
            ids.append(data.id);
        EXPECT_EQ(ids, c.expected);
        store.settle();
    }
    // The store belongs to the fixture and outlives this local repository, so the pointer must not
    // stay behind.
    store.repository = nullptr;
}

TEST_F(ActivityDetailModelTest, RoutesOfThreeOrMorePointsAreSmoothedTwice)
{
    struct Case
    {
        std::vector<health::Location> route;
        QList<maps::Coordinate> firstThree;
        qsizetype count;
    };
    // One pass keeps both ends and puts two points on each segment, at a quarter and at three
    // quarters of its length. Three points have two segments and become 2 * 2 + 2 = 6; six points
    // have five segments and become 5 * 2 + 2 = 12. One or two points have no corner and pass
    // unchanged.
    const Case cases[] = {
        {{place(1, 2)}, {{1, 2}}, 1},
        {{place(0, 0), place(0, 4)}, {{0, 0}, {0, 4}}, 2},
        // One pass gives (0,0) (0,1) (0,3) (1,4) (3,4) (4,4); the second cuts each of those five corners again.
        {{place(0, 0, 10), place(0, 4, 30), place(4, 4, 50)}, {{0, 0}, {0, 0.25}, {0, 0.75}}, 12},
    };
    double lastSecondAltitude = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        store.route = c.route;
        store.asked.clear();
        const auto model = started(workout("Walking"));
        QSignalSpy loaded(model.get(), &ActivityDetailModel::routeLoaded);
        store.settle();
        const QList<maps::Coordinate> coordinates =
            model->property("routeCoordinates").value<QList<maps::Coordinate>>();
        ASSERT_EQ(coordinates.size(), c.count);
        EXPECT_EQ(coordinates.mid(0, c.firstThree.size()), c.firstThree);
        // The route must still end where the recording ended; a cut without fixed ends would
        // shorten it on each pass.
        EXPECT_EQ(coordinates.last(), (maps::Coordinate{c.route.back().latitude, c.route.back().longitude}));
        const auto locations = locationsFromValues(model->property("routeLocations").value<QList<RouteLocation>>());
        ASSERT_EQ(qsizetype(locations.size()), c.count);
        EXPECT_EQ(locations.front().altitude, c.route.front().altitude);
        // A single point has no second location to read. Each longer case overwrites the value, so
        // after the loop it belongs to the route of twelve points.
        if (locations.size() > 1)
            lastSecondAltitude = locations[1].altitude;
        EXPECT_TRUE(flag(*model, "hasRoute"));
        EXPECT_FALSE(flag(*model, "isLoadingRoute"));
        EXPECT_EQ(loaded.size(), 1);
        // The stored place is a fallback and is not even read once a route has arrived.
        EXPECT_FALSE(store.asked.contains("storedLocation"));
    }
    // Altitude is cut like the coordinates: a quarter of the way from 10 m to the first pass's 15 m.
    EXPECT_DOUBLE_EQ(lastSecondAltitude, 11.25);
}

TEST_F(ActivityDetailModelTest, WithoutARouteTheStoredPlaceStandsIn)
{
    struct Case
    {
        std::optional<std::vector<health::Location>> route;
        std::optional<WorkoutCoordinate> stored;
    };
    // A missing route and an empty one are treated alike. With a stored place the screen gets one
    // coordinate and counts as having a route; without one it stops loading, has no route and
    // sends no routeLoaded.
    const Case cases[] = {
        {std::nullopt, WorkoutCoordinate{47.37, 8.54}},
        {std::vector<health::Location>{}, WorkoutCoordinate{47.37, 8.54}},
        {std::nullopt, std::nullopt},
        {std::vector<health::Location>{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.has_value());
        store.route = c.route;
        store.storedLocation = c.stored;
        const auto model = started(workout("Walking"));
        QSignalSpy loaded(model.get(), &ActivityDetailModel::routeLoaded);
        store.settle();
        EXPECT_FALSE(flag(*model, "isLoadingRoute"));
        EXPECT_EQ(flag(*model, "hasRoute"), c.stored.has_value());
        EXPECT_EQ(loaded.size(), c.stored ? 1 : 0);
        const auto coordinates = model->property("routeCoordinates").value<QList<maps::Coordinate>>();
        if (c.stored)
            EXPECT_EQ(coordinates, (QList<maps::Coordinate>{{c.stored->latitude, c.stored->longitude}}));
        else
            EXPECT_TRUE(coordinates.isEmpty());
        EXPECT_TRUE(model->property("routeLocations").value<QList<RouteLocation>>().isEmpty());
    }
}

TEST_F(ActivityDetailModelTest, RetryAsksAgainAndAStaleAnswerIsIgnored)
{
    store.holding = {"route"};
    const auto model = started(workout("Walking"));
    store.release("route"); // no route
    store.settle();
    EXPECT_FALSE(flag(*model, "isLoadingRoute"));
    EXPECT_FALSE(flag(*model, "hasRoute"));

    store.route = std::vector<health::Location>{place(1, 1), place(2, 2)};
    // The release above took the name out of the set, so it has to be put back before the retries,
    // or their answers would go straight through.
    store.holding = {"route"};
    model->loadRoute();
    EXPECT_TRUE(flag(*model, "isLoadingRoute"));
    model->loadRoute(); // a second retry while the first is out: only its answer counts
    // One query from start() and one from each retry: loadRoute does not wait for an open query
    // but replaces it.
    EXPECT_EQ(store.asked.count("route"), 3);
    QSignalSpy loaded(model.get(), &ActivityDetailModel::routeLoaded);
    store.release("route");
    store.settle();
    EXPECT_TRUE(flag(*model, "hasRoute"));
    // Both held answers carry the same two points, so the route alone could not show that one was
    // dropped. The single signal does.
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(model->property("routeCoordinates").value<QList<maps::Coordinate>>().size(), 2);
}

TEST_F(ActivityDetailModelTest, SwitchingTheUnitsRebuildsTheSplitsFromTheSameSamples)
{
    Settings::unitSystem().write(UnitSystem::metric);
    // One sample of 3000 m in 1500 s is an even 2 m/s, so each of the three kilometre splits lasts
    // 500 s. In miles the same stretch gives one full split of 1609.344 m and a partial one of
    // 1390.656 m.
    store.distanceSamples = QList<DistanceSample>{{morning, morning.addSecs(1500), 3000}};
    const auto model = started(workout("Running"));
    store.settle();
    const auto splitsOf = [&] { return splitsFromValues(model->property("splits")); };
    ASSERT_EQ(splitsOf().size(), 3);
    EXPECT_DOUBLE_EQ(splitsOf()[0].distanceMeters, 1000);
    EXPECT_DOUBLE_EQ(splitsOf()[0].duration, 500);

    Settings::unitSystem().write(UnitSystem::imperial);
    // Read without settling: the change of units reaches the splits within the write itself.
    ASSERT_EQ(splitsOf().size(), 2);
    EXPECT_DOUBLE_EQ(splitsOf()[0].distanceMeters, 1609.344);
    EXPECT_TRUE(splitsOf()[1].isPartial);
    // The model keeps the samples and cuts them anew; switching the units must not send a second
    // query.
    EXPECT_EQ(store.asked.count("distanceSamples"), 1);

    // Once the screen is gone the units no longer reach it.
    model->stop();
    Settings::unitSystem().write(UnitSystem::metric);
    // Still the two imperial splits. Had the stopped model followed the setting, there would be
    // three again.
    EXPECT_EQ(splitsOf().size(), 2);
}

TEST_F(ActivityDetailModelTest, ZonesComeFromTheHealthStoreElseFromTheMaximumHeartRate)
{
    HeartRateZones system = HeartRateZones::defaultZones(200);
    // A changed duration in one zone makes this record differ from any set built by defaultZones,
    // so equality below shows that the health store's record was taken over whole.
    system.zones[2].recordedDuration = 600;
    struct Case
    {
        const char* name;
        int version;
        std::optional<HeartRateZones> systemZones;
        double storedMax;
        HeartRateZones expected;
        bool asksSystem;
    };
    // The health store's zones win over a stored maximum of 180. Without them the stored maximum
    // counts, and zero or a negative number reads as none stored, which gives the zones for 190.
    // At version 26 the health store is not asked, so its canned zones have no effect and 176
    // decides.
    const Case cases[] = {
        {"system", 27, system, 180, system, true},
        {"stored maximum", 27, std::nullopt, 176, HeartRateZones::defaultZones(176), true},
        {"nothing stored", 27, std::nullopt, 0, HeartRateZones::defaultZones(190), true},
        {"negative stored", 27, std::nullopt, -5, HeartRateZones::defaultZones(190), true},
        {"older system", 26, system, 176, HeartRateZones::defaultZones(176), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionScope version(c.version);
        store.asked.clear();
        store.systemZones = c.systemZones;
        store.maxHeartRate = c.storedMax;
        const auto model = started(workout("Yoga"));
        store.settle();
        EXPECT_EQ(store.asked.contains("systemZones"), c.asksSystem);
        EXPECT_EQ(heartRateZonesFromValue(model->property("heartRateZones")), c.expected);
        EXPECT_TRUE(flag(*model, "zonesResolved"));
    }
}

/// The screen's services over real stores: an empty health store and the workout database of a test.
struct StoreBackedServices
{
    // Both databases lie in the given directory, so a test must declare its temporary directory
    // first and let it outlive this object.
    explicit StoreBackedServices(const QString& container)
        : health(health::HealthStore::open(container + QStringLiteral("/health.sqlite"))), repository(container)
    {
    }

    // The members below take references to the ones above them, starting with this store, so the
    // order of declaration is also the order they must be built in, and the reverse of how they
    // are taken down.
    std::unique_ptr<health::HealthStore> health;
    DataStore steps{*health, test::noStepStoreServices()};
    WorkoutRepository repository;
    DataStoreWorkouts workouts{*health, repository, settingsSuite()};
    StoreWorkoutDetailRecords records{workouts, repository, steps};
    HealthEffortRatings effort{*health, repository};
    test::ScriptedDetailServices rest;
    // The single scripted object fills the last two places, for which these tests need no real
    // store.
    ActivityDetailServices services{records, effort, rest, rest};
};

TEST_F(ActivityDetailModelTest, StoresThatKnowNothingOfTheWorkoutAnswerEmpty)
{
    QTemporaryDir container;
    StoreBackedServices stores(container.path());
    ActivityDetailModel model;
    model.setServices(&stores.services);
    model.setSettings(&settings);
    model.setProperty("workout", workoutValue(workout("Walking")));
    model.start();
    // The real stores answer in their own time, so settling a canned queue is no use here. The
    // route is waited for on its own because it is not among the answers that complete the
    // metrics.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flag(model, "workoutMetricsLoaded") && !flag(model, "isLoadingRoute"); }));
    EXPECT_FALSE(flag(model, "hasRoute"));
    EXPECT_FALSE(model.property("stepCount").isValid());
    EXPECT_TRUE(model.property("previousWorkouts").toList().isEmpty());
    EXPECT_EQ(heartRateZonesFromValue(model.property("heartRateZones")), HeartRateZones::defaultZones(190));
    model.stop();
}

TEST_F(ActivityDetailModelTest, TheStoreServicesReadTheWorkoutDatabase)
{
    QTemporaryDir container;
    StoreBackedServices stores(container.path());
    WorkoutRepository& repository = stores.repository;
    const WorkoutData walk = workout("Walking", false);
    const WorkoutData earlier = workout("Walking", false, morning.addDays(-2));
    ASSERT_TRUE(repository.upsert(walk));
    ASSERT_TRUE(repository.upsert(earlier));
    ASSERT_TRUE(repository.saveLocation(47.37, 8.54, walk.id));

    ActivityDetailModel model;
    model.setServices(&stores.services);
    model.setSettings(&settings);
    model.setProperty("workout", workoutValue(walk));
    model.start();
    // The viewed walk is in the database as well but must not appear among its own earlier
    // workouts. The list can be compared straight after start() because the repository is read
    // within the call.
    EXPECT_EQ(workoutsFromValues(model.property("previousWorkouts")), QList<WorkoutData>{earlier});
    ASSERT_TRUE(QTest::qWaitFor([&] { return flag(model, "workoutMetricsLoaded") && !flag(model, "isLoadingRoute"); }));
    EXPECT_TRUE(flag(model, "hasRoute"));
    // The health store is empty, so this one coordinate can only be the location saved in the
    // database.
    EXPECT_EQ(model.property("routeCoordinates").value<QList<maps::Coordinate>>(),
              (QList<maps::Coordinate>{{47.37, 8.54}}));
    model.stop();
}

// Effort loads ---------------------------------------------------------------------------------------------------

TEST_F(ActivityDetailModelTest, EarlierEffortsComeFromTheCacheThenOneByOneFromTheHealthStore)
{
    QTemporaryDir container;
    WorkoutRepository repository{container.path()};
    store.repository = &repository;
    QList<QUuid> ids;
    for (int day = 1; day <= 5; ++day) {
        const WorkoutData data = workout("Yoga", std::nullopt, morning.addDays(-day));
        ASSERT_TRUE(repository.upsert(data));
        ids.append(data.id);
    }
    // The first workout has a rating of 7 beside a 3 and shows the rating; the second has no
    // rating and falls back to its 4. The third is cached with neither number, so it gives no
    // score and must be looked up in the health store, like the last two, which are not cached at
    // all.
    store.cachedEfforts = {
        {ids[0], {7, 3, true, std::nullopt}}, {ids[1], {std::nullopt, 4, false, std::nullopt}}, {ids[2], {}}};
    store.healthEfforts = {{ids[2], {9, std::nullopt, false, "Fitness"}},
                           {ids[4], {std::nullopt, 3, false, std::nullopt}}};
    // The viewed workout's own effort goes by the same name, so that query is held here too.
    store.holding = {"effort"};
    const auto model = started(workout("Yoga"));
    store.settle();
    // The cache's numbers show at once; the health store is asked for one workout at a time.
    EXPECT_EQ(effortScoresFromValues(model->property("previousEffortScores")),
              (QHash<QUuid, int>{{ids[0], 7}, {ids[1], 4}}));
    EXPECT_EQ(store.effortsAsked.count(ids[2]), 1);
    EXPECT_FALSE(store.effortsAsked.contains(ids[3]));

    // Each round lets the waiting query through and holds the name again before settling, so the
    // query it leads to is caught. The three open workouts need three rounds; the fourth is spare.
    // The fourth workout has no record, and its empty answer must not stop the chain before the
    // fifth.
    for (int round = 0; round < 4; ++round) {
        store.release("effort");
        store.holding = {"effort"};
        store.settle();
    }
    EXPECT_EQ(effortScoresFromValues(model->property("previousEffortScores")),
              (QHash<QUuid, int>{{ids[0], 7}, {ids[1], 4}, {ids[2], 9}, {ids[4], 3}}));
    // A score found in the cache is final for the earlier workouts: the health store is not asked
    // for them again.
    EXPECT_FALSE(store.effortsAsked.contains(ids[0]));
    EXPECT_FALSE(store.effortsAsked.contains(ids[1]));
    store.repository = nullptr;
}

TEST_F(ActivityDetailModelTest, TheEffortShowsTheCacheUntilTheHealthStoreAnswers)
{
    const WorkoutData walk = workout("Walking");
    store.cachedEfforts = {{walk.id, {5, 6, true, std::nullopt}}};
    store.healthEfforts = {{walk.id, {8, 6, false, "Fitness"}}};
    store.holding = {"effort"};
    const auto model = started(walk);
    EXPECT_EQ(effortOf(*model), (WorkoutEffort{5, 6, true, std::nullopt}));
    store.release("effort");
    store.settle();
    // The whole record is replaced, including the source, and not just the rating from 5 to 8.
    EXPECT_EQ(effortOf(*model), (WorkoutEffort{8, 6, false, "Fitness"}));
}

TEST_F(ActivityDetailModelTest, NoEffortIsLoadedWithoutHealthDataOrBeforeVersion18)
{
    QTemporaryDir container;
    WorkoutRepository repository{container.path()};
    store.repository = &repository;
    const WorkoutData earlier = workout("Walking", std::nullopt, morning.addDays(-1));
    ASSERT_TRUE(repository.upsert(earlier));
    const WorkoutData walk = workout("Walking");
    // Both workouts have cached efforts, so an empty result below means that the cache was left
    // alone, not that it held nothing.
    store.cachedEfforts = {{walk.id, {5, 6, true, std::nullopt}}, {earlier.id, {4, 4, true, std::nullopt}}};
    // Each pair switches off one condition: the first has a new enough version but no health data,
    // the second has the data at version 17.
    for (const auto& [available, version] : {std::pair{false, 27}, std::pair{true, 17}}) {
        SCOPED_TRACE(version);
        const VersionScope scope(version);
        store.effortAvailable = available;
        store.asked.clear();
        const auto model = started(walk);
        store.settle();
        EXPECT_FALSE(model->property("effort").isValid());
        EXPECT_TRUE(model->property("previousEffortScores").toMap().isEmpty());
        // Only the effort is left out; the earlier workouts themselves still load.
        EXPECT_EQ(model->property("previousWorkouts").toList().size(), 1);
        EXPECT_FALSE(store.asked.contains("cachedEffort"));
        EXPECT_FALSE(store.asked.contains("effort"));
    }
    store.repository = nullptr;
}

// Effort writes --------------------------------------------------------------------------------------------------

TEST_F(ActivityDetailModelTest, ASaveShowsTheNewValueAtOnceAndRecordsTheRating)
{
    const WorkoutData walk = workout("Walking");
    store.healthEfforts = {{walk.id, {std::nullopt, 6, false, std::nullopt}}};
    const auto model = started(walk);
    store.settle();
    // Access is the first step of a save, so holding it shows that the new value appears before
    // the health store has agreed to anything.
    store.holding = {"authorization"};
    // The 7 differs from the 6 of the loaded record, so the final check can tell the store's
    // answer from the optimistic value, which keeps the 6.
    store.saveResult = WorkoutEffort{8, 7, true, std::nullopt};

    model->saveEffort(8);
    EXPECT_TRUE(flag(*model, "isSavingEffort"));
    EXPECT_EQ(effortOf(*model), (WorkoutEffort{8, 6, true, std::nullopt}));
    model->saveEffort(9); // ignored while the first runs
    model->clearEffort();
    // The second save and the clear are dropped, not queued: neither leaves a trace after the
    // first save ends.
    EXPECT_EQ(store.asked.count("authorization"), 1);
    EXPECT_FALSE(store.asked.contains("clearEffort"));

    store.release("authorization");
    store.settle();
    EXPECT_FALSE(flag(*model, "isSavingEffort"));
    EXPECT_EQ(effortOf(*model), (WorkoutEffort{8, 7, true, std::nullopt}));
    EXPECT_EQ(store.savedScores, QList<int>{8});
    // The rating is reported once, after the store has accepted it. The failed saves in a later
    // test report nothing.
    ASSERT_EQ(store.events.size(), 1);
    EXPECT_EQ(store.events[0].first, "workout_effort_rated");
    EXPECT_EQ(store.events[0].second, (QVariantMap{{"score", 8}}));
    EXPECT_FALSE(errorOf(*model));

    // The value already stored writes nothing.
    model->saveEffort(8);
    EXPECT_FALSE(flag(*model, "isSavingEffort"));
    EXPECT_EQ(store.asked.count("authorization"), 1);
}

TEST_F(ActivityDetailModelTest, NothingIsWrittenWithoutAnEffortRecord)
{
    const auto model = started(workout("Walking"));
    // Settled first, so the model has its answer, and that answer is "no record". Both writes then
    // return without raising the saving flag or asking for access.
    store.settle();
    model->saveEffort(4);
    model->clearEffort();
    EXPECT_FALSE(flag(*model, "isSavingEffort"));
    EXPECT_FALSE(store.asked.contains("authorization"));
    EXPECT_FALSE(store.asked.contains("clearEffort"));
}

TEST_F(ActivityDetailModelTest, AFailedSaveBringsBackThePreviousRecordAndSaysWhy)
{
    struct Case
    {
        const char* name;
        bool authorized;
        WorkoutEffortError error;
        bool denied;
        bool asksSave;
    };
    // The write counts as denied when access is refused up front and also when the save itself
    // answers "not permitted". The first case must stop before the save is asked for; the other
    // three errors leave the denied flag alone.
    const Case cases[] = {
        {"refused access", false, WorkoutEffortError::notPermitted(), true, false},
        {"not permitted while saving", true, WorkoutEffortError::notPermitted(), true, true},
        {"other source", true, WorkoutEffortError::ownedByOtherSource("Fitness"), false, true},
        {"health store", true, WorkoutEffortError::healthKit("Disk full"), false, true},
        {"gone", true, WorkoutEffortError::workoutUnavailable(), false, true},
    };
    // The source and the third field differ from what an optimistic save would leave, so the
    // comparison after a failure shows that the whole record came back, not only the old rating.
    const WorkoutEffort previous{3, 5, false, "Fitness"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new workout per case has a new id, so nothing kept for the previous one can match.
        const WorkoutData walk = workout("Walking");
        store.healthEfforts = {{walk.id, previous}};
        store.authorized = c.authorized;
        store.saveResult = c.error;
        store.savedScores.clear();
        store.events.clear();
        const auto model = started(walk);
        store.settle();
        model->saveEffort(9);
        store.settle();
        EXPECT_FALSE(flag(*model, "isSavingEffort"));
        EXPECT_EQ(effortOf(*model), previous);
        EXPECT_EQ(errorOf(*model), c.error);
        EXPECT_EQ(flag(*model, "effortWriteDenied"), c.denied);
        EXPECT_EQ(store.savedScores.size(), c.asksSave ? 1 : 0);
        EXPECT_TRUE(store.events.isEmpty());

        // The error stays readable until the screen clears it; the end of the write does not
        // remove it.
        model->clearEffortError();
        EXPECT_FALSE(errorOf(*model));
    }
}

TEST_F(ActivityDetailModelTest, ClearingRemovesOnlyTheRatingAndRevertsOnFailure)
{
    const WorkoutEffort rated{6, 4, true, std::nullopt};
    struct Case
    {
        const char* name;
        WorkoutEffort::WriteResult result;
        std::optional<WorkoutEffort> expected;
        std::optional<WorkoutEffortError> error;
    };
    const Case cases[] = {
        {"cleared", WorkoutEffort{std::nullopt, 4, false, std::nullopt}, WorkoutEffort{std::nullopt, 4, false, {}},
         std::nullopt},
        {"refused", WorkoutEffortError::notPermitted(), rated, WorkoutEffortError::notPermitted()},
        {"failed", WorkoutEffortError::healthKit("Busy"), rated, WorkoutEffortError::healthKit("Busy")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkoutData walk = workout("Walking");
        store.healthEfforts = {{walk.id, rated}};
        store.clearResult = c.result;
        store.asked.clear();
        store.events.clear();
        const auto model = started(walk);
        store.settle();
        store.holding = {"clearEffort"};
        model->clearEffort();
        EXPECT_TRUE(flag(*model, "isSavingEffort"));
        // The optimistic value drops the 6 and keeps everything else, including the third field.
        // That field turns false only with the store's answer in the first case; in the two
        // failures the full record returns.
        EXPECT_EQ(effortOf(*model), (WorkoutEffort{std::nullopt, 4, true, std::nullopt}));
        store.release("clearEffort");
        store.settle();
        EXPECT_FALSE(flag(*model, "isSavingEffort"));
        EXPECT_EQ(effortOf(*model), c.expected);
        EXPECT_EQ(errorOf(*model), c.error);
        EXPECT_FALSE(flag(*model, "effortWriteDenied")); // clearing never marks the write as denied
        // Unlike a save, clearing goes straight to the write without asking for access first.
        EXPECT_FALSE(store.asked.contains("authorization"));
        EXPECT_TRUE(store.events.isEmpty());
    }
}

TEST_F(ActivityDetailModelTest, AFailedWriteKeepsANewerRecordThatArrivedMeanwhile)
{
    const WorkoutData walk = workout("Walking");
    // The cached record is what lets the save begin while the health store's own answer is still
    // held.
    store.cachedEfforts = {{walk.id, {5, 6, true, std::nullopt}}};
    store.healthEfforts = {{walk.id, {2, 4, false, "Fitness"}}};
    store.holding = {"effort", "saveEffort"};
    store.saveResult = WorkoutEffortError::healthKit("Busy");
    const auto model = started(walk);
    store.settle();
    model->saveEffort(8);
    store.settle();
    ASSERT_EQ(store.savedScores, QList<int>{8});
    store.release("effort");
    store.settle();
    // The rating has gone from the cached 5 to the optimistic 8 and now to 2 from the health
    // store. The answer is taken over even though a save is running.
    EXPECT_EQ(effortOf(*model), (WorkoutEffort{2, 4, false, "Fitness"}));

    store.release("saveEffort");
    store.settle();
    // Undoing the save blindly would bring back the cached 5. The value on show is no longer the
    // optimistic one, so the failure leaves it in place and only reports the error.
    EXPECT_EQ(effortOf(*model), (WorkoutEffort{2, 4, false, "Fitness"}));
    EXPECT_EQ(errorOf(*model), WorkoutEffortError::healthKit("Busy"));
    EXPECT_FALSE(flag(*model, "isSavingEffort"));
}

// Deletion -------------------------------------------------------------------------------------------------------

TEST_F(ActivityDetailModelTest, TheScreenLeavesOnlyOnceTheWorkoutIsGone)
{
    struct Case
    {
        const char* name;
        WorkoutDeletionResult result;
        int dismissals;
    };
    // The default result means success and has no failure text. Either failure keeps the screen
    // open and passes its text on unchanged.
    const Case cases[] = {
        {"deleted", {}, 1},
        {"refused", {WorkoutDeletionResult::Outcome::healthStoreRefused, "Not allowed to delete."}, 0},
        {"database", {WorkoutDeletionResult::Outcome::databaseFailed, "The database is busy."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deletion = c.result;
        store.asked.clear();
        store.holding = {"deleteWorkout"};
        const auto model = started(workout("Walking"));
        QSignalSpy dismissed(model.get(), &ActivityDetailModel::dismissRequested);
        model->confirmDeleteWorkout();
        model->confirmDeleteWorkout(); // a second tap while it runs
        EXPECT_TRUE(flag(*model, "isDeleting"));
        // The deleting flag guards the call, so the second confirmation must not send another
        // request for the same workout.
        EXPECT_EQ(store.asked.count("deleteWorkout"), 1);
        store.release("deleteWorkout");
        store.settle();
        EXPECT_FALSE(flag(*model, "isDeleting"));
        EXPECT_EQ(dismissed.size(), c.dismissals);
        EXPECT_EQ(model->property("deletionFailureText").toString(), c.result.failureText);
        model->clearDeletionFailure();
        EXPECT_TRUE(model->property("deletionFailureText").toString().isEmpty());
    }
}

TEST_F(ActivityDetailModelTest, OpenHealthAsksTheScreenForTheAccessSettings)
{
    ActivityDetailModel model;
    model.setSettings(&settings);
    QSignalSpy requested(&model, &ActivityDetailModel::healthAccessRequested);
    // Neither services nor a workout are set: the model only passes the wish on to the screen.
    model.openHealthAccess();
    EXPECT_EQ(requested.size(), 1);
}

// Late answers ---------------------------------------------------------------------------------------------------

TEST_F(ActivityDetailModelTest, AnswersAfterStopOrDestructionChangeNothing)
{
    const QStringList queries{"route",     "distanceSamples", "recordingDevice", "stepCount",
                              "heartRate", "systemZones",     "effort"};
    const WorkoutData walk = workout("Walking");
    store.route = std::vector<health::Location>{place(1, 1)};
    store.healthEfforts = {{walk.id, {4, 4, true, std::nullopt}}};
    store.heartRate = QList<HeartRateSample>{{morning, 100}};

    store.holding = QSet<QString>(queries.begin(), queries.end());
    auto model = started(walk);
    QSignalSpy loaded(model.get(), &ActivityDetailModel::routeLoaded);
    // Stopped with all seven queries open, so each answer below arrives at a model that no longer
    // wants it.
    model->stop();
    for (const QString& name : queries)
        store.release(name);
    store.settle();
    // Shows that all seven answers did run. Without this the checks below would also pass if
    // nothing had been delivered.
    EXPECT_EQ(store.answersRun, queries.size());
    // Stopping freezes the state as it was. A late answer must not even turn "loading" into "no
    // route".
    EXPECT_TRUE(flag(*model, "isLoadingRoute"));
    EXPECT_FALSE(flag(*model, "hasRoute"));
    EXPECT_EQ(loaded.size(), 0);
    for (const char* name :
         {"heartRateResolved", "stepCountResolved", "distanceSamplesResolved", "zonesResolved", "workoutMetricsLoaded"})
        EXPECT_FALSE(flag(*model, name)) << name;
    EXPECT_FALSE(model->property("effort").isValid());
    EXPECT_TRUE(model->property("heartRateSamples").value<QList<HeartRateSampleValue>>().isEmpty());

    // Started again, it loads afresh.
    model->start();
    store.settle();
    EXPECT_TRUE(flag(*model, "hasRoute"));
    EXPECT_TRUE(flag(*model, "workoutMetricsLoaded"));

    store.holding = QSet<QString>(queries.begin(), queries.end());
    store.answersRun = 0;
    model = started(walk);
    // Destroyed with all seven queries open. There is no state left to compare; the point is that
    // every answer runs to its end without needing the model.
    model.reset();
    for (const QString& name : queries)
        store.release(name);
    store.settle();
    EXPECT_EQ(store.answersRun, queries.size());
}

TEST_F(ActivityDetailModelTest, AnEffortAnswerAfterStopLeavesTheOptimisticValueAlone)
{
    const WorkoutData walk = workout("Walking");
    store.healthEfforts = {{walk.id, {3, 3, true, std::nullopt}}};
    store.saveResult = WorkoutEffortError::healthKit("Busy");
    const auto model = started(walk);
    store.settle();
    store.holding = {"saveEffort"};
    model->saveEffort(7);
    // Lets the access answer through, so that it is the save itself that is open when the model
    // stops.
    store.settle();
    model->stop();
    // stop() ends the saving state itself, since the answer that would normally do so is going to
    // be ignored.
    EXPECT_FALSE(flag(*model, "isSavingEffort"));
    store.release("saveEffort");
    store.settle();
    EXPECT_FALSE(errorOf(*model));
    // The late failure neither reports an error nor restores the 3; the optimistic 7 stays as it
    // was when the model stopped.
    EXPECT_EQ(effortOf(*model), (WorkoutEffort{7, 3, true, std::nullopt}));
}

// Review request -------------------------------------------------------------------------------------------------

class ActivityDetailReviewTest : public ActivityDetailModelTest
{
protected:
    void SetUp() override
    {
        ActivityDetailModelTest::SetUp();
        // With a fixed clock installed the review delay runs out only through advance(), so the
        // tests do not wait four real seconds and can stop just short of the end.
        Clock::install(clock);
    }
    void TearDown() override
    {
        // The clock is taken out again so that later tests do not run on a clock that stands
        // still.
        Clock::install(nullptr);
        ActivityDetailModelTest::TearDown();
    }
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(morning.addDays(1));
};

TEST_F(ActivityDetailReviewTest, TheReviewIsAskedForFourSecondsAfterTheMetricsLoad)
{
    const WorkoutData yoga = workout("Yoga");
    // Holding one needed answer keeps the metrics open, so no request may have been made at the
    // first check.
    store.holding = {"heartRate"};
    const auto model = started(yoga);
    QSignalSpy requested(model.get(), &ActivityDetailModel::reviewRequested);
    store.settle();
    EXPECT_TRUE(store.reviews.isEmpty());
    store.release("heartRate");
    store.settle();
    ASSERT_EQ(store.reviews.size(), 1);
    EXPECT_EQ(store.reviews[0].first.kind, ReviewRequestManager::Trigger::Kind::workoutSummary);
    EXPECT_EQ(store.reviews[0].first.workoutEndDate, yoga.endDate);
    EXPECT_EQ(store.reviews[0].second, std::chrono::seconds(4));

    // 3900 ms is just short of the delay and the next 100 ms reach 4000 exactly, so both an early
    // and a late request would fail.
    clock->advance(std::chrono::milliseconds(3900));
    EXPECT_EQ(requested.size(), 0);
    clock->advance(std::chrono::milliseconds(100));
    EXPECT_EQ(requested.size(), 1);
    // A retry of the route does not ask again.
    model->loadRoute();
    store.settle();
    EXPECT_EQ(store.reviews.size(), 1);
}

TEST_F(ActivityDetailReviewTest, TheDelayEndingAfterStopOrDestructionDoesNothing)
{
    auto model = started(workout("Yoga"));
    QSignalSpy requested(model.get(), &ActivityDetailModel::reviewRequested);
    store.settle();
    ASSERT_EQ(store.reviews.size(), 1);
    model->stop();
    clock->advance(std::chrono::seconds(4));
    // Stopping does not call off the delay: the action still runs and has to notice by itself that
    // the model has stopped.
    EXPECT_EQ(store.reviewActionsRun, 1);
    EXPECT_EQ(requested.size(), 0);

    model = started(workout("Yoga"));
    store.settle();
    ASSERT_EQ(store.reviews.size(), 2);
    // Here the model is gone when the action runs, so the action must not rely on it being alive.
    // The count of 2 proves that it ran.
    model.reset();
    clock->advance(std::chrono::seconds(4));
    EXPECT_EQ(store.reviewActionsRun, 2);
}

// Coach feedback and chat ----------------------------------------------------------------------------------------

/// A generation the test finishes by hand.
class HeldGeneration : public CoachFeedbackWriting
{
public:
    // Only notes the call. The callbacks stay with Coach, so a test can still finish a cancelled
    // generation and play the answer that comes too late.
    void cancel() override { cancelled = true; }
    bool cancelled = false;
};

/// The coach's caches, store and generators, canned; the generators hold their callbacks for the test to call.
struct Coach
{
    QHash<QUuid, WorkoutFeedbackContent> cache;
    // Given back for any workout id, unlike the cache, which is keyed.
    std::optional<StoredWorkoutFeedback> stored;
    bool chatAvailable = true;

    int storeReads = 0;
    QList<std::tuple<WorkoutFeedbackContent, QString, QUuid>> storeWrites;
    QStringList generations; ///< "feedback" or "shortNote", in order
    QList<std::map<int, double>> zonesGiven;
    QList<QList<WorkoutSplitStat>> splitsGiven;
    // This and the completion belong to the latest generation only; starting another one
    // overwrites them.
    WorkoutFeedbackGenerator::Update update;
    WorkoutFeedbackGenerator::Completion completion;
    std::shared_ptr<HeldGeneration> generation;
    QList<QUuid> discarded;
    QList<WorkoutChatInputs> chatInputs;
    std::shared_ptr<WorkoutChatSession> session;

    void install(test::ScriptedDetailServices& s)
    {
        // Writes over the coach functions of services that Store has already filled. They capture
        // this object, so setting coach = Coach{} between cases resets the state in place and the
        // functions go on working.
        s.cachedFeedback = [this](const QUuid& id) -> std::optional<WorkoutFeedbackContent> {
            if (cache.contains(id))
                return cache.value(id);
            return std::nullopt;
        };
        s.cacheFeedback = [this](const QUuid& id, const WorkoutFeedbackContent& content) { cache.insert(id, content); };
        s.storedFeedback = [this](const QUuid&) {
            ++storeReads;
            return stored;
        };
        s.storeFeedback = [this](const WorkoutFeedbackContent& content, const QString& code, const QUuid& id) {
            storeWrites.append({content, code, id});
        };
        s.generateFeedback = [this](const WorkoutData&, std::optional<qint64>, const std::map<int, double>& zones,
                                    const QList<WorkoutSplitStat>& splits, auto onUpdate, auto onDone) {
            generations.append("feedback");
            zonesGiven.append(zones);
            splitsGiven.append(splits);
            return hold(std::move(onUpdate), std::move(onDone));
        };
        // The short note is given neither zones nor splits, which is why only the full feedback
        // records them.
        s.generateShortNote = [this](const WorkoutData&, std::optional<qint64>, auto onUpdate, auto onDone) {
            generations.append("shortNote");
            return hold(std::move(onUpdate), std::move(onDone));
        };
        s.coachChatAvailable = [this] { return chatAvailable; };
        s.chatSession = [this](const WorkoutChatInputs& inputs) {
            chatInputs.append(inputs);
            // Built from the first inputs and handed out again until discardChat drops it. Without
            // the discard, new feedback would meet a session that still holds the old inputs.
            if (!session)
                session = std::make_shared<WorkoutChatSession>(inputs, std::make_shared<CoachChatEnvironment>());
            return session;
        };
        s.discardChat = [this](const QUuid& id) {
            discarded.append(id);
            session.reset();
        };
    }

    WorkoutCoach::Writing hold(WorkoutCoach::Update onUpdate, WorkoutCoach::Completion onDone)
    {
        // Nothing is called back here, so a generation stays open until the test calls update or
        // completion itself.
        update = std::move(onUpdate);
        completion = std::move(onDone);
        generation = std::make_shared<HeldGeneration>();
        return generation;
    }
};

// All three parts are filled, so a comparison with it notices when the text, the tips or the
// advice for next time gets lost.
const WorkoutFeedbackContent written{QStringLiteral("A strong, steady run."),
                                     {QStringLiteral("Warm up longer."), QStringLiteral("Drink after.")},
                                     QStringLiteral("Add a hill.")};

class ActivityDetailCoachTest : public ActivityDetailModelTest
{
protected:
    void SetUp() override
    {
        ActivityDetailModelTest::SetUp();
        Clock::install(clock);
        store.steps = 4200;
    }
    void TearDown() override
    {
        Clock::install(nullptr);
        ActivityDetailModelTest::TearDown();
    }

    std::unique_ptr<ActivityDetailModel> startedWithCoach(const WorkoutData& data)
    {
        auto model = std::make_unique<ActivityDetailModel>();
        model->setSettings(&settings);
        // The store's functions go in first and the coach's on top; the other way round the canned
        // coach would not be guaranteed to win. Unlike started(), no activity centre is attached.
        test::ScriptedDetailServices services = store.services();
        coach.install(services);
        test::attachServices(*model, std::move(services));
        model->setProperty("workout", workoutValue(data));
        model->start();
        return model;
    }

    static std::optional<WorkoutFeedbackContent> feedbackOf(const ActivityDetailModel& model)
    {
        return feedbackFromValue(model.property("aiFeedback"));
    }

    /// Runs a generation the model started to its end with `result`.
    void finish(std::optional<WorkoutFeedbackContent> result)
    {
        // Stops here if the model started no generation, since calling an empty function would
        // throw.
        ASSERT_TRUE(coach.completion);
        coach.completion(std::move(result));
        store.settle();
    }

    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(morning.addDays(1));
    Coach coach;
};

TEST_F(ActivityDetailCoachTest, ACachedFeedbackShowsAtOnceWithoutReadingTheStoreOrGenerating)
{
    const WorkoutData run = workout("Running");
    coach.cache.insert(run.id, written);
    const auto model = startedWithCoach(run);
    // Checked before settling: a cached feedback is on the screen as soon as start() returns,
    // without waiting for the metrics.
    EXPECT_EQ(feedbackOf(*model), written);
    EXPECT_TRUE(flag(*model, "feedbackResolved"));
    store.settle();
    ASSERT_TRUE(flag(*model, "workoutMetricsLoaded"));
    EXPECT_EQ(coach.storeReads, 0);
    EXPECT_TRUE(coach.generations.isEmpty());
    EXPECT_FALSE(flag(*model, "isGeneratingFeedback"));
}

TEST_F(ActivityDetailCoachTest, StoredFeedbackCountsOnlyInTheCurrentLanguage)
{
    struct Case
    {
        const char* languageCode;
        bool shown;
    };
    // The language in use is English, so the German record is treated as if none were stored, and
    // a new feedback is generated.
    const Case cases[] = {{"en", true}, {"de", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageCode);
        coach = Coach{};
        coach.stored = StoredWorkoutFeedback{written.feedback, written.tips, written.tryNextTime, c.languageCode};
        const WorkoutData run = workout("Running");
        const auto model = startedWithCoach(run);
        store.settle();
        if (c.shown) {
            EXPECT_EQ(feedbackOf(*model), written);
            // A record taken from the store is also put in the cache, which is looked at first.
            EXPECT_EQ(coach.cache.value(run.id), written);
            EXPECT_TRUE(coach.generations.isEmpty());
            EXPECT_TRUE(flag(*model, "feedbackResolved"));
        } else {
            // Ignored: the metrics loaded, so a new one is written in English.
            EXPECT_FALSE(coach.cache.contains(run.id));
            EXPECT_EQ(coach.generations, QStringList{"feedback"});
            EXPECT_TRUE(flag(*model, "isGeneratingFeedback"));
            EXPECT_FALSE(flag(*model, "feedbackResolved"));
        }
    }
}

TEST_F(ActivityDetailCoachTest, AStoredRecordWithoutTipsShowsWithNone)
{
    coach.stored = StoredWorkoutFeedback{QStringLiteral("Nice."), std::nullopt, QString(), QStringLiteral("en")};
    const auto model = startedWithCoach(workout("Yoga"));
    // Missing tips become an empty list. No settling is needed, as the stored record is read
    // within start().
    EXPECT_EQ(feedbackOf(*model), (WorkoutFeedbackContent{QStringLiteral("Nice."), {}, {}}));
}

TEST_F(ActivityDetailCoachTest, GenerationWaitsForTheMetricsThenStreamsAndKeepsItsResult)
{
    const WorkoutData run = workout("Running");
    store.holding = {"heartRate"};
    store.heartRate = QList<HeartRateSample>{{morning, 150}, {morning.addSecs(30), 150}};
    const auto model = startedWithCoach(run);
    store.settle();
    EXPECT_TRUE(coach.generations.isEmpty());
    EXPECT_EQ(coach.storeReads, 1);
    store.release("heartRate");
    store.settle();
    ASSERT_EQ(coach.generations, QStringList{"feedback"});
    // The cache and the store are asked again once the metrics are in.
    EXPECT_EQ(coach.storeReads, 2);
    EXPECT_TRUE(flag(*model, "isGeneratingFeedback"));
    EXPECT_FALSE(flag(*model, "feedbackResolved"));
    // The readings' time in zones goes to the coach: 30 s, then the last reading's minute, at 150 bpm.
    ASSERT_EQ(coach.zonesGiven.size(), 1);
    EXPECT_FALSE(coach.zonesGiven.first().empty());

    QSignalSpy changed(model.get(), &ActivityDetailModel::feedbackChanged);
    coach.update({QStringLiteral("A strong"), {}, {}});
    store.settle();
    EXPECT_EQ(feedbackOf(*model), (WorkoutFeedbackContent{QStringLiteral("A strong"), {}, {}}));
    // Each update carries the whole text so far and replaces the last one. A model that appended
    // would show "A strong" twice.
    coach.update({written.feedback, {written.tips.first()}, {}});
    store.settle();
    EXPECT_EQ(feedbackOf(*model), (WorkoutFeedbackContent{written.feedback, {written.tips.first()}, {}}));
    EXPECT_EQ(changed.size(), 2);
    // Partial text is shown but not kept; the store is written once, by the finished result.
    EXPECT_TRUE(coach.storeWrites.isEmpty());

    finish(written);
    EXPECT_FALSE(flag(*model, "isGeneratingFeedback"));
    EXPECT_TRUE(flag(*model, "feedbackResolved"));
    EXPECT_EQ(feedbackOf(*model), written);
    EXPECT_EQ(coach.cache.value(run.id), written);
    ASSERT_EQ(coach.storeWrites.size(), 1);
    EXPECT_EQ(coach.storeWrites.first(), std::make_tuple(written, QStringLiteral("en"), run.id));
    // A finished feedback also drops the workout's chat, so that the next session is built from
    // inputs that contain the new text.
    EXPECT_EQ(coach.discarded, QList<QUuid>{run.id});
}

TEST_F(ActivityDetailCoachTest, AGenerationWithoutResultLeavesNoFeedbackAndStoresNothing)
{
    const auto model = startedWithCoach(workout("Running"));
    store.settle();
    coach.update({QStringLiteral("Half a sen"), {}, {}});
    store.settle();
    finish(std::nullopt);
    // The half sentence shown before is taken away again instead of being left as if it were the
    // result. The feedback still counts as resolved, so nothing goes on waiting for it.
    EXPECT_FALSE(model->property("aiFeedback").isValid());
    EXPECT_TRUE(flag(*model, "feedbackResolved"));
    EXPECT_FALSE(flag(*model, "isGeneratingFeedback"));
    EXPECT_TRUE(coach.storeWrites.isEmpty());
    EXPECT_TRUE(coach.discarded.isEmpty());
    EXPECT_TRUE(coach.cache.isEmpty());
    EXPECT_EQ(model->chatSession(), nullptr);
}

TEST_F(ActivityDetailCoachTest, VeryShortWorkoutsGetTheShortNote)
{
    struct Case
    {
        const char* name;
        const char* type;
        double duration;
        double distance;
        bool eligible;
    };
    // Five minutes is the least for any kind: 299.9 s gets the note, 300 s the full feedback.
    // Walking also needs a distance, where 800 m is too short and 1000 m is enough, while the same
    // 800 m on a ride passes. A distance of 0 does not count as short, as the hike shows.
    const Case cases[] = {
        {"a four-minute run", "Running", 240, 900, false},    {"an 800 m walk", "Walking", 1800, 800, false},
        {"just under five minutes", "Yoga", 299.9, 0, false}, {"five minutes", "Yoga", 300, 0, true},
        {"a kilometre walk", "Walking", 1800, 1000, true},    {"a hike without distance", "Hiking", 1800, 0, true},
        {"a short ride", "Cycling", 1800, 800, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coach = Coach{};
        WorkoutData data = workout(c.type);
        data.duration = c.duration;
        data.distance = c.distance;
        EXPECT_EQ(ActivityDetailModel::isFeedbackEligible(data), c.eligible);
        const auto model = startedWithCoach(data);
        store.settle();
        // The property must agree with the static rule checked above, since the generation that
        // follows depends on it.
        EXPECT_EQ(flag(*model, "isFeedbackEligible"), c.eligible);
        EXPECT_EQ(coach.generations, QStringList{c.eligible ? "feedback" : "shortNote"});
        finish(WorkoutFeedbackContent{QStringLiteral("Blink and it was over!"), {}, {}});
        // Only full feedback prepares the chat.
        EXPECT_EQ(model->chatSession() != nullptr, c.eligible);
    }
}

TEST_F(ActivityDetailCoachTest, RegenerateStartsOverAndIsIgnoredWhileAGenerationRuns)
{
    const WorkoutData run = workout("Running");
    const auto model = startedWithCoach(run);
    store.settle();
    model->regenerateFeedback(); // already generating: ignored
    EXPECT_EQ(coach.generations.size(), 1);
    finish(written);
    ASSERT_TRUE(feedbackOf(*model));

    model->regenerateFeedback();
    // The old text goes at once, before the new generation has sent anything.
    EXPECT_FALSE(model->property("aiFeedback").isValid());
    EXPECT_TRUE(flag(*model, "isGeneratingFeedback"));
    EXPECT_FALSE(flag(*model, "feedbackResolved"));
    // The cache and the store hold the first feedback by now, so starting over has to pass them
    // by; otherwise it would bring the old text back.
    EXPECT_EQ(coach.generations.size(), 2);
    const WorkoutFeedbackContent again{QStringLiteral("Another take."), {}, QStringLiteral("Go long.")};
    finish(again);
    EXPECT_TRUE(flag(*model, "feedbackResolved"));
    EXPECT_EQ(feedbackOf(*model), again);
    EXPECT_EQ(coach.cache.value(run.id), again);
    EXPECT_EQ(coach.storeWrites.size(), 2);
    EXPECT_EQ(coach.discarded.size(), 2);
}

TEST_F(ActivityDetailCoachTest, StoppingCancelsTheGenerationAndALateAnswerChangesNothing)
{
    const auto model = startedWithCoach(workout("Running"));
    store.settle();
    ASSERT_TRUE(coach.generation);
    model->stop();
    EXPECT_TRUE(coach.generation->cancelled);
    EXPECT_FALSE(flag(*model, "isGeneratingFeedback"));
    // Finishes the generation although it was cancelled, as one might whose result was already on
    // its way. The model must neither show nor store it.
    coach.completion(written);
    store.settle();
    EXPECT_FALSE(model->property("aiFeedback").isValid());
    EXPECT_TRUE(coach.storeWrites.isEmpty());
}

TEST_F(ActivityDetailCoachTest, TheChatButtonNeedsVersion26AndAnAvailableChat)
{
    struct Case
    {
        int version;
        bool available;
        bool button;
    };
    // Version 26 is the first with the button, and an unavailable chat hides it even at 27.
    const Case cases[] = {{27, true, true}, {26, true, true}, {25, true, false}, {27, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.version << " " << c.available);
        const VersionScope version(c.version);
        coach = Coach{};
        coach.chatAvailable = c.available;
        const auto model = startedWithCoach(workout("Running"));
        EXPECT_EQ(flag(*model, "showsChatButton"), c.button);
        store.settle();
        model->openWorkoutChat();
        EXPECT_EQ(flag(*model, "showWorkoutChat"), c.button);
        // No generation has been finished in these cases, so the session comes from opening the
        // chat. Where the button is hidden, openWorkoutChat() must do nothing.
        EXPECT_EQ(model->chatSession() != nullptr, c.button);
    }
    EXPECT_EQ(ActivityDetailModel::chatButtonSymbol(), QStringLiteral("apple.intelligence"));
    EXPECT_EQ(ActivityDetailModel::chatButtonAccessibleName(), QStringLiteral("Chat with your workout data"));
}

TEST_F(ActivityDetailCoachTest, BeforeVersion26NothingGeneratesAndTheFeedbackResolvesEmpty)
{
    const VersionScope version(25);
    const auto model = startedWithCoach(workout("Running"));
    QSignalSpy changed(model.get(), &ActivityDetailModel::feedbackChanged);
    store.settle();
    EXPECT_TRUE(coach.generations.isEmpty());
    // Resolved without content, so that whatever waits for the feedback is not left waiting where
    // none can be written.
    EXPECT_TRUE(flag(*model, "feedbackResolved"));
    EXPECT_FALSE(flag(*model, "isGeneratingFeedback"));
    model->regenerateFeedback();
    EXPECT_TRUE(coach.generations.isEmpty());
}

TEST_F(ActivityDetailCoachTest, TheReadyFeedbackPreparesTheChatWithTheWorkoutsInputs)
{
    const WorkoutData run = workout("Running");
    const auto model = startedWithCoach(run);
    QSignalSpy chat(model.get(), &ActivityDetailModel::chatChanged);
    store.settle();
    // The metrics are in and the generation is running, but the chat is prepared only by the
    // finished feedback.
    EXPECT_EQ(model->chatSession(), nullptr);
    finish(written);
    ASSERT_NE(model->chatSession(), nullptr);
    EXPECT_EQ(model->property("chatSession").value<QObject*>(), model->chatSession().get());
    EXPECT_EQ(chat.size(), 1);
    ASSERT_EQ(coach.chatInputs.size(), 1);
    const WorkoutChatInputs& inputs = coach.chatInputs.first();
    EXPECT_EQ(inputs.workout, run);
    // The step count set up by the fixture reaches the chat, so the inputs are put together after
    // the metrics have arrived.
    EXPECT_EQ(inputs.stepCount, 4200);
    EXPECT_EQ(inputs.feedback, written);
    // The screen keeps the chat while it lives, even when the store lets it go.
    coach.session.reset();
    EXPECT_NE(model->chatSession(), nullptr);
}

TEST_F(ActivityDetailCoachTest, TheReviewWaitsForTheFeedbackWhereTheCoachWrites)
{
    const auto model = startedWithCoach(workout("Running"));
    store.settle();
    // The metrics are loaded, which was enough in the review test without a coach. Here the open
    // feedback holds the request back.
    EXPECT_TRUE(store.reviews.isEmpty());
    finish(written);
    EXPECT_EQ(store.reviews.size(), 1);

    // Without a result there is nothing to review after.
    coach = Coach{};
    const auto other = startedWithCoach(workout("Running"));
    store.settle();
    finish(std::nullopt);
    // Still the one request from the first model: a generation that ends empty resolves the
    // feedback but asks for no review.
    EXPECT_EQ(store.reviews.size(), 1);
}

TEST_F(ActivityDetailCoachTest, TheChatSheetTitleNamesThePlaceOnlyWhereItMatters)
{
    struct Case
    {
        const char* type;
        std::optional<bool> indoor;
        const char* title;
    };
    // The place is named only if it is known and the kind has one: Rowing without a place and Yoga
    // marked indoor both stay plain. An unlisted kind reads as "Other", also without its place.
    const Case cases[] = {
        {"Running", true, "Indoor Run"}, {"Walking", false, "Outdoor Walk"}, {"Rowing", std::nullopt, "Row"},
        {"Yoga", true, "Yoga"},          {"Swimming", true, "Indoor Swim"},  {"Kitesurfing", false, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Not started and without services: the title depends on the workout alone.
        ActivityDetailModel model;
        model.setSettings(&settings);
        model.setProperty("workout", workoutValue(workout(c.type, c.indoor)));
        EXPECT_EQ(model.property("chatSheetTitle").toString(), QString::fromUtf8(c.title));
    }
}

TEST_F(ActivityDetailCoachTest, SplitStatsCarryTheRoundedAverageOfTheReadingsInside)
{
    WorkoutData run = workout("Running");
    // The two samples give kilometre splits that meet at 300 s. The readings at 100 s and 200 s
    // fall into the first and average (140 + 141) / 2 = 140.5; the one at 400 s is alone in the
    // second.
    store.distanceSamples = QList<DistanceSample>{{morning, morning.addSecs(300), 1000},
                                                  {morning.addSecs(300), morning.addSecs(600), 1000}};
    store.heartRate =
        QList<HeartRateSample>{{morning.addSecs(100), 140}, {morning.addSecs(200), 141}, {morning.addSecs(400), 160}};
    const auto model = startedWithCoach(run);
    store.settle();
    const QList<WorkoutSplitStat> stats = model->splitStats();
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0].averageHeartRate, 141); // 140.5 rounds up
    EXPECT_EQ(stats[1].averageHeartRate, 160);
    ASSERT_EQ(coach.splitsGiven.size(), 1);
    // The coach is given the same figures that splitStats() returns, so the feedback and the
    // screen cannot disagree about a split.
    EXPECT_EQ(coach.splitsGiven.first(), stats);
}

// Viewing activity -----------------------------------------------------------------------------------------------

TEST_F(ActivityDetailModelTest, TheViewingActivityFollowsTheScreenAndTheSharePreview)
{
    struct Case
    {
        const char* type;
        int version;
        const char* title;
        bool hasEntity;
    };
    // The title is the kind's name, with "Other" for an unlisted kind. The entity identifier is
    // present at version 27 and missing at 26.
    const Case cases[] = {
        {"Walking", 27, "Walk", true},
        {"Cycling", 26, "Cycle", false},
        {"Parkour", 27, "Other", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const VersionScope version(c.version);
        const WorkoutData data = workout(c.type);
        const auto model = started(data);
        const std::optional<QString> entity =
            c.hasEntity ? std::optional(data.id.toString(QUuid::WithoutBraces).toUpper()) : std::nullopt;
        const intents::ActivityInfo expected{"com.korvanel.Vexlo.viewingWorkout", c.title, entity};
        EXPECT_EQ(userActivities.current(), expected);

        model->setProperty("isPresentingSharePreview", true);
        // The share preview takes the activity down while it is open; closing it must bring back
        // the same one, not an empty or changed activity.
        EXPECT_FALSE(userActivities.current().has_value());
        model->setProperty("isPresentingSharePreview", false);
        EXPECT_EQ(userActivities.current(), expected);

        model->stop();
        // Checked before settling, so the activity ends with stop() itself and does not wait for
        // queries that are still open.
        EXPECT_FALSE(userActivities.current().has_value());
        store.settle();
    }
}

} // namespace
} // namespace vexlo::activity

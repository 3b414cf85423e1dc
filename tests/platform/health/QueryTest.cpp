/*
 * Runs the store's queries, saves and deletions against data written through the device's
 * connection, and checks what comes back: selection, order, limits, links between workouts and
 * their samples or routes, permissions and errors. The fixture's helpers wait for an answer, so
 * most tests read as plain calls. Where the number of calls or the calling thread matters, the
 * handlers record it themselves. One test does without the fixture because it has to spoil the
 * file before a store opens it.
 */
#include "tests/platform/health/HealthTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SqliteDamage.h"

#include "platform/core/Clock.h"

#include <QFile>
#include <QScopeGuard>

#include <SQLiteCpp/SQLiteCpp.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace vexlo::health;
using namespace vexlo::health::testing;

namespace {

// For step samples: the values are read as counts, and a sample that is not a quantity makes
// std::get throw. The order of the query is kept, so comparisons cover it too.
std::vector<double> values(const std::vector<Sample>& samples)
{
    std::vector<double> result;
    for (const auto& sample : samples)
        result.push_back(std::get<QuantitySample>(sample).quantity.doubleValue(Unit::count()));
    return result;
}

} // namespace

class Queries : public StoreFixture
{
};

TEST_F(Queries, DatePredicatesSelectAsThePlatformDoes)
{
    // The range is 10:00 to 11:00; each sample's value names it.
    write({steps(1, utc(2025, 3, 1, 9, 50), utc(2025, 3, 1, 10, 0)),   // ends at the range's start
           steps(2, utc(2025, 3, 1, 9, 55), utc(2025, 3, 1, 10, 5)),   // straddles the start
           steps(3, utc(2025, 3, 1, 10, 0), utc(2025, 3, 1, 10, 0)),   // an instant at the start
           steps(4, utc(2025, 3, 1, 10, 20), utc(2025, 3, 1, 10, 25)), // inside
           steps(5, utc(2025, 3, 1, 10, 55), utc(2025, 3, 1, 11, 5)),  // straddles the end
           steps(6, utc(2025, 3, 1, 11, 0), utc(2025, 3, 1, 11, 5))}); // starts at the range's end
    struct Case
    {
        int options;
        std::vector<double> expected;
    };
    // Without options a sample counts when it overlaps the range, and an instant at 10:00 counts
    // too; touching the start or the end from outside does not. A strict start drops sample 2,
    // which begins at 09:55. A strict end drops 5, which ends at 11:05, and also the instant 3.
    // With both, 3 is back: it starts no earlier than 10:00 and ends no later than 11:00.
    const Case cases[] = {
        {Predicate::none, {2, 3, 4, 5}},
        {Predicate::strictStartDate, {3, 4, 5}},
        {Predicate::strictEndDate, {2, 4}},
        {Predicate::strictStartDate | Predicate::strictEndDate, {3, 4}},
    };
    for (const auto& c : cases) {
        // Sorted by start, the samples come in the order of their values, so the expected lists
        // can be written in rising order.
        const auto [found, failure] =
            samples(ObjectType::stepCount, Predicate::samples(utc(2025, 3, 1, 10), utc(2025, 3, 1, 11), c.options),
                    queryNoLimit, {{SortDescriptor::Key::startDate, true}});
        ASSERT_FALSE(failure) << c.options;
        ASSERT_TRUE(found);
        EXPECT_EQ(values(*found), c.expected) << "options " << c.options;
    }
    // Open ends.
    EXPECT_EQ(values(*samples(ObjectType::stepCount, Predicate::samples(std::nullopt, utc(2025, 3, 1, 10)),
                              queryNoLimit, {{SortDescriptor::Key::startDate, true}})
                          .first),
              (std::vector<double>{1, 2}));
}

TEST_F(Queries, SortLimitAndObjectPredicates)
{
    std::vector<QuantitySample> list;
    // For i from 0 to 5, (i * 7) % 6 is i again, so sample i starts at 10 + i o'clock and lasts 30
    // - i minutes: sample 4 runs from 14:00 to 14:26. Start, end and value rise together.
    for (int i = 0; i < 6; ++i) // saved out of time order
        list.push_back(steps(i, utc(2025, 3, 1, 10 + (i * 7) % 6), utc(2025, 3, 1, 10 + (i * 7) % 6, 30 - i)));
    write(list);

    EXPECT_EQ(values(*samples(ObjectType::stepCount, {}).first), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    // The limit applies after sorting: the three latest starts are returned, latest first, and not
    // the first three rows turned round.
    EXPECT_EQ(values(*samples(ObjectType::stepCount, {}, 3, {{SortDescriptor::Key::startDate, false}}).first),
              (std::vector<double>{5, 4, 3}));
    // Sample 0 ends at 10:30 and sample 1 at 11:29, the two earliest ends.
    EXPECT_EQ(values(*samples(ObjectType::stepCount, {}, 2, {{SortDescriptor::Key::endDate, true}}).first),
              (std::vector<double>{0, 1}));

    // A uuid selects one sample, and comparing it whole shows that its fields survive being stored
    // and read. An unknown uuid gives an empty list and no failure.
    const auto one = samples(ObjectType::stepCount, Predicate::object(list[4].uuid)).first;
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ(std::get<QuantitySample>(one->front()), list[4]);
    EXPECT_TRUE(samples(ObjectType::stepCount, Predicate::object(QUuid::createUuid())).first->empty());
    // The uuid exists, but the query's type must match as well.
    EXPECT_TRUE(samples(ObjectType::heartRate, Predicate::object(list[4].uuid)).first->empty()); // other type
    // A negative limit is refused as an invalid argument.
    EXPECT_EQ(samples(ObjectType::workout, {}, -1).second->code, HealthError::Code::invalidArgument);
}

TEST_F(Queries, SamplesOfAWorkoutAndItsRoute)
{
    const Workout ride = workout(WorkoutActivityType::cycling, utc(2025, 5, 4, 9), utc(2025, 5, 4, 10));
    const Workout walk = workout(WorkoutActivityType::walking, utc(2025, 5, 4, 12), utc(2025, 5, 4, 13));
    // Places a beat at the given minute past nine, whichever workout it belongs to. The walk's
    // beat at 09:40 therefore lies within the ride's hour, as does the one at 09:20 that has no
    // workout. A selection by time would return both of them with the ride's.
    auto beat = [&](double bpm, int minute, const Workout& w) {
        auto sample = quantity(QuantityType::heartRate, bpm, utc(2025, 5, 4, 9, minute), utc(2025, 5, 4, 9, minute));
        sample.workoutUuid = w.uuid;
        return sample;
    };
    HealthDatabase::WriteBatch batch;
    batch.workouts = {ride, walk};
    batch.quantities = {beat(120, 30, ride), beat(110, 10, ride), beat(99, 40, walk),
                        quantity(QuantityType::heartRate, 70, utc(2025, 5, 4, 9, 20), utc(2025, 5, 4, 9, 20))};
    WorkoutRoute attached;
    attached.uuid = QUuid::createUuid();
    attached.startDate = ride.startDate;
    attached.endDate = ride.endDate;
    attached.workoutUuid = ride.uuid;
    // A copy without a workout, moved to 12:01 until 12:59. It lies inside the walk's hour but is
    // not linked to the walk.
    WorkoutRoute loose = attached;
    loose.uuid = QUuid::createUuid();
    loose.workoutUuid.reset();
    loose.startDate = walk.startDate.addSecs(60);
    loose.endDate = walk.endDate.addSecs(-60);
    batch.routes = {{attached, {}}, {loose, {}}};
    ASSERT_TRUE(device().write(batch));

    // The link decides, so 99 and 70 stay out. The beats were written with 120 first; sorting by
    // start puts 110 from 09:10 before 120 from 09:30.
    const auto heart = samples(ObjectType::heartRate, Predicate::fromWorkout(ride.uuid), queryNoLimit,
                               {{SortDescriptor::Key::startDate, true}})
                           .first;
    ASSERT_TRUE(heart);
    std::vector<double> bpm;
    for (const auto& sample : *heart)
        bpm.push_back(std::get<QuantitySample>(sample).quantity.doubleValue(Unit::countPerMinute()));
    EXPECT_EQ(bpm, (std::vector<double>{110, 120}));

    // samplesOfKind unwraps the samples and gives no list at all when they are of another kind,
    // which the last check of this test shows.
    const auto rideRoutes =
        samplesOfKind<WorkoutRoute>(*samples(ObjectType::workoutRoute, Predicate::fromWorkout(ride.uuid)).first);
    ASSERT_TRUE(rideRoutes);
    ASSERT_EQ(rideRoutes->size(), 1u);
    EXPECT_EQ(rideRoutes->front().uuid, attached.uuid);
    // The loose route falls into the walk's time, but a query by workout goes by the stored link
    // and finds nothing.
    EXPECT_TRUE(samples(ObjectType::workoutRoute, Predicate::fromWorkout(walk.uuid)).first->empty());
    // The fallback: a route that lies within the walk's time.
    const auto inRange = samplesOfKind<WorkoutRoute>(
        *samples(ObjectType::workoutRoute, Predicate::samples(walk.startDate, walk.endDate)).first);
    // The attached route ends at 10:00 and so lies outside the range from 12:00 to 13:00.
    ASSERT_TRUE(inRange);
    ASSERT_EQ(inRange->size(), 1u);
    EXPECT_EQ(inRange->front().uuid, loose.uuid);
    // Heart-rate samples are no workouts.
    EXPECT_FALSE(samplesOfKind<Workout>(*heart));
}

TEST_F(Queries, RouteLocationsComeInOrderedBatches)
{
    WorkoutRoute route;
    route.uuid = QUuid::createUuid();
    route.startDate = utc(2025, 5, 4, 9);
    route.endDate = utc(2025, 5, 4, 10);
    HealthDatabase::WriteBatch batch;
    std::vector<Location> points;
    // 1203 points make two full batches of 500 and a rest of 203. Each latitude differs from the
    // one before, so a lost, repeated or swapped point would show in the comparison.
    for (int i = 0; i < 1203; ++i) {
        Location location;
        location.latitude = 48.16 + i * 1e-5;
        location.longitude = 11.60;
        location.timestamp = route.startDate.addSecs(i * 3);
        points.push_back(location);
    }
    batch.routes = {{route, points}};
    ASSERT_TRUE(device().write(batch));

    // What the handler gathers over several calls. It runs on the store's queue, once for each
    // batch.
    struct Delivery
    {
        std::vector<size_t> sizes;
        std::vector<Location> all;
        bool done = false;
        bool failed = false;
        bool afterDone = false;
    };
    Answer<Delivery> answer;
    auto set = answer.setter();
    auto state = std::make_shared<Delivery>();
    store_->execute(std::make_shared<WorkoutRouteQuery>(
        route, [state, set](std::optional<std::vector<Location>> locations, bool done, std::optional<HealthError> e) {
            state->afterDone |= state->done;
            // A call without locations counts as a failure even if it brings no error.
            state->failed |= e.has_value() || !locations;
            if (locations) {
                state->sizes.push_back(locations->size());
                state->all.insert(state->all.end(), locations->begin(), locations->end());
            }
            state->done = done;
            // The copy is handed over with the last batch, so the test thread reads its own copy
            // and not the object the queue has been filling.
            if (done)
                set(*state);
        }));
    const Delivery delivery = answer.get();
    EXPECT_FALSE(delivery.failed);
    EXPECT_FALSE(delivery.afterDone);
    // The last batch carries the remainder and the done flag together. No empty batch follows it.
    EXPECT_EQ(delivery.sizes, (std::vector<size_t>{500, 500, 203}));
    EXPECT_EQ(delivery.all, points);

    // A route the store does not hold is answered with an error and with done set, so a caller
    // waiting for the end is not left hanging.
    WorkoutRoute missing = route;
    missing.uuid = QUuid::createUuid();
    Answer<std::pair<bool, bool>> gone;
    auto setGone = gone.setter();
    store_->execute(std::make_shared<WorkoutRouteQuery>(
        missing, [setGone](std::optional<std::vector<Location>> locations, bool done, std::optional<HealthError> e) {
            setGone({!locations && e.has_value(), done});
        }));
    EXPECT_EQ(gone.get(), std::make_pair(true, true));
}

TEST_F(Queries, AnchoredQueriesReportAdditionsAndDeletionsAcrossConnections)
{
    const auto a = steps(1, utc(2025, 1, 1, 8), utc(2025, 1, 1, 8, 5));
    const auto b = steps(2, utc(2025, 1, 1, 9), utc(2025, 1, 1, 9, 5));
    // The heart-rate sample must not turn up below, since the queries ask for steps.
    write({a, b, quantity(QuantityType::heartRate, 60, utc(2025, 1, 1, 9), utc(2025, 1, 1, 9))});

    using Result = std::tuple<std::vector<QUuid>, std::vector<QUuid>, std::optional<QueryAnchor>>;
    // Runs one query from the given anchor and returns the added uuids, the deleted uuids and the
    // anchor to go on from. Absent lists become empty ones, so the anchor has to be checked where
    // it matters.
    const auto anchored = [&](std::optional<QueryAnchor> anchor, int limit) {
        Answer<Result> answer;
        auto set = answer.setter();
        store_->execute(std::make_shared<AnchoredObjectQuery>(
            ObjectType::stepCount, Predicate{}, anchor, limit,
            [set](std::optional<std::vector<Sample>> added, std::optional<std::vector<DeletedObject>> deleted,
                  std::optional<QueryAnchor> next, std::optional<HealthError>) {
                std::vector<QUuid> addedIds;
                std::vector<QUuid> deletedIds;
                for (const auto& sample : added.value_or(std::vector<Sample>{}))
                    addedIds.push_back(sampleUuid(sample));
                for (const auto& object : deleted.value_or(std::vector<DeletedObject>{}))
                    deletedIds.push_back(object.uuid);
                set({addedIds, deletedIds, next});
            }));
        return answer.get();
    };

    // Without an anchor the query reports what is stored now, and there are no deletions to tell
    // of.
    const auto [first, firstDeleted, anchor] = anchored(std::nullopt, queryNoLimit);
    EXPECT_EQ(first, (std::vector<QUuid>{a.uuid, b.uuid}));
    EXPECT_TRUE(firstDeleted.empty());
    ASSERT_TRUE(anchor);

    const auto c = steps(3, utc(2025, 1, 1, 10), utc(2025, 1, 1, 10, 5));
    // The order matters for the limited reads at the end: c is added first, then a is deleted.
    write({c});
    ASSERT_TRUE(device().deleteObject(ObjectType::stepCount, a.uuid));
    EXPECT_FALSE(device().deleteObject(ObjectType::stepCount, a.uuid)); // gone already

    // The anchor outlives the store: kept as text, read by a new connection.
    const QString kept = anchor->toString();
    store_ = HealthStore::open(path());
    const auto [added, deleted, next] = anchored(QueryAnchor::fromString(kept), queryNoLimit);
    // Just the changes since the anchor are reported: b is not repeated, and a, which had been
    // reported as added before, now appears as deleted.
    EXPECT_EQ(added, (std::vector<QUuid>{c.uuid}));
    EXPECT_EQ(deleted, (std::vector<QUuid>{a.uuid}));
    ASSERT_TRUE(next);
    // Anchors grow with the changes, so a later one has a greater value.
    EXPECT_GT(next->value(), anchor->value());
    // Reading on from the newest anchor finds nothing new.
    const auto [none, noneDeleted, same] = anchored(next, queryNoLimit);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noneDeleted.empty());

    // With a limit: one change at a time, in the order they happened.
    const auto [one, oneDeleted, stepAnchor] = anchored(anchor, 1);
    EXPECT_EQ(one, (std::vector<QUuid>{c.uuid}));
    EXPECT_TRUE(oneDeleted.empty());
    // The first limited read stopped after the addition of c. Its anchor lies between the two
    // changes, so this one continues with the deletion of a; the limit counts deletions as well as
    // additions.
    const auto [two, twoDeleted, stepAnchor2] = anchored(stepAnchor, 1);
    EXPECT_TRUE(two.empty());
    EXPECT_EQ(twoDeleted, (std::vector<QUuid>{a.uuid}));
    // Both changes have been passed, so the third read is empty.
    const auto [three, threeDeleted, stepAnchor3] = anchored(stepAnchor2, 1);
    EXPECT_TRUE(three.empty() && threeDeleted.empty());
}

TEST_F(Queries, DeletingAWorkoutTakesItsRoutesAndKeepsItsSamples)
{
    const Workout walk = workout(WorkoutActivityType::walking, utc(2025, 5, 4, 12), utc(2025, 5, 4, 13));
    auto beat = quantity(QuantityType::heartRate, 101, utc(2025, 5, 4, 12, 30), utc(2025, 5, 4, 12, 30));
    // Links the beat to the walk. The link is what the deletion has to undo.
    beat.workoutUuid = walk.uuid;
    WorkoutRoute route;
    route.uuid = QUuid::createUuid();
    route.startDate = walk.startDate;
    route.endDate = walk.endDate;
    route.workoutUuid = walk.uuid;
    HealthDatabase::WriteBatch batch;
    batch.workouts = {walk};
    batch.quantities = {beat};
    batch.routes = {{route, {Location{48.1, 11.6, 500, 5, 3, 0, 1.3, walk.startDate}}}};
    ASSERT_TRUE(device().write(batch));

    Answer<std::pair<bool, std::optional<HealthError>>> deleted;
    auto set = deleted.setter();
    store_->deleteObject(ObjectType::workout, walk.uuid, [set](bool ok, std::optional<HealthError> e) {
        set({ok, e});
    });
    // Success is reported as true together with no error.
    EXPECT_EQ(deleted.get(), std::make_pair(true, std::optional<HealthError>{}));
    EXPECT_TRUE(samples(ObjectType::workout, {}).first->empty());
    EXPECT_TRUE(samples(ObjectType::workoutRoute, {}).first->empty());
    // The beat is still there, but its link is gone, so it does not point to a workout that no
    // longer exists.
    const auto heart = samples(ObjectType::heartRate, {}).first;
    ASSERT_EQ(heart->size(), 1u);
    EXPECT_FALSE(std::get<QuantitySample>(heart->front()).workoutUuid);

    // Deleting the same workout again is reported as a failure and not passed over as already
    // done.
    Answer<std::pair<bool, std::optional<HealthError>>> again;
    auto setAgain = again.setter();
    store_->deleteObject(ObjectType::workout, walk.uuid, [setAgain](bool ok, std::optional<HealthError> e) {
        setAgain({ok, e});
    });
    const auto [ok, failure] = again.get();
    EXPECT_FALSE(ok);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, HealthError::Code::invalidArgument);
}

TEST_F(Queries, SavingAsTheAppNeedsSharePermission)
{
    device().resetAuthorization();
    // Workouts alone are granted, for sharing and reading. Steps stay undetermined, which the
    // refused save further down relies on.
    device().setShareStatus({ObjectType::workout}, AuthorizationStatus::sharingAuthorized);
    device().setReadStatus({ObjectType::workout}, AuthorizationStatus::sharingAuthorized);
    // Saves one sample through the store, as the app would, and waits for the outcome. The
    // device's own writes skip this path and its permission check.
    const auto save = [&](Sample sample) {
        Answer<std::pair<bool, std::optional<HealthError>>> answer;
        auto set = answer.setter();
        store_->save({std::move(sample)}, [set](bool ok, std::optional<HealthError> e) { set({ok, e}); });
        return answer.get();
    };
    const auto [saved, noError] = save(workout(WorkoutActivityType::yoga, utc(2025, 2, 2, 8), utc(2025, 2, 2, 9)));
    EXPECT_TRUE(saved);
    EXPECT_FALSE(noError);
    const auto stored = samplesOfKind<Workout>(*samples(ObjectType::workout, {}).first);
    ASSERT_EQ(stored->size(), 1u);
    // A source that the sample brings along is kept.
    EXPECT_EQ(stored->front().sourceRevision.source.bundleIdentifier, QStringLiteral("com.example.fixture"));

    Workout ours = workout(WorkoutActivityType::yoga, utc(2025, 2, 3, 8), utc(2025, 2, 3, 9));
    // With an empty source revision the store enters the app's default source.
    ours.sourceRevision = {};
    EXPECT_TRUE(save(ours).first);
    EXPECT_EQ(samplesOfKind<Workout>(*samples(ObjectType::workout, Predicate::object(ours.uuid)).first)
                  ->front()
                  .sourceRevision.source,
              Source::defaultSource());

    const auto [refused, why] = save(steps(10, utc(2025, 2, 2, 8), utc(2025, 2, 2, 8, 5)));
    EXPECT_FALSE(refused);
    ASSERT_TRUE(why);
    // The error tells a type that was not asked for from one that was refused.
    EXPECT_EQ(why->code, HealthError::Code::authorizationNotDetermined);
    // Permission is not enough: a workout like the ones saved above is turned down when it is
    // dated 1999.
    EXPECT_EQ(save(workout(WorkoutActivityType::yoga, utc(1999, 2, 2, 8), utc(1999, 2, 2, 9))).second->code,
              HealthError::Code::invalidArgument);
}

// Every operation answers exactly once, on the store's queue: from a fresh store when the file was no database
// at all (kept aside), with absent results when the file is unusable (written by a newer version).
TEST(Completions, ExactlyOnceOnTheStoreQueueEvenWhenTheFileIsBroken)
{
    struct Case
    {
        // The name appears in a failure's trace, prepare() leaves the file as the store will find
        // it, and movedAside chooses which set of expectations applies.
        const char* name;
        std::function<void(const QString& path)> prepare;
        bool movedAside;
    };
    const std::vector<Case> cases{
        {"no database at all",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(8192, 'x'));
         },
         true},
        {"written by a newer version",
         [](const QString& path) {
             SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             // The file is a proper database here. Its schema number alone makes the store refuse
             // it.
             db.exec("PRAGMA user_version=3");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/health.sqlite3");
        c.prepare(path);
        // Read before a store opens the file, to be compared with the file that is kept aside.
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray originalBytes = original.readAll();
        original.close();

        vexlo::test::LogCapture log;
        auto clock = std::make_shared<vexlo::FixedClock>(utc(2025, 1, 2));
        vexlo::Clock::install(clock);
        // The clock is put back even if an assertion ends the test early. The guard is declared
        // before the store, so the store is destroyed first and does not outlive its clock.
        const auto restoreClock = qScopeGuard([] { vexlo::Clock::install(nullptr); });
        auto store = HealthStore::open(path);
        // The callbacks raise these on the store's queue while the test thread goes on asking.
        std::atomic<int> calls{0};
        std::atomic<int> offQueue{0};
        std::atomic<int> withResult{0};
        std::atomic<int> withoutError{0};
        std::atomic<int> inaccessible{0};
        // Sorts an answer by whether it had a result and what error came with it. An error other
        // than databaseInaccessible counts as a call and nothing else, so the difference between
        // the totals shows how many answers failed for another reason.
        const auto note = [&](bool hasResult, const std::optional<HealthError>& e) {
            ++calls;
            if (!store->queue().isCurrent())
                ++offQueue;
            if (hasResult)
                ++withResult;
            if (!e)
                ++withoutError;
            else if (e->code == HealthError::Code::databaseInaccessible)
                ++inaccessible;
        };
        // The operations below are queued one after another without waiting in between. They are
        // answered in that order, so where a request for permission stands among them decides
        // which ones it helps.
        const Predicate day = Predicate::samples(utc(2025, 1, 1), utc(2025, 1, 2), Predicate::strictStartDate);
        store->execute(std::make_shared<StatisticsQuery>(
            QuantityType::stepCount, day, cumulativeSum,
            [&](std::optional<Statistics> s, std::optional<HealthError> e) { note(s.has_value(), e); }));
        auto collection = std::make_shared<StatisticsCollectionQuery>(QuantityType::stepCount, day, cumulativeSum,
                                                                      utc(2025, 1, 1), DateComponents::hours(1));
        collection->initialResultsHandler = [&](std::optional<StatisticsCollection> c, std::optional<HealthError> e) {
            note(c.has_value(), e);
        };
        store->execute(collection);
        store->execute(std::make_shared<SampleQuery>(
            ObjectType::workout, day, 1, std::vector<SortDescriptor>{},
            [&](std::optional<std::vector<Sample>> s, std::optional<HealthError> e) { note(s.has_value(), e); }));
        store->execute(std::make_shared<AnchoredObjectQuery>(
            ObjectType::stepCount, day, std::nullopt, 0,
            [&](std::optional<std::vector<Sample>> s, std::optional<std::vector<DeletedObject>> d,
                std::optional<QueryAnchor> a,
                std::optional<HealthError> e) { note(s.has_value() || d.has_value() || a.has_value(), e); }));
        store->execute(std::make_shared<ObserverQuery>(
            ObjectType::stepCount, std::nullopt,
            [&](ObserverQuery&, ObserverQuery::CompletionHandler, std::optional<HealthError> e) { note(false, e); }));
        // An empty route, which the store does not hold in either case.
        store->execute(std::make_shared<WorkoutRouteQuery>(
            WorkoutRoute{}, [&](std::optional<std::vector<Location>> l, bool, std::optional<HealthError> e) {
                note(l.has_value(), e);
            }));
        // The six queries above are already queued and run without permission. The operations
        // after this one find workouts granted for sharing and steps for reading.
        store->requestAuthorization({ObjectType::workout}, {ObjectType::stepCount},
                                    [&](bool ok, std::optional<HealthError> e) { note(ok, e); });
        store->getRequestStatusForAuthorization({}, {ObjectType::stepCount},
                                                [&](AuthorizationRequestStatus s, std::optional<HealthError> e) {
                                                    note(s != AuthorizationRequestStatus::unknown, e);
                                                });
        store->enableBackgroundDelivery(ObjectType::stepCount, UpdateFrequency::immediate,
                                        [&](bool ok, std::optional<HealthError> e) { note(ok, e); });
        // Steps were granted for reading and not for sharing, so a working store refuses this
        // save.
        store->save({Sample(steps(1, utc(2025, 1, 1), utc(2025, 1, 1, 0, 5)))},
                    [&](bool ok, std::optional<HealthError> e) { note(ok, e); });
        store->deleteObject(ObjectType::workout, QUuid::createUuid(),
                            [&](bool ok, std::optional<HealthError> e) { note(ok, e); });
        store->preferredWorkoutZoneConfiguration(
            QuantityType::heartRate,
            [&](std::optional<WorkoutZoneConfiguration> z, std::optional<HealthError> e) { note(z.has_value(), e); });
        // Six queries and six other operations. It must be raised with each operation added above,
        // or the counts below no longer fit.
        constexpr int operations = 12;

        // Returns when the queued operations have been answered. The second sync, after the clock
        // has moved, would bring out a repeated call, which would push the count above twelve.
        store->queue().sync([] {});
        clock->advance(std::chrono::seconds(1)); // a live query would have been polled by now
        store->queue().sync([] {});
        EXPECT_EQ(calls.load(), operations);
        EXPECT_EQ(offQueue.load(), 0);

        const QStringList aside = vexlo::test::keptAside(path);
        const QStringList movedLines = log.linesContaining(QStringLiteral("could not be opened"));
        if (c.movedAside) {
            // A fresh store: the reads were not asked for yet, the request is granted and the rest answered.
            EXPECT_EQ(inaccessible.load(), 0);
            EXPECT_EQ(withResult.load(), 3) << "authorized, nothing left to ask, background delivery on";
            // The other eight answers carry an error of another kind: six queries without
            // permission, a save without sharing permission and the deletion of an unknown
            // workout.
            EXPECT_EQ(withoutError.load(), 4) << "those three and no preferred zones";
            EXPECT_EQ(store->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingAuthorized);
            // One file is set aside, although twelve operations went through the store.
            ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
            QFile kept(dir.path() + u'/' + aside.first());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // The file was renamed and not rewritten: its 8192 bytes are unchanged.
            EXPECT_EQ(kept.readAll(), originalBytes);
            ASSERT_EQ(movedLines.size(), 1) << log.lines().join(u'\n').toStdString();
            EXPECT_TRUE(movedLines[0].startsWith(
                QStringLiteral("[HealthStore] Health store file %1 could not be opened (file is not a database")
                    .arg(path)))
                << movedLines[0].toStdString();
        } else {
            // Each operation fails for the same reason, saving and asking for permission included,
            // and none is left unanswered.
            EXPECT_EQ(inaccessible.load(), operations);
            EXPECT_EQ(withResult.load(), 0);
            EXPECT_EQ(withoutError.load(), 0);
            // Asking for a status has no way to report an error, so it falls back to undetermined.
            EXPECT_EQ(store->authorizationStatus(ObjectType::workout), AuthorizationStatus::notDetermined);
            EXPECT_TRUE(aside.isEmpty()) << aside.join(u' ').toStdString();
            // Opened for reading, so the check itself cannot change the file.
            SQLite::Database kept(path.toStdString(), SQLite::OPEN_READONLY);
            EXPECT_EQ(kept.execAndGet("PRAGMA user_version").getInt(), 3) << "a file of a newer version stays";
            // The open's failure is told once, not once an operation.
            EXPECT_EQ(
                log.lines(),
                QStringList{QStringLiteral("[HealthStore] %1 was written by a newer version (schema 3)").arg(path)});
        }
    }
}

TEST_F(Queries, UnavailableHealthDataFailsEveryQuery)
{
    // The sample is stored and its type is authorized, so the failure below can come from nothing
    // but the switch.
    write({steps(10, utc(2025, 1, 1, 8), utc(2025, 1, 1, 8, 5))});
    HealthStore::setHealthDataAvailableForTesting(false);
    const auto [found, failure] = samples(ObjectType::stepCount, {});
    EXPECT_FALSE(found);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, HealthError::Code::healthDataUnavailable);
    // Removes the override. The same store then answers again and still has its sample, so nothing
    // was lost while the data counted as unavailable.
    HealthStore::setHealthDataAvailableForTesting(std::nullopt);
    EXPECT_EQ(samples(ObjectType::stepCount, {}).first->size(), 1u);
}

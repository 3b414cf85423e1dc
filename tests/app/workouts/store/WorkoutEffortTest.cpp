/*
 * Drives the effort-rating code against a test health store and a workout repository, and checks
 * both the answers it gives and the ratings it leaves behind. Helpers put ratings and estimates
 * straight into the store, while other helpers turn the callback-based load, set and clear calls
 * into blocking ones by waiting for their answer. A wrapper around the store notes queries, saves,
 * deletions and relation changes in order, so a test can compare the whole sequence of a write.
 * The system version is static state that one test lowers and the teardown puts back.
 */
#include "app/workouts/store/WorkoutEffort.h"

#include "tests/app/workouts/HealthStoreFixture.h"
#include "tests/app/workouts/WorkoutTestSupport.h"

#include "platform/ui/SystemVersion.h"

#include <QMutex>
#include <QStringList>

using namespace vexlo;
using namespace vexlo::test;
using health::ObjectType;
using health::QuantityType;

namespace {

// The members store, repository and database used below are inherited from HealthStoreFixture;
// this class adds one run and the helpers that rate it.
class WorkoutEffortTest : public ::testing::Test, protected HealthStoreFixture
{
protected:
    // The run must be in the store before a test sets or clears a score, because a write for an id
    // the store does not hold ends as workoutUnavailable.
    void SetUp() override
    {
        run = workout(uuidNumber(1), health::WorkoutActivityType::running, utc(2024, 5, 1, 7), 30, 5000);
        health::HealthDatabase::WriteBatch batch;
        batch.workouts.push_back(run);
        write(batch);
    }
    // The version outlives the test object. Without this call, the 17 set in one test would still
    // hold in the next, and its writes would end as unsupported.
    void TearDown() override { SystemVersion::setMajorVersion(0); }

    // The name is what a loaded effort reports for another app's rating; the bundle identifier is
    // what related() returns for comparison.
    static health::SourceRevision app(const QString& name, const QString& bundle)
    {
        health::SourceRevision revision;
        revision.source = {name, bundle};
        return revision;
    }

    /// A rating by `source`, related to the run, ending `minutes` after its end.
    void rate(double value, const health::SourceRevision& source, int minutes = 0)
    {
        health::HealthDatabase::WriteBatch batch;
        // Only the end date moves with `minutes`, and that is what orders the ratings: one written
        // with 30 ends twenty minutes after one written with 10 and counts as the later, whichever
        // was written first.
        batch.quantities.push_back(quantity(QuantityType::workoutEffortScore, run.startDate,
                                            run.endDate.addSecs(minutes * 60), value, run.uuid, source));
        write(batch);
    }

    // The estimate is written with no workout uuid, unlike a rating. It shares just the run's
    // start and end, so load has to find it without a relation.
    void estimate(double value)
    {
        health::HealthDatabase::WriteBatch batch;
        batch.quantities.push_back(
            quantity(QuantityType::estimatedWorkoutEffortScore, run.startDate, run.endDate, value, std::nullopt));
        write(batch);
    }

    // Blocks until the callback has run, so `result` is still alive when the lambda writes to it.
    // If the wait fails, the expectation reports it and a default effort is returned instead of
    // reading an empty optional.
    WorkoutEffort load()
    {
        std::optional<WorkoutEffort> result;
        WorkoutEffort::load(*store, *repository, run, [&](WorkoutEffort e) { result = e; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(WorkoutEffort{});
    }

    // `score` is ignored when `set` is false, and `id` falls back to the run. A function named
    // write here would hide the fixture's batch overload that SetUp, rate and estimate call; the
    // using declaration after it makes both visible.
    WorkoutEffort::WriteResult write(bool set, int score = 0, std::optional<QUuid> id = std::nullopt)
    {
        std::optional<WorkoutEffort::WriteResult> result;
        const auto done = [&](WorkoutEffort::WriteResult r) { result = r; };
        if (set)
            WorkoutEffort::setScore(*store, *repository, score, id.value_or(run.uuid), done);
        else
            WorkoutEffort::clearScore(*store, *repository, id.value_or(run.uuid), done);
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        // The fallback is the error alternative, so a missing answer also fails a test's check for
        // a WorkoutEffort.
        return result.value_or(WorkoutEffortError::healthKit("no answer"));
    }
    using HealthStoreFixture::write;

    /// The ratings related to the run now, as (value, bundle) pairs.
    QList<std::pair<double, QString>> related()
    {
        // Asks the database directly rather than the effort code. A detached rating drops out of
        // this list but still adds to database->count, which is how the tests tell detaching from
        // deleting.
        QList<std::pair<double, QString>> list;
        for (const auto& sample :
             database->samples(ObjectType::workoutEffortScore, health::Predicate::fromWorkout(run.uuid), 0, {})) {
            const auto& q = std::get<health::QuantitySample>(sample);
            list.append(
                {q.quantity.doubleValue(health::Unit::effortScore()), q.sourceRevision.source.bundleIdentifier});
        }
        return list;
    }

    health::Workout run;
    // Ratings from this source are the ones load reports as our own, with the third field true and
    // no source name.
    const health::SourceRevision ours = app("Vexlo", "com.korvanel.Vexlo");
    const health::SourceRevision strava = app("Strava", "com.strava");
    const health::SourceRevision fitness = app("Fitness", "com.apple.fitness");
};

/// The fixture's store, noting each call of an effort write in order; it can refuse to relate a rating.
class RecordingStore : public health::HealthStore
{
public:
    explicit RecordingStore(health::HealthStore& inner) : inner_(inner) {}

    // Calls that do not go through note() are passed on silently, so an authorization check, for
    // example, does not appear in the compared sequence.
    SerialQueue& queue() override { return inner_.queue(); }
    void close() override { inner_.close(); }
    health::AuthorizationStatus authorizationStatus(ObjectType type) const override
    {
        return inner_.authorizationStatus(type);
    }
    void getRequestStatusForAuthorization(const health::TypeSet& share, const health::TypeSet& read,
                                          RequestStatusCompletion completion) override
    {
        inner_.getRequestStatusForAuthorization(share, read, std::move(completion));
    }
    void requestAuthorization(const health::TypeSet& share, const health::TypeSet& read, Completion completion) override
    {
        inner_.requestAuthorization(share, read, std::move(completion));
    }
    void execute(const std::shared_ptr<health::Query>& query) override
    {
        // Noted before the call is passed on, so the list shows the order in which calls were
        // made, not the order in which they finished.
        note(QStringLiteral("query"));
        inner_.execute(query);
    }
    void stop(const std::shared_ptr<health::Query>& query) override { inner_.stop(query); }
    void enableBackgroundDelivery(ObjectType type, health::UpdateFrequency frequency, Completion completion) override
    {
        inner_.enableBackgroundDelivery(type, frequency, std::move(completion));
    }
    void disableBackgroundDelivery(ObjectType type, Completion completion) override
    {
        inner_.disableBackgroundDelivery(type, std::move(completion));
    }
    void save(std::vector<health::Sample> samples, Completion completion) override
    {
        note(QStringLiteral("save"));
        inner_.save(std::move(samples), std::move(completion));
    }
    void saveRoute(health::WorkoutRoute route, std::vector<health::Location> locations, Completion completion) override
    {
        inner_.saveRoute(std::move(route), std::move(locations), std::move(completion));
    }
    void deleteObject(ObjectType type, const QUuid& uuid, Completion completion) override
    {
        note(QStringLiteral("delete"));
        inner_.deleteObject(type, uuid, std::move(completion));
    }
    void relateWorkoutEffortSample(const QUuid& sample, const QUuid& workout, Completion completion) override
    {
        // A refused relation is noted too, since the attempt is part of the expected sequence.
        note(QStringLiteral("relate"));
        if (!refusesRelating)
            return inner_.relateWorkoutEffortSample(sample, workout, std::move(completion));
        // The inner store is not called, so no relation comes into being. The failure is delivered
        // on the store's queue rather than from inside this call.
        queue().async([completion = std::move(completion)] {
            completion(false, health::HealthError{health::HealthError::Code::databaseInaccessible,
                                                  QStringLiteral("The disk is full.")});
        });
    }
    void unrelateWorkoutEffortSample(const QUuid& sample, const QUuid& workout, Completion completion) override
    {
        note(QStringLiteral("unrelate"));
        inner_.unrelateWorkoutEffortSample(sample, workout, std::move(completion));
    }
    void preferredWorkoutZoneConfiguration(QuantityType type, ZoneConfigurationCompletion completion) override
    {
        inner_.preferredWorkoutZoneConfiguration(type, std::move(completion));
    }

    // Returns a copy taken under the lock, so the caller can read it while further calls are being
    // noted.
    QStringList calls() const
    {
        const QMutexLocker lock(&mutex_);
        return calls_;
    }

    // Not guarded by the mutex, so set it before handing the store to the code under test.
    bool refusesRelating = false;

private:
    void note(const QString& call)
    {
        const QMutexLocker lock(&mutex_);
        calls_.append(call);
    }

    // Held by reference: the wrapped store must outlive this object.
    health::HealthStore& inner_;
    // Mutable so that the const calls() can lock it.
    mutable QMutex mutex_;
    QStringList calls_;
};

} // namespace

TEST(WorkoutEffortScores, RoundingBandsAndTexts)
{
    // The value is rounded first and checked against 1 to 10 afterwards: 10.4 becomes 10 and
    // passes, 10.6 becomes 11 and gives none, 0.4 becomes 0 and gives none, while the halves 0.5
    // and 6.5 go up to 1 and 7.
    const std::pair<double, std::optional<int>> scores[] = {
        {10.4, 10}, {10.6, std::nullopt}, {0.4, std::nullopt}, {0.5, 1}, {6.5, 7}, {qQNaN(), std::nullopt}};
    for (const auto& [value, score] : scores)
        EXPECT_EQ(WorkoutEffort::scoreOf(value), score) << value;
    // These pairs sit on the band edges: easy ends at 3 and moderate begins at 4, hard still holds
    // 8 and allOut begins at 9.
    EXPECT_EQ(WorkoutEffort::band(3), WorkoutEffortBand::easy);
    EXPECT_EQ(WorkoutEffort::band(4), WorkoutEffortBand::moderate);
    EXPECT_EQ(WorkoutEffort::band(8), WorkoutEffortBand::hard);
    EXPECT_EQ(WorkoutEffort::band(9), WorkoutEffortBand::allOut);
    EXPECT_FALSE(WorkoutEffort::band(0));
    EXPECT_FALSE(WorkoutEffort::band(11));
    EXPECT_EQ(WorkoutEffort::label(WorkoutEffortBand::allOut), QStringLiteral("All Out"));
    EXPECT_EQ(WorkoutEffortError::ownedByOtherSource("Strava").localizedDescription(),
              QStringLiteral("This workout's Effort was set in Strava. Change it there."));
    // The store's own text is passed through unchanged, unlike the other errors, which have fixed
    // wording.
    EXPECT_EQ(WorkoutEffortError::healthKit("Disk full").localizedDescription(), QStringLiteral("Disk full"));
    EXPECT_EQ(WorkoutEffortError::unsupported().localizedDescription(),
              QStringLiteral("Effort ratings need system version 18 or later."));
}

TEST_F(WorkoutEffortTest, LoadPrefersOursThenTheLatestOtherAndStoresTheValue)
{
    // The fields are the score, the rounded estimate, whether the rating is ours, and the name of
    // the other source. With nothing in the store, the effort is still delivered, just empty.
    EXPECT_EQ(load(), (WorkoutEffort{std::nullopt, std::nullopt, false, std::nullopt}));
    // This rating is written first but ends last, at 30 minutes against 10, so its 4 wins over the
    // later-written 6. The estimate 7.4 rounds to 7.
    rate(4, strava, 30);
    rate(6, fitness, 10);
    estimate(7.4);
    EXPECT_EQ(load(), (WorkoutEffort{4, 7, false, QStringLiteral("Strava")}));
    // Our rating has the earliest end of the three and still takes precedence.
    rate(8, ours, 0);
    const WorkoutEffort mine{8, 7, true, std::nullopt};
    EXPECT_EQ(load(), mine);
    // load also stored its result, so it can be read back from the repository without asking the
    // health store.
    EXPECT_EQ(repository->getEffort(run.uuid), mine);
    EXPECT_EQ(WorkoutEffort::cachedEffort(*repository, run.uuid), mine);

    // The outer optional says whether the callback has run, the inner one is its answer; an
    // unknown workout answers with an empty inner value.
    std::optional<std::optional<WorkoutEffort>> fetched;
    WorkoutEffort::effort(*store, *repository, run.uuid, [&](std::optional<WorkoutEffort> e) { fetched = e; });
    ASSERT_TRUE(waitUntil([&] { return fetched.has_value(); }));
    EXPECT_EQ(*fetched, mine);
    // Without the reset, the next wait would end at once on the previous answer.
    fetched.reset();
    WorkoutEffort::effort(*store, *repository, uuidNumber(42), [&](std::optional<WorkoutEffort> e) { fetched = e; });
    ASSERT_TRUE(waitUntil([&] { return fetched.has_value(); }));
    EXPECT_FALSE(*fetched);
}

TEST_F(WorkoutEffortTest, SettingDetachesOthersReplacesOursAndClamps)
{
    rate(3, strava);
    rate(5, ours);
    // 12 is clamped to 10 rather than refused.
    auto result = write(true, 12);
    ASSERT_TRUE(std::holds_alternative<WorkoutEffort>(result));
    EXPECT_EQ(std::get<WorkoutEffort>(result), (WorkoutEffort{10, std::nullopt, true, std::nullopt}));
    EXPECT_EQ(related(), (QList<std::pair<double, QString>>{{10, "com.korvanel.Vexlo"}}));
    // Strava's rating is detached, not deleted; our old one is gone.
    EXPECT_EQ(database->count(ObjectType::workoutEffortScore), 2);

    // 0 is clamped to 1. The count stays at 2 because our earlier 10 is deleted when the new
    // rating replaces it.
    result = write(true, 0);
    EXPECT_EQ(std::get<WorkoutEffort>(result).score, 1);
    EXPECT_EQ(database->count(ObjectType::workoutEffortScore), 2);
}

TEST_F(WorkoutEffortTest, ClearingRemovesOnlyOurs)
{
    rate(6, fitness);
    // Setting our 9 detaches the 6 written above, which is why that 6 does not return once ours is
    // cleared.
    ASSERT_TRUE(std::holds_alternative<WorkoutEffort>(write(true, 9)));
    rate(2, strava, 60); // another app rates afterwards
    auto result = write(false);
    ASSERT_TRUE(std::holds_alternative<WorkoutEffort>(result));
    // The result is the effort as it stands after our rating is removed, so the other app's 2
    // takes its place.
    EXPECT_EQ(std::get<WorkoutEffort>(result), (WorkoutEffort{2, std::nullopt, false, QStringLiteral("Strava")}));
    EXPECT_EQ(related(), (QList<std::pair<double, QString>>{{2, "com.strava"}}));
}

TEST_F(WorkoutEffortTest, FailuresAreTheirOwnErrors)
{
    EXPECT_EQ(std::get<WorkoutEffortError>(write(true, 5, uuidNumber(77))), WorkoutEffortError::workoutUnavailable());
    EXPECT_EQ(std::get<WorkoutEffortError>(write(false, 0, uuidNumber(77))), WorkoutEffortError::workoutUnavailable());

    rate(4, ours);
    database->setShareStatus({ObjectType::workoutEffortScore}, health::AuthorizationStatus::sharingDenied);
    EXPECT_FALSE(WorkoutEffort::isWriteAuthorized(*store));
    // Permission is checked before any rating is detached or deleted, so our 4 is still related
    // afterwards.
    EXPECT_EQ(std::get<WorkoutEffortError>(write(true, 5)), WorkoutEffortError::notPermitted());
    EXPECT_EQ(related().size(), 1); // nothing was touched

    SystemVersion::setMajorVersion(17);
    // Sharing is still denied at this point, so this also shows that the version check comes
    // before the permission check.
    EXPECT_EQ(std::get<WorkoutEffortError>(write(true, 5)), WorkoutEffortError::unsupported());
    EXPECT_EQ(std::get<WorkoutEffortError>(write(false)), WorkoutEffortError::unsupported());
    EXPECT_FALSE(WorkoutEffort::cachedEffort(*repository, run.uuid));
    // Starts as true so that a false can come only from the callback. Nothing waits here, so the
    // callback must run before the call returns.
    bool asked = true;
    WorkoutEffort::requestAuthorization(*store, [&](bool allowed) { asked = allowed; });
    EXPECT_FALSE(asked);
}

TEST_F(WorkoutEffortTest, SettingRunsItsStepsInTurnAndARatingThatCannotBeRelatedIsTakenBack)
{
    struct Case
    {
        const char* name;
        bool refusesRelating;
        QStringList calls;
    };
    // The workout, its ratings; Strava's detached, ours detached and deleted; the new one saved and related; then
    // the effort read again (the ratings and the estimate). A refused relation deletes the new rating and stops.
    const QStringList detach{"query", "query", "unrelate", "unrelate", "delete", "save", "relate"};
    const Case cases[] = {
        {"related", false, detach + QStringList{"query", "query"}},
        {"refused", true, detach + QStringList{"delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto everything = health::Predicate::samples(std::nullopt, std::nullopt);
        // The repository and database are shared by both cases. Ratings left by the first one,
        // including a detached one, would spoil the counts of the second.
        for (const auto& sample : database->samples(ObjectType::workoutEffortScore, everything, 0, {}))
            database->deleteObject(ObjectType::workoutEffortScore, std::get<health::QuantitySample>(sample).uuid);
        rate(3, strava);
        rate(5, ours);
        // A new recorder per case starts with an empty list. The two ratings above were written
        // without it and are not noted.
        RecordingStore recording(*store);
        recording.refusesRelating = c.refusesRelating;
        std::optional<WorkoutEffort::WriteResult> result;
        WorkoutEffort::setScore(recording, *repository, 7, run.uuid, [&](WorkoutEffort::WriteResult r) { result = r; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        // The sequence is compared after the drain, so a stray call made after the answer would
        // show up as a mismatch.
        drain();
        EXPECT_EQ(recording.calls(), c.calls) << recording.calls().join(' ').toStdString();
        if (c.refusesRelating) {
            EXPECT_EQ(std::get<WorkoutEffortError>(*result), WorkoutEffortError::healthKit("The disk is full."));
            // The new rating is taken back, but the earlier steps stand: the other app's rating
            // stays detached and our old 5 stays deleted.
            EXPECT_TRUE(related().isEmpty());
            EXPECT_EQ(database->count(ObjectType::workoutEffortScore), 1) << "only Strava's, detached";
        } else {
            EXPECT_EQ(std::get<WorkoutEffort>(*result).score, 7);
            EXPECT_EQ(related(), (QList<std::pair<double, QString>>{{7, "com.korvanel.Vexlo"}}));
        }
    }
}

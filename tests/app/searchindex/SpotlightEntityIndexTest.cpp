/*
 * Drives SpotlightEntityIndex with a real workout repository and checks which entries reach the
 * index behind it. Most tests use an in-memory index that records its calls; those about races,
 * file contents and rewrites use FtsSearchIndex on disk. The usual course is install,
 * waitUntilIdle, a change in the repository, waitUntilIdle again, then a comparison. The waits
 * matter, because changes are handed over and indexed later. Several tests emit the repository's
 * signals by hand to produce an order of events that is hard to reach otherwise.
 */
#include "app/searchindex/SpotlightEntityIndex.h"

#include "app/searchindex/SearchableEntities.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/searchindex/FtsSearchIndex.h"
#include "tests/app/workouts/WorkoutTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace vexlo::searchindex {
namespace {

using vexlo::test::utc;
using vexlo::test::uuidNumber;

// Workout identifiers in the index are upper-case UUIDs without braces; any other form would miss
// the entry.
QString idText(int n)
{
    return uuidNumber(n).toString(QUuid::WithoutBraces).toUpper();
}

// The list is public so that a test can replace it between two re-indexes.
class FixedBoards final : public BoardListSource
{
public:
    QList<IndexedBoard> boards() const override { return list; }
    QList<IndexedBoard> list{{QStringLiteral("world"), QStringLiteral("World")}};
};

/// An index that keeps what it was handed, one call at a time, and fails where a test says.
class RecordingIndex final : public SearchableIndex
{
public:
    std::optional<QString> indexItems(const QList<SearchableItem>& items) override
    {
        std::lock_guard lock(mutex);
        // Recorded before the failure check, so the call that fails is counted as well.
        batchSizes.append(items.size());
        // Counts calls from 1. The list holds at least one size by now, so the default of 0 never
        // fails a call. Clearing batchSizes starts the count again.
        if (failIndexCall == batchSizes.size())
            return QStringLiteral("disk full");
        // Stored under the key of type and identifier, so indexing an item again overwrites it and
        // makes no duplicate.
        for (const auto& item : items)
            stored.insert(resultKey(item), item);
        return std::nullopt;
    }
    std::optional<QString> deleteItems(const QString& type, const QStringList& identifiers) override
    {
        std::lock_guard lock(mutex);
        for (const auto& identifier : identifiers)
            stored.remove(resultKey(type, identifier));
        return std::nullopt;
    }
    std::optional<QString> deleteAllItems(const QString& type) override
    {
        std::lock_guard lock(mutex);
        // Returns before anything is removed, so a failed clear leaves the old entries in place.
        // The same flag makes replaceAllItems fail.
        if (failDeleteAll)
            return QStringLiteral("locked");
        removeType(type);
        return std::nullopt;
    }
    std::optional<QString> replaceAllItems(const QString& type, const QList<SearchableItem>& items) override
    {
        std::lock_guard lock(mutex);
        if (failDeleteAll)
            return QStringLiteral("locked");
        replaceSizes.append(items.size());
        // Removing and inserting happen under one lock, so keys called from another thread cannot
        // see the type half replaced.
        removeType(type);
        for (const auto& item : items)
            stored.insert(resultKey(item), item);
        return std::nullopt;
    }

    // Takes the lock, so a test may poll it while indexing is still going on. Sorting makes the
    // result independent of the map's key order.
    QStringList keys(const QString& type)
    {
        std::lock_guard lock(mutex);
        QStringList found;
        for (const auto& item : std::as_const(stored)) {
            if (item.entityType == type)
                found.append(item.identifier);
        }
        found.sort();
        return found;
    }

    // Guards the members below inside the methods. Tests touch those members directly too, but
    // only after waitUntilIdle or while no SpotlightEntityIndex exists.
    std::mutex mutex;
    QMap<QString, SearchableItem> stored;
    QList<qsizetype> batchSizes;
    QList<qsizetype> replaceSizes;
    int failIndexCall = 0;
    bool failDeleteAll = false;

private:
    void removeType(const QString& type)
    {
        // erase invalidates the iterator it is given and returns the next one, so the loop steps
        // forward by hand only when an entry stays.
        for (auto it = stored.begin(); it != stored.end();)
            it = it->entityType == type ? stored.erase(it) : std::next(it);
    }
};

// Number n fixes both the id and the day, 2026-01-01 plus n days, so workout 7 starts on January
// 8. Calling it again with the same numbers gives equal workouts, which the tests on repeated
// saves rely on.
QList<WorkoutData> workouts(int count, int first = 1)
{
    QList<WorkoutData> list;
    for (int n = first; n < first + count; ++n)
        list.append(vexlo::test::workout(n, utc(2026, 1, 1).addDays(n), QStringLiteral("Running")));
    return list;
}

// The repository needs the directory and is declared after it. A SpotlightEntityIndex is a local
// of each test, so it is destroyed before the repository, boards and index it was given.
class SpotlightEntityIndexTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    WorkoutRepository repository{dir.path()};
    FixedBoards boards;
    RecordingIndex index;
    vexlo::test::LogCapture log;

    // A fatal failure here makes the framework skip the test body, so no test runs on a closed
    // repository.
    void SetUp() override { ASSERT_TRUE(repository.isOpen()); }
};

TEST_F(SpotlightEntityIndexTest, TheLaunchReindexReplacesEveryWorkoutAtOnceAndEntersTheBoards)
{
    ASSERT_TRUE(repository.upsertBatch(workouts(250)));
    // An entry the database no longer has (deleted while the app was not running) does not survive a launch.
    index.stored.insert(resultKey(workoutEntityType(), QStringLiteral("STALE")),
                        workoutSearchableItem(vexlo::test::workout(999, utc(2025, 5, 5))));
    SpotlightEntityIndex spotlight(repository, boards, index);
    spotlight.install();
    // Returns only after the delayed workout re-index has run too, as the sizes checked next show.
    spotlight.waitUntilIdle();
    // The boards at once, the workouts once the start is done (here: waited for).
    EXPECT_EQ(index.replaceSizes, (QList<qsizetype>{1, 250}));
    // All 250 arrive in one replacement, not in batches of a hundred as saved workouts do; that is
    // what removes the stale entry.
    EXPECT_EQ(index.keys(workoutEntityType()).size(), 250);
    EXPECT_FALSE(index.keys(workoutEntityType()).contains(QStringLiteral("STALE")));
    EXPECT_EQ(index.keys(boardEntityType()), QStringList{QStringLiteral("world")});
}

TEST_F(SpotlightEntityIndexTest, TheLaunchReindexWaitsUntilTheStartIsDoneAndAQuitBeforeLeavesItToTheNextLaunch)
{
    ASSERT_TRUE(repository.upsertBatch(workouts(20)));
    {
        // The block ends long before the launch delay is over, which stands for an early quit.
        SpotlightEntityIndex spotlight(repository, boards, index);
        spotlight.install();
        // A save meanwhile is indexed at once, as ever.
        ASSERT_TRUE(repository.upsert(vexlo::test::workout(100, utc(2027, 1, 1), QStringLiteral("Walking"))));
    }
    // The single replacement is the one board; the 20 stored workouts were never entered. Workout
    // 100 is there without any wait, so destroying the object must not lose a save already handed
    // over.
    EXPECT_EQ(index.replaceSizes, QList<qsizetype>{1});
    EXPECT_EQ(index.keys(workoutEntityType()), QStringList{idText(100)});

    SpotlightEntityIndex spotlight(repository, boards, index);
    QElapsedTimer waited;
    waited.start();
    spotlight.install();
    // Expects 20 workouts plus workout 100. It polls because the time taken is what is being
    // measured, and qWait keeps events running so that the timer can fire. The bound of three
    // delays turns a re-index that never comes into a failure, not a hang.
    while (index.keys(workoutEntityType()).size() < 21 &&
           waited.elapsed() < 3 * SpotlightEntityIndex::launchReindexDelay.count())
        QTest::qWait(50);
    // A coarse timer may fire up to 5% early.
    EXPECT_GE(waited.elapsed(), SpotlightEntityIndex::launchReindexDelay.count() * 9 / 10);
    EXPECT_EQ(index.keys(workoutEntityType()).size(), 21);
}

TEST_F(SpotlightEntityIndexTest, SavedWorkoutsGoInBatchesOfAHundredAndAFailedBatchEndsTheRun)
{
    SpotlightEntityIndex spotlight(repository, boards, index);
    spotlight.install();
    spotlight.waitUntilIdle();
    // Drops what the launch recorded, so the sizes below come from saves alone.
    index.batchSizes.clear();

    ASSERT_TRUE(repository.upsertBatch(workouts(250)));
    spotlight.waitUntilIdle();
    EXPECT_EQ(index.batchSizes, (QList<qsizetype>{100, 100, 50}));

    index.batchSizes.clear();
    // The second batch fails after being counted. The remaining 50 workouts are then not sent, so
    // two sizes are recorded and one line is logged.
    index.failIndexCall = 2;
    log.clear();
    ASSERT_TRUE(repository.upsertBatch(workouts(250, 1000)));
    spotlight.waitUntilIdle();
    EXPECT_EQ(index.batchSizes, (QList<qsizetype>{100, 100}));
    EXPECT_EQ(log.linesContaining(QStringLiteral("[SpotlightEntityIndex]")),
              QStringList{QStringLiteral("[SpotlightEntityIndex] Failed to index WorkoutEntity: disk full")});
}

TEST_F(SpotlightEntityIndexTest, DeletedChangedAndClearedWorkoutsFollowTheDatabase)
{
    ASSERT_TRUE(repository.upsertBatch(workouts(3)));
    SpotlightEntityIndex spotlight(repository, boards, index);
    spotlight.install();
    spotlight.waitUntilIdle();
    ASSERT_EQ(index.keys(workoutEntityType()), (QStringList{idText(1), idText(2), idText(3)}));

    ASSERT_TRUE(repository.deleteWorkout(uuidNumber(2)));
    spotlight.waitUntilIdle();
    EXPECT_EQ(index.keys(workoutEntityType()), (QStringList{idText(1), idText(3)}));

    // A change of a stored workout's details re-indexes it; one of a workout no longer stored removes it.
    WorkoutData changed = vexlo::test::workout(3, utc(2026, 1, 4), QStringLiteral("Cycling"));
    ASSERT_TRUE(repository.upsert(changed));
    spotlight.waitUntilIdle();
    // The new title proves that the entry was rebuilt, since its key is the same as before.
    EXPECT_EQ(index.stored.value(resultKey(workoutEntityType(), idText(3))).title, QStringLiteral("Cycle"));
    index.stored.insert(resultKey(workoutEntityType(), idText(42)),
                        workoutSearchableItem(vexlo::test::workout(42, utc(2025, 5, 5))));
    // Workout 42 exists in the index but not in the database. The signal carries only an id, so
    // the workout has to be looked up, and finding none removes the entry.
    Q_EMIT repository.workoutDetailsChanged(uuidNumber(42));
    spotlight.waitUntilIdle();
    EXPECT_EQ(index.keys(workoutEntityType()), (QStringList{idText(1), idText(3)}));

    // Clears the workout entries only; the board has to survive.
    ASSERT_TRUE(repository.deleteAll());
    spotlight.waitUntilIdle();
    EXPECT_TRUE(index.keys(workoutEntityType()).isEmpty());
    EXPECT_EQ(index.keys(boardEntityType()), QStringList{QStringLiteral("world")});
}

TEST_F(SpotlightEntityIndexTest, ASaveHandedOverAfterTheDeleteDoesNotBringTheWorkoutBack)
{
    ASSERT_TRUE(repository.upsertBatch(workouts(2)));
    SpotlightEntityIndex spotlight(repository, boards, index);
    spotlight.install();
    spotlight.waitUntilIdle();
    // Writers on two threads: one saved workout 1 and is slow to hand the save over; meanwhile another deleted it,
    // and its hand-over came first.
    const QList<WorkoutData> saved = workouts(1);
    ASSERT_TRUE(repository.deleteWorkout(uuidNumber(1)));
    // The signal still carries the full workout 1, so trusting it would bring the entry back. What
    // the database holds at that time has to decide.
    Q_EMIT repository.workoutsSaved(saved);
    spotlight.waitUntilIdle();
    EXPECT_EQ(index.keys(workoutEntityType()), QStringList{idText(2)});

    // The other way round: a delete handed over late does not remove a workout stored again since.
    ASSERT_TRUE(repository.upsert(saved.first()));
    Q_EMIT repository.workoutsDeleted({uuidNumber(1)});
    spotlight.waitUntilIdle();
    EXPECT_EQ(index.keys(workoutEntityType()), (QStringList{idText(1), idText(2)}));
}

TEST_F(SpotlightEntityIndexTest, ADeletedWorkoutNeverComesBackWhateverOrderTheWritersThreadsHandOver)
{
    // Declared before the SpotlightEntityIndex that writes to it, so it is destroyed after it.
    FtsSearchIndex file(dir.path() + QStringLiteral("/") + FtsSearchIndex::fileName(), FtsSearchIndex::Access::write);
    SpotlightEntityIndex spotlight(repository, boards, file);
    spotlight.install();
    const QList<WorkoutData> contested = workouts(8);
    // Both threads spin on this flag, so that neither gets a head start while the other is still
    // being created.
    std::atomic<bool> go{false};
    // One thread keeps saving the workouts while another deletes them: each save's and each delete's hand-over
    // races the other's, as writes on two queues do.
    std::thread saver([&] {
        while (!go) {
        }
        for (int round = 0; round < 40; ++round)
            repository.upsertBatch(contested);
    });
    std::thread deleter([&] {
        while (!go) {
        }
        for (int round = 0; round < 40; ++round) {
            for (const auto& workout : contested)
                repository.deleteWorkout(workout.id);
        }
    });
    go = true;
    saver.join();
    deleter.join();
    // The last word: some are deleted once more after both threads are done.
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(repository.deleteWorkout(uuidNumber(n)));
    spotlight.waitUntilIdle();

    // Workouts 1 to 4 are surely gone, while 5 to 8 depend on which thread wrote last. The check
    // therefore compares the index with the database and expects no fixed result.
    for (const auto& workout : contested) {
        const bool stored = repository.get(workout.id).has_value();
        const bool indexed =
            file.item(workoutEntityType(), workout.id.toString(QUuid::WithoutBraces).toUpper()).has_value();
        EXPECT_EQ(indexed, stored) << workout.id.toString().toStdString();
    }
    const auto found = file.search(QStringLiteral("run"), 50);
    ASSERT_TRUE(found.has_value());
    // Every contested workout is a run and there are at most 8, well under the limit of 50, so a
    // search must find exactly as many as the index counts. A difference would mean that search
    // text and items have drifted apart.
    EXPECT_EQ(found->size(), file.count(workoutEntityType()));
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(file.item(workoutEntityType(), idText(n)).has_value());
}

TEST_F(SpotlightEntityIndexTest, BoardsAreReenteredFromTheListAsItIsNowEvenWhenClearingFails)
{
    SpotlightEntityIndex spotlight(repository, boards, index);
    spotlight.install();
    spotlight.waitUntilIdle();
    EXPECT_EQ(index.keys(boardEntityType()), QStringList{QStringLiteral("world")});

    boards.list.append({QStringLiteral("group:") + idText(5), QStringLiteral("Morning Walkers")});
    spotlight.reindexTrodboards();
    // The list is read when the re-index is asked for, not when its turn comes.
    boards.list = {};
    spotlight.waitUntilIdle();
    // "group:" sorts before "world", hence this order.
    EXPECT_EQ(index.keys(boardEntityType()),
              (QStringList{QStringLiteral("group:") + idText(5), QStringLiteral("world")}));
    EXPECT_EQ(index.stored.value(resultKey(boardEntityType(), QStringLiteral("group:") + idText(5))).title,
              QStringLiteral("Morning Walkers"));

    // Replacing fails from here on, yet the new board must still get in, so the boards have to be
    // entered by indexItems as well. The old entries were not cleared, which is why the check asks
    // for the new board and not for an exact list.
    index.failDeleteAll = true;
    boards.list = {{QStringLiteral("world"), QStringLiteral("World")},
                   {QStringLiteral("group:") + idText(6), QStringLiteral("Lunch Loop")}};
    log.clear();
    spotlight.reindexTrodboards();
    spotlight.waitUntilIdle();
    EXPECT_TRUE(index.keys(boardEntityType()).contains(QStringLiteral("group:") + idText(6)));
    EXPECT_EQ(log.linesContaining(QStringLiteral("[SpotlightEntityIndex]")),
              QStringList{QStringLiteral("[SpotlightEntityIndex] Failed to clear trodboard index: locked")});
}

TEST_F(SpotlightEntityIndexTest, TheIndexFileHoldsNoPlaceOfAnyWorkout)
{
    const QString path = dir.path() + QStringLiteral("/") + FtsSearchIndex::fileName();
    FtsSearchIndex file(path, FtsSearchIndex::Access::write);
    WorkoutData located = vexlo::test::workout(1, utc(2027, 1, 1, 7, 30), QStringLiteral("Running"));
    ASSERT_TRUE(repository.upsert(located));
    // Saved before the launch, so the re-index meets a workout that already has a location; the
    // second location below arrives while changes are being followed.
    ASSERT_TRUE(repository.saveLocation(52.520008, 13.404954, located.id));
    SpotlightEntityIndex spotlight(repository, boards, file);
    spotlight.install();
    ASSERT_TRUE(repository.saveLocation(48.856613, 2.352222, located.id));
    spotlight.waitUntilIdle();
    ASSERT_TRUE(file.item(workoutEntityType(), idText(1)).has_value());

    QByteArray bytes;
    // SQLite may keep recent writes in the -wal file while the database is open, so the main file
    // alone could miss them. A part that does not exist is skipped.
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile part(path + suffix);
        if (part.open(QIODevice::ReadOnly))
            bytes += part.readAll();
    }
    // Without this, a file that could not be read would pass every check below.
    ASSERT_FALSE(bytes.isEmpty());
    // Each value is looked for both cut off and rounded: 13.404954 gives 13.40 and 13.405, and
    // 48.856613 gives 48.85 and 48.86.
    for (const char* coordinate : {"52.52", "13.40", "13.405", "48.85", "48.86", "2.352", "2.35"})
        EXPECT_FALSE(bytes.contains(coordinate)) << coordinate;
    EXPECT_EQ(file.search(QStringLiteral("52"), 10)->size(), 0);
    EXPECT_EQ(file.search(QStringLiteral("13 4050"), 10)->size(), 0);
}

TEST_F(SpotlightEntityIndexTest, ALaunchWritesOnlyTheWorkoutsAddedChangedOrDeletedSinceTheLastOne)
{
    const QString path = dir.path() + QStringLiteral("/") + FtsSearchIndex::fileName();
    ASSERT_TRUE(repository.upsertBatch(workouts(300)));
    {
        FtsSearchIndex file(path, FtsSearchIndex::Access::write);
        SpotlightEntityIndex spotlight(repository, boards, file);
        spotlight.install();
        spotlight.waitUntilIdle();
        // The 300 workouts and the one board.
        EXPECT_EQ(file.itemsWritten(), 300 + 1);
        ASSERT_TRUE(repository.upsertBatch(workouts(300)));
        spotlight.waitUntilIdle();
        // A save while running writes its workouts again even when nothing in them changed; only
        // the launch compares with what is stored.
        EXPECT_EQ(file.itemsWritten(), 300 + 1 + 300);
    }

    // While the app is not running: one workout added, one changed, one deleted.
    ASSERT_TRUE(repository.upsert(vexlo::test::workout(500, utc(2027, 3, 1), QStringLiteral("Walking"))));
    // Same id and start as workouts() gave number 7, so the kind is the only difference the launch
    // can notice.
    ASSERT_TRUE(repository.upsert(vexlo::test::workout(7, utc(2026, 1, 8), QStringLiteral("Cycling"))));
    ASSERT_TRUE(repository.deleteWorkout(uuidNumber(9)));

    // A new object on the same file, whose count of written items starts from zero.
    FtsSearchIndex file(path, FtsSearchIndex::Access::write);
    SpotlightEntityIndex spotlight(repository, boards, file);
    spotlight.install();
    spotlight.waitUntilIdle();
    // The two workouts; the boards are as they were.
    EXPECT_EQ(file.itemsWritten(), 2);
    // 300 plus the added one minus the deleted one. The deletion does not count as a written item.
    EXPECT_EQ(file.count(workoutEntityType()), 300);
    EXPECT_TRUE(file.item(workoutEntityType(), idText(500)).has_value());
    EXPECT_EQ(file.item(workoutEntityType(), idText(7))->title, QStringLiteral("Cycle"));
    EXPECT_EQ(file.item(workoutEntityType(), idText(9)), std::nullopt);
    // Left untouched by the launch, yet equal to an item built from the database now.
    EXPECT_EQ(file.item(workoutEntityType(), idText(8)), workoutSearchableItem(*repository.get(uuidNumber(8))));
}

} // namespace
} // namespace vexlo::searchindex

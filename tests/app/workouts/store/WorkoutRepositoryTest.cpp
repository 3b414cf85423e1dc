/*
 * Exercises the SQLite-backed workout repository: how it opens, creates or replaces its file, how
 * it closes, what its writes store and announce, what its queries and search return, and how it
 * takes over workouts once kept in the settings. Most tests start from a new repository in a
 * temporary directory. A second connection to the same file plants triggers, odd tables and
 * unreadable values, and a log capture checks both the lines written and the silence. Closing the
 * shared database is final for the process, so that test runs this executable again as a child.
 * Migration tests reset their process-wide settings before and after each run.
 */
#include "app/workouts/store/WorkoutRepository.h"

#include "tests/app/workouts/WorkoutTestSupport.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutCoding.h"

#include "platform/core/DataDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <SQLiteCpp/SQLiteCpp.h>

#include <functional>
#include <vector>

#include "tests/support/SqliteDamage.h"

using namespace vexlo;
using namespace vexlo::test;

namespace {

// Matches the stored form of an id. SQLite compares text case-sensitively by default, so an UPDATE
// by lower-case id would match no row.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class WorkoutRepositoryTest : public ::testing::Test
{
protected:
    // These are ASSERTs because a fatal failure in SetUp keeps the test body from running, where a
    // missing repository would be dereferenced.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        repository = std::make_unique<WorkoutRepository>(dir.path());
        ASSERT_TRUE(repository->isOpen());
    }

    /// Runs SQL on the file as another program would.
    void raw(const std::string& sql)
    {
        // A separate connection, closed when the call returns. It waits up to 5000 ms for a lock,
        // and an SQL error throws, which fails the test.
        SQLite::Database db(repository->databasePath().toStdString(), SQLite::OPEN_READWRITE, 5000);
        db.exec(sql);
    }

    // Declared before the repository so that it is destroyed after it: the database is closed
    // before its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<WorkoutRepository> repository;
};

// Lists tables and indexes as "type:name". SQLite's internal objects, such as the automatic index
// behind a text primary key, begin with sqlite_ and are left out.
QStringList schemaObjects(const QString& path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement statement(db, "SELECT type || ':' || name FROM sqlite_master WHERE name NOT LIKE "
                                    "'sqlite_%' ORDER BY name");
    QStringList names;
    while (statement.executeStep())
        names << QString::fromStdString(statement.getColumn(0).getString());
    return names;
}

} // namespace

TEST_F(WorkoutRepositoryTest, CreatesFiveTablesAndTwoIndexesInWalModeAndReopensUnchanged)
{
    // Sorted as the query sorts, by name and byte by byte, so the capital letters in
    // workoutEffort, workoutFeedback and workoutLocations put them ahead of workouts.
    const QStringList expected{"index:index_workouts_on_startdate",
                               "index:index_workouts_on_workouttype",
                               "table:manualWeatherData",
                               "table:workoutEffort",
                               "table:workoutFeedback",
                               "table:workoutLocations",
                               "table:workouts"};
    EXPECT_EQ(schemaObjects(repository->databasePath()), expected);
    EXPECT_EQ(QFileInfo(repository->databasePath()).fileName(), QStringLiteral("workouts.sqlite3"));
    {
        SQLite::Database db(repository->databasePath().toStdString(), SQLite::OPEN_READONLY);
        // WAL mode is recorded in the file itself, so a second connection can see what the
        // repository chose.
        EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "wal");
    }
    ASSERT_TRUE(repository->upsert(workout(1, utc(2024, 5, 1))));
    // Destroys the first repository so that the file is opened anew. The capture starts after that
    // and covers just the second opening, which must neither change the schema nor log anything.
    repository.reset();
    LogCapture log;
    WorkoutRepository again(dir.path());
    EXPECT_EQ(schemaObjects(again.databasePath()), expected);
    EXPECT_EQ(again.count(), 1);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(WorkoutRepositoryOpening, AddsTheHeartRateColumnToAnOlderFileOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("workouts.sqlite3"));
    {
        // Builds a file by hand that has the workouts table but no heartRateSamples column and
        // none of the other tables.
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE workouts (id TEXT PRIMARY KEY NOT NULL, workoutType TEXT NOT NULL, startDate REAL NOT "
                "NULL, endDate REAL NOT NULL, duration REAL NOT NULL, distance REAL NOT NULL, activeEngery REAL NOT "
                "NULL, totalEngery REAL NOT NULL, averageHeartRate REAL, maxHeartRate REAL, averagePace REAL, "
                "elevationGain REAL, isIndoor INTEGER, temperature REAL, humidity REAL)");
        // 1714564800 is 2024-05-01 12:00 UTC in seconds since 1970, and the end lies 1800 seconds
        // later, matching the duration.
        db.exec("INSERT INTO workouts VALUES ('00000001-0000-4000-8000-000000000000', 'Walking', 1714564800, "
                "1714566600, 1800, 3000, 150, 190, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    }
    WorkoutRepository repository(dir.path());
    const auto old = repository.get(uuidNumber(1));
    ASSERT_TRUE(old);
    // The existing row survives the added column and has no samples in it until the update below
    // writes some.
    EXPECT_FALSE(old->heartRateSamples);
    const QList<HeartRateSample> samples{{utc(2024, 5, 1, 12, 1), 99}};
    EXPECT_TRUE(repository.updateHeartRateSamples(samples, uuidNumber(1)));
    EXPECT_EQ(repository.getHeartRateSamples(uuidNumber(1)), samples);

    // Started after the first opening, so whatever adding the column may log is not part of this
    // check.
    LogCapture log;
    WorkoutRepository reopened(dir.path()); // has the column: nothing is altered
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(reopened.getHeartRateSamples(uuidNumber(1)), samples);
}

TEST(WorkoutRepositoryOpening, WithoutContainerEveryOperationIsEmptyAndSilent)
{
    LogCapture log;
    // With no directory there is nothing to open. The constructor logs one line and leaves an
    // object that can still be called.
    WorkoutRepository closed(std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{"[WorkoutRepository] Failed to get app group container URL"});
    // Clearing here means the final check covers the operations alone: none of them may repeat the
    // complaint.
    log.clear();
    EXPECT_FALSE(closed.isOpen());
    // Writes answer false, lookups answer none, lists are empty and the count is zero, so callers
    // need no check of isOpen() first.
    EXPECT_FALSE(closed.upsert(workout(1, utc(2024, 1, 1))));
    EXPECT_FALSE(closed.upsertBatch({workout(2, utc(2024, 1, 2))}));
    EXPECT_FALSE(closed.get(uuidNumber(1)));
    EXPECT_TRUE(closed.getAll().isEmpty());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(closed.mostRecentWorkout());
    EXPECT_TRUE(closed.search({}).isEmpty());
    EXPECT_TRUE(closed.availableYears().isEmpty());
    EXPECT_FALSE(closed.highestObservedMaxHeartRate());
    EXPECT_FALSE(closed.deleteWorkout(uuidNumber(1)));
    closed.cleanupOrphanedWeatherData();
    EXPECT_TRUE(log.lines().isEmpty());
}

// A damaged file and one that is no database at all are both kept aside, and a fresh database takes their place.
TEST(WorkoutRepositoryOpening, ADamagedFileIsMovedAsideWithOneLineAndAFreshDatabaseOpens)
{
    struct Case
    {
        const char* name;
        // Produces the bad file at `path`. It gets the directory as well because one case first
        // lets a repository create a real database there.
        std::function<void(const QString& directory, const QString& path)> damage;
        QString reason; // how the line names what is wrong
    };
    const std::vector<Case> cases{
        {"a middle page damaged",
         [](const QString& directory, const QString& path) {
             {
                 // The inner scope closes the repository before the damage is done, so the bytes
                 // are changed in a file that no connection holds open.
                 WorkoutRepository repository(directory);
                 QList<WorkoutData> workouts;
                 // Two hundred rows make the file long enough to have a middle page.
                 for (int i = 1; i <= 200; ++i)
                     workouts.append(workout(i, utc(2024, 1, 1).addDays(i)));
                 ASSERT_TRUE(repository.upsertBatch(workouts));
             }
             damageMiddlePage(path);
         },
         QStringLiteral("quick_check: ")},
        {"no database at all",
         [](const QString&, const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // Has no SQLite header, so SQLite itself rejects it; the other case keeps a valid
             // header and is found by the page check.
             file.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("file is not a database")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(WorkoutRepository::fileName());
        // A failed ASSERT inside the lambda leaves just the lambda, so the checks below would
        // still run.
        c.damage(dir.path(), path);
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
        // Read before the repository sees the file, to prove below that the file was moved aside
        // byte for byte and not repaired or rewritten.
        const QByteArray damagedBytes = damaged.readAll();
        damaged.close();

        LogCapture log;
        WorkoutRepository repository(dir.path());
        ASSERT_TRUE(repository.isOpen());
        // The replacement starts empty and takes writes at once; nothing is salvaged from the
        // damaged file.
        EXPECT_EQ(repository.count(), 0);
        EXPECT_TRUE(repository.upsert(workout(7, utc(2024, 6, 1))));
        EXPECT_EQ(repository.getAll().size(), 1);

        const QStringList aside = keptAside(path);
        ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
        QFile kept(dir.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damagedBytes);
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        // Only the beginning is compared, with the bracket left open, because further detail may
        // follow the reason before the closing part checked next.
        EXPECT_TRUE(lines[0].startsWith(
            QStringLiteral("[WorkoutRepository] Workout database file %1 could not be opened (%2").arg(path, c.reason)))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(
            QStringLiteral("; moved it to %1 and started a fresh workout database").arg(dir.filePath(aside.first()))))
            << lines[0].toStdString();
        // A reason that spans lines must be flattened, or one event would fill several log lines.
        EXPECT_FALSE(lines[0].contains(u'\n')) << "the line is cut in two";
        // The app tells the person where the damaged file went; a healthy file tells nothing.
        EXPECT_EQ(repository.damagedFileKept(), dir.filePath(aside.first()));
        // Opens the same path again, where the new database now lies. The note about a kept file
        // belongs to the opening that moved it and is not repeated.
        WorkoutRepository again(dir.path());
        EXPECT_TRUE(again.damagedFileKept().isEmpty());
    }
}

// Run as a child process by the test below: the app-group database is closed for good, and other tests use it.
TEST(WorkoutRepositoryClosing, ChildClosesTheSharedDatabase)
{
    // In an ordinary run the variable is not set and the test skips itself, so the shared database
    // stays usable for the rest of the process.
    if (qEnvironmentVariableIsEmpty("VEXLO_CLOSE_CHILD"))
        GTEST_SKIP() << "runs only as the child of TheSharedDatabaseClosesAtQuitWithItsLogFolded";
    const QString path = DataDirectory::appGroupContainer() + QStringLiteral("/workouts.sqlite3");
    // SQLite keeps the write-ahead log beside the database under the same name with this ending.
    const QString log = path + QStringLiteral("-wal");
    // The child needs a container without a database, or the row count at the end would include
    // rows of an earlier run.
    EXPECT_FALSE(QFileInfo::exists(path));

    WorkoutRepository shared(WorkoutRepository::sharedContainer());
    ASSERT_EQ(shared.databasePath(), path);
    ASSERT_TRUE(shared.upsert(workout(1, utc(2024, 5, 1))));
    EXPECT_GT(QFileInfo(log).size(), 0); // the write sits in the log until a checkpoint

    shared.close(); // as the composition root does at quit
    // When its last connection closes, SQLite copies the log into the main file and deletes the
    // log.
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_FALSE(shared.isOpen());
    LogCapture lines;
    // A write after close is refused without a log line, and it must not reopen the database: the
    // log file stays absent.
    EXPECT_FALSE(shared.upsert(workout(2, utc(2024, 5, 2))));
    EXPECT_EQ(shared.count(), 0);
    EXPECT_TRUE(lines.lines().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(log));

    SQLite::Database file(path.toStdString(), SQLite::OPEN_READONLY);
    // One row: the write made before close reached the main file, the one made after it did not.
    EXPECT_EQ(file.execAndGet("SELECT COUNT(*) FROM workouts").getInt(), 1);
}

TEST(WorkoutRepositoryClosing, TheSharedDatabaseClosesAtQuitWithItsLogFolded)
{
    QProcess child;
    // Starts from the parent's environment, so the child keeps its other settings and gains just
    // the switch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXLO_CLOSE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // The filter limits the child to one test. Without it the child would run the whole suite,
    // including this test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WorkoutRepositoryClosing.ChildClosesTheSharedDatabase")});
    ASSERT_TRUE(child.waitForFinished(20000));
    const QByteArray out = child.readAllStandardOutput();
    // The exit code is not enough, since a skipped test also ends with 0. The line "1 test" under
    // PASSED shows that the child's checks really ran.
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

TEST_F(WorkoutRepositoryTest, UpsertRoundTripsEveryFieldAndAbsentValuesClearStoredOnes)
{
    const WorkoutData full = fullWorkout(1, utc(2024, 5, 1, 7, 30));
    ASSERT_TRUE(repository->upsert(full));
    EXPECT_EQ(repository->get(full.id), full);

    // Same id, but a different start and kind and none of the optional values. The upsert replaces
    // the whole row rather than merging, so the values absent here are cleared.
    WorkoutData bare = workout(1, utc(2024, 5, 1, 8), QStringLiteral("Hiking"));
    ASSERT_TRUE(repository->upsert(bare));
    EXPECT_EQ(repository->get(full.id), bare);
    EXPECT_FALSE(repository->getHeartRateSamples(full.id));
    EXPECT_EQ(repository->count(), 1);

    // Stored as the stored format has it: upper-case id text, seconds since 1970, 1/0/NULL.
    SQLite::Database db(repository->databasePath().toStdString(), SQLite::OPEN_READONLY);
    // The full workout is written again so that the row below has samples; the second connection
    // sees it because the write is already committed.
    ASSERT_TRUE(repository->upsert(full));
    SQLite::Statement row(db, "SELECT id, startDate, isIndoor, typeof(heartRateSamples) FROM workouts");
    ASSERT_TRUE(row.executeStep());
    EXPECT_EQ(row.getColumn(0).getString(), "00000001-0000-4000-8000-000000000000");
    EXPECT_DOUBLE_EQ(row.getColumn(1).getDouble(), double(full.startDate.toSecsSinceEpoch()));
    // A known false is stored as 0, which keeps it apart from an unknown indoor state, stored as
    // NULL.
    EXPECT_EQ(row.getColumn(2).getInt(), 0);
    EXPECT_EQ(row.getColumn(3).getString(), "blob");
}

TEST_F(WorkoutRepositoryTest, HeartRateSamplesAreJsonWithReferenceDatesAndAnEmptyListIsStoredAsNull)
{
    const QDateTime t = utc(2024, 5, 1, 12);
    const auto bytes = WorkoutRepository::encodeHeartRateSamples(QList<HeartRateSample>{{t, 120.5}});
    ASSERT_TRUE(bytes);
    const QJsonArray array = QJsonDocument::fromJson(*bytes).array();
    ASSERT_EQ(array.size(), 1);
    // Samples count their seconds from the reference date, whereas the startDate column counts
    // from 1970. Both occur in the same row, and mixing them up would shift the samples by the
    // offset constant.
    EXPECT_DOUBLE_EQ(array[0].toObject().value("timestamp").toDouble(),
                     double(t.toSecsSinceEpoch() - RecordCoding::referenceDateOffsetSeconds));
    EXPECT_DOUBLE_EQ(array[0].toObject().value("bpm").toDouble(), 120.5);

    // An empty list, no list and a list with a value that JSON cannot express all encode to
    // nothing.
    EXPECT_FALSE(WorkoutRepository::encodeHeartRateSamples(QList<HeartRateSample>{}));
    EXPECT_FALSE(WorkoutRepository::encodeHeartRateSamples(std::nullopt));
    EXPECT_FALSE(WorkoutRepository::encodeHeartRateSamples(QList<HeartRateSample>{{t, qQNaN()}}));

    WorkoutData data = workout(1, t);
    // An empty list therefore does not round-trip: it reads back as no list at all.
    data.heartRateSamples = QList<HeartRateSample>{};
    ASSERT_TRUE(repository->upsert(data));
    EXPECT_FALSE(repository->get(data.id)->heartRateSamples);
    EXPECT_FALSE(repository->getHeartRateSamples(data.id));

    // In turn: no JSON, an object instead of an array, a text where the rate belongs, and numbers
    // instead of objects. Each makes the whole decoding fail.
    for (const char* junk : {"not json", "{\"bpm\": 1}", "[{\"bpm\": \"fast\", \"timestamp\": 1}]", "[1, 2]"})
        EXPECT_FALSE(WorkoutRepository::decodeHeartRateSamples(junk)) << junk;
}

TEST_F(WorkoutRepositoryTest, BatchWritesAllOrNothingAndCallsTheHookOnce)
{
    // One inner list per signal, so the outer size counts how often the signal fired.
    QList<QList<WorkoutData>> saved;
    QObject::connect(repository.get(), &WorkoutRepository::workoutsSaved,
                     [&](const QList<WorkoutData>& list) { saved.append(list); });
    {
        LogCapture log;
        // An empty batch counts as a success but announces nothing.
        EXPECT_TRUE(repository->upsertBatch({}));
        EXPECT_TRUE(saved.isEmpty());
        EXPECT_TRUE(log.lines().isEmpty());
    }

    // The first and last entries share an id. The later one wins, leaving two rows, yet the signal
    // carries all three entries as they were passed in.
    WorkoutData first = workout(1, utc(2024, 5, 1));
    WorkoutData again = workout(1, utc(2024, 5, 2), QStringLiteral("Yoga"));
    ASSERT_TRUE(repository->upsertBatch({first, workout(2, utc(2024, 5, 3)), again}));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].size(), 3);
    EXPECT_EQ(repository->get(first.id)->workoutType, QStringLiteral("Yoga"));
    EXPECT_EQ(repository->count(), 2);

    // A failing row rolls back the rows before it.
    raw("CREATE TRIGGER refuse BEFORE INSERT ON workouts WHEN NEW.workoutType = 'Refused' BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    saved.clear();
    LogCapture log;
    // Workout 3 goes in before workout 4 meets the trigger. RAISE(ABORT) undoes just the failing
    // statement, so workout 3 disappears only because the batch is one transaction. The count
    // stays at 2 and no signal is sent.
    EXPECT_FALSE(
        repository->upsertBatch({workout(3, utc(2024, 5, 4)), workout(4, utc(2024, 5, 5), QStringLiteral("Refused"))}));
    EXPECT_EQ(repository->count(), 2);
    EXPECT_TRUE(saved.isEmpty());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("[WorkoutRepository] Failed to upsertBatch 2 workouts: ")) << log.lines()[0];
}

TEST_F(WorkoutRepositoryTest, DeleteRemovesSideRowsAndDeleteAllKeepsThem)
{
    const QUuid a = uuidNumber(1);
    const QUuid b = uuidNumber(2);
    // Collects the ids from all deletion signals; deleteAll has a signal of its own, counted
    // separately.
    QList<QUuid> deleted;
    int allDeleted = 0;
    QList<QUuid> changed;
    QObject::connect(repository.get(), &WorkoutRepository::workoutsDeleted,
                     [&](const QList<QUuid>& ids) { deleted += ids; });
    QObject::connect(repository.get(), &WorkoutRepository::allWorkoutsDeleted, [&] { ++allDeleted; });
    QObject::connect(repository.get(), &WorkoutRepository::workoutDetailsChanged,
                     [&](const QUuid& id) { changed.append(id); });

    for (const QUuid& id : {a, b}) {
        WorkoutData data = workout(id == a ? 1 : 2, utc(2024, 5, 1));
        ASSERT_TRUE(repository->upsert(data));
        ASSERT_TRUE(repository->setManualWeather({21.0, 55.0, utc(2024, 5, 1)}, id));
        ASSERT_TRUE(repository->saveLocation(48.15, 11.6, id));
        ASSERT_TRUE(repository->setFeedback({"Good", {"Drink"}, "Faster"}, "en", id));
        ASSERT_TRUE(repository->setEffort({5, 6, true, std::nullopt}, id));
    }
    // Five writes per workout announce two changes of details, so not each of these writes sends
    // this signal.
    EXPECT_EQ(changed, (QList<QUuid>{a, a, b, b}));

    ASSERT_TRUE(repository->deleteWorkout(a));
    EXPECT_EQ(deleted, QList<QUuid>{a});
    // Deleting one workout takes its weather, location, feedback and effort with it, so no side
    // row is left under that id.
    EXPECT_FALSE(repository->get(a));
    EXPECT_FALSE(repository->getManualWeather(a));
    EXPECT_FALSE(repository->getLocation(a));
    EXPECT_FALSE(repository->getFeedback(a));
    EXPECT_FALSE(repository->getEffort(a));

    ASSERT_TRUE(repository->deleteWorkout(uuidNumber(99))); // nothing there: still a success with its hook
    EXPECT_EQ(deleted.size(), 2);

    ASSERT_TRUE(repository->deleteAll());
    EXPECT_EQ(allDeleted, 1);
    EXPECT_EQ(repository->count(), 0);
    // deleteAll empties the workouts alone. The side rows of the second workout are still there
    // and now belong to no workout.
    EXPECT_TRUE(repository->getFeedback(b));
    EXPECT_TRUE(repository->getLocation(b));
    EXPECT_TRUE(repository->getEffort(b));

    LogCapture log;
    // Finds one orphan, not two, because the first workout's weather went with its deletion.
    repository->cleanupOrphanedWeatherData();
    EXPECT_FALSE(repository->getManualWeather(b));
    EXPECT_EQ(log.lines(), QStringList{"[WorkoutRepository] Cleaned up 1 orphaned weather records"});
}

TEST_F(WorkoutRepositoryTest, OrphanCleanUpCountsAndIsSilentWithoutOrphans)
{
    ASSERT_TRUE(repository->upsert(workout(1, utc(2024, 5, 1))));
    // This entry has a workout and must survive both clean-ups below.
    ASSERT_TRUE(repository->setManualWeather({std::nullopt, 40.0, utc(2024, 5, 1)}, uuidNumber(1)));
    LogCapture log;
    repository->cleanupOrphanedWeatherData();
    EXPECT_TRUE(log.lines().isEmpty());
    // Weather can be stored for an id that has no workout. These three entries, for ids 2 to 4,
    // are the orphans reported in the log line.
    for (int n = 2; n <= 4; ++n)
        ASSERT_TRUE(repository->setManualWeather({10.0, std::nullopt, utc(2024, 5, n)}, uuidNumber(n)));
    repository->cleanupOrphanedWeatherData();
    EXPECT_EQ(log.lines(), QStringList{"[WorkoutRepository] Cleaned up 3 orphaned weather records"});
    EXPECT_TRUE(repository->getManualWeather(uuidNumber(1)));
}

TEST_F(WorkoutRepositoryTest, SideDataRoundTripsAndEmptyTipsReadAsNone)
{
    const QUuid id = uuidNumber(7);
    {
        // Asking for an id that was never stored is a normal case: the answer is none and nothing
        // is logged.
        LogCapture log;
        EXPECT_FALSE(repository->get(id));
        EXPECT_FALSE(repository->getEffort(id));
        EXPECT_FALSE(repository->getFeedback(id));
        EXPECT_FALSE(repository->getLocation(id));
        EXPECT_FALSE(repository->getManualWeather(id));
        EXPECT_FALSE(repository->getHeartRateSamples(id));
        EXPECT_TRUE(log.lines().isEmpty());
    }

    // No workout with this id exists; side data is accepted without one. The empty list of tips
    // comes back as no tips, while the language passed beside the feedback comes back as part of
    // it.
    ASSERT_TRUE(repository->setFeedback({"Well paced", {}, "Try hills"}, "de", id));
    const auto feedback = repository->getFeedback(id);
    ASSERT_TRUE(feedback);
    EXPECT_EQ(*feedback, (StoredWorkoutFeedback{"Well paced", std::nullopt, "Try hills", "de"}));
    // Replaces the first feedback. The quotes and the characters outside ASCII have to survive
    // storing and reading.
    ASSERT_TRUE(repository->setFeedback({"Again", {"One \"quoted\" tip", "Ünïcode 🏃"}, "Rest"}, "en", id));
    EXPECT_EQ(repository->getFeedback(id)->tips, (QStringList{"One \"quoted\" tip", "Ünïcode 🏃"}));

    const ManualWeatherData weather{std::nullopt, 72.0, utc(2024, 5, 1, 9)};
    ASSERT_TRUE(repository->setManualWeather(weather, id));
    EXPECT_EQ(repository->getManualWeather(id), weather);

    ASSERT_TRUE(repository->saveLocation(-33.86, 151.2, id));
    // A second save for the same id overwrites the first, so just the later coordinate is read
    // back.
    ASSERT_TRUE(repository->saveLocation(48.1, 11.5, id));
    EXPECT_EQ(repository->getLocation(id), (WorkoutCoordinate{48.1, 11.5}));
}

TEST_F(WorkoutRepositoryTest, EffortKeepsOneRowStampedWithTheLastWrite)
{
    const QUuid id = uuidNumber(3);
    // The clock is set by hand, so the stored time can be compared exactly.
    ScopedClock clock(utc(2024, 6, 1, 8));
    ASSERT_TRUE(repository->setEffort({4, std::nullopt, false, QStringLiteral("Strava")}, id));
    // Moves the clock from 08:00 to 09:00. The row must carry 09:00, showing that the time is
    // refreshed on an overwrite and not kept from the first insert.
    clock.clock().advance(3600);
    // Has no source name where the first effort had one; the overwrite must clear it.
    const WorkoutEffort second{7, 6, true, std::nullopt};
    ASSERT_TRUE(repository->setEffort(second, id));
    EXPECT_EQ(repository->getEffort(id), second);
    SQLite::Database db(repository->databasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db, "SELECT count(*), max(updatedAt) FROM workoutEffort");
    ASSERT_TRUE(rows.executeStep());
    EXPECT_EQ(rows.getColumn(0).getInt(), 1);
    EXPECT_DOUBLE_EQ(rows.getColumn(1).getDouble(), double(utc(2024, 6, 1, 9).toSecsSinceEpoch()));
}

TEST_F(WorkoutRepositoryTest, RowsOfAnotherProgramYieldNoRecordButDoNotHideTheOthers)
{
    ASSERT_TRUE(repository->upsert(workout(1, utc(2024, 5, 1))));
    // The repository's own table would reject some of the rows below, so it is replaced by one
    // without types or constraints while the repository stays open.
    raw("DROP TABLE workouts");
    // Another program's table: same columns, none of the constraints.
    raw("CREATE TABLE workouts (id, workoutType, startDate, endDate, duration, distance, activeEngery, "
        "totalEngery, "
        "averageHeartRate, maxHeartRate, heartRateSamples, averagePace, elevationGain, isIndoor, temperature, "
        "humidity)");
    // The values up to the total energy are valid; the statement after it adds samples that are
    // not JSON.
    const char* good = "'00000001-0000-4000-8000-000000000000', 'Walking', 1714564800, 1714566600, 1800, 3000, 150, "
                       "190";
    raw(std::string("INSERT INTO workouts VALUES (") + good +
        ", NULL, NULL, 'not json', NULL, NULL, NULL, NULL, NULL)");
    // From here each row breaks one value: the id, the kind, the duration, then the average heart
    // rate. Each starts 3600 seconds after the one before, which makes the last, unreadable row
    // the newest.
    raw("INSERT INTO workouts VALUES ('not-a-uuid', 'Walking', 1714568400, 1714570200, 1800, 3000, 150, 190, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    raw("INSERT INTO workouts VALUES ('00000002-0000-4000-8000-000000000000', NULL, 1714572000, 1714573800, 1800, "
        "3000, 150, 190, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    raw("INSERT INTO workouts VALUES ('00000003-0000-4000-8000-000000000000', 'Running', 1714575600, 1714577400, "
        "'long', 3000, 150, 190, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    raw("INSERT INTO workouts VALUES ('00000004-0000-4000-8000-000000000000', 'Running', 1714579200, 1714581000, "
        "1800, 3000, 150, 190, 'high', NULL, NULL, NULL, NULL, NULL, NULL, NULL)");

    LogCapture log;
    // One bad row must not end the reading. Four of the five rows yield no workout, and three of
    // those are logged with the text checked below.
    const QList<WorkoutData> all = repository->getAll();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].id, uuidNumber(1));
    EXPECT_FALSE(all[0].heartRateSamples); // not JSON: no samples, but the workout stays
    EXPECT_EQ(log.linesContaining("Failed to getAll: skipped row").size(), 3);

    EXPECT_FALSE(repository->get(uuidNumber(2)));
    EXPECT_FALSE(repository->get(uuidNumber(3)));
    // Search and the recent list pass over unreadable rows in the same way.
    EXPECT_EQ(repository->search({}).size(), 1);
    EXPECT_EQ(repository->recentWorkouts(10).size(), 1);
    EXPECT_FALSE(repository->mostRecentWorkout()); // the newest row is unreadable, and only it is read
    EXPECT_FALSE(repository->getHeartRateSamples(uuidNumber(1)));
    // The count is of rows, without decoding them, so it can exceed the length of getAll().
    EXPECT_EQ(repository->count(), 5);
}

TEST_F(WorkoutRepositoryTest, PeriodQueriesHonourTheirBounds)
{
    const QDateTime from = utc(2024, 3, 1);
    const QDateTime to = utc(2024, 3, 31);
    // The entries lie exactly on the start, exactly on the end, one second past the end, one
    // second before the start, and in the next year.
    ASSERT_TRUE(repository->upsertBatch({workout(1, from), workout(2, to), workout(3, to.addSecs(1)),
                                         workout(4, from.addSecs(-1)), workout(5, utc(2025, 1, 1, 0))}));
    QList<QUuid> ids;
    for (const auto& w : repository->workouts(from, to))
        ids << w.id;
    // Both bounds are included here and the newest comes first. The summaries below use the other
    // convention for the end and the order, so the two calls are not interchangeable.
    EXPECT_EQ(ids, (QList<QUuid>{uuidNumber(2), uuidNumber(1)}));

    ids.clear();
    for (const auto& row : repository->workoutSummaries(from, to))
        ids << row.id;
    EXPECT_EQ(ids, QList<QUuid>{uuidNumber(1)}); // the end bound is excluded, oldest first

    // Ids 1 to 4 all start in 2024, on either side of the bounds above; id 5 is alone in 2025.
    EXPECT_EQ(repository->workoutsInYear(2024).size(), 4);
    EXPECT_EQ(repository->workoutsInYear(2025).size(), 1);
    EXPECT_TRUE(repository->workoutsInYear(2023).isEmpty());
    EXPECT_EQ(repository->availableYears(), (QList<int>{2025, 2024}));
}

// The years come from the start-date index a year at a time: each is named once, newest first, with the years
// without workouts left out, in the calendar's time zone, and a start that is no date is passed over.
TEST_F(WorkoutRepositoryTest, AvailableYearsAreEachYearWithWorkoutsInTheCurrentZoneNewestFirst)
{
    // Pins the zone for the length of the test. The destructor undoes it even when a failed ASSERT
    // returns early, so later tests do not inherit Tokyo's calendar.
    struct PinnedTokyo
    {
        PinnedTokyo() { Calendar::pinForTesting(CalendarSettings{QTimeZone("Asia/Tokyo"), QLocale::c(), Qt::Sunday}); }
        ~PinnedTokyo() { Calendar::pinForTesting(std::nullopt); }
    } pinned;
    // The first loop gives 5 * 365 / 2 = 912 workouts two days apart. The last falls on day 1822,
    // 28 December 2019, so it stays clear of 2020.
    QList<WorkoutData> workouts;
    // Every other day of 2015 to 2019, none in 2020 and 2021, one a day in 2022.
    for (int i = 0; i < 5 * 365 / 2; ++i)
        workouts.append(workout(i + 1, utc(2015, 1, 1).addDays(2 * i)));
    // The ids are kept apart, 1 to 912, 5000 to 5364, 9000 and 9001, because a repeated id in the
    // batch would overwrite the earlier workout.
    for (int i = 0; i < 365; ++i)
        workouts.append(workout(5000 + i, utc(2022, 1, 1).addDays(i)));
    // 2024-12-31 20:00 UTC is already 2025 in Tokyo; 2023-12-31 14:59 UTC is still 2023 there.
    workouts.append(workout(9000, utc(2024, 12, 31, 20)));
    // Tokyo is nine hours ahead, so this is 23:59 there on the last day of 2023, while the workout
    // above starts at 05:00 on 1 January 2025. That leaves 2024 without any workout.
    workouts.append(workout(9001, utc(2023, 12, 31, 14, 59)));
    ASSERT_TRUE(repository->upsertBatch(workouts));
    EXPECT_EQ(repository->availableYears(), (QList<int>{2025, 2023, 2022, 2019, 2018, 2017, 2016, 2015}));

    // Another program's row: a text where a date belongs.
    raw("UPDATE \"workouts\" SET \"startDate\" = 'soon' WHERE \"id\" = '" + idText(uuidNumber(9000)).toStdString() +
        "'");
    // The changed workout was the only one in 2025, so that year disappears. SQLite sorts text
    // after numbers, which makes 'soon' the greatest start in the table, and the years beneath it
    // must still be found.
    EXPECT_EQ(repository->availableYears(), (QList<int>{2023, 2022, 2019, 2018, 2017, 2016, 2015}));
}

// A page of the search counts the matches only (rows the hour check leaves out take no place), and the query's
// own limit counts from the first match whatever page is asked for.
TEST_F(WorkoutRepositoryTest, SearchPagesCutTheMatchesInTheirOrder)
{
    // The loop numbers the ids i + 1, so the ten morning workouts carry the odd ids, and 19 is the
    // newest of them.
    QList<WorkoutData> workouts;
    for (int i = 0; i < 20; ++i) // 06:00 for the even ones, 20:00 for the odd ones
        workouts.append(workout(i + 1, utc(2024, 1, 1 + i, i % 2 ? 20 : 6), "Running"));
    ASSERT_TRUE(repository->upsertBatch(workouts));
    WorkoutSearchQuery mornings;
    mornings.startHour = 5;
    mornings.endHour = 11;
    // Turns the results back into their small numbers by comparing with the 20 known ids, keeping
    // the order of the search.
    const auto ids = [&](const WorkoutSearchQuery& query, int offset, int count) {
        QList<int> numbers;
        for (const auto& w : repository->search(query, offset, count))
            for (int n = 1; n <= 20; ++n)
                if (w.id == uuidNumber(n))
                    numbers << n;
        return numbers;
    };
    WorkoutSearchQuery limited = mornings;
    // Leaves the five newest matches: 19, 17, 15, 13 and 11.
    limited.limit = 5;
    struct Case
    {
        const char* name;
        // A reference, so the two queries above must stay alive as long as the cases.
        const WorkoutSearchQuery& query;
        int offset;
        int count;
        QList<int> expected;
    };
    // A count of -1 means no page size, while 0 asks for an empty page. With the limit of five,
    // offset 3 leaves 13 and 11 although ten are asked for, and offset 5 leaves nothing.
    const std::vector<Case> cases{
        {"every match", mornings, 0, -1, {19, 17, 15, 13, 11, 9, 7, 5, 3, 1}},
        {"the first page", mornings, 0, 3, {19, 17, 15}},
        {"a middle page", mornings, 3, 3, {13, 11, 9}},
        {"the last page, short", mornings, 8, 3, {3, 1}},
        {"past the end", mornings, 10, 3, {}},
        {"an empty page", mornings, 0, 0, {}},
        {"a negative offset is the start", mornings, -4, 2, {19, 17}},
        {"the query's limit inside the page", limited, 3, 10, {13, 11}},
        {"the query's limit before the page", limited, 5, 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(c.query, c.offset, c.count), c.expected) << c.name;
}

// The month counts and a month's workouts follow the calendar's zone: the first instant of a month is in it,
// the first instant of the next is not, and a kind stored as no text is not counted.
TEST_F(WorkoutRepositoryTest, MonthCountsAndAMonthsWorkoutsKeepToTheMonthInTheCurrentZone)
{
    // Undone by its destructor on any way out of the test, so the pinned zone does not leak into
    // other tests.
    struct PinnedTokyo
    {
        PinnedTokyo() { Calendar::pinForTesting(CalendarSettings{QTimeZone("Asia/Tokyo"), QLocale::c(), Qt::Sunday}); }
        ~PinnedTokyo() { Calendar::pinForTesting(std::nullopt); }
    } pinned;
    // Builds times in the pinned zone, so that month edges can be written as the calendar shows
    // them.
    const auto tokyo = [](int y, int m, int d, int h, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Asia/Tokyo"));
    };
    ASSERT_TRUE(repository->upsertBatch({
        workout(1, tokyo(2025, 1, 1, 0), QStringLiteral("Running")),        // the year's first instant
        workout(2, tokyo(2024, 12, 31, 23, 59), QStringLiteral("Running")), // the year before
        workout(3, tokyo(2025, 3, 31, 23, 59), QStringLiteral("Walking")),
        workout(4, tokyo(2025, 4, 1, 0), QStringLiteral("Walking")),
        workout(5, tokyo(2025, 3, 15, 8), QStringLiteral("Running")),
        workout(6, tokyo(2025, 12, 31, 23, 59), QStringLiteral("Yoga")), // the year's last minute
        workout(7, tokyo(2026, 1, 1, 0), QStringLiteral("Yoga")),
        workout(8, tokyo(2025, 3, 20, 8), QStringLiteral("Hiking")),
    }));
    // Replaces the kind of workout 8 with a one-byte blob, a value that the repository does not
    // read as text.
    raw("UPDATE \"workouts\" SET \"workoutType\" = x'00' WHERE \"id\" = '" + idText(uuidNumber(8)).toStdString() + "'");

    const QList<QHash<QString, int>> counts = repository->monthKindCounts(2025);
    // One entry per month, with the month number less one as its index, so January is 0 and
    // December is 11.
    ASSERT_EQ(counts.size(), 12);
    using Counts = QHash<QString, int>;
    // The workout at midnight on 1 January counts here; the one a minute earlier belongs to 2024
    // and is absent.
    EXPECT_EQ(counts[0], (Counts{{QStringLiteral("Running"), 1}}));
    // Three workouts start in March, but the one with the blob as its kind is not counted.
    EXPECT_EQ(counts[2], (Counts{{QStringLiteral("Walking"), 1}, {QStringLiteral("Running"), 1}}));
    EXPECT_EQ(counts[3], (Counts{{QStringLiteral("Walking"), 1}}));
    // The last minute of the year is counted, and midnight of 1 January 2026 is not.
    EXPECT_EQ(counts[11], (Counts{{QStringLiteral("Yoga"), 1}}));
    for (const int empty : {1, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE(counts[empty].isEmpty()) << empty;

    const auto ids = [](const QList<WorkoutData>& list) {
        QList<QUuid> found;
        for (const auto& w : list)
            found << w.id;
        return found;
    };
    EXPECT_EQ(ids(repository->workoutsBetween(tokyo(2025, 3, 1, 0), tokyo(2025, 4, 1, 0))),
              (QList<QUuid>{uuidNumber(3), uuidNumber(5)}))
        << "the next month's first instant excluded, newest first, the unreadable row left out";
    EXPECT_EQ(ids(repository->workoutsBetween(tokyo(2025, 12, 1, 0), tokyo(2026, 1, 1, 0))),
              QList<QUuid>{uuidNumber(6)});
    // An invalid start date gives an empty list rather than a range that is open at the start.
    EXPECT_TRUE(repository->workoutsBetween(QDateTime(), tokyo(2026, 1, 1, 0)).isEmpty());

    repository->close();
    // After closing, the answer is twelve empty months and not an empty list, so indexing by month
    // stays valid.
    EXPECT_EQ(repository->monthKindCounts(2025), (QList<QHash<QString, int>>(12)));
}

TEST_F(WorkoutRepositoryTest, TheChangeStampMovesWithEveryWriteOwnOrAnotherProgramsAndOnlyThen)
{
    // Keep the stamp to compare with a later one. The checks below rely just on its being equal or
    // different, not on its value growing.
    const auto first = repository->changeStamp();
    ASSERT_TRUE(first);
    repository->workoutsInYear(2024);
    repository->availableYears();
    EXPECT_EQ(repository->changeStamp(), first) << "reading changes nothing";

    ASSERT_TRUE(repository->upsertBatch({workout(1, utc(2024, 3, 1))}));
    const auto written = repository->changeStamp();
    // The repository's own commits must move the stamp, for a write as well as for a deletion.
    EXPECT_NE(written, first);
    ASSERT_TRUE(repository->deleteWorkout(uuidNumber(1)));
    const auto deleted = repository->changeStamp();
    EXPECT_NE(deleted, written);

    // A commit of another connection to the file.
    raw("DELETE FROM \"workouts\"");
    // The table is already empty here, so the stamp has to follow commits to the file and not the
    // number of rows.
    EXPECT_NE(repository->changeStamp(), deleted);
    // Two readings with no write between them must agree, also after another connection's change
    // has been noticed.
    const auto settled = repository->changeStamp();
    EXPECT_EQ(repository->changeStamp(), settled);

    repository->close();
    // A closed repository has no stamp, which differs from a stamp that has not changed.
    EXPECT_FALSE(repository->changeStamp());
}

TEST_F(WorkoutRepositoryTest, RecordQueriesPickTheirBestAndSkipWhatDoesNotQualify)
{
    // With no workouts there is no record and no highest heart rate, rather than a zero.
    EXPECT_FALSE(repository->fastestPaceWorkout());
    EXPECT_FALSE(repository->highestObservedMaxHeartRate());

    WorkoutData ride = workout(1, utc(2024, 1, 1), QStringLiteral("Cycling"));
    // The lowest pace among the workouts that have one above zero, yet cycling must not take the
    // pace record. This ride still holds the distance record.
    ride.averagePace = 1.5;
    ride.distance = 40000;
    // A heart rate of 0 is stored but must not count as an observation.
    ride.maxHeartRate = 0;
    WorkoutData run = workout(2, utc(2024, 1, 2), QStringLiteral("Running"));
    run.averagePace = 5.5;
    run.duration = 5000;
    WorkoutData slow = workout(3, utc(2024, 1, 3));
    slow.averagePace = 11;
    slow.activeEngery = 900;
    slow.maxHeartRate = 171;
    WorkoutData zero = workout(4, utc(2024, 1, 4), QStringLiteral("Yoga"));
    // Zero is lower than any real pace, so without a check this workout would come out as the
    // fastest.
    zero.averagePace = 0;
    zero.distance = 0;
    zero.activeEngery = 0;
    ASSERT_TRUE(repository->upsertBatch({ride, run, slow, zero}));

    // A lower pace is faster. With the ride (1.5) and the zero left out, the run at 5.5 beats the
    // walk at 11.
    EXPECT_EQ(repository->fastestPaceWorkout()->id, run.id);
    EXPECT_EQ(repository->longestDistanceWorkout()->id, ride.id);
    EXPECT_EQ(repository->longestDurationWorkout()->id, run.id);
    EXPECT_EQ(repository->mostCaloriesWorkout()->id, slow.id);
    EXPECT_EQ(repository->highestObservedMaxHeartRate(), 171.0);
    // Recency looks at the start alone, so the workout full of zeros does qualify here.
    EXPECT_EQ(repository->mostRecentWorkout()->id, zero.id);
    EXPECT_EQ(repository->recentWorkouts(2).size(), 2);
    // Asks for up to five of one kind and gets the single ride.
    EXPECT_EQ(repository->recentWorkouts(5, WorkoutType::cycling).size(), 1);
    QStringList kinds = repository->distinctWorkoutTypes();
    // Sorted here so that the check does not depend on the order in which the kinds are returned.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"Cycling", "Running", "Walking", "Yoga"}));
}

TEST_F(WorkoutRepositoryTest, PreviousWorkoutsFilterByIndoorStateOnThreeLevels)
{
    WorkoutData indoor = workout(1, utc(2024, 1, 1), QStringLiteral("Running"));
    indoor.isIndoor = true;
    WorkoutData outdoor = workout(2, utc(2024, 1, 2), QStringLiteral("Running"));
    outdoor.isIndoor = false;
    // isIndoor is left unset: the state is unknown, which is a third case beside true and false.
    WorkoutData unknown = workout(3, utc(2024, 1, 3), QStringLiteral("Running"));
    WorkoutData later = workout(4, utc(2024, 2, 1), QStringLiteral("Running"));
    ASSERT_TRUE(repository->upsertBatch({indoor, outdoor, unknown, later}));
    // Lies before the workout of 1 February, which must therefore be missing from all the lists
    // below.
    const QDateTime before = utc(2024, 1, 31);
    const auto ids = [&](const WorkoutRepository::IndoorFilter& filter) {
        QList<QUuid> list;
        for (const auto& w : repository->previousWorkouts(QStringLiteral("Running"), filter, before, 5))
            list << w.id;
        return list;
    };
    // An empty outer value means no filter, so all three earlier runs come back, newest first.
    EXPECT_EQ(ids(std::nullopt), (QList<QUuid>{unknown.id, outdoor.id, indoor.id}));
    EXPECT_EQ(ids(std::optional<bool>(true)), QList<QUuid>{indoor.id});
    EXPECT_EQ(ids(std::optional<bool>(false)), QList<QUuid>{outdoor.id});
    // An outer value that holds an empty inner one selects the runs with unknown state. It is
    // spelled out because a plain std::nullopt would give an empty outer value and switch the
    // filter off.
    EXPECT_EQ(ids(std::optional<std::optional<bool>>(std::optional<bool>())), QList<QUuid>{unknown.id});
}

TEST_F(WorkoutRepositoryTest, SearchAppliesBoundsSortKindHoursDaysAndLimit)
{
    // 2024-05-05 is a Sunday.
    QList<WorkoutData> rows{
        workout(1, utc(2024, 5, 5, 22, 15), QStringLiteral("Running")),
        workout(2, utc(2024, 5, 6, 3, 0), QStringLiteral("Running")),
        workout(3, utc(2024, 5, 6, 6, 0), QStringLiteral("Running")),
        workout(4, utc(2024, 5, 7, 9, 59), QStringLiteral("Traditional Strength Training")),
        workout(5, utc(2024, 5, 8, 10, 0), QStringLiteral("Functional Strength Training")),
        workout(6, utc(2024, 5, 11, 8, 0), QStringLiteral("Strength")),
        workout(7, utc(2024, 5, 12, 8, 0), QStringLiteral("Cycling")),
    };
    // Index 6 is workout 7 and index 2 is workout 3; the distance checks below rest on these two.
    rows[6].distance = 0;
    rows[2].distance = 12000;
    ASSERT_TRUE(repository->upsertBatch(rows));
    const auto ids = [&](const WorkoutSearchQuery& query) {
        QList<int> list;
        // Test ids hold their number in the first eight hex digits, so 00000003 reads as 3.
        for (const auto& w : repository->search(query))
            list << w.id.toString(QUuid::WithoutBraces).left(8).toInt(nullptr, 16);
        return list;
    };
    WorkoutSearchQuery night;
    // The start is later than the end, so the range runs across midnight: 22:15 and 03:00 match,
    // 06:00 does not.
    night.startHour = 22;
    night.endHour = 5;
    EXPECT_EQ(ids(night), (QList<int>{2, 1}));
    WorkoutSearchQuery early;
    // Whole hours are compared, and the end hour is included: 09:59 matches and 10:00 does not.
    // Without a start hour the range begins at midnight.
    early.endHour = 9;
    EXPECT_EQ(ids(early), (QList<int>{7, 6, 4, 3, 2}));
    WorkoutSearchQuery run;
    // The entry is trimmed and compared without regard to case, and a part of the kind is enough:
    // "run" finds Running.
    run.activityTypes = {"  run "};
    EXPECT_EQ(ids(run), (QList<int>{3, 2, 1}));
    WorkoutSearchQuery strength;
    // Found inside both longer names as well as in the kind that is exactly this word.
    strength.activityTypes = {"Strength"};
    EXPECT_EQ(ids(strength), (QList<int>{6, 5, 4}));
    WorkoutSearchQuery wordy;
    // The match works in the other direction too: the entry contains the kind Cycling.
    wordy.activityTypes = {"Cycling in the park"};
    EXPECT_EQ(ids(wordy), QList<int>{7});
    WorkoutSearchQuery blank;
    // Entries that are blank after trimming match nothing. That differs from giving no entries at
    // all, which leaves the kind unrestricted.
    blank.activityTypes = {" ", "\n"};
    EXPECT_TRUE(ids(blank).isEmpty());
    WorkoutSearchQuery weekend;
    // Days are numbered from Sunday as 1 to Saturday as 7, which selects the Sundays 5 and 12 May
    // and the Saturday 11 May.
    weekend.daysOfWeek = {1, 7};
    EXPECT_EQ(ids(weekend), (QList<int>{7, 6, 1}));
    WorkoutSearchQuery far;
    // Sorting by distance also leaves out workouts without one, so the ride with distance 0 is
    // missing and the 12000 of workout 3 comes first.
    far.sort = WorkoutSearchQuery::Sort::longestDistance;
    EXPECT_EQ(ids(far).first(), 3);
    EXPECT_FALSE(ids(far).contains(7));
    WorkoutSearchQuery bounded;
    bounded.minDistanceMeters = 10000;
    // Workouts 2 and 3 both start on this day, and the minimum of 10000 leaves the one with 12000.
    bounded.startDate = utc(2024, 5, 6, 0);
    bounded.endDate = utc(2024, 5, 7, 0);
    EXPECT_EQ(ids(bounded), QList<int>{3});
    // Limits below one are raised to one rather than read as "no limit", so all three values give
    // just the newest workout.
    for (int limit : {0, -3, 1}) {
        WorkoutSearchQuery limited;
        limited.limit = limit;
        EXPECT_EQ(ids(limited), QList<int>{7}) << limit;
    }
    // A default query has no limit and no filter.
    EXPECT_EQ(ids({}).size(), 7);
}

TEST_F(WorkoutRepositoryTest, SearchTextNeverActsAsSql)
{
    ASSERT_TRUE(repository->upsertBatch({workout(1, utc(2024, 5, 1), QStringLiteral("Running")),
                                         workout(2, utc(2024, 5, 2), QStringLiteral("Walking")),
                                         workout(3, utc(2024, 5, 3), QStringLiteral("50% Run_Club")),
                                         workout(4, utc(2024, 5, 4), QStringLiteral("Café Läufe"))}));
    const auto count = [&](const QString& entry) {
        WorkoutSearchQuery query;
        query.activityTypes = {entry};
        return repository->search(query).size();
    };
    EXPECT_EQ(count("%"), 1); // only the kind that holds a percent sign
    EXPECT_EQ(count("_"), 1); // not "any one character"
    // As a wildcard the underscore would stand for the u of Running; taken literally, it occurs in
    // no such kind.
    EXPECT_EQ(count("R_n"), 0);
    // None of the kinds holds a backslash, and a lone one at the end of the pattern must not break
    // the statement.
    EXPECT_EQ(count("\\"), 0);
    EXPECT_EQ(count("' OR 1=1 --"), 0);
    EXPECT_EQ(count("\"; DROP TABLE workouts; --"), 0);
    // The entry contains the kind Running, so the extra symbol in front does no harm.
    EXPECT_EQ(count("🏃 Running"), 1);
    EXPECT_EQ(count("café läufe"), 1);
    // SQLite's built-in LIKE ignores case for ASCII letters only, so matching É with é needs more
    // than that operator by default.
    EXPECT_EQ(count("CAFÉ"), 1);
    EXPECT_EQ(count(QString(10000, u'x')), 0);
    // A very long entry is still searched to its end, where the kind stands.
    EXPECT_EQ(count(QString(10000, u'x') + "Walking"), 1);
    // The table is still there with all its rows after the entries that look like SQL.
    EXPECT_EQ(repository->count(), 4);
}

TEST(WorkoutRepositoryLikeEscaping, EscapesEachWildcardAndTheEscapeItself)
{
    // The backslash is the escape sign, so it has to be doubled as well; left single, it would
    // apply to the letter after it. The input 50%_a\b thus becomes 50\%\_a\\b.
    EXPECT_EQ(WorkoutRepository::escapeLikePattern(u"50%_a\\b"), QStringLiteral("50\\%\\_a\\\\b"));
    EXPECT_EQ(WorkoutRepository::escapeLikePattern(u"plain"), QStringLiteral("plain"));
}

// Migration --------------------------------------------------------------------------------------------------

class WorkoutMigrationTest : public WorkoutRepositoryTest
{
protected:
    void SetUp() override
    {
        // The base class opens the repository first; the resets then give each test settings
        // without a completed flag or older data.
        WorkoutRepositoryTest::SetUp();
        // These settings outlive the test. A flag left set would make the migration return without
        // copying anything.
        Settings::hasCompletedWorkoutDBMigration().reset();
        Settings::workouts().reset();
        Settings::manualWeatherData().reset();
    }
    void TearDown() override
    {
        // Repeated after the test so that tests outside this class do not find the values stored
        // here.
        Settings::hasCompletedWorkoutDBMigration().reset();
        Settings::workouts().reset();
        Settings::manualWeatherData().reset();
    }
    // Stores the workouts as a list of encoded texts. `extra` is appended as it is, which lets a
    // test add entries that cannot be decoded.
    static void storeLegacy(const QList<WorkoutData>& workouts, const QVariantList& extra = {})
    {
        QVariantList list;
        for (const auto& w : workouts)
            list << QString::fromUtf8(RecordCoding::encode(w));
        list += extra;
        // Written through the underlying settings store and not through the typed setting, so the
        // content of the list is not checked on the way in.
        Settings::workouts().suite().setValue(Settings::workouts().name(), list);
    }
};

TEST_F(WorkoutMigrationTest, CopiesOnceOverwritingRowsAndSkippingUnreadableEntries)
{
    // Occupies the id of the legacy workout, to show that the migration overwrites a row that
    // already exists.
    ASSERT_TRUE(repository->upsert(workout(1, utc(2024, 1, 1), QStringLiteral("Yoga"))));
    const WorkoutData legacy = fullWorkout(1, utc(2023, 6, 1));
    storeLegacy({legacy, workout(2, utc(2023, 6, 2))}, {QStringLiteral("{\"broken\": true}")});
    QMap<QString, ManualWeatherData> weather;
    // The weather map is keyed by the id as upper-case text.
    weather.insert(idText(uuidNumber(2)), {12.0, 80.0, utc(2023, 6, 2)});
    ASSERT_TRUE(Settings::manualWeatherData().write(weather));

    QList<QList<WorkoutData>> saved;
    QObject::connect(repository.get(), &WorkoutRepository::workoutsSaved,
                     [&](const QList<WorkoutData>& list) { saved << list; });
    LogCapture log;
    repository->migrateFromDefaultsIfNeeded();
    EXPECT_TRUE(log.lines().contains("[WorkoutRepository] Migration completed: 2 workouts, 1 weather entries"))
        << log.lines().join('\n').toStdString();
    // The broken entry costs one log line and is left out of the count of two; it does not stop
    // the others.
    EXPECT_EQ(log.linesContaining("Migration skipped a stored workout").size(), 1);
    // The migration announces its workouts in a single signal, as a batch does.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].size(), 2);
    EXPECT_EQ(repository->get(legacy.id), legacy);
    EXPECT_EQ(repository->getManualWeather(uuidNumber(2))->humidity, 80.0);
    EXPECT_TRUE(Settings::hasCompletedWorkoutDBMigration().read());
    EXPECT_TRUE(Settings::workouts().isStored()); // the legacy keys stay

    log.clear();
    // The legacy values are still stored, so only the completed flag keeps the second call from
    // bringing the deleted workouts back.
    repository->deleteAll();
    repository->migrateFromDefaultsIfNeeded();
    EXPECT_EQ(repository->count(), 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(WorkoutMigrationTest, AFreshInstallationStillCompletesWithZeroCounts)
{
    // Starts at -1 because the expected signal carries an empty list: 0 then means that it fired,
    // and -1 that it did not. An empty upsertBatch, by contrast, sends no signal.
    int calls = -1;
    QObject::connect(repository.get(), &WorkoutRepository::workoutsSaved,
                     [&](const QList<WorkoutData>& list) { calls = int(list.size()); });
    LogCapture log;
    repository->migrateFromDefaultsIfNeeded();
    EXPECT_EQ(log.lines(), QStringList{"[WorkoutRepository] Migration completed: 0 workouts, 0 weather entries"});
    EXPECT_EQ(calls, 0);
    // Set even though there was nothing to copy, so later launches do not try again.
    EXPECT_TRUE(Settings::hasCompletedWorkoutDBMigration().read());
}

TEST_F(WorkoutMigrationTest, AWrongTypedLegacyValueReadsAsNoneAndTheMigrationCompletes)
{
    const WorkoutData legacy = workout(1, utc(2023, 6, 1));
    QMap<QString, ManualWeatherData> weather;
    weather.insert(idText(legacy.id), {12.0, 80.0, utc(2023, 6, 1)});
    struct Case
    {
        const char* name;
        QVariant workouts; // an invalid value stands for a readable list holding `legacy`
        QVariant weather;  // an invalid value stands for the readable weather of `legacy`
        int migratedWorkouts;
        int migratedWeather;
        const char* logged;
    };
    // In each case one value has the wrong type and the other is readable. The readable half must
    // still be migrated, so the counts are 0 and 1 or 1 and 0.
    const Case cases[] = {
        {"workouts as a text", QStringLiteral("[]"), {}, 0, 1, "the stored workouts as none"},
        {"workouts as a number", 7, {}, 0, 1, "the stored workouts as none"},
        {"weather as a list", {}, QVariantList{QStringLiteral("{}")}, 1, 0, "the stored weather entries as none"},
        {"weather as a text", {}, QStringLiteral("{}"), 1, 0, "the stored weather entries as none"},
    };
    for (const Case& c : cases) {
        // The cases share settings and repository. Without this reset, the second case would find
        // the migration already done, and without the deletion after it the row count would
        // include the previous case.
        Settings::hasCompletedWorkoutDBMigration().reset();
        repository->deleteAll();
        // A wrong type can only be planted through the underlying store.
        if (c.workouts.isValid())
            Settings::workouts().suite().setValue(Settings::workouts().name(), c.workouts);
        else
            storeLegacy({legacy});
        if (c.weather.isValid())
            Settings::manualWeatherData().suite().setValue(Settings::manualWeatherData().name(), c.weather);
        else
            ASSERT_TRUE(Settings::manualWeatherData().write(weather));

        LogCapture log;
        repository->migrateFromDefaultsIfNeeded();
        // The wrong type is reported once, naming which of the two values was read as none.
        EXPECT_EQ(log.linesContaining(QString::fromLatin1(c.logged)).size(), 1) << c.name;
        EXPECT_TRUE(log.lines().contains(QStringLiteral("[WorkoutRepository] Migration completed: %1 workouts, %2 "
                                                        "weather entries")
                                             .arg(c.migratedWorkouts)
                                             .arg(c.migratedWeather)))
            << c.name << ": " << log.lines().join('\n').toStdString();
        EXPECT_TRUE(Settings::hasCompletedWorkoutDBMigration().read()) << c.name << ": not retried at every launch";
        EXPECT_EQ(repository->count(), c.migratedWorkouts) << c.name;
    }
}

TEST_F(WorkoutMigrationTest, WithoutConnectionOrOnFailureTheFlagStaysForTheNextLaunch)
{
    storeLegacy({workout(1, utc(2023, 6, 1))});
    {
        // With no database the data could not be copied anywhere, so the flag must stay unset.
        WorkoutRepository closed(std::nullopt);
        LogCapture log;
        closed.migrateFromDefaultsIfNeeded();
        EXPECT_EQ(log.lines(), QStringList{"[WorkoutRepository] Migration failed: no database connection"});
        EXPECT_FALSE(Settings::hasCompletedWorkoutDBMigration().read());
    }
    raw("CREATE TRIGGER refuse BEFORE INSERT ON workouts BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    {
        LogCapture log;
        // The trigger refuses any insert into workouts. The failure gives one line, with no
        // completion line beside it, and again leaves the flag unset.
        repository->migrateFromDefaultsIfNeeded();
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].startsWith("[WorkoutRepository] Migration failed: ")) << log.lines()[0];
        EXPECT_FALSE(Settings::hasCompletedWorkoutDBMigration().read());
    }
    raw("DROP TRIGGER refuse");
    // With the trigger gone, the same call succeeds from the legacy list, which the failed
    // attempts left in place.
    repository->migrateFromDefaultsIfNeeded();
    EXPECT_EQ(repository->count(), 1);
    EXPECT_TRUE(Settings::hasCompletedWorkoutDBMigration().read());
}

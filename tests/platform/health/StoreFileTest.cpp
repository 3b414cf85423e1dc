// The store's file on disk: who may read it, and what a damaged one becomes.
#include "platform/core/Sqlite.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "tests/platform/health/HealthTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SqliteDamage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <sys/stat.h>

using namespace vexlo;
using namespace vexlo::health;
using namespace vexlo::health::testing;

namespace {

int mode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

/// A week of five-minute step samples and a workout, written and closed.
void fillAndClose(const QString& path)
{
    QString error;
    auto db = HealthDatabase::open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    HealthDatabase::WriteBatch batch;
    for (int i = 0; i < 7 * 288; ++i) {
        const QDateTime start = utc(2025, 3, 1).addSecs(i * 300);
        batch.quantities.push_back(steps(40, start, start.addSecs(300)));
    }
    batch.workouts.push_back(workout(WorkoutActivityType::walking, utc(2025, 3, 2, 8), utc(2025, 3, 2, 9)));
    ASSERT_TRUE(db->write(batch, &error)) << error.toStdString();
}

/// Half a year of minute samples, one every two minutes.
constexpr int halfAYearSampleCount = 180 * 24 * 60 / 2;
HealthDatabase::WriteBatch halfAYearOfSamples()
{
    HealthDatabase::WriteBatch batch;
    for (int i = 0; i < halfAYearSampleCount; ++i) {
        const QDateTime start = utc(2025, 1, 1).addSecs(i * 120);
        batch.quantities.push_back(steps(40, start, start.addSecs(60)));
    }
    return batch;
}

/// The bytes the connection's page cache holds now.
qint64 pageCacheBytes(HealthDatabase& db)
{
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db.connection().getHandle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
    return current;
}

} // namespace

TEST(HealthStoreFile, IsForTheUserOnly)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/platform/health.sqlite3");
    auto db = HealthDatabase::open(path);
    ASSERT_TRUE(db);
    db->setSetting(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(mode(dir.path() + QStringLiteral("/platform")), 0700);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        EXPECT_EQ(mode(path + suffix), 0600) << suffix.toStdString();
}

TEST(HealthStoreFile, AMiddlePageDamagedIsMovedAsideAndAFreshStoreServesTheQueries)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/platform/health.sqlite3");
    fillAndClose(path);
    vexlo::test::damageMiddlePage(path);
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    const QByteArray damagedBytes = damaged.readAll();
    damaged.close();

    vexlo::test::LogCapture log;
    QString error;
    auto db = HealthDatabase::open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_TRUE(db->isEmpty());
    EXPECT_EQ(db->count(ObjectType::stepCount), 0);

    const QStringList aside = vexlo::test::keptAside(path);
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    QFile kept(dir.path() + QStringLiteral("/platform/") + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damagedBytes);
    const QStringList lines = log.linesContaining(QStringLiteral("moved it to"));
    ASSERT_EQ(lines.size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("[HealthStore] Health store file %1 could not be opened (quick_check: ").arg(path)))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("and started a fresh health store"))) << lines[0].toStdString();

    // The fresh store works for the device and for the app's queries.
    TypeSet all;
    for (ObjectType type : allObjectTypes())
        all.insert(type);
    db->setReadStatus(all, AuthorizationStatus::sharingAuthorized);
    HealthDatabase::WriteBatch batch;
    batch.quantities.push_back(steps(123, utc(2025, 3, 3, 8), utc(2025, 3, 3, 8, 5)));
    ASSERT_TRUE(db->write(batch, &error)) << error.toStdString();
    auto store = HealthStore::open(path);
    Answer<std::pair<std::optional<Statistics>, std::optional<HealthError>>> answer;
    auto setter = answer.setter();
    store->execute(std::make_shared<StatisticsQuery>(
        QuantityType::stepCount, Predicate::samples(utc(2025, 3, 3), utc(2025, 3, 4)), cumulativeSum,
        [setter](std::optional<Statistics> s, std::optional<HealthError> e) {
            setter({s, e});
        }));
    const auto [sum, failure] = answer.get();
    ASSERT_TRUE(sum) << (failure ? failure->message.toStdString() : std::string());
    EXPECT_DOUBLE_EQ(sum->sumQuantity->doubleValue(Unit::count()), 123);
    EXPECT_EQ(vexlo::test::keptAside(path).size(), 1) << "the store's own connections open the fresh file as it is";
}

// The synchronous authorization status never reads the whole file on the caller's thread (the GUI thread, for the
// app): the store's queue opens and checks it, the status connection finds it checked. A damaged file is still
// moved aside once, and the status is read from the fresh store.
TEST(HealthStoreFile, TheAuthorizationStatusLeavesTheCheckToTheStoresQueue)
{
    struct Case
    {
        const char* name;
        bool damaged;
    };
    for (const Case& c : {Case{"a sound file", false}, Case{"a damaged file", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/platform/health.sqlite3");
        fillAndClose(path);
        {
            auto db = HealthDatabase::open(path);
            ASSERT_TRUE(db);
            db->setShareStatus({ObjectType::workout}, AuthorizationStatus::sharingDenied);
        }
        if (c.damaged)
            vexlo::test::damageMiddlePage(path);

        vexlo::test::LogCapture log;
        const int before = Sqlite::checksRunOnThisThread();
        auto store = HealthStore::open(path);
        // The fresh store in place of a damaged one holds no answer yet.
        EXPECT_EQ(store->authorizationStatus(ObjectType::workout),
                  c.damaged ? AuthorizationStatus::notDetermined : AuthorizationStatus::sharingDenied);
        EXPECT_EQ(Sqlite::checksRunOnThisThread(), before);
        int onQueue = -1;
        store->queue().sync([&] { onQueue = Sqlite::checksRunOnThisThread(); });
        if (c.damaged)
            EXPECT_GE(onQueue, 2) << "the damaged file and the fresh one in its place";
        else
            EXPECT_EQ(onQueue, 1);

        EXPECT_EQ(vexlo::test::keptAside(path).size(), c.damaged ? 1 : 0);
        EXPECT_EQ(log.linesContaining(QStringLiteral("moved it to")).size(), c.damaged ? 1 : 0)
            << log.lines().join(u'\n').toStdString();

        // The status follows the store's own answers.
        Answer<bool> granted;
        auto set = granted.setter();
        store->requestAuthorization({ObjectType::workoutEffortScore}, {},
                                    [set](bool ok, std::optional<HealthError>) { set(ok); });
        EXPECT_TRUE(granted.get());
        EXPECT_EQ(store->authorizationStatus(ObjectType::workoutEffortScore), AuthorizationStatus::sharingAuthorized);
        EXPECT_EQ(Sqlite::checksRunOnThisThread(), before);
    }
}

TEST(HealthStoreFile, AStoreOfTheFirstVersionKeepsItsRoutesInTheNewForm)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/health.sqlite3");
    // Two routes as the first version kept them, a row a location: one longer than a packed run, one of a point.
    WorkoutRoute longRoute;
    longRoute.uuid = QUuid::createUuid();
    longRoute.startDate = utc(2025, 5, 4, 9);
    longRoute.endDate = utc(2025, 5, 4, 10);
    WorkoutRoute shortRoute = longRoute;
    shortRoute.uuid = QUuid::createUuid();
    std::vector<Location> longPoints;
    for (int i = 0; i < 600; ++i)
        longPoints.push_back(Location{48.16 + i * 1e-5, 11.6 - i * 2e-6, 500.5 - i * 0.1, 5, 3, i * 0.5, 2.75,
                                      longRoute.startDate.addMSecs(i * 1000 + i % 3)});
    const std::vector<Location> shortPoints{Location{47.37, 8.54, 410, -1, -1, -1, -1, shortRoute.startDate}};
    {
        QString error;
        auto db = HealthDatabase::open(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
        HealthDatabase::WriteBatch batch;
        batch.routes = {{longRoute, {}}, {shortRoute, {}}};
        ASSERT_TRUE(db->write(batch, &error)) << error.toStdString();
    }
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DROP TABLE route_runs");
        db.exec("CREATE TABLE route_points (route_id INTEGER NOT NULL, seq INTEGER NOT NULL, time_ms INTEGER NOT "
                "NULL, latitude REAL NOT NULL, longitude REAL NOT NULL, altitude REAL NOT NULL, horizontal_accuracy "
                "REAL NOT NULL, vertical_accuracy REAL NOT NULL, course REAL NOT NULL, speed REAL NOT NULL, PRIMARY "
                "KEY (route_id, seq)) WITHOUT ROWID");
        SQLite::Statement insert(db, "INSERT INTO route_points VALUES ((SELECT id FROM workout_routes WHERE uuid = "
                                     "?1), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        for (const auto& [route, points] : {std::pair{longRoute, longPoints}, std::pair{shortRoute, shortPoints}}) {
            const QByteArray uuid = route.uuid.toRfc4122();
            for (size_t seq = 0; seq < points.size(); ++seq) {
                const Location& p = points[seq];
                insert.bind(1, uuid.constData(), int(uuid.size()));
                insert.bind(2, int64_t(seq));
                insert.bind(3, int64_t(p.timestamp.toMSecsSinceEpoch()));
                insert.bind(4, p.latitude);
                insert.bind(5, p.longitude);
                insert.bind(6, p.altitude);
                insert.bind(7, p.horizontalAccuracy);
                insert.bind(8, p.verticalAccuracy);
                insert.bind(9, p.course);
                insert.bind(10, p.speed);
                insert.exec();
                insert.reset();
            }
        }
        db.exec("PRAGMA user_version=1");
    }

    QString error;
    auto db = HealthDatabase::open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_EQ(db->routeLocations(longRoute.uuid, 0, 0), longPoints);
    EXPECT_EQ(db->routeLocations(shortRoute.uuid, 0, 0), shortPoints);
    // A batch across two packed runs, and one past the end.
    EXPECT_EQ(db->routeLocations(longRoute.uuid, 250, 20),
              std::vector<Location>(longPoints.begin() + 250, longPoints.begin() + 270));
    EXPECT_EQ(db->routeLocations(longRoute.uuid, 590, 500),
              std::vector<Location>(longPoints.begin() + 590, longPoints.end()));
    EXPECT_EQ(db->routeLocations(longRoute.uuid, 600, 500), std::vector<Location>{});
    SQLite::Database check(path.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(check.execAndGet("PRAGMA user_version").getInt(), 2);
    EXPECT_FALSE(check.tableExists("route_points"));
}

// A read of the history takes the pages the log has handed to the file from a mapping of the file, so the
// connection's own memory holds none of them.
TEST(HealthStoreFile, ReadsTakeTheFilesPagesFromAMappingNotThePageCache)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/platform/health.sqlite3");
    QString error;
    auto db = HealthDatabase::open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    {
        const HealthDatabase::BulkWrites bulk(*db);
        ASSERT_TRUE(db->write(halfAYearOfSamples(), &error)) << error.toStdString();
    }
    db->connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const qint64 small = qint64(HealthDatabase::pageCacheKiB) * 1024;
    ASSERT_GT(QFileInfo(path).size(), 2 * small);

    auto other = HealthDatabase::open(path, &error);
    ASSERT_TRUE(other) << error.toStdString();
    EXPECT_EQ(other->connection().execAndGet("PRAGMA mmap_size").getInt64(), HealthDatabase::mappedFileBytes);
    const auto all = other->samples(ObjectType::stepCount, Predicate::samples(std::nullopt, std::nullopt), 0, {});
    EXPECT_EQ(all.size(), size_t(halfAYearSampleCount));
    EXPECT_LT(pageCacheBytes(*other), small / 8);
}

// The app holds several connections for its lifetime: each keeps a small page cache however much it reads, and
// the large cache of a long write is handed back when the write ends.
TEST(HealthStoreFile, ConnectionsKeepASmallPageCacheAfterLongReadsAndWrites)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/platform/health.sqlite3");
    QString error;
    auto db = HealthDatabase::open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    const auto cacheUsed = [&db] { return pageCacheBytes(*db); };
    // Each cached page carries a header of its own beside its bytes.
    const qint64 small = qint64(HealthDatabase::pageCacheKiB) * 1024 * 9 / 8;

    // A file several times the small cache.
    constexpr int samples = halfAYearSampleCount;
    {
        const HealthDatabase::BulkWrites bulk(*db);
        ASSERT_TRUE(db->write(halfAYearOfSamples(), &error)) << error.toStdString();
        EXPECT_GT(cacheUsed(), 2 * small) << "the long write kept its pages";
    }
    EXPECT_GT(QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size(), 4 * small);
    EXPECT_LE(cacheUsed(), small);

    const auto read = db->samples(ObjectType::stepCount, Predicate::samples(std::nullopt, std::nullopt), 0, {});
    EXPECT_EQ(read.size(), size_t(samples));
    EXPECT_LE(cacheUsed(), small);

    // Another connection, as the store's queue opens one, reads the whole history with the same small cache.
    auto other = HealthDatabase::open(path, &error);
    ASSERT_TRUE(other) << error.toStdString();
    EXPECT_EQ(other->count(ObjectType::stepCount), samples);
    const auto all = other->samples(ObjectType::stepCount, Predicate::samples(std::nullopt, std::nullopt), 0, {});
    EXPECT_EQ(all.size(), size_t(samples));
    EXPECT_LE(pageCacheBytes(*other), small);
}

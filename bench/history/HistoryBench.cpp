// Opening the history screen over ten years of step days and four hundred workouts until its month tables are
// ready, against building the same tables with hand-written SQL over the same days and the same workout file, in
// one run: what the screen's model, its queue and its C++ tables cost over the queries alone. And the same opening
// over thirty years of days (a workout every ninth day all along) against ten: a long history costs the screen
// nothing until its months are shown.
#include "app/foundation/DayKey.h"
#include "app/history/HistoryModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "bench/steps/BenchFixtures.h"
#include "bench/support/Bench.h"
#include "platform/core/Clock.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/Platform.h"
#include "tests/support/NoStoreServices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace vexlo {
namespace {

using history::MonthTables;

// The one "now" of these benchmarks: the installed clock, the workout dates and the SQL month
// range all derive from it, so the screen and the SQL look at the same months whatever the real
// date is.
const QDateTime benchNow(QDate(2025, 6, 30), QTime(15, 0), QTimeZone::utc());

qint64 seconds(const QDateTime& moment)
{
    return moment.toSecsSinceEpoch();
}

/// The app's stores (the data store's days, the settings, the workout database) and a plain SQLite file with
/// the same days, goals and rest days for the hand-written queries.
struct Fixture
{
    // Order matters here: several members are constructed from references to earlier ones, and
    // destruction runs in reverse. The directory comes first so that it outlives the open
    // databases in it.
    QTemporaryDir dir;
    std::unique_ptr<health::HealthStore> health;
    std::unique_ptr<DataStore> store;
    std::unique_ptr<SettingsManager> settings;
    std::unique_ptr<WorkoutRepository> repository;
    std::unique_ptr<history::RepositoryHistoryWorkouts> historyWorkouts;
    std::unique_ptr<SQLite::Database> plain;
    std::unique_ptr<SQLite::Database> workouts;
    ui::Platform platform{nullptr};

    explicit Fixture(int years)
    {
        // The SQL splits dates with strftime on Unix seconds, which works in UTC. The app's
        // calendar is pinned to the same zone so that a day falls in the same month on both sides.
        Calendar::pinForTesting(
            CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
        // Installed before the stores are constructed, so a clock reading during their
        // construction already gives the fixed moment.
        Clock::install(std::make_shared<FixedClock>(benchNow));
        health = health::HealthStore::open(dir.filePath(QStringLiteral("health.sqlite3")));
        store = std::make_unique<DataStore>(*health, test::noStepStoreServices());
        settings = std::make_unique<SettingsManager>();
        repository = std::make_unique<WorkoutRepository>(dir.filePath(QStringLiteral("group")));
        historyWorkouts = std::make_unique<history::RepositoryHistoryWorkouts>(*repository);

        // This one list feeds both the data store and the plain SQLite file. The comparison in
        // BM_history_SameTables only means something while both get the same days.
        const QList<StepDailyRecord> days = bench::yearsOfDays(years);
        store->setStepDailyRecords(days);
        Settings::stepGoal().write(9000);
        // An entry holds from its date until the next one. A day in June 2020 has the goal 8000,
        // and days before 2017-03-01 have no entry and fall back to the step goal of 9000 written
        // above.
        const QList<GoalChangeEntry> log{{QStringLiteral("2017-03-01"), 7000},
                                         {QStringLiteral("2019-09-15"), 8000},
                                         {QStringLiteral("2022-01-01"), 10000},
                                         {QStringLiteral("2024-05-20"), 9000}};
        Settings::goalChangeLog().write(log);
        QSet<QString> rest;
        // Marks the first day of the list and each 17th after it as a rest day.
        for (int i = 0; i < days.size(); i += 17)
            rest.insert(dayKey(days.at(i).date));
        Settings::restDays().write(rest);

        static const char* const types[] = {"Walking", "Running", "Cycling", "Yoga", "Hiking"};
        QList<WorkoutData> list;
        // Grows with the years so that the workouts reach back over the whole history: 400 for ten
        // years and 1200 for thirty, which at nine days apart is 3600 and 10,800 days. Multiplying
        // before dividing keeps the integer result exact.
        const int workoutCount = (bench::smokeRun() ? 10 : 400) * years / 10;
        for (int i = 0; i < workoutCount; ++i) {
            WorkoutData workout;
            workout.id = QUuid::createUuid();
            workout.workoutType = QString::fromLatin1(types[i % 5]);
            // Every ninth day, some at midnight on a month's first instant.
            workout.startDate = benchNow.addDays(-9 * i).addSecs(i % 4 == 0 ? 0 : 3600 * (6 + i % 12));
            // Every fourth workout is moved from 15:00 to midnight and the rest keep the time
            // computed above. With i = 1 that is 2025-06-21 15:00 plus 7 hours, so 22:00. With i =
            // 11 the 17 added hours run past midnight, to 08:00 on 2025-03-24.
            workout.startDate.setTime(i % 4 == 0 ? QTime(0, 0) : workout.startDate.time());
            workout.endDate = workout.startDate.addSecs(2400);
            workout.duration = 2400;
            list.append(workout);
        }
        // Has to come before the read-only connection to the repository's file is opened at the
        // end of the constructor.
        repository->upsertBatch(list);

        plain = std::make_unique<SQLite::Database>(dir.filePath(QStringLiteral("plain.sqlite3")).toStdString(),
                                                   SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        plain->exec("CREATE TABLE days (date INTEGER NOT NULL, stepCount INTEGER NOT NULL)");
        plain->exec("CREATE TABLE goals (key TEXT NOT NULL, goal INTEGER NOT NULL)");
        // Lets the goal lookup, which runs once for each day row, search by key instead of
        // scanning the table.
        plain->exec("CREATE INDEX goals_key ON goals(key)");
        plain->exec("CREATE TABLE restDays (key TEXT PRIMARY KEY NOT NULL)");
        // One transaction for all the rows: otherwise SQLite would commit each insert by itself,
        // which is far slower over thousands of days. Leaving early by an exception rolls
        // everything back.
        SQLite::Transaction transaction(*plain);
        SQLite::Statement insertDay(*plain, "INSERT INTO days (date, stepCount) VALUES (?, ?)");
        for (const StepDailyRecord& day : days) {
            // Stored as whole Unix seconds, the form that the 'unixepoch' modifier in the queries
            // expects.
            insertDay.bind(1, static_cast<int64_t>(seconds(day.date)));
            insertDay.bind(2, static_cast<int64_t>(day.stepCount));
            insertDay.exec();
            insertDay.reset();
        }
        SQLite::Statement insertGoal(*plain, "INSERT INTO goals (key, goal) VALUES (?, ?)");
        for (const GoalChangeEntry& entry : log) {
            insertGoal.bind(1, entry.date.toStdString());
            insertGoal.bind(2, static_cast<int64_t>(entry.goal));
            insertGoal.exec();
            insertGoal.reset();
        }
        SQLite::Statement insertRest(*plain, "INSERT INTO restDays (key) VALUES (?)");
        for (const QString& key : rest) {
            insertRest.bind(1, key.toStdString());
            insertRest.exec();
            insertRest.reset();
        }
        transaction.commit();
        // A second connection to the repository's own file rather than a copy, so the SQL reads
        // the very workouts the screen is given.
        workouts = std::make_unique<SQLite::Database>(repository->databasePath().toStdString(), SQLite::OPEN_READONLY);
    }
};

Fixture& fixture()
{
    // Built on first use and kept, so repeated runs of a benchmark share one filled fixture. The
    // callers fetch it ahead of the timed loop, which keeps filling it out of the figures.
    static Fixture instance(10);
    return instance;
}

Fixture& thirtyYears()
{
    static Fixture instance(30);
    return instance;
}

// Each pass builds a new model, so no tables carry over in it from the pass before. Constructing
// the model, waiting for its tables and destroying it are all inside the timed loop.
void openScreenUntilTablesReady(benchmark::State& state, Fixture& f)
{
    for (auto _ : state) {
        history::HistoryModel model(*f.store, *f.settings, *f.historyWorkouts, f.platform);
        model.appeared();
        // Runs the event loop on this thread until the model reports its tables. WaitForMoreEvents
        // sleeps while nothing is pending instead of spinning, so the loop goes on only when an
        // event arrives.
        while (!model.tablesReady())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(model.cache().allTables().size());
    }
}

void BM_history_OpenScreenUntilTablesReady(benchmark::State& state)
{
    openScreenUntilTablesReady(state, fixture());
}

void BM_history_OpenScreenUntilTablesReady30Years(benchmark::State& state)
{
    openScreenUntilTablesReady(state, thirtyYears());
}

/// The same tables of every month from SQL: the months, each day's steps, goal and capped progress under that
/// goal, the rest days, and each day's distinct workout types in the order of their first start.
QHash<QDate, MonthTables> tablesBySql(SQLite::Database& plain, SQLite::Database& workouts, qint64 stepGoal)
{
    QHash<QDate, MonthTables> tables;
    const QDate current(benchNow.date().year(), benchNow.date().month(), 1);
    // The current month is present even when it has no step day. This also means the map is not
    // empty when its first and last keys are taken further down.
    tables.insert(current, {});
    // Months are found from the days up to the last second of the fixed today. Later months get no
    // entry, and the lookups below then drop their rows.
    SQLite::Statement months(plain, "SELECT DISTINCT CAST(strftime('%Y', date, 'unixepoch') AS INTEGER), "
                                    "CAST(strftime('%m', date, 'unixepoch') AS INTEGER) FROM days WHERE date <= ?");
    months.bind(1, static_cast<int64_t>(seconds(QDateTime(benchNow.date(), QTime(23, 59, 59), QTimeZone::utc()))));
    while (months.executeStep())
        tables.insert(QDate(months.getColumn(0).getInt(), months.getColumn(1).getInt(), 1), {});

    // The inner query picks the newest goal whose key is not after the day, which works as a text
    // comparison because yyyy-MM-dd sorts by date. For equal keys the row inserted first wins, and
    // a day before all entries takes the bound step goal. A day in 2023 has the goal 10,000: 7500
    // steps give 0.75, and 12,000 steps are capped at 1.0. The factor 1.0 avoids integer division.
    SQLite::Statement days(
        plain,
        "SELECT CAST(strftime('%Y', date, 'unixepoch') AS INTEGER), "
        "CAST(strftime('%m', date, 'unixepoch') AS INTEGER), CAST(strftime('%d', date, 'unixepoch') AS INTEGER), "
        "stepCount, MIN(1.0, stepCount * 1.0 / goal), goal FROM (SELECT date, stepCount, rowid AS r, "
        "COALESCE((SELECT goal FROM goals WHERE key <= strftime('%Y-%m-%d', d.date, 'unixepoch') "
        "ORDER BY key DESC, rowid LIMIT 1), ?) AS goal FROM days d) ORDER BY r");
    days.bind(1, static_cast<int64_t>(stepGoal));
    while (days.executeStep()) {
        const auto table = tables.find(QDate(days.getColumn(0).getInt(), days.getColumn(1).getInt(), 1));
        if (table == tables.end())
            continue;
        const int day = days.getColumn(2).getInt();
        // Insert replaces an earlier value. As the rows come in insertion order, the later of two
        // rows for one day would win in all three maps.
        table->dayStepCounts.insert(day, days.getColumn(3).getInt64());
        table->dayProgresses.insert(day, days.getColumn(4).getDouble());
        table->dayGoals.insert(day, days.getColumn(5).getInt64());
    }

    // The key's fixed positions give year, month and day. The rows were inserted in the arbitrary
    // order of a QSet, so sorting by key is what puts each month's rest days in ascending order.
    SQLite::Statement rest(plain, "SELECT CAST(substr(key, 1, 4) AS INTEGER), CAST(substr(key, 6, 2) AS INTEGER), "
                                  "CAST(substr(key, 9, 2) AS INTEGER) FROM restDays ORDER BY key");
    while (rest.executeStep()) {
        const auto table = tables.find(QDate(rest.getColumn(0).getInt(), rest.getColumn(1).getInt(), 1));
        if (table != tables.end())
            table->restDays.append(rest.getColumn(2).getInt());
    }

    // Grouping by day and type leaves one row for a type repeated on a day, carrying its earliest
    // start. Sorting by that start makes the appends below follow the order in which the types
    // first occurred.
    SQLite::Statement types(
        workouts, "SELECT CAST(strftime('%Y', startDate, 'unixepoch') AS INTEGER), "
                  "CAST(strftime('%m', startDate, 'unixepoch') AS INTEGER), "
                  "CAST(strftime('%d', startDate, 'unixepoch') AS INTEGER), workoutType, MIN(startDate) AS first "
                  "FROM workouts WHERE startDate >= ? AND startDate < ? "
                  "GROUP BY strftime('%Y-%m-%d', startDate, 'unixepoch'), workoutType ORDER BY first");
    QList<QDate> keys = tables.keys();
    // QHash returns its keys in no particular order, and the range below needs the earliest and
    // the latest month.
    std::sort(keys.begin(), keys.end());
    types.bind(1, static_cast<int64_t>(seconds(keys.first().startOfDay(QTimeZone::utc()))));
    // The upper bound is exclusive: if the latest month is June 2025, it is 2025-07-01 00:00, so a
    // workout in the last second of June still counts.
    types.bind(2, static_cast<int64_t>(seconds(keys.last().addMonths(1).startOfDay(QTimeZone::utc()))));
    while (types.executeStep()) {
        // A workout in a month without an entry, one inside the range that has no step day, is
        // left out.
        const auto table = tables.find(QDate(types.getColumn(0).getInt(), types.getColumn(1).getInt(), 1));
        if (table != tables.end())
            table->dayWorkoutTypes[types.getColumn(2).getInt()].append(QString::fromStdString(types.getColumn(3)));
    }
    return tables;
}

void BM_history_TablesBySql(benchmark::State& state)
{
    Fixture& f = fixture();
    // The step goal is read in each pass, so that read is part of the timed cost along with the
    // four queries.
    for (auto _ : state)
        benchmark::DoNotOptimize(tablesBySql(*f.plain, *f.workouts, Settings::stepGoal().read()).size());
}

/// The two ways agree on every month the screen built, and the screen built the months it opens on: the current
/// year's. (The SQL builds every month: the screen leaves the years not shown for when they are.)
void BM_history_SameTables(benchmark::State& state)
{
    Fixture& f = fixture();
    history::HistoryModel model(*f.store, *f.settings, *f.historyWorkouts, f.platform);
    model.appeared();
    while (!model.tablesReady())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Both sets of tables are ready before the loop starts. The loop only compares them, as this
    // benchmark is a check and not a timing.
    const QHash<QDate, MonthTables> bySql = tablesBySql(*f.plain, *f.workouts, Settings::stepGoal().read());
    const QHash<QDate, MonthTables>& built = model.cache().allTables();
    for (auto _ : state) {
        // With the fixed date this covers January to June 2025. Without it, a screen that built
        // nothing would pass the comparison below, which only walks the months the screen has.
        for (int month = 1; month <= benchNow.date().month(); ++month) {
            if (!built.contains(QDate(benchNow.date().year(), month, 1))) {
                state.SkipWithError("the screen has no tables for a month of the year it opens on");
                return;
            }
        }
        for (auto it = built.cbegin(); it != built.cend(); ++it) {
            // A month unknown to the SQL side yields an empty MonthTables here, so a month that
            // only the screen filled is reported as a difference.
            if (bySql.value(it.key()) != it.value()) {
                state.SkipWithError("the screen's tables and the SQL tables differ");
                return;
            }
        }
    }
}

const bool registered = [] {
    bench::registerRatio(QStringLiteral("history screen tables over ten years vs hand-written SQL"),
                         "BM_history_OpenScreenUntilTablesReady", BM_history_OpenScreenUntilTablesReady,
                         "BM_history_TablesBySql", BM_history_TablesBySql, 2.0);
    // The ten-year benchmark is given by name only, since the call above has already handed over
    // its function. The two strings have to stay identical.
    bench::registerRatioAgainst(QStringLiteral("history screen tables over thirty years vs ten"),
                                "BM_history_OpenScreenUntilTablesReady30Years",
                                BM_history_OpenScreenUntilTablesReady30Years, "BM_history_OpenScreenUntilTablesReady",
                                1.2);
    // One pass is enough, because the tables are fixed before the loop and comparing them again
    // would give the same answer.
    benchmark::RegisterBenchmark("BM_history_SameTables", BM_history_SameTables)->Iterations(1);
    return true;
}();

} // namespace
} // namespace vexlo

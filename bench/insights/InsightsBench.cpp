// Opening the Insights tab over ten years of step days and three thousand workouts until the year's figures are
// there to draw, against the same figures by hand-written SQL over the same days and the same workout file, in
// one run: what the tab's model, its queue and its C++ figures cost over the queries alone. And the same opening
// over thirty thousand workouts in the same ten years against three thousand: the tab must not pay for a long
// history on every open, nor on the first open after a workout is added.
#include "app/insights/InsightsModel.h"
#include "app/insights/StoreInsightsWorkouts.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "bench/steps/BenchFixtures.h"
#include "bench/support/Bench.h"
#include "platform/core/Clock.h"
#include "platform/health/HealthStore.h"
#include "tests/support/NoStoreServices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace vexlo {
namespace {

const QDateTime benchNow(QDate(2025, 6, 30), QTime(15, 0), QTimeZone::utc());

/// The tab's workouts straight from the workout database (no health store behind it: no route is asked for).
class RepositoryWorkouts final : public insights::InsightsWorkouts
{
public:
    explicit RepositoryWorkouts(WorkoutRepository& repository) : repository_(repository) {}
    QList<int> workoutYears() const override { return repository_.availableYears(); }
    insights::YearWorkoutFigures workoutFigures(int year, const DayCalendar& calendar) const override
    {
        return insights::storedYearWorkoutFigures(repository_, year, calendar);
    }
    void fetchRoute(const QUuid&, QObject*, std::function<void(Route)> done) override { done(std::nullopt); }
    void refreshWorkouts() override {}

private:
    WorkoutRepository& repository_;
};

/// The workouts of the smaller history, and how many times as many the larger one holds over the same years.
int baseWorkoutCount()
{
    return bench::smokeRun() ? 30 : 3000;
}
constexpr int largeHistoryFactor = 10;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<health::HealthStore> health;
    std::unique_ptr<DataStore> store;
    std::unique_ptr<SettingsManager> settings;
    std::unique_ptr<WorkoutRepository> repository;
    std::unique_ptr<RepositoryWorkouts> workouts;
    std::unique_ptr<SQLite::Database> plain;
    std::unique_ptr<SQLite::Database> workoutFile;

    /// `factor` times the base count of workouts, spread over the same ten years.
    explicit Fixture(int factor)
    {
        Calendar::pinForTesting(
            CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
        Clock::install(std::make_shared<FixedClock>(benchNow));
        health = health::HealthStore::open(dir.filePath(QStringLiteral("health.sqlite3")));
        store = std::make_unique<DataStore>(*health, test::noStepStoreServices());
        settings = std::make_unique<SettingsManager>();
        repository = std::make_unique<WorkoutRepository>(dir.filePath(QStringLiteral("group")));
        workouts = std::make_unique<RepositoryWorkouts>(*repository);

        const QList<StepDailyRecord> days = bench::tenYearsOfDays();
        store->setStepDailyRecords(days);
        Settings::stepGoal().write(12000);

        static const char* const types[] = {"Walking", "Running", "Cycling", "Yoga", "Hiking", "HIIT"};
        QList<WorkoutData> list;
        const int workoutCount = baseWorkoutCount() * factor;
        list.reserve(workoutCount);
        for (int i = 0; i < workoutCount; ++i) {
            WorkoutData workout;
            workout.id = QUuid::createUuid();
            workout.workoutType = QString::fromLatin1(types[i % 6]);
            // One every 29 hours in the smaller history: ten years for 3,000.
            workout.startDate = benchNow.addSecs(-3600LL * 29 * i / factor);
            workout.endDate = workout.startDate.addSecs(1800 + i % 7 * 600);
            workout.duration = 1800 + i % 7 * 600;
            workout.distance = i % 6 == 3 ? 0 : 2000 + i % 11 * 900;
            workout.activeEngery = 150 + i % 13 * 40;
            if (workout.distance > 0)
                workout.averagePace = 4.5 + i % 9 * 0.4;
            workout.elevationGain = i % 5 * 12.5;
            workout.maxHeartRate = 140 + i % 40;
            workout.isIndoor = i % 3 == 0;
            list.append(workout);
        }
        repository->upsertBatch(list);

        plain = std::make_unique<SQLite::Database>(dir.filePath(QStringLiteral("plain.sqlite3")).toStdString(),
                                                   SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        plain->exec("CREATE TABLE days (date INTEGER NOT NULL, stepCount INTEGER NOT NULL, distance REAL NOT NULL, "
                    "calories REAL NOT NULL, flights INTEGER NOT NULL)");
        plain->exec("CREATE TABLE hours (date INTEGER NOT NULL, hour INTEGER NOT NULL, steps INTEGER NOT NULL)");
        SQLite::Transaction transaction(*plain);
        SQLite::Statement insertDay(*plain, "INSERT INTO days VALUES (?, ?, ?, ?, ?)");
        SQLite::Statement insertHour(*plain, "INSERT INTO hours VALUES (?, ?, ?)");
        for (const StepDailyRecord& day : days) {
            insertDay.bind(1, static_cast<int64_t>(day.date.toSecsSinceEpoch()));
            insertDay.bind(2, static_cast<int64_t>(day.stepCount));
            insertDay.bind(3, day.distance);
            insertDay.bind(4, day.calories);
            insertDay.bind(5, static_cast<int64_t>(day.flightsClimbed));
            insertDay.exec();
            insertDay.reset();
            for (const HourlyStepData& hour : day.hourlySteps) {
                insertHour.bind(1, static_cast<int64_t>(day.date.toSecsSinceEpoch()));
                insertHour.bind(2, static_cast<int64_t>(hour.hour));
                insertHour.bind(3, static_cast<int64_t>(hour.steps));
                insertHour.exec();
                insertHour.reset();
            }
        }
        transaction.commit();
        workoutFile =
            std::make_unique<SQLite::Database>(repository->databasePath().toStdString(), SQLite::OPEN_READONLY);
    }
};

Fixture& fixture()
{
    static Fixture instance(1);
    return instance;
}

Fixture& largeFixture()
{
    static Fixture instance(largeHistoryFactor);
    return instance;
}

/// The tab's model opened on the fixture, its first snapshot applied.
void openTab(insights::InsightsModel& model, Fixture& f)
{
    model.setDataStoreObject(f.store.get());
    model.setSettingsObject(f.settings.get());
    model.setWorkouts(f.workouts.get());
    model.appeared();
    model.setDidAppear(true);
    while (!model.hasFigures())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void openTabUntilFigures(benchmark::State& state, Fixture& f)
{
    for (auto _ : state) {
        insights::InsightsModel model;
        openTab(model, f);
        // What the first frame draws: every card's texts.
        benchmark::DoNotOptimize(model.page().receiptSteps.size());
        benchmark::DoNotOptimize(model.recordCards().size());
        benchmark::DoNotOptimize(model.comparison().size());
    }
}

void BM_insights_OpenTabUntilFigures(benchmark::State& state)
{
    openTabUntilFigures(state, fixture());
}

void BM_insights_OpenTabUntilFigures30000(benchmark::State& state)
{
    openTabUntilFigures(state, largeFixture());
}

/// The first open after a workout is finished: each open follows a new workout of this year (added untimed), so
/// the figures kept from the open before no longer match the stored workouts.
void openTabAfterNewWorkout(benchmark::State& state, Fixture& f)
{
    // Warm: what a person who opened the tab before the workout would have kept.
    {
        insights::InsightsModel model;
        openTab(model, f);
    }
    int added = 0;
    const qint64 sums = f.repository->summedFigureCount();
    for (auto _ : state) {
        state.PauseTiming();
        WorkoutData workout;
        workout.id = QUuid::createUuid();
        workout.workoutType = QStringLiteral("Walking");
        // An ordinary walk of this morning: no record, the newest of its kind.
        workout.startDate = benchNow.addSecs(-3600 * 6 - added * 7);
        workout.endDate = workout.startDate.addSecs(1500);
        workout.duration = 1500;
        workout.distance = 1800;
        workout.activeEngery = 90;
        workout.averagePace = 8.1;
        workout.isIndoor = false;
        ++added;
        if (!f.repository->upsert(workout)) {
            state.SkipWithError("the new workout was not stored");
            return;
        }
        state.ResumeTiming();
        insights::InsightsModel model;
        openTab(model, f);
        benchmark::DoNotOptimize(model.page().receiptSteps.size());
        benchmark::DoNotOptimize(model.recordCards().size());
        benchmark::DoNotOptimize(model.comparison().size());
    }
    if (f.repository->summedFigureCount() != sums)
        state.SkipWithError("the year's figures were summed again after a new workout");
}

void BM_insights_OpenTabAfterNewWorkout(benchmark::State& state)
{
    openTabAfterNewWorkout(state, fixture());
}

void BM_insights_OpenTabAfterNewWorkout30000(benchmark::State& state)
{
    openTabAfterNewWorkout(state, largeFixture());
}

/// The figures the first frame shows, from SQL: the year's step sums, best day, goal days, best month, weekday
/// and weekend averages, peak hour and longest streak; the workout sums, the eight records, the kinds, the places,
/// the weekday split and the training clock; and the years that have data.
qint64 figuresBySql(SQLite::Database& plain, SQLite::Database& workouts, int year, qint64 goal)
{
    const auto from = static_cast<int64_t>(QDate(year, 1, 1).startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    const auto to = static_cast<int64_t>(QDate(year + 1, 1, 1).startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    qint64 sink = 0;
    const auto run = [&](SQLite::Database& db, const char* sql, bool bindsGoal = false) {
        SQLite::Statement statement(db, sql);
        statement.bind(1, from);
        statement.bind(2, to);
        if (bindsGoal)
            statement.bind(3, static_cast<int64_t>(goal));
        while (statement.executeStep()) {
            for (int column = 0; column < statement.getColumnCount(); ++column)
                sink += statement.getColumn(column).getInt64();
        }
    };
    run(plain,
        "SELECT SUM(stepCount), SUM(distance), SUM(calories), SUM(flights), SUM(stepCount) / COUNT(*), "
        "SUM(stepCount >= 10000), SUM(stepCount >= ?3) FROM days WHERE date >= ?1 AND date < ?2",
        true);
    run(plain, "SELECT stepCount, date FROM days WHERE date >= ?1 AND date < ?2 ORDER BY stepCount DESC, rowid "
               "LIMIT 1");
    run(plain, "SELECT strftime('%m', date, 'unixepoch') AS m, SUM(stepCount) AS s FROM days WHERE date >= ?1 "
               "AND date < ?2 GROUP BY m ORDER BY s DESC LIMIT 1");
    run(plain, "SELECT strftime('%w', date, 'unixepoch') IN ('0', '6') AS weekend, SUM(stepCount) / COUNT(*) "
               "FROM days WHERE date >= ?1 AND date < ?2 GROUP BY weekend");
    run(plain, "SELECT strftime('%w', date, 'unixepoch') AS w, SUM(stepCount) FROM days WHERE date >= ?1 AND "
               "date < ?2 GROUP BY w");
    run(plain, "SELECT hour, SUM(steps) AS s, SUM(steps) / COUNT(*) FROM hours WHERE date >= ?1 AND date < ?2 "
               "GROUP BY hour ORDER BY s DESC LIMIT 1");
    run(plain,
        "SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM (SELECT CAST(julianday(date, 'unixepoch') AS INTEGER) - "
        "ROW_NUMBER() OVER (ORDER BY date) AS island FROM days WHERE date >= ?1 AND date < ?2 AND stepCount >= ?3) "
        "GROUP BY island)",
        true);
    run(workouts, "SELECT COUNT(*), SUM(duration), SUM(distance), SUM(activeEngery), SUM(isIndoor = 1), "
                  "SUM(isIndoor = 0), SUM(strftime('%w', startDate, 'unixepoch') IN ('0', '6')) FROM workouts "
                  "WHERE startDate >= ?1 AND startDate < ?2");
    for (const char* record :
         {"SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 ORDER BY duration DESC LIMIT 1",
          "SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 AND distance > 0 ORDER BY distance DESC "
          "LIMIT 1",
          "SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 AND activeEngery > 0 ORDER BY "
          "activeEngery DESC LIMIT 1",
          "SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 AND workoutType <> 'Cycling' AND "
          "averagePace > 0 ORDER BY averagePace LIMIT 1",
          "SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 ORDER BY strftime('%H%M', startDate, "
          "'unixepoch') LIMIT 1",
          "SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 ORDER BY strftime('%H%M', startDate, "
          "'unixepoch') DESC LIMIT 1",
          "SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 AND elevationGain > 0 ORDER BY "
          "elevationGain DESC LIMIT 1",
          "SELECT * FROM workouts WHERE startDate >= ?1 AND startDate < ?2 AND maxHeartRate > 0 ORDER BY "
          "maxHeartRate DESC LIMIT 1"}) {
        run(workouts, record);
    }
    run(workouts, "SELECT workoutType, COUNT(*) AS n FROM workouts WHERE startDate >= ?1 AND startDate < ?2 "
                  "GROUP BY workoutType ORDER BY n DESC");
    run(workouts, "SELECT strftime('%w', startDate, 'unixepoch'), strftime('%H', startDate, 'unixepoch'), "
                  "COUNT(*) FROM workouts WHERE startDate >= ?1 AND startDate < ?2 GROUP BY 1, 2");
    SQLite::Statement years(plain, "SELECT DISTINCT strftime('%Y', date, 'unixepoch') FROM days");
    while (years.executeStep())
        sink += years.getColumn(0).getInt();
    SQLite::Statement workoutYears(workouts, "SELECT DISTINCT strftime('%Y', startDate, 'unixepoch') FROM workouts");
    while (workoutYears.executeStep())
        sink += workoutYears.getColumn(0).getInt();
    return sink;
}

void BM_insights_FiguresBySql(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(figuresBySql(*f.plain, *f.workoutFile, benchNow.date().year(), 12000));
}

/// The two ways see the same year: the tab's totals are the SQL's, in either history.
void sameFigures(benchmark::State& state, Fixture& f)
{
    insights::InsightsModel model;
    openTab(model, f);
    const auto from = static_cast<int64_t>(QDate(2025, 1, 1).startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    SQLite::Statement steps(*f.plain, "SELECT SUM(stepCount) FROM days WHERE date >= ?");
    steps.bind(1, from);
    steps.executeStep();
    SQLite::Statement count(*f.workoutFile, "SELECT COUNT(*) FROM workouts WHERE startDate >= ?");
    count.bind(1, from);
    count.executeStep();
    const QString expectedSteps = QLocale().toString(static_cast<qlonglong>(steps.getColumn(0).getInt64()));
    const QString expectedCount = QStringLiteral("%1 WORKOUTS").arg(count.getColumn(0).getInt64());
    for (auto _ : state) {
        const insights::InsightsPage page = model.page();
        if (page.receiptSteps != expectedSteps ||
            page.ticket.value(QStringLiteral("count")).toString() != expectedCount) {
            state.SkipWithError("the tab's figures and the SQL figures differ");
            return;
        }
    }
}

void BM_insights_SameFigures(benchmark::State& state)
{
    sameFigures(state, fixture());
}

void BM_insights_SameFigures30000(benchmark::State& state)
{
    sameFigures(state, largeFixture());
}

const bool registered = [] {
    bench::registerRatio(QStringLiteral("insights tab's figures over ten years and 3,000 workouts vs hand-written SQL"),
                         "BM_insights_OpenTabUntilFigures", BM_insights_OpenTabUntilFigures, "BM_insights_FiguresBySql",
                         BM_insights_FiguresBySql, 2.0);
    bench::registerRatioAgainst(
        QStringLiteral("insights tab's figures over 30,000 workouts vs 3,000 in the same ten years"),
        "BM_insights_OpenTabUntilFigures30000", BM_insights_OpenTabUntilFigures30000, "BM_insights_OpenTabUntilFigures",
        1.5);
    bench::registerRatio(QStringLiteral("insights tab's first open after a new workout over 30,000 workouts vs 3,000"),
                         "BM_insights_OpenTabAfterNewWorkout30000", BM_insights_OpenTabAfterNewWorkout30000,
                         "BM_insights_OpenTabAfterNewWorkout", BM_insights_OpenTabAfterNewWorkout, 1.5);
    benchmark::RegisterBenchmark("BM_insights_SameFigures", BM_insights_SameFigures)->Iterations(1);
    benchmark::RegisterBenchmark("BM_insights_SameFigures30000", BM_insights_SameFigures30000)->Iterations(1);
    return true;
}();

} // namespace
} // namespace vexlo

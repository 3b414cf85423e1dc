// The search index against FTS5 inserts of the same rows written by hand: entering 3,000 workouts at once, as
// the launch re-index does, and one search over them.
#include "bench/support/Bench.h"

#include "app/searchindex/SearchableEntities.h"
#include "platform/core/Sqlite.h"
#include "platform/searchindex/FtsSearchIndex.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <random>

using namespace vexlo;
using namespace vexlo::searchindex;

namespace {

int workoutCount()
{
    return bench::smokeRun() ? 300 : 3'000;
}

const char* const kinds[] = {"Walking", "Running", "Cycling", "Hiking", "Yoga", "HIIT", "Swimming"};

/// The workouts as the index enters them, built once: both sides write the same rows.
const QList<SearchableItem>& items()
{
    static const QList<SearchableItem> list = [] {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> unit(0, 1);
        QList<SearchableItem> built;
        const QDateTime first(QDate(2018, 1, 1), QTime(6, 0), QTimeZone::utc());
        for (int i = 0; i < workoutCount(); ++i) {
            WorkoutData w;
            w.id = QUuid::createUuid();
            w.workoutType = QString::fromLatin1(kinds[i % 7]);
            w.startDate = first.addSecs(qint64(i) * 20 * 3600);
            w.duration = 1200 + unit(random) * 4000;
            w.endDate = w.startDate.addSecs(qint64(w.duration));
            w.distance = i % 7 < 4 ? 1000 + unit(random) * 20000 : 0;
            if (w.distance > 0)
                w.averagePace = (w.duration / 60) / (w.distance / 1000);
            w.elevationGain = unit(random) * 100;
            w.isIndoor = i % 5 == 0;
            w.temperature = -5 + unit(random) * 35;
            w.humidity = 40 + unit(random) * 50;
            built.append(workoutSearchableItem(w));
        }
        return built;
    }();
    return list;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

FtsSearchIndex& index()
{
    static FtsSearchIndex instance(scratch().path() + QStringLiteral("/ours/") + FtsSearchIndex::fileName(),
                                   FtsSearchIndex::Access::write);
    return instance;
}

/// One FTS5 table holding every column, in a file opened the same way (write-ahead log, user-only).
SQLite::Database& handConnection()
{
    static const auto db = [] {
        Sqlite::OpenOptions options;
        options.logTag = QStringLiteral("Bench");
        options.setUp = [](SQLite::Database& database) {
            database.exec("PRAGMA synchronous = NORMAL");
            database.exec("CREATE VIRTUAL TABLE IF NOT EXISTS items USING fts5(entity_type UNINDEXED, identifier "
                          "UNINDEXED, title, keywords, description, content, subtitle UNINDEXED, start_date "
                          "UNINDEXED, link UNINDEXED, tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3')");
        };
        return Sqlite::open(scratch().path() + QStringLiteral("/hand/index.sqlite3"), options);
    }();
    return *db;
}

void BM_HandWrittenFtsInserts(benchmark::State& state)
{
    SQLite::Database& db = handConnection();
    for (auto _ : state) {
        state.PauseTiming();
        db.exec("DELETE FROM items");
        state.ResumeTiming();
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db, "INSERT INTO items VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const SearchableItem& item : items()) {
            insert.reset();
            insert.bind(1, item.entityType.toStdString());
            insert.bind(2, item.identifier.toStdString());
            insert.bind(3, item.title.toStdString());
            insert.bind(4, item.keywords.join(QChar(0x1F)).toStdString());
            insert.bind(5, item.contentDescription.toStdString());
            insert.bind(6, item.textContent.toStdString());
            insert.bind(7, item.subtitle.toStdString());
            insert.bind(8, static_cast<int64_t>(item.startDate->toMSecsSinceEpoch()));
            insert.bind(9, item.link.toStdString());
            insert.exec();
        }
        transaction.commit();
    }
}
BENCHMARK(BM_HandWrittenFtsInserts)->Unit(benchmark::kMillisecond);

void BM_IndexWorkouts(benchmark::State& state)
{
    for (auto _ : state) {
        // An empty index each time, as the hand-written inserts have: a replacement by the same set writes nothing.
        state.PauseTiming();
        if (const auto error = index().deleteAllItems(workoutEntityType()))
            state.SkipWithError(error->toStdString().c_str());
        state.ResumeTiming();
        if (const auto error = index().replaceAllItems(workoutEntityType(), items()))
            state.SkipWithError(error->toStdString().c_str());
    }
}
BENCHMARK(BM_IndexWorkouts)->Unit(benchmark::kMillisecond);

void BM_HandWrittenSearch(benchmark::State& state)
{
    SQLite::Database& db = handConnection();
    for (auto _ : state) {
        SQLite::Statement query(db, "SELECT identifier, title, subtitle, link FROM items WHERE items MATCH "
                                    "'\"run\"* \"outdoor\"*' ORDER BY start_date DESC LIMIT 20");
        int rows = 0;
        while (query.executeStep())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_HandWrittenSearch)->Unit(benchmark::kMicrosecond);

void BM_Search(benchmark::State& state)
{
    if (!index().count(workoutEntityType()).value_or(0))
        index().replaceAllItems(workoutEntityType(), items());
    for (auto _ : state)
        benchmark::DoNotOptimize(index().search(QStringLiteral("run outdoor"), 20));
}
BENCHMARK(BM_Search)->Unit(benchmark::kMicrosecond);

const bool goalsAdded = [] {
    bench::addGoal(QStringLiteral("search index of 3,000 workouts"), QStringLiteral("BM_IndexWorkouts"),
                   QStringLiteral("BM_HandWrittenFtsInserts"), 2.0);
    return true;
}();

} // namespace

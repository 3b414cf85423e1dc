// Decoding and encoding the stored step days, and the cache rebuild over them, against plain JSON work on the
// same bytes.
#include "BenchFixtures.h"

#include "app/foundation/DayCalendar.h"
#include "app/steps/RecordCaches.h"
#include "app/steps/RecordCoding.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

using namespace vexlo;

namespace {

// Built once and returned by reference, so the coding, the round-trip check and the cache rebuild
// share the same days. The generator's fixed seed makes them the same in each process too.
const QList<StepDailyRecord>& records()
{
    static const QList<StepDailyRecord> days = bench::tenYearsOfDays();
    return days;
}

const QVariantList& stored()
{
    static const QVariantList list = RecordCoding::encodeStepRecords(records());
    return list;
}

// The texts of `stored()` turned into UTF-8 ahead of the parsing, so that the baseline does not
// pay for that conversion on each iteration.
const QList<QByteArray>& storedBytes()
{
    static const QList<QByteArray> bytes = [] {
        QList<QByteArray> list;
        for (const QVariant& text : stored())
            list.append(text.toString().toUtf8());
        return list;
    }();
    return bytes;
}

void BM_BareJsonParseAndSerialise(benchmark::State& state)
{
    for (auto _ : state) {
        // The summed size gives the loop a result to hand to `DoNotOptimize`, without which the
        // work could be dropped as unused.
        qsizetype size = 0;
        for (const QByteArray& bytes : storedBytes())
            size += QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Compact).size();
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_BareJsonParseAndSerialise)->Unit(benchmark::kMillisecond);

void BM_StepRecordsDecodeAndEncode(benchmark::State& state)
{
    for (auto _ : state) {
        const auto decoded = RecordCoding::decodeStepRecords(stored(), 10000);
        const QVariantList encoded = RecordCoding::encodeStepRecords(decoded.records);
        benchmark::DoNotOptimize(encoded.size());
    }
    // Checked after the loop, outside the timing. A run that ends in an error leaves no time with
    // the reporter, so a coder that loses data gets "not run" for its goal, however fast it is.
    if (RecordCoding::decodeStepRecords(stored(), 10000).records != records())
        state.SkipWithError("the decoded days differ from the encoded ones");
}
BENCHMARK(BM_StepRecordsDecodeAndEncode)->Unit(benchmark::kMillisecond);

void BM_StepRecordsDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const auto decoded = RecordCoding::decodeStepRecords(stored(), 10000);
        benchmark::DoNotOptimize(decoded.records.size());
    }
}
BENCHMARK(BM_StepRecordsDecode)->Unit(benchmark::kMillisecond);

void BM_CacheRebuild(benchmark::State& state)
{
    // A calendar with daylight-saving changes, as a user's is.
    const DayCalendar calendar(QTimeZone("Europe/Berlin"));
    // The second date lies within the ten years, so a full run has days on both sides of the
    // change; the 30 days of a smoke run all come after it.
    const QList<StepSettings::GoalChange> log{{QStringLiteral("0001-01-01"), 10000},
                                              {QStringLiteral("2020-05-01"), 8000}};
    for (auto _ : state) {
        const RecordCaches caches = RecordCaches::build(records(), log, 10000, QStringLiteral("Monday"), calendar);
        benchmark::DoNotOptimize(caches.monthlyRecords.size());
    }
}
BENCHMARK(BM_CacheRebuild)->Unit(benchmark::kMillisecond);

// These benchmarks do not call `UseRealTime()`, so their names carry no suffix, though the goals
// still compare real times. Decoding alone is the baseline of the rebuild: at 2.0, rebuilding the
// caches may take twice as long as decoding the same days.
const bool goalsAdded = [] {
    bench::addGoal(QStringLiteral("stepRecords decode and encode, ten years"),
                   QStringLiteral("BM_StepRecordsDecodeAndEncode"), QStringLiteral("BM_BareJsonParseAndSerialise"),
                   1.5);
    bench::addGoal(QStringLiteral("cache rebuild, ten years"), QStringLiteral("BM_CacheRebuild"),
                   QStringLiteral("BM_StepRecordsDecode"), 2.0);
    return true;
}();

} // namespace

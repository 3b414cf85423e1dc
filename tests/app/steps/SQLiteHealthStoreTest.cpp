// The data store and the health statistic against the real health store on a temporary file.
#include "app/foundation/DayCalendar.h"
#include "app/location/WeatherConditionPresentation.h"
#include "app/steps/DataStore.h"
#include "app/steps/HealthStatistic.h"

#include "app/settings/Settings.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"

#include "DataTestSupport.h"
#include "tests/support/NoStoreServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace vexlo;
using health::ObjectType;
using health::QuantityType;
using test::at;

namespace {

// Runs the event loop until the condition holds or the limit in milliseconds is reached. Callers
// assert the result, so an answer that does not arrive fails the test instead of hanging it.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return test::processEventsUntil(done, timeoutMs);
}

// Gives each test a store file of its own in a fresh temporary directory, with access already
// granted for the five types the tests write and read. A test that needs a further type has to add
// it in SetUp, since only those five are requested.
class SQLiteHealthStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlive a single test, so each key goes back to its default before the store is
        // opened; otherwise a goal or flag left by an earlier test could change the results.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        store_ = health::HealthStore::open(dir_.filePath(QStringLiteral("health.sqlite3")));
        const health::TypeSet types{ObjectType::stepCount, ObjectType::distanceWalkingRunning,
                                    ObjectType::activeEnergyBurned, ObjectType::flightsClimbed, ObjectType::heartRate};
        std::promise<bool> granted;
        store_->requestAuthorization(types, types, [&](bool ok, auto) { granted.set_value(ok); });
        // get() blocks without running the event loop, so the answer has to arrive from another
        // thread or before the call returns. Blocking also keeps the promise alive until the
        // callback has used it.
        ASSERT_TRUE(granted.get_future().get());
    }

    // Writes one sample and returns after the store has answered, so a later query sees it. The
    // value is in the given unit, and minutes = 0 makes start and end equal, as the heart rate
    // samples need.
    void save(QuantityType type, const health::Unit& unit, const QDateTime& start, double value, int minutes = 5)
    {
        health::QuantitySample sample;
        sample.uuid = QUuid::createUuid();
        sample.type = type;
        sample.quantity = health::Quantity(unit, value);
        sample.startDate = start.toUTC();
        sample.endDate = start.toUTC().addSecs(minutes * 60);
        std::promise<bool> saved;
        store_->save({sample}, [&](bool ok, auto) { saved.set_value(ok); });
        ASSERT_TRUE(saved.get_future().get());
    }

    // Declared before store_ so that it is destroyed after it: the store is closed before its
    // directory is deleted.
    QTemporaryDir dir_;
    std::unique_ptr<health::HealthStore> store_;
};

} // namespace

TEST_F(SQLiteHealthStoreTest, DaysAndHoursFromTheRealStoreAcrossTheClockChange)
{
    // The zone must be pinned before the calendar and the times are made. In Berlin the clocks go
    // back on 2025-10-26, which makes that day 25 hours long.
    test::PinnedZone berlin("Europe/Berlin");
    test::PinnedClock clock(at(2025, 10, 27, 12));
    const DayCalendar calendar = DayCalendar::current();
    qint64 total = 0;
    // Steps through real hours from one midnight to the next, which gives 25 rounds and a total of
    // 2500 steps. Adding 3600 seconds visits both hours called 2; counting clock hours 0 to 23
    // would miss one.
    for (QDateTime t = calendar.startOfDay(QDate(2025, 10, 26)); t < calendar.startOfDay(QDate(2025, 10, 27));
         t = t.addSecs(3600)) {
        // Starts a quarter past the hour and lasts five minutes, so no sample crosses an hour
        // border and each hour holds exactly 100.
        save(QuantityType::stepCount, health::Unit::count(), t.addSecs(900), 100);
        total += 100;
    }
    save(QuantityType::distanceWalkingRunning, health::Unit::meter(), at(2025, 10, 26, 9), 1500);
    save(QuantityType::stepCount, health::Unit::count(), at(2025, 10, 20, 9), 4000);
    save(QuantityType::stepCount, health::Unit::count(), at(2025, 10, 27, 9), 300);

    DataStore dataStore(*store_, test::noStepStoreServices());
    bool fetched = false;
    dataStore.fetchMissingRecords(14, [&] { fetched = true; });
    ASSERT_TRUE(waitUntil([&] { return fetched; }));
    // Three of the fourteen days have samples: 20, 26 and 27 October. Days without data get no
    // record.
    ASSERT_EQ(dataStore.stepDailyRecords().size(), 3);
    EXPECT_EQ(dataStore.record(at(2025, 10, 26)).stepCount, total);
    // The sample was saved as 1500 metres, while the record holds kilometres.
    EXPECT_DOUBLE_EQ(dataStore.record(at(2025, 10, 26)).distance, 1.5);

    std::optional<StepDailyRecord> loaded;
    dataStore.loadDay(at(2025, 10, 26, 12), false, [&](StepDailyRecord record) { loaded = record; });
    ASSERT_TRUE(waitUntil([&] { return loaded.has_value(); }));
    EXPECT_EQ(loaded->stepCount, total);
    ASSERT_EQ(loaded->hourlySteps.size(), 25);
    qint64 hourly = 0;
    for (const HourlyStepData& hour : loaded->hourlySteps)
        hourly += hour.steps;
    EXPECT_EQ(hourly, total);
    // Index 2 is the hour before the clocks go back and index 3 the one after. Both are called 2,
    // so the hour value does not identify an entry of this day.
    EXPECT_EQ(loaded->hourlySteps[2].hour, 2);
    EXPECT_EQ(loaded->hourlySteps[3].hour, 2);
}

TEST_F(SQLiteHealthStoreTest, DaysTheDeviceWritesInTheBackgroundReachTheStepDaysInTheSameSession)
{
    test::PinnedClock clock(at(2025, 6, 18, 12));
    const DayCalendar calendar = DayCalendar::current();
    constexpr int historyDays = 60;

    // The device of a first run: the recent days at once, the older ones only after the first sync is done.
    std::promise<void> firstScreenWritten;
    std::promise<void> firstSyncDone;
    // The seeding thread stops on this future after writing the recent days, which guarantees that
    // the first sync cannot already see the older ones.
    std::shared_future<void> mayContinue = firstSyncDone.get_future().share();
    QString error;
    bool seeded = false;
    // Seeds the same file from a second thread while store_ has it open. The thread writes seeded
    // and error, and the test reads them only after join, so they need no lock.
    std::thread device([&] {
        seeded = health::seedHistory(dir_.filePath(QStringLiteral("health.sqlite3")), historyDays, &error, [&] {
            firstScreenWritten.set_value();
            mayContinue.wait();
        });
    });
    firstScreenWritten.get_future().wait();

    DataStore dataStore(*store_, test::noStepStoreServices());
    dataStore.requestHealthAuthorization();
    // The result is kept and asserted only after the join. Returning early here would leave the
    // device waiting on its future and destroy a thread that is still joinable, which ends the
    // whole process.
    const bool synced = waitUntil([&] { return dataStore.isSyncCompleted(); });
    firstSyncDone.set_value();
    device.join();
    ASSERT_TRUE(synced);
    ASSERT_TRUE(seeded) << error.toStdString();
    // No events are processed between the end of the sync and this check, so it looks at what the
    // first sync found although the device has finished writing by now.
    EXPECT_EQ(dataStore.stepDailyRecords().size(), health::firstScreenDays) << "the first sync saw the recent days";

    // The device writes the older days and compacts the store in the background: slow under a sanitizer on a
    // busy machine.
    ASSERT_TRUE(waitUntil([&] { return dataStore.stepDailyRecords().size() == historyDays; }, 30000))
        << dataStore.stepDailyRecords().size() << " days";
    const QDate today = calendar.dayOf(Clock::now());
    // The records run from newest to oldest. Sixty days including today reach back 59 days, from
    // 18 June to 20 April.
    EXPECT_EQ(calendar.dayOf(dataStore.stepDailyRecords().last().date), today.addDays(-(historyDays - 1)));
    qint64 pastSteps = 0;
    for (const StepDailyRecord& record : dataStore.stepDailyRecords()) {
        // Today is left out because the stored value below is taken up to the start of today.
        if (calendar.dayOf(record.date) != today)
            pastSteps += record.stepCount;
    }
    const auto stored = HealthStatistic::valueBlocking(*store_, HealthStatistic::Metric::steps,
                                                       calendar.startOfDay(today.addDays(-(historyDays - 1))),
                                                       calendar.startOfDay(today));
    ASSERT_TRUE(stored.has_value());
    // A record holds whole steps while the store sums fractions, so each of the 59 past days may
    // be off by less than one step. A tolerance of 60 covers that but not a lost day.
    EXPECT_NEAR(static_cast<double>(pastSteps), *stored, historyDays) << "each day's whole steps";
}

TEST_F(SQLiteHealthStoreTest, AWorkoutsStepsStayTheSameEachTimeItIsOpened)
{
    // What the store held of a 50-second indoor walk when its detail first opened, as the simulated device wrote it
    // (milliseconds from the start): the workout's own samples every five seconds and the phone's everyday steps
    // around them.
    const QDateTime start = at(2027, 1, 2, 15, 19);
    const QDateTime end = start.addMSecs(50372);
    struct Span
    {
        qint64 from;
        qint64 to;
        double steps;
    };
    // The workout's own samples add up to 3 + 9 * 9 = 84. Of the two everyday samples, the first
    // starts before the walk and is left out; the second, from 6299 to 28236 ms, lies inside and
    // makes 85.
    const Span atFirstOpen[] = {{-52149, 6299, 1}, {0, 1774, 3},      {1774, 6773, 9},   {6299, 28236, 1},
                                {6773, 11773, 9},  {11773, 16774, 9}, {16774, 21773, 9}, {21773, 26773, 9},
                                {26773, 31773, 9}, {31773, 36773, 9}, {36773, 41773, 9}, {41773, 46773, 9}};
    // Written at the device's next minute, after the walk was saved: everyday steps that began during the walk.
    const Span afterwards[] = {{28236, 66298, 1}, {66298, 126298, 40}};
    // Spans are in milliseconds, so this does not go through save(), which counts in minutes.
    const auto write = [&](const Span& span) {
        health::QuantitySample sample;
        sample.uuid = QUuid::createUuid();
        sample.type = QuantityType::stepCount;
        sample.quantity = health::Quantity(health::Unit::count(), span.steps);
        sample.startDate = start.addMSecs(span.from);
        sample.endDate = start.addMSecs(span.to);
        std::promise<bool> saved;
        store_->save({sample}, [&](bool ok, auto) { saved.set_value(ok); });
        ASSERT_TRUE(saved.get_future().get());
    };
    DataStore dataStore(*store_, test::noStepStoreServices());
    const auto workoutSteps = [&] {
        std::promise<std::optional<qint64>> answer;
        dataStore.fetchStepCount(start, end, [&](std::optional<qint64> steps) { answer.set_value(steps); });
        return answer.get_future().get();
    };

    for (const Span& span : atFirstOpen)
        write(span);
    // Has to be read between the two rounds of writing, since the test compares the answer before
    // and after the late samples.
    const std::optional<qint64> first = workoutSteps();
    for (const Span& span : afterwards)
        write(span);
    EXPECT_EQ(first, 85) << "the workout's 84 and the phone's step that lies within it";
    // Only samples that lie wholly within the walk count, so a late one cannot change the answer.
    // Counting by overlap would give about 85.1 steps at first and 85.7 later, which round to
    // different numbers.
    EXPECT_EQ(workoutSteps(), first) << "reopened later";
}

TEST_F(SQLiteHealthStoreTest, HealthStatisticValues)
{
    save(QuantityType::stepCount, health::Unit::count(), at(2025, 6, 1, 9), 1200);
    save(QuantityType::stepCount, health::Unit::count(), at(2025, 6, 1, 10), 800);
    save(QuantityType::heartRate, health::Unit::countPerMinute(), at(2025, 6, 1, 9), 90, 0);
    save(QuantityType::heartRate, health::Unit::countPerMinute(), at(2025, 6, 1, 10), 110, 0);
    save(QuantityType::distanceWalkingRunning, health::Unit::kilometer(), at(2025, 6, 1, 9), 1.25);
    using M = HealthStatistic::Metric;
    struct Case
    {
        M metric;
        QDateTime start;
        QDateTime end;
        std::optional<double> expected;
    };
    // Steps are summed, 1200 + 800, while heart rate is averaged, (90 + 110) / 2. Distance comes
    // back in metres, so 1.25 km reads as 1250, unlike the kilometres in a day's record. A span
    // without samples gives no value rather than 0.
    const Case cases[] = {
        {M::steps, at(2025, 6, 1, 0), at(2025, 6, 2, 0), 2000},
        {M::heartRateAverage, at(2025, 6, 1, 0), at(2025, 6, 2, 0), 100},
        {M::distance, at(2025, 6, 1, 0), at(2025, 6, 2, 0), 1250},
        {M::steps, at(2025, 6, 2, 0), at(2025, 6, 3, 0), std::nullopt},
        {M::flightsClimbed, at(2025, 6, 1, 0), at(2025, 6, 2, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = HealthStatistic::valueBlocking(*store_, c.metric, c.start, c.end);
        // Must stop the test on a mismatch, because the next lines read both optionals on the
        // strength of this check.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << static_cast<int>(c.metric);
        if (value) {
            EXPECT_NEAR(*value, *c.expected, 1e-9);
        }
    }
    health::HealthStore::setHealthDataAvailableForTesting(false);
    EXPECT_FALSE(HealthStatistic::valueBlocking(*store_, M::steps, at(2025, 6, 1, 0), at(2025, 6, 2, 0)));
    // The override is static and would reach later tests in the same process, so it is taken back
    // here. The check before it is an EXPECT, which lets the test get this far even when it fails.
    health::HealthStore::setHealthDataAvailableForTesting(std::nullopt);
}

TEST(WeatherConditionPresentation, Table)
{
    using P = std::optional<WeatherCondition>;
    using namespace WeatherConditionPresentation;
    struct Case
    {
        P condition;
        const char* key;
        QString name;
        QString emoji;
        const char* symbol;
        WeatherTint light;
        WeatherTint dark;
    };
    // Conditions may share a key and name and still differ in symbol or tint: both freezing rows
    // read "Freezing Rain" but have their own symbol and opacity. Light and dark tints differ only
    // for snow and mostlyCloudy. The row without a condition is the fallback. Emoji are compared
    // exactly, including the variation selector that some of them carry.
    const Case cases[] = {
        {WeatherCondition::isolatedThunderstorms,
         "weather.storms",
         "Storms",
         "\u26C8\uFE0F",
         "cloud.bolt.rain.fill",
         {"purple", 0.8},
         {"purple", 0.8}},
        {WeatherCondition::scatteredThunderstorms,
         "weather.storms",
         "Storms",
         "\u26C8\uFE0F",
         "cloud.bolt.rain.fill",
         {"purple", 1},
         {"purple", 1}},
        {WeatherCondition::thunderstorms,
         "weather.thunderstorms",
         "Thunderstorms",
         "\u26C8\uFE0F",
         "cloud.bolt.rain.fill",
         {"purple", 0.9},
         {"purple", 0.9}},
        {WeatherCondition::strongStorms,
         "weather.strongStorms",
         "Strong Storms",
         "\u26C8\uFE0F",
         "tornado",
         {"red", 0.9},
         {"red", 0.9}},
        {WeatherCondition::freezingDrizzle,
         "weather.freezingRain",
         "Freezing Rain",
         "\U0001F328\uFE0F",
         "cloud.drizzle.fill",
         {"teal", 0.8},
         {"teal", 0.8}},
        {WeatherCondition::freezingRain,
         "weather.freezingRain",
         "Freezing Rain",
         "\U0001F328\uFE0F",
         "cloud.rain.fill",
         {"teal", 1},
         {"teal", 1}},
        {WeatherCondition::blowingDust,
         "weather.dusty",
         "Dusty",
         "\U0001F32A\uFE0F",
         "sun.dust.fill",
         {"brown", 0.8},
         {"brown", 0.8}},
        {WeatherCondition::haze,
         "weather.hazy",
         "Hazy",
         "\U0001F32B\uFE0F",
         "sun.haze.fill",
         {"yellow", 0.8},
         {"yellow", 0.8}},
        {WeatherCondition::rain,
         "weather.rainy",
         "Rainy",
         "\U0001F327\uFE0F",
         "cloud.rain.fill",
         {"blue", 1},
         {"blue", 1}},
        {WeatherCondition::snow, "weather.snowy", "Snowy", "\u2744\uFE0F", "snowflake", {"blue", 0.6}, {"white", 1}},
        {WeatherCondition::smoky,
         "weather.smoky",
         "Smoky",
         "\U0001F32B\uFE0F",
         "smoke.fill",
         {"brown", 0.7},
         {"brown", 0.7}},
        {WeatherCondition::clear,
         "weather.clear",
         "Clear",
         "\u2600\uFE0F",
         "sun.max.fill",
         {"orange", 1},
         {"orange", 1}},
        {WeatherCondition::mostlyCloudy,
         "weather.mostlyCloudy",
         "Mostly Cloudy",
         "\u26C5",
         "cloud.sun.fill",
         {"gray", 0.6},
         {"gray", 0.8}},
        {WeatherCondition::breezy, "weather.breezy", "Breezy", "\U0001F343", "wind", {"mint", 1}, {"mint", 1}},
        {std::nullopt, "weather.unknown", "Unknown", "\u2753", "questionmark.circle", {"primary", 1}, {"primary", 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localizationKey(c.condition), QLatin1String(c.key)) << c.key;
        EXPECT_EQ(localizedName(c.condition), c.name) << c.key;
        EXPECT_EQ(emoji(c.condition), c.emoji) << c.key;
        EXPECT_EQ(symbolName(c.condition), QLatin1String(c.symbol)) << c.key;
        EXPECT_EQ(tint(c.condition, ColorScheme::light), c.light) << c.key;
        EXPECT_EQ(tint(c.condition, ColorScheme::dark), c.dark) << c.key;
    }
    EXPECT_EQ(conditionFromRawValue(u"mostlyClear"), WeatherCondition::mostlyClear);
    EXPECT_FALSE(conditionFromRawValue(u"volcanicAsh")) << "a condition the service added later shows as Unknown";
    // A raw value that is not recognised gives an empty optional, which then takes the same path
    // as the last row of the table.
    EXPECT_EQ(symbolName(conditionFromRawValue(u"volcanicAsh")), QStringLiteral("questionmark.circle"));
}

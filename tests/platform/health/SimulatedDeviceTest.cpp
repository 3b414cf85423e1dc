/*
 * Checks the simulated health device from its generator outwards. SimulatedHistory is compared
 * with itself and with its daily plan, then seedHistory and addSteps write to a fixture's store,
 * and finally the started device and the command line tool are run for real. What was written is
 * read back through the store's queries or over a separate SQLite connection. The LiveDevice tests
 * work in pairs: a parent test starts this same program again with an environment variable that
 * names a directory, and the child test, which skips itself without that variable, runs the device
 * there. A pinned clock or calendar holds for the whole process, so the pin is taken out again at
 * the end of the test.
 */
#include "platform/health/SimulatedDevice.h"
#include "platform/core/Clock.h"
#include "platform/health/SimulatedHistory.h"
#include "tests/platform/health/HealthTestSupport.h"
#include "tests/support/CommandLineChecks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimeZone>
#include <SQLiteCpp/SQLiteCpp.h>

#include <cmath>
#include <map>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using namespace vexlo;
using namespace vexlo::health;
using namespace vexlo::health::simulation;
using namespace vexlo::health::testing;

namespace {

// Adds up each type in its canonical unit, so that samples given in different units can be summed
// and two batches compared. A type without samples has no entry, and looking it up with [] gives
// 0.
std::map<QuantityType, double> totals(const HealthDatabase::WriteBatch& batch)
{
    std::map<QuantityType, double> result;
    for (const auto& sample : batch.quantities)
        result[sample.type] += sample.quantity.doubleValue(canonicalUnit(sample.type));
    return result;
}

// Treats the ground as flat, which is close enough over a few kilometres. Degrees of longitude
// shrink with the cosine of the mean latitude: at 48.16 degrees north, 0.01 degrees of latitude is
// about 1,112 m but 0.01 degrees of longitude only about 742 m.
double distanceMetres(double lat1, double lon1, double lat2, double lon2)
{
    const double k = 3.14159265358979 / 180;
    const double x = (lon2 - lon1) * k * std::cos((lat1 + lat2) / 2 * k);
    const double y = (lat2 - lat1) * k;
    return std::sqrt(x * x + y * y) * 6371000;
}

} // namespace

TEST(SimulatedHistory, IsDeterministic)
{
    const QDateTime from = utc(2025, 4, 1);
    const QDateTime to = utc(2025, 4, 15);
    // Two separate objects are used, so the result may depend only on the seed and the span, not
    // on earlier calls to the same object.
    const auto a = SimulatedHistory().record(from, to);
    const auto b = SimulatedHistory().record(from, to);
    ASSERT_FALSE(a.quantities.empty());
    EXPECT_EQ(a.quantities, b.quantities);
    EXPECT_EQ(a.workouts, b.workouts);
    // The loop indexes both lists, so a difference in size has to end the test here.
    ASSERT_EQ(a.routes.size(), b.routes.size());
    for (size_t i = 0; i < a.routes.size(); ++i) {
        EXPECT_EQ(a.routes[i].route, b.routes[i].route);
        EXPECT_EQ(a.routes[i].locations, b.routes[i].locations);
    }
    // Another seed must give another history; otherwise the equalities above would also hold for a
    // generator that ignores its seed.
    const auto other = SimulatedHistory(42).record(from, to);
    EXPECT_NE(totals(other)[QuantityType::stepCount], totals(a)[QuantityType::stepCount]);
}

// Writing minute by minute gives what writing the whole span gives: the live device and the seed agree.
TEST(SimulatedHistory, PiecesAddUpToTheWhole)
{
    const ZonePin pin("Europe/Berlin");
    const SimulatedHistory history;
    const QDateTime from = inZone("Europe/Berlin", 2025, 5, 10, 6, 0);
    const QDateTime to = inZone("Europe/Berlin", 2025, 5, 10, 20, 0);
    const auto whole = totals(history.record(from, to));
    std::map<QuantityType, double> pieces;
    size_t workouts = 0;
    // The 14 hours are 50,400 seconds: 690 full steps of 73 seconds and a last one of 30, which
    // std::min cuts off at `to`. Each piece starts where the one before ended, so nothing is asked
    // for twice or left out.
    for (QDateTime t = from; t < to; t = t.addSecs(73)) { // an odd step that cuts buckets anywhere
        const auto batch = history.record(t, std::min(t.addSecs(73), to));
        for (const auto& [type, value] : totals(batch))
            pieces[type] += value;
        // A workout that runs across several pieces has to be reported by exactly one of them, or
        // this count ends up above or below that of the whole span.
        workouts += batch.workouts.size();
    }
    // The tolerance absorbs the rounding from adding hundreds of fractions in another order.
    for (const auto& [type, value] : whole)
        EXPECT_NEAR(pieces[type], value, 1e-6) << typeName(objectType(type)).toStdString();
    EXPECT_EQ(workouts, history.record(from, to).workouts.size());
}

// A year looks like a person's year: some days far above 10,000 steps, some far below, quieter weekends,
// livelier summers, a few workouts a week.
TEST(SimulatedHistory, AYearIsPlausible)
{
    const SimulatedHistory history;
    int days = 0;
    int above = 0;
    int farAbove = 0;
    int farBelow = 0;
    double weekdaySum = 0;
    double weekendSum = 0;
    int weekdays = 0;
    int weekends = 0;
    double julySum = 0;
    double januarySum = 0;
    int workouts = 0;
    std::set<WorkoutActivityType> kinds;
    for (QDate date(2024, 1, 1); date < QDate(2025, 1, 1); date = date.addDays(1)) {
        // Only the plan is computed here and no samples are generated, which keeps a whole year
        // cheap.
        const DayPlan plan = history.plan(date);
        const int steps = plan.totalSteps();
        ++days;
        // A comparison counts as 0 or 1 when added, so these lines count days.
        above += steps >= 10000;
        farAbove += steps >= 15000;
        farBelow += steps < 5000;
        // Qt numbers the days from Monday as 1 to Sunday as 7, so this takes Saturday and Sunday.
        // The comma keeps both updates inside the branch without braces.
        if (date.dayOfWeek() >= Qt::Saturday)
            weekendSum += steps, ++weekends;
        else
            weekdaySum += steps, ++weekdays;
        if (date.month() == 7)
            julySum += steps;
        if (date.month() == 1)
            januarySum += steps;
        workouts += int(plan.workouts.size());
        for (const auto& workout : plan.workouts) {
            kinds.insert(workout.activityType);
            EXPECT_EQ(Calendar::dayOf(workout.end), date); // ends the day it starts
        }
    }
    // 2024 has 366 days, and the integer divisions give the bounds: 74 to 273 days with at least
    // 10,000 steps, and at least 15 days each for 15,000 or more and for fewer than 5,000.
    EXPECT_GT(above, days / 5);
    EXPECT_LT(above, days * 3 / 4);
    EXPECT_GT(farAbove, days / 25);
    EXPECT_GT(farBelow, days / 25);
    EXPECT_GT(weekdaySum / weekdays, weekendSum / weekends + 500);
    // Both months have 31 days, so July's daily mean has to be more than a tenth above January's.
    EXPECT_GT(julySum / 31, januarySum / 31 * 1.1);
    // The bounds allow 111 to 219 workouts, roughly two to four a week.
    EXPECT_GT(workouts, 110);
    EXPECT_LT(workouts, 220);
    EXPECT_GE(kinds.size(), 6u);
}

TEST(SimulatedHistory, ADayRecordsItsPlanWithRoutesAroundThePark)
{
    const SimulatedHistory history;
    // A fortnight holds several outdoor workouts.
    const auto batch = history.record(utc(2025, 6, 1), utc(2025, 6, 15));
    // Steps are grouped by the day a sample starts on. A day without samples reads as 0, so it
    // fails against a plan that has steps.
    std::map<QDate, double> recorded;
    for (const auto& sample : batch.quantities) {
        if (sample.type == QuantityType::stepCount)
            recorded[Calendar::dayOf(sample.startDate)] += sample.quantity.doubleValue(Unit::count());
    }
    for (QDate date(2025, 6, 1); date < QDate(2025, 6, 15); date = date.addDays(1))
        EXPECT_EQ(recorded[date], history.plan(date).totalSteps()) << date.toString(Qt::ISODate).toStdString();

    // Without this check the route loop below would pass on an empty list.
    ASSERT_FALSE(batch.routes.empty());
    std::set<QUuid> workoutIds;
    for (const auto& workout : batch.workouts) {
        workoutIds.insert(workout.uuid);
        EXPECT_TRUE(workout.statisticsFor(QuantityType::activeEnergyBurned));
        // This has to be an ASSERT, since the next statement dereferences the heart rate
        // statistics.
        ASSERT_TRUE(workout.statisticsFor(QuantityType::heartRate));
        EXPECT_GT(workout.statisticsFor(QuantityType::heartRate)->maximumQuantity->doubleValue(Unit::countPerMinute()),
                  80);
        // The duration may be shorter than the time from start to end, but never longer.
        EXPECT_LE(workout.duration, workout.startDate.secsTo(workout.endDate));
        EXPECT_EQ(workout.device->name, simulatedWatchName);
    }
    for (const auto& route : batch.routes) {
        // A route may come without a workout; one that names a workout has to name one from the
        // same batch.
        if (route.route.workoutUuid) {
            EXPECT_TRUE(workoutIds.count(*route.route.workoutUuid));
        }
        ASSERT_GT(route.locations.size(), 100u);
        for (size_t i = 0; i < route.locations.size(); ++i) {
            const auto& l = route.locations[i];
            EXPECT_LT(distanceMetres(l.latitude, l.longitude, 48.16, 11.602), 3000);
            // Times have to rise strictly, so two locations with the same timestamp fail. The
            // first location has none before it to compare with.
            if (i > 0) {
                EXPECT_GT(l.timestamp, route.locations[i - 1].timestamp);
            }
        }
    }
    // Counts heart rate samples that are tied to a workout. The average has to be above 50 a
    // workout, so five workouts need at least 251 samples.
    size_t heartOfWorkouts = 0;
    for (const auto& sample : batch.quantities)
        heartOfWorkouts += sample.type == QuantityType::heartRate && sample.workoutUuid;
    EXPECT_GT(heartOfWorkouts, batch.workouts.size() * 50);
}

// Counts days directly in the database file, over a connection of its own. The count therefore
// shows what has been committed to disk, whoever wrote it, including a device thread that is still
// running.
class Seeding : public StoreFixture
{
protected:
    // Dividing the start by the 86,400,000 ms of a day gives a UTC day number, so 09:00 and 23:00
    // on one UTC date count once. The type is its stored number, and the default of 1 stands for
    // steps.
    int days(const char* type = "1")
    {
        SQLite::Database db(path().toStdString());
        SQLite::Statement query(db, std::string("SELECT COUNT(DISTINCT start_ms / 86400000) FROM quantity_samples "
                                                "WHERE type = ") +
                                        type);
        query.executeStep();
        return query.getColumn(0).getInt();
    }
    /// Days with steps before today. The live device writes today up to now, and a night's first hours have
    /// no steps, so today is counted only by the tests that pin the clock.
    int daysBeforeToday()
    {
        SQLite::Database db(path().toStdString());
        SQLite::Statement query(db, "SELECT COUNT(DISTINCT start_ms / 86400000) FROM quantity_samples "
                                    "WHERE type = 1 AND start_ms < ?");
        // The limit is UTC midnight, to match the UTC days of the division. It comes from the
        // system's time, so a clock installed with Clock::install has no effect on it.
        query.bind(1, static_cast<int64_t>(
                          QDateTime::currentDateTimeUtc().date().startOfDay(QTimeZone::utc()).toMSecsSinceEpoch()));
        query.executeStep();
        return query.getColumn(0).getInt();
    }
};

TEST_F(Seeding, RecentDaysFirstThenTheRestAndAReseedReplacesOnlyTheDevice)
{
    const QDateTime now = utc(2025, 6, 15, 14, 7);
    auto clock = std::make_shared<FixedClock>(now);
    Clock::install(clock);
    write({steps(77, utc(2025, 6, 14, 9), utc(2025, 6, 14, 9, 5))}); // someone else's sample

    // Starts at -1 so that a callback that is never called cannot pass for a count.
    int daysAtFirstScreen = -1;
    int reports = 0;
    QString error;
    // The first callback runs in the middle of the seeding and counts over its own connection, so
    // the recent days must already be committed at that point. The second counts only the reports
    // sent before the work is finished.
    ASSERT_TRUE(seedHistory(
        path(), 40, &error, [&] { daysAtFirstScreen = days(); },
        [&](const SeedProgress& progress) { reports += !progress.finished; }))
        << error.toStdString();
    EXPECT_EQ(daysAtFirstScreen, firstScreenDays);
    EXPECT_EQ(days(), 40);
    EXPECT_EQ(reports, 1); // 26 older days: one batch
    EXPECT_TRUE(device().preferredZoneConfiguration(QuantityType::heartRate));

    // Nothing after now; the live device continues from now.
    const auto [late, lateFailure] = samples(ObjectType::stepCount, Predicate::samples(now, std::nullopt));
    EXPECT_TRUE(late && late->empty());
    // This setting marks how far the history has been written, in milliseconds since 1970. It has
    // to equal the pinned time exactly, or the live device would leave a gap or write a stretch
    // twice.
    EXPECT_EQ(device().setting(QStringLiteral("device.writtenThrough")), QString::number(now.toMSecsSinceEpoch()));

    // What the store holds matches the generator.
    const auto [sum, failure] =
        statistics(QuantityType::stepCount, Predicate::samples(utc(2025, 6, 1), utc(2025, 6, 2)), cumulativeSum);
    // The recent 14 days, today included, go back to 2 June, so 1 June belongs to the older days
    // and this also checks the second stage of the seeding.
    EXPECT_DOUBLE_EQ(sum->sumQuantity->doubleValue(Unit::count()),
                     SimulatedHistory().plan(QDate(2025, 6, 1)).totalSteps());

    // Going from 40 days to 3 shows that the earlier device samples are removed and not just added
    // to.
    ASSERT_TRUE(seedHistory(path(), 3, &error)) << error.toStdString();
    EXPECT_EQ(days(), 3); // the fixture sample is on one of them
    // The strict options keep only samples that both start and end within these five minutes. The
    // device may have samples of its own there, so the loop looks for the fixture's bundle
    // identifier and does not rely on a count.
    const auto kept =
        samples(ObjectType::stepCount, Predicate::samples(utc(2025, 6, 14, 9), utc(2025, 6, 14, 9, 5),
                                                          Predicate::strictStartDate | Predicate::strictEndDate))
            .first;
    ASSERT_TRUE(kept);
    bool fixtureKept = false;
    for (const auto& sample : *kept)
        fixtureKept |= std::get<QuantitySample>(sample).sourceRevision.source.bundleIdentifier ==
                       QStringLiteral("com.example.fixture");
    EXPECT_TRUE(fixtureKept);
    Clock::install(nullptr);
}

// Steps added just after midnight are all today's: none of them spill into yesterday.
TEST_F(Seeding, AddedStepsNeverReachBackPastTodaysMidnight)
{
    // With the calendar on UTC, its midnight is the same moment as the one computed in the loop
    // below.
    Calendar::pinForTesting(CalendarSettings{QTimeZone::utc(), QLocale::c(), Qt::Monday});
    // Gives 0 when there is no answer or no sum, so a day without any steps can be compared like
    // the others.
    const auto sum = [this](const QDateTime& from, const QDateTime& to) {
        const auto [answer, failure] = statistics(QuantityType::stepCount, Predicate::samples(from, to), cumulativeSum);
        return answer && answer->sumQuantity ? answer->sumQuantity->doubleValue(Unit::count()) : 0.0;
    };
    struct Case
    {
        QDateTime now;
        int steps;
    };
    // Ten minutes after midnight there are only 600 seconds to place 4,000 steps in, at midnight
    // itself there are none, and 15:00 is the ordinary case. The store is kept between the cases,
    // so each uses a later date to have a today without steps.
    for (const Case& c :
         {Case{utc(2026, 3, 2, 0, 10), 4000}, Case{utc(2026, 3, 3, 0, 0), 500}, Case{utc(2026, 3, 4, 15, 0), 4000}}) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        Clock::install(std::make_shared<FixedClock>(c.now));
        const QDateTime midnight = c.now.date().startOfDay(QTimeZone::utc());
        // Yesterday is not always empty: the second case finds the first one's 4,000 steps there.
        // It is therefore measured before the call and compared afterwards, not expected to be 0.
        const double yesterday = sum(midnight.addDays(-1), midnight);
        QString error;
        ASSERT_TRUE(addSteps(path(), c.steps, &error)) << error.toStdString();
        EXPECT_DOUBLE_EQ(sum(midnight, midnight.addDays(1)), c.steps);
        EXPECT_DOUBLE_EQ(sum(midnight.addDays(-1), midnight), yesterday);
    }
    Clock::install(nullptr);
    Calendar::pinForTesting(std::nullopt);
}

TEST_F(Seeding, AStartedDeviceSeedsTheFirstScreenBeforeItReturns)
{
    // The process-wide device writes to the data directory's store.
    const QByteArray previous = qgetenv("VEXLO_DATA_DIR");
    qputenv("VEXLO_DATA_DIR", dir_.path().toUtf8());
    // If the variable did not lead to the fixture's store, the device would write somewhere else,
    // so the test stops before starting it.
    ASSERT_EQ(HealthStore::defaultPath(), path());
    SimulatedDeviceOptions options;
    options.historyDays = 30;
    options.denyHealthAccess = true;
    startSimulatedDevice(options);
    EXPECT_TRUE(HealthStore::deniesAuthorizationRequests());
    // Checked at once, without waiting, because these days must be in the store when the start
    // returns. Today is left out of the count, so 14 days show as 13.
    EXPECT_GE(daysBeforeToday(), firstScreenDays - 1);
    const auto until = std::chrono::steady_clock::now() + 20s;
    // The older days arrive from background work, so this polls until the 29 days before today are
    // there. The time limit turns a device that has stalled into a failure instead of a hang.
    while (daysBeforeToday() < 29 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(daysBeforeToday(), 29);
    // Today adds a thirtieth day only once it has steps, so the total may be 29 or 30.
    EXPECT_LE(days(), 30);
    qputenv("VEXLO_DATA_DIR", previous);
}

namespace {

/// Days with steps in the store at `path`, read on a connection of its own that is closed again.
int stepDays(const QString& path)
{
    // The connection closes on return, which matters below: SQLite removes the -wal file when the
    // last connection closes, and a child test checks that it is gone.
    SQLite::Database db(path.toStdString());
    SQLite::Statement query(db, "SELECT COUNT(DISTINCT start_ms / 86400000) FROM quantity_samples WHERE type = 1");
    query.executeStep();
    return query.getColumn(0).getInt();
}

} // namespace

// Run as a child process by the test below: a process starts its device once, and stops it for good.
TEST(LiveDevice, ChildStartsAndStopsOnceOlderDaysAreWritten)
{
    const QString dir = qEnvironmentVariable("VEXLO_DEVICE_CHILD_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "runs only as the child of StopsBetweenBatchesAndTheNextStartContinues";
    qputenv("VEXLO_DATA_DIR", dir.toUtf8());
    const QString path = HealthStore::defaultPath();
    // On the first run there is no file yet, and SQLiteCpp opens read-only by default, which
    // throws for a missing file. On the second run this is the count the first child left behind.
    const int before = QFileInfo::exists(path) ? stepDays(path) : 0;
    SimulatedDeviceOptions options;
    options.historyDays = 3650; // minutes of background work: far from done when the stop comes
    startSimulatedDevice(options);
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Waits for more days than both the first screen and the previous run account for, so at least
    // one batch of older days has been written by this process. With nothing there before, that
    // means 15 days or more.
    while (stepDays(path) <= std::max(before, firstScreenDays) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);

    const auto stopping = std::chrono::steady_clock::now();
    stopSimulatedDevice();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 20s);    // one batch, not the rest of the history
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal"))); // its connection was the last one
    const int after = stepDays(path);
    EXPECT_GT(after, std::max(before, firstScreenDays));
    // Fewer days than asked for shows that the stop really interrupted the history.
    EXPECT_LT(after, options.historyDays);
}

namespace {

/// Runs the test `name` of this program as a child process on the data directory `dir` (a process starts its
/// device once); returns what it wrote, having checked that it passed.
QString runDeviceChild(const QString& dir, const char* name)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is set only in the child's copy of the environment, so the child tests go on
    // skipping themselves in this process.
    environment.insert(QStringLiteral("VEXLO_DEVICE_CHILD_DIR"), dir);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LiveDevice.") + QLatin1String(name)});
    // Two minutes leave room for the child's own wait of up to 60 seconds and for its stop.
    EXPECT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The exit code alone is not enough: GoogleTest also returns 0 when the test is skipped or
    // when the filter matches nothing.
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
    return out;
}

} // namespace

TEST(LiveDevice, StopsBetweenBatchesAndTheNextStartContinues)
{
    QTemporaryDir dir;
    // This process does not set VEXLO_DATA_DIR, so the path is spelled out. It has to match what
    // HealthStore::defaultPath gives in the child for the same directory.
    const QString path = dir.path() + QStringLiteral("/platform/health.sqlite3");
    const auto runChild = [&] {
        const QString out = runDeviceChild(dir.path(), "ChildStartsAndStopsOnceOlderDaysAreWritten");
        EXPECT_TRUE(out.contains(QLatin1String("[SimulatedDevice] stopped the history at quit after")))
            << out.toStdString();
        return out;
    };

    // Both runs use the same directory, so the second child finds the store as the first one left
    // it.
    const QString first = runChild();
    EXPECT_TRUE(first.contains(QLatin1String("[SimulatedDevice] wrote the last 14 days"))) << first.toStdString();
    // Read between the two runs, while no child is writing, so it is a fixed base for the
    // comparison at the end.
    const int stopped = stepDays(path);

    // The next start neither seeds again nor starts over: it goes on with the older days.
    const QString second = runChild();
    EXPECT_FALSE(second.contains(QLatin1String("wrote the last"))) << second.toStdString();
    EXPECT_GT(stepDays(path), stopped);
}

// Run as a child process by the test below.
TEST(LiveDevice, ChildWritesTheRecentDaysLaterWhenTheFirstScreenShowsNone)
{
    const QString dir = qEnvironmentVariable("VEXLO_DEVICE_CHILD_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "runs only as the child of AFirstScreenWithoutHistoryStillGetsEveryDay";
    qputenv("VEXLO_DATA_DIR", dir.toUtf8());
    const QString path = HealthStore::defaultPath();
    SimulatedDeviceOptions options;
    options.historyDays = 30;
    options.firstScreenShowsHistory = false;
    startSimulatedDevice(options);
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Without history on the first screen the start may return before the store exists, so the
    // file is looked for before it is opened. Waiting for 29 of the 30 days allows for a today
    // that has no steps yet.
    while ((!QFileInfo::exists(path) || stepDays(path) < 29) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    // The device is stopped before the last count, so nothing is being written while the result is
    // checked.
    stopSimulatedDevice();
    EXPECT_GE(stepDays(path), 29);
}

TEST(LiveDevice, AFirstScreenWithoutHistoryStillGetsEveryDay)
{
    QTemporaryDir dir;
    const QString out = runDeviceChild(dir.path(), "ChildWritesTheRecentDaysLaterWhenTheFirstScreenShowsNone");
    // The recent days still come first, on the device's own queue.
    EXPECT_TRUE(out.contains(QLatin1String("[SimulatedDevice] wrote the last 14 days"))) << out.toStdString();
}

class Tool : public StoreFixture
{
protected:
    // Runs the built tool as a separate process. Only the environment variable leads it to the
    // fixture's store, so a clock or calendar pinned in this process does not reach it.
    vexlo::test::ProcessResult runTool(const QStringList& arguments)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dir_.path());
        return vexlo::test::run(QStringLiteral(VEXLO_DEVICE_PATH), arguments, 60000, environment);
    }
    // Joins both output streams, so a check on the text does not depend on which one the tool
    // wrote to.
    std::pair<int, QString> run(const QStringList& arguments)
    {
        const auto result = runTool(arguments);
        return {result.exitCode, result.out + result.err};
    }
};

TEST_F(Tool, CommandsChangeThePlatformStore)
{
    // The store holds no steps yet, so the sum without a predicate has to be exactly what this
    // command added.
    EXPECT_EQ(run({"steps", "1234"}).first, 0);
    const auto [sum, failure] = statistics(QuantityType::stepCount, {}, cumulativeSum);
    ASSERT_TRUE(sum);
    EXPECT_DOUBLE_EQ(sum->sumQuantity->doubleValue(Unit::count()), 1234);
    // The tool works by the real time, so the end only has to lie within two minutes of now.
    EXPECT_LT(std::abs(sum->endDate.secsTo(QDateTime::currentDateTimeUtc())), 120);

    struct Case
    {
        const char* answer;
        AuthorizationStatus status;
    };
    // Each command expects a different status from the one before, so a command that changes
    // nothing is caught.
    for (const auto& c :
         {Case{"deny", AuthorizationStatus::sharingDenied}, Case{"reset", AuthorizationStatus::notDetermined},
          Case{"grant", AuthorizationStatus::sharingAuthorized}}) {
        EXPECT_EQ(run({"authorization", c.answer}).first, 0) << c.answer;
        for (ObjectType type : {ObjectType::stepCount, ObjectType::workout, ObjectType::activityMoveMode}) {
            // The change is made by another process and must show up in objects that are already
            // open here, both for sharing and for reading.
            EXPECT_EQ(store_->authorizationStatus(type), c.status) << c.answer;
            EXPECT_EQ(device().readStatus(type), c.status) << c.answer;
        }
    }

    const auto [code, output] = run({"reseed", "3"});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(output.contains(QStringLiteral("wrote 3 days"))) << output.toStdString();
    EXPECT_GT(device().count(ObjectType::stepCount), 100);
}

TEST_F(Tool, RefusesWhatItDoesNotUnderstandInOneLine)
{
    struct Case
    {
        QStringList arguments;
        QString problem;
    };
    // The cases cover a missing, a surplus and an unknown argument, and numbers outside the range.
    // An unknown word is quoted in the answer, while a surplus one gets the general message, as
    // with "workout pause now".
    const Case cases[] = {
        {{}, "give a command: steps, authorization, reseed, workout or mirror"},
        {{"steps"}, "steps needs a number from 1 to 1000000"},
        {{"steps", "0"}, "steps needs a number from 1 to 1000000"},
        {{"steps", "many"}, "steps needs a number from 1 to 1000000"},
        {{"steps", "5", "6"}, "steps needs a number from 1 to 1000000"},
        {{"authorization"}, "authorization needs grant, deny or reset"},
        {{"authorization", "maybe"}, "authorization needs grant, deny or reset, not \"maybe\""},
        {{"reseed", "0"}, "reseed needs a number of days from 1 to 3650"},
        {{"reseed", "4000"}, "reseed needs a number of days from 1 to 3650"},
        {{"dance"}, "unknown command \"dance\""},
        {{"--frobnicate"}, "unknown command \"--frobnicate\""},
        {{"workout"}, "workout needs status, pause, resume or end"},
        {{"workout", "jump"}, "workout needs status, pause, resume or end, not \"jump\""},
        {{"workout", "pause", "now"}, "workout needs status, pause, resume or end"},
        {{"mirror"}, "mirror needs start, send, pause, resume or end"},
        {{"mirror", "start"},
         "mirror start needs a kind (walking, running, cycling, hiking, soccer, swimming, "
         "rowing, elliptical, yoga, strength, hiit, other) and may take indoor or outdoor"},
        {{"mirror", "start", "jogging"},
         "mirror start needs a kind (walking, running, cycling, hiking, soccer, "
         "swimming, rowing, elliptical, yoga, strength, hiit, other) and may take "
         "indoor or outdoor"},
        {{"mirror", "start", "running", "moon"}, "mirror start takes indoor or outdoor, not \"moon\""},
        {{"mirror", "send"}, "mirror send needs at least one JSON data item"},
        {{"mirror", "end", "now"}, "mirror needs start, send, pause, resume or end"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(vexlo::test::isUsageError(runTool(c.arguments), "vexlo-device", c.problem))
            << c.arguments.join(u' ').toStdString();
    // The list includes "steps 5 6", whose first number is valid on its own, so this shows that
    // the arguments are checked before anything is written.
    EXPECT_EQ(device().count(ObjectType::stepCount), 0);
}

TEST_F(Tool, HelpNamesEveryCommandAndSucceeds)
{
    for (const char* option : {"--help", "-h"}) {
        const auto result = runTool({option});
        EXPECT_TRUE(vexlo::test::isHelp(result, "Usage: vexlo-device")) << option;
        // Each entry is searched for as literal text in standard output, so a change to the
        // wording of the help has to be made here too.
        for (const char* command :
             {"steps N", "authorization grant|deny|reset", "reseed DAYS", "workout status", "workout pause|resume|end",
              "mirror start KIND [indoor|outdoor]", "mirror send 'JSON'", "mirror pause|resume|end", "--help"})
            EXPECT_TRUE(result.out.contains(QLatin1String(command))) << option << ": " << command;
    }
    EXPECT_EQ(device().count(ObjectType::stepCount), 0);
}

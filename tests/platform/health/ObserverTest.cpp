/*
 * Checks that live queries report changes, whether the store wrote them itself, another connection
 * did or another process did. Time stands still on a fixed clock, so a foreign write is noticed
 * when the test advances the clock and not before, which makes the number of calls exact. The
 * usual order is to start a query, let the store's queue register it, write, advance by a second
 * and then count. Handlers run on the store's queue, so what they record is atomic or held under a
 * mutex.
 */
#include "tests/platform/health/HealthTestSupport.h"

#include "platform/core/Clock.h"

#include <QProcess>

#include <atomic>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using namespace vexlo::health;
using namespace vexlo::health::testing;

namespace {

/// Counts the calls of a live query's handler.
struct Calls
{
    // Written on the store's queue and read by the test thread.
    std::atomic<int> count{0};
    std::atomic<int> offQueue{0};

    void note(HealthStore& store)
    {
        // The count is raised last, so a test that has seen the call also sees whether it ran on
        // the wrong thread.
        if (!store.queue().isCurrent())
            ++offQueue;
        ++count;
    }
    bool waitFor(int n, std::chrono::milliseconds timeout)
    {
        // Real time, because the installed clock does not move by itself and the wait would not
        // end.
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (count.load() < n && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        return count.load() >= n;
    }
};

} // namespace

/// The store looks for other connections' writes on a timer: it runs on a fixed clock here, each look on the
/// store's queue, and advancing the clock returns once the looks are done.
class Observers : public StoreFixture
{
protected:
    // The base class opens the store and the file first. The queries the tests start then run
    // under the fixed clock.
    void SetUp() override
    {
        StoreFixture::SetUp();
        vexlo::Clock::install(clock_);
    }
    void TearDown() override
    {
        // The store is closed while its clock is still installed.
        StoreFixture::TearDown();
        vexlo::Clock::install(nullptr);
    }

    std::shared_ptr<ObserverQuery> observe(ObjectType type, Calls& calls)
    {
        auto query = std::make_shared<ObserverQuery>(
            type, std::nullopt,
            [this, &calls](ObserverQuery&, ObserverQuery::CompletionHandler done, std::optional<HealthError> e) {
                EXPECT_FALSE(e);
                calls.note(*store_);
                done();
            });
        store_->execute(query);
        // The empty job waits behind the one that registers the query. Without it a write right
        // after observe() could come before the registration and go unnoticed.
        store_->queue().sync([] {}); // registered
        return query;
    }

    // Runs the device tool as a process of its own and returns its exit code. VEXLO_DATA_DIR
    // points at the temporary directory, so the tool writes to the file that path() names. The
    // rest of the environment is passed on.
    int runTool(const QStringList& arguments)
    {
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dir_.path());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(VEXLO_DEVICE_PATH), arguments);
        EXPECT_TRUE(tool.waitForFinished(30000));
        return tool.exitCode();
    }

    // Noon on 2 January, the day after the samples that the tests write themselves.
    std::shared_ptr<vexlo::FixedClock> clock_ = std::make_shared<vexlo::FixedClock>(utc(2025, 1, 2, 12));
};

TEST_F(Observers, AWriteFromAnotherProcessFiresWithinASecond)
{
    Calls steps;
    Calls workouts;
    observe(ObjectType::stepCount, steps);
    observe(ObjectType::workout, workouts);
    clock_->advance(1s); // the store looks, but nothing changed: nothing fires
    EXPECT_EQ(steps.count.load(), 0);

    ASSERT_EQ(runTool({QStringLiteral("steps"), QStringLiteral("500")}), 0);
    clock_->advance(1s);
    EXPECT_EQ(steps.count.load(), 1) << "seen within a second of the write";
    clock_->advance(1s);
    EXPECT_EQ(steps.count.load(), 1);    // one write, one call
    EXPECT_EQ(workouts.count.load(), 0); // another type
    EXPECT_EQ(steps.offQueue.load(), 0);

    // No date range: the tool is another process and does not see the fixed clock, so its steps do
    // not carry the date set here.
    const auto [sum, failure] = statistics(QuantityType::stepCount, {}, cumulativeSum);
    ASSERT_TRUE(sum);
    EXPECT_DOUBLE_EQ(sum->sumQuantity->doubleValue(Unit::count()), 500);
}

TEST_F(Observers, OwnWritesAndOtherConnectionsFireToo)
{
    Calls calls;
    auto query = observe(ObjectType::stepCount, calls);

    Answer<bool> saved;
    auto set = saved.setter();
    store_->save({Sample(steps(20, utc(2025, 1, 1, 8), utc(2025, 1, 1, 8, 5)))},
                 [set](bool ok, std::optional<HealthError>) { set(ok); });
    ASSERT_TRUE(saved.get());
    EXPECT_TRUE(calls.waitFor(1, 5000ms)); // at once: the clock stands still, so no look could have found it

    write({steps(30, utc(2025, 1, 1, 9), utc(2025, 1, 1, 9, 5))}); // the device's connection
    // The device's write is in the file, but the store has not looked yet.
    EXPECT_EQ(calls.count.load(), 1);
    clock_->advance(1s);
    EXPECT_EQ(calls.count.load(), 2);

    // After stop() a further write and a further look leave the count at 2.
    store_->stop(query);
    write({steps(40, utc(2025, 1, 1, 10), utc(2025, 1, 1, 10, 5))});
    clock_->advance(1s);
    EXPECT_EQ(calls.count.load(), 2);
}

TEST_F(Observers, LiveAnchoredAndCollectionQueriesDeliverChanges)
{
    write({steps(100, utc(2025, 1, 1, 8), utc(2025, 1, 1, 8, 5))});
    // The handlers fill both lists on the store's queue while the test goes on in its own thread.
    std::mutex mutex;
    std::vector<double> added;
    std::vector<double> totals;
    auto anchored = std::make_shared<AnchoredObjectQuery>(
        ObjectType::stepCount, Predicate{}, std::nullopt, queryNoLimit,
        [&](std::optional<std::vector<Sample>> samples, auto, auto, auto) {
            std::lock_guard lock(mutex);
            for (const auto& sample : *samples)
                added.push_back(std::get<QuantitySample>(sample).quantity.doubleValue(Unit::count()));
        });
    // The same function takes the first result and the later ones, so added holds the samples in
    // the order they were reported.
    anchored->updateHandler = anchored->resultsHandler;
    store_->execute(anchored);
    auto collection = std::make_shared<StatisticsCollectionQuery>(QuantityType::stepCount, Predicate{}, cumulativeSum,
                                                                  utc(2025, 1, 1), DateComponents::days(1));
    collection->initialResultsHandler = [&](std::optional<StatisticsCollection> c, std::optional<HealthError>) {
        std::lock_guard lock(mutex);
        // The one bucket that matters is 1 January, the first. Its full sum is recorded each time,
        // not the increase.
        totals.push_back(c->statistics().front().sumQuantity->doubleValue(Unit::count()));
    };
    collection->updateHandler = collection->initialResultsHandler;
    store_->execute(collection);
    // Waits for the first results. If the write below came earlier, the first total could already
    // be 105 and the list would lack the 100.
    store_->queue().sync([] {});

    write({steps(5, utc(2025, 1, 1, 9), utc(2025, 1, 1, 9, 5))});
    clock_->advance(1s);
    // Once both queries are stopped and the queue is drained, the lists are final and can be
    // compared.
    store_->stop(anchored);
    store_->stop(collection);
    store_->queue().sync([] {});
    std::lock_guard lock(mutex);
    // An anchored query passes on what is new, here 5, while a collection query sends the whole
    // recalculated sum, 100 + 5 = 105.
    EXPECT_EQ(added, (std::vector<double>{100, 5}));
    EXPECT_EQ(totals, (std::vector<double>{100, 105}));
}

TEST_F(Observers, AnObserverWithoutPermissionEndsWithAnError)
{
    // Undoes the grant from SetUp, so the type is undetermined and not denied.
    device().resetAuthorization();
    // A call without an error is recorded as queryStopped, so an ordinary update would fail the
    // comparison instead of passing for the expected error.
    Answer<HealthError::Code> answer;
    auto set = answer.setter();
    store_->execute(std::make_shared<ObserverQuery>(
        ObjectType::workout, std::nullopt,
        [set](ObserverQuery&, ObserverQuery::CompletionHandler, std::optional<HealthError> e) {
            set(e ? e->code : HealthError::Code::queryStopped);
        }));
    EXPECT_EQ(answer.get(), HealthError::Code::authorizationNotDetermined);
}

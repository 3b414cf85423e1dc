// The data store's merged days reach the leaderboard's upload with no leaderboard screen involved, and days merged
// while an upload runs go up once it has ended.
#include "app/leaderboard/compose/LeaderboardCompose.h"
#include "app/steps/DataStore.h"
#include "tests/app/leaderboard/LeaderboardTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/NoStoreServices.h"

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;

namespace {

StepDailyRecord day(const QDateTime& date, qint64 steps)
{
    StepDailyRecord record = StepDailyRecord::make(date);
    record.stepCount = steps;
    return record;
}

/// The steps of the one day an upload sent.
qint64 sentSteps(const FakeBackendClient::Request& request)
{
    return request.body.toArray().first().toObject().value(QStringLiteral("steps")).toInteger();
}

class LeaderboardComposeTest : public LeaderboardFixture
{
protected:
    void SetUp() override
    {
        LeaderboardFixture::SetUp();
        Settings::trodboardOptedIn().write(true);
        Settings::trodboardOptedInAt().write(utc(2025, 3, 1, 0));
        createManager();
        store = std::make_unique<DataStore>(health, noStepStoreServices());
        composeLeaderboard(*store, *manager);
        client.script("user_daily_stats", QJsonValue());
    }
    void TearDown() override
    {
        store.reset();
        health.release();
        LeaderboardFixture::TearDown();
    }

    /// As the store announces a merge: the records are its own.
    void merge(qint64 todaySteps)
    {
        store->setStepDailyRecords({day(utc(2025, 3, 9, 8), todaySteps)});
        Q_EMIT store->daysMerged(store->stepDailyRecords());
    }

    FakeHealthStore health;
    std::unique_ptr<DataStore> store;
};

} // namespace

TEST_F(LeaderboardComposeTest, EveryMergeOfTheDaysGoesUp)
{
    merge(4321);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("user_daily_stats") == 1 && !manager->isSyncing(); }));
    EXPECT_EQ(sentSteps(client.requestsNamed("user_daily_stats").last()), 4321);
    merge(5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("user_daily_stats") == 2 && !manager->isSyncing(); }));
    EXPECT_EQ(sentSteps(client.requestsNamed("user_daily_stats").last()), 5000);
}

TEST_F(LeaderboardComposeTest, DaysMergedWhileAnUploadRunsGoUpOnceItHasEndedTheNewestOnly)
{
    client.holdAnswers = true;
    merge(4321);
    ASSERT_EQ(client.count("user_daily_stats"), 1);
    ASSERT_TRUE(manager->isSyncing());
    // Two more merges while the first upload waits for the backend: nothing is sent yet.
    merge(4500);
    merge(4800);
    QCoreApplication::processEvents();
    EXPECT_EQ(client.count("user_daily_stats"), 1);

    client.holdAnswers = false;
    ASSERT_TRUE(client.release(QStringLiteral("user_daily_stats")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("user_daily_stats") == 2 && !manager->isSyncing(); }));
    EXPECT_EQ(sentSteps(client.requestsNamed("user_daily_stats").last()), 4800) << "the days as they are then";
    QTest::qWait(50);
    EXPECT_EQ(client.count("user_daily_stats"), 2) << "one follow-up for all that came meanwhile";
}

TEST_F(LeaderboardComposeTest, NothingGoesUpForSomeoneNotSignedIn)
{
    client.session.reset();
    merge(4321);
    QTest::qWait(50);
    EXPECT_EQ(client.count("user_daily_stats"), 0);
    EXPECT_FALSE(manager->isSyncing());
}

/*
 * Checks the world statistics from the bottom up: first the static text helpers on literal values,
 * then the sheet's controller and its country list. The helper tests fix rounding, grouping and
 * the dash that stands for a missing value. The controller test scripts two backend answers, lets
 * the manager load them and reads the same texts back through the controller and the list model.
 * It ends by switching the metric, which reorders the list and is stored in Settings, where a
 * second controller finds it.
 */
#include "app/leaderboard/world/WorldStatsPresenter.h"

#include "tests/app/leaderboard/LeaderboardTestSupport.h"

#include <QAbstractItemModelTester>

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;

TEST(WorldStatsTexts, Percentile)
{
    struct Case
    {
        qint64 rank;
        qint64 active;
        std::optional<qint64> percentile;
    };
    // The share is rounded up and not capped: 1 of 50000 is 0.002 % and gives 1, 1 of 3 is 33.3 %
    // and gives 34, and rank 1200 of 1000 gives 120. With no active users there is nothing to
    // divide by, so the result is nullopt.
    const Case cases[] = {{1, 50000, 1}, {250, 1000, 25}, {1200, 1000, 120}, {1, 3, 34}, {5, 0, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(WorldStatsTexts::percentile(c.rank, c.active), c.percentile) << c.rank << "/" << c.active;
    EXPECT_EQ(WorldStatsTexts::percentileText(25), QStringLiteral("Top 25%"));
    EXPECT_EQ(WorldStatsTexts::rankText(1200), QStringLiteral("#1,200"));
}

TEST(WorldStatsTexts, RankAverageAndMissingValues)
{
    WorldStats stats;
    stats.my_rank = 4;
    stats.active_users = 0;
    stats.all_time_steps = 1000001;
    // A rank alone is not enough: with rank 4 and no active users the position still counts as
    // unranked.
    EXPECT_FALSE(WorldStatsTexts::isRanked(stats));
    EXPECT_EQ(WorldStatsTexts::averageSteps(stats), QStringLiteral("—"));
    stats.active_users = 3;
    EXPECT_TRUE(WorldStatsTexts::isRanked(stats));
    // The average drops its fraction: 1000001 / 3 is 333333.67 and shows as 333,333, not 333,334.
    EXPECT_EQ(WorldStatsTexts::averageSteps(stats), QStringLiteral("333,333"));
    EXPECT_FALSE(WorldStatsTexts::isRanked(std::nullopt));
    EXPECT_EQ(WorldStatsTexts::averageSteps(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(WorldStatsTexts::compactCount(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(WorldStatsTexts::compactCount(1200000), QStringLiteral("1.2M"));
}

TEST(WorldStatsTexts, Distances)
{
    // The input is in kilometres: 1,000,000 km is about 621,371 miles, shortened to 621K. The last
    // argument picks the compact form; without it the number is rounded and grouped, so 12345.6
    // becomes 12,346.
    EXPECT_EQ(WorldStatsTexts::distance(1000000, UnitSystem::imperial, true), QStringLiteral("621K mi"));
    EXPECT_EQ(WorldStatsTexts::distance(1000000, UnitSystem::metric, true), QStringLiteral("1M km"));
    EXPECT_EQ(WorldStatsTexts::distance(12345.6, UnitSystem::metric, false), QStringLiteral("12,346 km"));
    EXPECT_EQ(WorldStatsTexts::distance(std::nullopt, UnitSystem::metric, false), QStringLiteral("—"));
    // NaN and a finite value far beyond the 64-bit integer range both give the dash, as a missing
    // value does.
    EXPECT_EQ(WorldStatsTexts::distance(std::nan(""), UnitSystem::metric, false), QStringLiteral("—"));
    EXPECT_EQ(WorldStatsTexts::distance(1e300, UnitSystem::metric, false), QStringLiteral("—"));
}

TEST(WorldStatsTexts, FlagsNamesAndOrder)
{
    EXPECT_EQ(WorldStatsTexts::flag("de"), QStringLiteral("🇩🇪"));
    EXPECT_EQ(WorldStatsTexts::flag("SE"), QStringLiteral("🇸🇪"));
    EXPECT_EQ(WorldStatsTexts::countryName("DE"), QStringLiteral("Germany"));
    // A code with no known country is returned as it is, so a row still has a name.
    EXPECT_EQ(WorldStatsTexts::countryName("QQ"), QStringLiteral("QQ"));
    // The given order DE, SE, FR matches neither expected order, so a sort that left the list
    // alone would fail for both metrics.
    const QList<TopCountry> countries{{"DE", 10, 50}, {"SE", 30, 5}, {"FR", 20, 20}};
    QStringList bySteps;
    for (const auto& c : WorldStatsTexts::sorted(countries, TrodboardRankMode::steps))
        bySteps << c.country_code;
    EXPECT_EQ(bySteps, (QStringList{"SE", "FR", "DE"}));
    QStringList byDistance;
    for (const auto& c : WorldStatsTexts::sorted(countries, TrodboardRankMode::distance))
        byDistance << c.country_code;
    EXPECT_EQ(byDistance, (QStringList{"DE", "FR", "SE"}));
}

TEST_F(LeaderboardFixture, WorldStatsControllerFollowsTheManagerAndStoresTheMetric)
{
    client.scriptJson("get_world_stats",
                      R"([{"total_users":1200,"active_users":1000,"all_time_steps":5000000,"my_rank":250}])");
    // The lowercase "de" must still resolve to Germany further down. The statistics answer leaves
    // out all_time_distance, which is why the total distance is expected to be a dash.
    client.scriptJson("get_top_countries", R"([{"country_code":"de","total_steps":10,"total_distance":50},
                                               {"country_code":"SE","total_steps":30,"total_distance":5}])");
    WorldStatsSheetController controller;
    controller.setManager(manager.get());
    // The tester is attached while the model is still empty, so it watches both the filling by
    // load() and the reordering by chooseMetric().
    QAbstractItemModelTester tester(controller.countries());
    EXPECT_TRUE(controller.countriesEmpty());
    EXPECT_FALSE(controller.ranked());
    controller.load();
    // Read before the event loop runs again, so load() itself has to raise the progress state.
    EXPECT_TRUE(controller.showsProgress());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->worldStatsLoading(); }));
    EXPECT_FALSE(controller.showsProgress());
    EXPECT_EQ(controller.totalMembers(), QStringLiteral("1.2K"));
    EXPECT_EQ(controller.rankText(), QStringLiteral("#250"));
    EXPECT_EQ(controller.percentileText(), QStringLiteral("Top 25%"));
    EXPECT_EQ(controller.averageSteps(), QStringLiteral("5,000"));
    EXPECT_EQ(controller.totalDistance(), QStringLiteral("—"));
    const auto* model = controller.countries();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0), TopCountryListModel::NameRole), QStringLiteral("Sweden"));
    EXPECT_EQ(model->data(model->index(0), TopCountryListModel::ValueRole), QStringLiteral("30"));
    EXPECT_EQ(model->data(model->index(1), TopCountryListModel::IsLastRole), true);

    // False stands for steps, which is already the metric, so the call reports no change; only the
    // switch to distance returns true.
    EXPECT_FALSE(controller.chooseMetric(false));
    EXPECT_TRUE(controller.chooseMetric(true));
    EXPECT_EQ(Settings::worldStatsCountryMetric().read(), TrodboardRankMode::distance);
    EXPECT_EQ(model->data(model->index(0), TopCountryListModel::NameRole), QStringLiteral("Germany"));
    EXPECT_EQ(model->data(model->index(0), TopCountryListModel::ValueRole), QStringLiteral("50 km"));
    EXPECT_EQ(controller.metricName(), QStringLiteral("Distance"));
    // This controller has no manager and loads nothing, so its metric can only come from the
    // stored setting.
    WorldStatsSheetController reopened;
    EXPECT_TRUE(reopened.metricIsDistance());
}

// The world statistics sheet under the QML harness: loading, the filled sheet and its empty state, grabbed light
// and dark.
#include "app/settings/Settings.h"
#include "tests/app/leaderboard/LeaderboardTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QtQml/qqmlextensionplugin.h>

// The QML modules are static plugins. Without these references the linker may drop them, and the
// sheet's URL and imports would not resolve at run time.
Q_IMPORT_QML_PLUGIN(Vexlo_LeaderboardPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::test;

namespace {
const QUrl sheet(QStringLiteral("qrc:/qt/qml/Vexlo/Leaderboard/WorldStatsSheet.qml"));

// Grabs the current state once per scheme under one name. The harness is left in the dark scheme,
// so it comes last in each test, after the checks.
void grabBoth(QmlHarness& harness, const QString& name)
{
    harness.setScheme(Scheme::Light);
    harness.grabPng(name);
    harness.setScheme(Scheme::Dark);
    harness.grabPng(name);
}
} // namespace

TEST_F(LeaderboardFixture, WorldStatsSheetShowsTotalsPositionAndCountries)
{
    // Totals are compact, so 48200000 shows as 48M and 36150.4 as 36K, while 1240 keeps one
    // decimal as 1.2K. The average is written out in full: 48200000 / 1000 = 48,200.
    client.scriptJson("get_world_stats", R"([{"total_users":1240,"active_users":1000,"all_time_steps":48200000,
                                             "all_time_distance":36150.4,"my_rank":250}])");
    client.scriptJson("get_top_countries", R"([{"country_code":"de","total_steps":9100000,"total_distance":6900},
        {"country_code":"SE","total_steps":12500000,"total_distance":9400.5},
        {"country_code":"US","total_steps":8800000,"total_distance":7100},
        {"country_code":"JP","total_steps":4300000,"total_distance":3050}])");
    QmlHarness harness;
    // The test never asks for a load itself; handing the manager to the sheet is enough to start
    // one.
    ASSERT_TRUE(harness.load(sheet, {{QStringLiteral("manager"), QVariant::fromValue(manager.get())}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->worldStatsLoading(); }));
    // The end of the load does not mean the rows exist yet, because the view creates its delegates
    // separately, so the row count gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.findAll("countryRow").size() == 4; }));
    EXPECT_EQ(harness.text("totalMembersValue"), QStringLiteral("1.2K"));
    EXPECT_EQ(harness.text("totalStepsValue"), QStringLiteral("48M"));
    EXPECT_EQ(harness.text("totalDistanceValue"), QStringLiteral("36K km"));
    EXPECT_EQ(harness.text("rankText"), QStringLiteral("#250"));
    EXPECT_EQ(harness.text("percentileText"), QStringLiteral("Top 25%"));
    EXPECT_FALSE(harness.isShown("notRanked"));
    EXPECT_EQ(harness.text("averageSteps"), QStringLiteral("48,200"));
    EXPECT_FALSE(harness.isShown("noCountries"));
    // Sweden was sent second but has the most steps, so it must lead the list. The accessible name
    // joins position, country and the full step count in one phrase.
    EXPECT_EQ(harness.accessibleName(qobject_cast<QQuickItem*>(harness.findAll("countryRow").first())),
              QStringLiteral("1. Sweden, 12,500,000"));
    grabBoth(harness, QStringLiteral("WorldStatsSheet_filled"));
}

TEST_F(LeaderboardFixture, WorldStatsSheetWithoutDataShowsDashesAndTheEmptyList)
{
    // Only the statistics request fails; the country request succeeds with an empty list. The
    // loading flag must drop after a failure too, or the wait below would time out.
    client.script("get_world_stats", FakeBackendClient::error(backend::BackendError::Kind::network));
    client.scriptJson("get_top_countries", "[]");
    QmlHarness harness;
    ASSERT_TRUE(harness.load(sheet, {{QStringLiteral("manager"), QVariant::fromValue(manager.get())}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->worldStatsLoading(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.isShown("noCountries"); }));
    EXPECT_EQ(harness.text("totalMembersValue"), QStringLiteral("—"));
    // Without statistics there is no rank, so the sheet shows the unranked note while the totals
    // and the average fall back to dashes.
    EXPECT_TRUE(harness.isShown("notRanked"));
    EXPECT_EQ(harness.text("averageSteps"), QStringLiteral("—"));
    grabBoth(harness, QStringLiteral("WorldStatsSheet_empty"));
}

TEST_F(LeaderboardFixture, WorldStatsSheetInMilesSortsByDistanceAndKeepsLongRowsInside)
{
    // Both settings are written before the sheet loads, so it opens in miles and ordered by
    // distance without any tap.
    Settings::unitSystem().write(UnitSystem::imperial);
    Settings::worldStatsCountryMetric().write(TrodboardRankMode::distance);
    client.scriptJson("get_world_stats", R"([{"total_users":987654321,"active_users":3,"all_time_steps":1000001,
                                             "all_time_distance":1000000,"my_rank":1}])");
    // The two metrics disagree on purpose: CD has 900 steps against 99999999 for gb, but by far
    // the larger distance, so it comes first only when sorting by distance.
    client.scriptJson("get_top_countries", R"([
        {"country_code":"CD","total_steps":900,"total_distance":123456789},
        {"country_code":"gb","total_steps":99999999,"total_distance":5}])");
    QmlHarness harness;
    ASSERT_TRUE(harness.load(sheet, {{QStringLiteral("manager"), QVariant::fromValue(manager.get())}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.findAll("countryRow").size() == 2; }));
    EXPECT_EQ(harness.text("totalDistanceValue"), QStringLiteral("621K mi"));
    EXPECT_EQ(harness.text("averageSteps"), QStringLiteral("333,333"));
    // Rank 1 of 3 active users is 33.3 %, rounded up to 34.
    EXPECT_EQ(harness.text("percentileText"), QStringLiteral("Top 34%"));
    EXPECT_EQ(harness.text("metricName"), QStringLiteral("Distance"));
    const auto values = harness.findAll("countryValue");
    ASSERT_EQ(values.size(), 2);
    // The expected digits depend on the conversion factor: 123456789 km times 0.621371 is
    // 76712468.4. A factor with more decimals, 0.621371192, would give 76,712,492 and fail here.
    EXPECT_EQ(values.first()->property("text").toString(), QStringLiteral("76,712,468 mi"));
    // Both rectangles are in scene coordinates, so their right edges can be compared directly. A
    // value that pushed its row wider than the list would end beyond the list's edge.
    const QRectF list = harness.sceneRect("countryList");
    for (QObject* value : values)
        EXPECT_LE(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(value)).right(), list.right());
    grabBoth(harness, QStringLiteral("WorldStatsSheet_miles"));
    // The settings outlive the sheet, so they are reset for the tests that expect kilometres and
    // the order by steps.
    Settings::unitSystem().reset();
    Settings::worldStatsCountryMetric().reset();
}

TEST_F(LeaderboardFixture, WorldStatsSheetShowsProgressWhileTheFirstLoadRuns)
{
    // Answers are held back until release() is called, so the loading state can be checked without
    // racing the replies.
    client.holdAnswers = true;
    client.scriptJson("get_world_stats", "[]");
    client.scriptJson("get_top_countries", "[]");
    {
        QmlHarness harness;
        ASSERT_TRUE(harness.load(sheet, {{QStringLiteral("manager"), QVariant::fromValue(manager.get())}}));
        EXPECT_TRUE(harness.isShown("worldStatsProgress"));
        EXPECT_FALSE(harness.isShown("positionCard"));
        // Keeps releasing until release() returns false, so no held answer is left to keep the
        // sheet in its loading state.
        while (client.release()) {
        }
        // Two empty arrays still complete the first load: the position card replaces the progress
        // indicator although there is no data to show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.isShown("positionCard"); }));
        EXPECT_FALSE(harness.isShown("worldStatsProgress"));
    }
}

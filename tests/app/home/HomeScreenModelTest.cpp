#include "app/home/HomeScreenModel.h"

#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace vexlo;
using test::at;

namespace {

class HomeScreenModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        store_ = std::make_unique<DataStore>(health_, DataStoreHooks{});
        settle();
    }

    void TearDown() override
    {
        model_.reset();
        store_.reset();
        health_.release();
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            health_.queue().sync([] {});
            ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
            ASSERT_TRUE(vexlo::testing::drainMainThread());
        }
    }

    HomeScreenModel& model()
    {
        if (!model_)
            model_ = std::make_unique<HomeScreenModel>(*store_, settings_);
        return *model_;
    }

    test::PinnedClock clock_{at(2026, 12, 16, 15)};
    test::FakeHealthStore health_;
    SettingsManager settings_;
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<HomeScreenModel> model_;
};

TEST_F(HomeScreenModelTest, ChartRangeFollowsTheCalendarModeAndTheRangeSetting)
{
    struct Case
    {
        const char* calendarViewMode;
        const char* homeChartRange;
        const char* effective;
        bool rangeChart;
    };
    const Case cases[] = {
        {"daily", "daily", "daily", false},      {"daily", "weekly", "weekly", true},
        {"daily", "monthly", "monthly", true},   {"weekly", "daily", "weekly", false},
        {"monthly", "weekly", "monthly", false}, {"weekly", "monthly", "weekly", false},
    };
    for (const Case& c : cases) {
        settings_.setCalendarViewMode(QString::fromLatin1(c.calendarViewMode));
        settings_.setHomeChartRange(QString::fromLatin1(c.homeChartRange));
        EXPECT_EQ(model().effectiveChartRangeText(), QString::fromLatin1(c.effective))
            << c.calendarViewMode << " " << c.homeChartRange;
        EXPECT_EQ(model().showsRangeChart(), c.rangeChart) << c.calendarViewMode << " " << c.homeChartRange;
    }
}

TEST_F(HomeScreenModelTest, PickingADayMovesTheDateAndPickingItAgainReturnsToToday)
{
    settings_.setHomeChartRange(QStringLiteral("weekly"));
    model().setSelectedDate(at(2026, 12, 16, 15));
    model().pickDay(at(2026, 12, 14, 0));
    ASSERT_TRUE(model().chartPickedDate());
    EXPECT_EQ(model().selectedDate(), at(2026, 12, 14, 0));

    clock_.clock().set(at(2026, 12, 16, 18));
    model().pickDay(at(2026, 12, 14, 9)); // another moment of the picked day
    EXPECT_FALSE(model().chartPickedDate());
    EXPECT_EQ(model().selectedDate(), at(2026, 12, 16, 18));
}

TEST_F(HomeScreenModelTest, MovingTheDateClearsTheBarSelectionAndAPickOfAnotherDay)
{
    settings_.setHomeChartRange(QStringLiteral("weekly"));
    model().pickDay(at(2026, 12, 14, 8));
    model().setChartDateSelection(at(2026, 12, 14, 8));

    model().setSelectedDate(at(2026, 12, 14, 20)); // same day as the pick
    EXPECT_TRUE(model().chartPickedDate());
    EXPECT_FALSE(model().chartDateSelection());

    model().setSelectedDate(at(2026, 12, 10));
    EXPECT_FALSE(model().chartPickedDate());
    EXPECT_EQ(store_->selectedDate(), at(2026, 12, 10)) << "the new date's figures are asked for";
}

TEST_F(HomeScreenModelTest, ChoosingARangeClearsBothSelectionsAndLoadsTheRangeChartAgain)
{
    model().setChartDateSelection(at(2026, 12, 16));
    model().openRangePicker();
    ASSERT_TRUE(model().showChartRangePicker());
    QSignalSpy keyChanges(store_.get(), &DataStore::lastChartRecordsRefreshKeyChanged);

    model().chooseChartRange(QStringLiteral("weekly"));
    EXPECT_FALSE(model().showChartRangePicker());
    EXPECT_FALSE(model().chartDateSelection());
    EXPECT_EQ(settings_.homeChartRange(), QStringLiteral("weekly"));
    ASSERT_TRUE(store_->lastChartRecordsRefreshKey());
    EXPECT_TRUE(store_->lastChartRecordsRefreshKey()->startsWith(QStringLiteral("week-")));

    // Back from the foreground the range chart loads again although its period did not change.
    const int before = keyChanges.count();
    model().becameActive();
    EXPECT_GE(keyChanges.count(), before + 2) << "the key is dropped and set again";
    EXPECT_TRUE(store_->lastChartRecordsRefreshKey());
}

TEST_F(HomeScreenModelTest, ADayChartLoadsNoRangeRecordsAndAnUnknownRangeIsIgnored)
{
    model().appeared();
    EXPECT_FALSE(store_->lastChartRecordsRefreshKey());
    model().openRangePicker();
    model().chooseChartRange(QStringLiteral("yearly"));
    EXPECT_EQ(settings_.homeChartRange(), QStringLiteral("daily"));
    EXPECT_FALSE(model().showChartRangePicker());
}

TEST_F(HomeScreenModelTest, MidnightMovesTheTabToTheNewDay)
{
    model().setSelectedDate(at(2026, 12, 16, 23));
    clock_.clock().set(at(2026, 12, 17, 0, 0));
    model().significantTimeChange();
    EXPECT_EQ(model().selectedDate(), at(2026, 12, 17, 0, 0));
}

TEST(HomeChartHeight, FollowsTheWindowWidth)
{
    const std::pair<double, double> cases[] = {{0, 100},   {320, 80},  {389.9, 80}, {390, 110},
                                               {427, 110}, {428, 130}, {500, 130},  {501, 80}};
    for (const auto& [width, height] : cases)
        EXPECT_EQ(HomeScreenModel::chartHeight(width), height) << width;
}

} // namespace

#include "app/home/HomeModel.h"

#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo;
using test::at;

namespace {

class HomeScreenModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        settle();
    }

    void TearDown() override
    {
        model_.reset();
        store_.reset();
        health_.release();
        settle();
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }

    void settle() { ASSERT_TRUE(test::drainStoreWork(health_)); }

    HomeModel& model()
    {
        if (!model_)
            model_ = std::make_unique<HomeModel>(*store_, settings_, platform_, appearance_);
        return *model_;
    }

    test::TemporarySettings suite_;
    test::PinnedClock clock_{at(2026, 12, 16, 15)};
    test::FakeHealthStore health_;
    SettingsManager settings_;
    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    ui::Appearance appearance_{nullptr};
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<HomeModel> model_;
};

TEST_F(HomeScreenModelTest, ChartRangeFollowsTheCalendarModeAndTheRangeSetting)
{
    struct Case
    {
        const char* calendarViewMode;
        const char* homeChartRange;
        HomeModel::ChartRange effective;
        bool rangeChart;
    };
    using Range = HomeModel::ChartRange;
    const Case cases[] = {
        {"daily", "daily", Range::Daily, false},      {"daily", "weekly", Range::Weekly, true},
        {"daily", "monthly", Range::Monthly, true},   {"weekly", "daily", Range::Weekly, false},
        {"monthly", "weekly", Range::Monthly, false}, {"weekly", "monthly", Range::Weekly, false},
    };
    for (const Case& c : cases) {
        settings_.setCalendarViewMode(QString::fromLatin1(c.calendarViewMode));
        settings_.setHomeChartRange(QString::fromLatin1(c.homeChartRange));
        EXPECT_EQ(model().effectiveChartRangeShown(), c.effective) << c.calendarViewMode << " " << c.homeChartRange;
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

TEST_F(HomeScreenModelTest, MidnightAlsoTellsTheDayListsToRebuild)
{
    QSignalSpy rebuilds(&model(), &HomeModel::significantTimeChanged);
    model().significantTimeChange();
    EXPECT_EQ(rebuilds.count(), 1);
}

TEST_F(HomeScreenModelTest, TheLayoutFollowsTheSystemVersionAndTheWindowWidth)
{
    using Layout = HomeModel::Layout;
    struct Case
    {
        int version;
        double width;
        Layout layout;
    };
    const Case cases[] = {
        {25, 393, Layout::Classic},    {25, 1024, Layout::Classic},   {18, 1366, Layout::Classic},
        {26, 393, Layout::Navigation}, {26, 699, Layout::Navigation}, {26, 700, Layout::Split},
        {27, 1024, Layout::Split},     {26, 0, Layout::Navigation},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HomeModel::layoutFor(c.version, c.width), c.layout) << c.version << " " << c.width;
        vexlo::SystemVersion::setMajorVersion(c.version);
        model().setWindowWidth(c.width);
        EXPECT_EQ(model().layout(), c.layout) << c.version << " " << c.width;
        EXPECT_EQ(model().isRegularLayout(), c.layout == Layout::Split) << c.version << " " << c.width;
    }
}

TEST_F(HomeScreenModelTest, WideningToTheSplitLayoutClosesTheHistorySheetButKeepsSettings)
{
    vexlo::SystemVersion::setMajorVersion(26);
    model().setWindowWidth(393);
    model().toggleHistory();
    ASSERT_TRUE(model().showHistory());
    QSignalSpy sheets(&model(), &HomeModel::presentedSheetChanged);
    model().setWindowWidth(1024);
    EXPECT_FALSE(model().showHistory());
    EXPECT_EQ(sheets.count(), 1);

    model().setWindowWidth(393);
    EXPECT_FALSE(model().showHistory()) << "narrowing does not bring the sheet back";
    model().toggleSettings();
    model().setWindowWidth(1024);
    EXPECT_TRUE(model().showSettings()) << "both layouts present settings from the same state";

    // A version change that turns a wide window regular closes the history sheet too.
    vexlo::SystemVersion::setMajorVersion(25);
    model().presentSheet(HomeSheet::History);
    vexlo::SystemVersion::setMajorVersion(26);
    EXPECT_FALSE(model().showHistory());
}

TEST_F(HomeScreenModelTest, SheetsOpenOneAtATimeAndTheToolbarButtonsToggleThem)
{
    model().toggleHistory();
    EXPECT_EQ(model().presentedSheet(), HomeSheet::History);
    model().toggleHistory();
    EXPECT_EQ(model().presentedSheet(), HomeSheet::None);
    model().presentSheet(HomeSheet::Streaks);
    model().toggleSettings();
    EXPECT_EQ(model().presentedSheet(), HomeSheet::Settings) << "one sheet replaces the other";
    model().presentSheet(static_cast<HomeSheet::Kind>(42));
    EXPECT_EQ(model().presentedSheet(), HomeSheet::Settings) << "an unknown sheet is ignored";
    model().presentSheet(HomeSheet::None);
    EXPECT_EQ(model().presentedSheet(), HomeSheet::Settings) << "no sheet is not one to present";
    model().dismissSheet();
    EXPECT_EQ(model().presentedSheet(), HomeSheet::None);
}

TEST_F(HomeScreenModelTest, ComingBackToTheForegroundReloadsButStayingActiveDoesNot)
{
    settings_.setHomeChartRange(QStringLiteral("weekly"));
    model().setSelectedDate(at(2026, 12, 10));
    model().setApplicationState(Qt::ApplicationActive);
    settle();
    QSignalSpy keyChanges(store_.get(), &DataStore::lastChartRecordsRefreshKeyChanged);
    model().setApplicationState(Qt::ApplicationActive);
    EXPECT_EQ(keyChanges.count(), 0) << "already active: nothing to reload";

    model().setApplicationState(Qt::ApplicationInactive);
    model().setApplicationState(Qt::ApplicationSuspended);
    EXPECT_EQ(keyChanges.count(), 0);
    model().setApplicationState(Qt::ApplicationActive);
    EXPECT_GE(keyChanges.count(), 2) << "the range chart's key is dropped and its records asked for again";
    EXPECT_EQ(store_->selectedDate(), at(2026, 12, 10));
}

TEST_F(HomeScreenModelTest, AChangeOfTheAppearanceSettingRestylesTheApplication)
{
    model();
    settings_.setAppearanceMode(2);
    EXPECT_TRUE(appearance_.isDark());
    settings_.setAppearanceMode(1);
    EXPECT_FALSE(appearance_.isDark());
    EXPECT_EQ(appearance_.mode(), int(ui::Appearance::Light));
}

TEST_F(HomeScreenModelTest, TheTabBarFoldsOnScrollingDownAndUnfoldsOnScrollingUpOrAtTheTop)
{
    struct Step
    {
        double contentY;
        bool minimized;
    };
    // Each run starts at the top.
    const std::vector<std::vector<Step>> runs = {
        {{5, false}, {11, false}, {12, true}, {200, true}},            // down past the threshold
        {{30, true}, {25, true}, {19, true}, {18, false}},             // back up by the threshold
        {{40, true}, {35, true}, {45, true}, {34, true}, {33, false}}, // each turn counts the travel afresh
        {{40, true}, {0, false}},                                      // the top unfolds at once
        {{40, true}, {-20, false}, {-8, false}, {3, false}},           // a pull past the top is no scroll down
        {{100, true}, {88, false}, {99, false}, {100, true}},          // down again from where it turned
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        model().scrolled(0);
        ASSERT_FALSE(model().tabBarMinimized());
        for (const Step& step : runs[i]) {
            model().scrolled(step.contentY);
            EXPECT_EQ(model().tabBarMinimized(), step.minimized) << "run " << i << " at " << step.contentY;
        }
    }
}

TEST(HomeChartHeight, FollowsTheWindowWidth)
{
    const std::pair<double, double> cases[] = {{0, 100},   {320, 80},  {389.9, 80}, {390, 110},
                                               {427, 110}, {428, 130}, {500, 130},  {501, 80}};
    for (const auto& [width, height] : cases)
        EXPECT_EQ(HomeModel::chartHeight(width), height) << width;
}

} // namespace

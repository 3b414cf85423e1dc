// The streak screen's load on appearance (off the GUI thread, stale and orphaned answers dropped), the forms of the
// today card, the heat map's grid, selection and colours, and the milestones.
#include "app/home/streaks/StreakModel.h"
#include "app/foundation/DayCalendar.h"

#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo;
using test::at;

namespace {

// Puts a StreakModel and a DataStore over a fake health store, a pinned clock and temporary
// settings. The usual order in a test is storeStreak(), then load(), then checks; tests of a delay
// also advance the clock by hand and call settle() again before they look.
class StreakScreenModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is built here, not as a plain member, so that TearDown can destroy it at a
        // chosen moment. The settle() after it lets work begun during construction finish before
        // the test body starts.
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        settle();
    }

    void TearDown() override
    {
        // The model was built from a reference to the store, and the store from the fake health
        // store, so they go in that order. The final settle() runs what is still queued while the
        // remaining members are alive.
        model_.reset();
        store_.reset();
        health_.release();
        settle();
    }

    // ASSERT_TRUE returns from this function alone: a failed drain marks the test as failed, but
    // the calling test body carries on.
    void settle() { ASSERT_TRUE(test::drainStoreWork(health_)); }

    // Builds the model on first use and returns the same one afterwards, so a test can store
    // records or change settings before the model exists. A QSignalSpy made on model() therefore
    // also creates it.
    StreakModel& model()
    {
        if (!model_)
            model_ = std::make_unique<StreakModel>(*store_, settings_);
        return *model_;
    }

    /// `days` goal days ending today (30 June 2025), the oldest first; `todaySteps` for today itself.
    static QList<StepDailyRecord> streakRecords(int days, qint64 todaySteps)
    {
        QList<StepDailyRecord> records;
        // Each earlier day gets 11000 plus its distance from today, so a record can be recognised
        // by its steps: for days = 3 the list is 28 June with 11002, 29 June with 11001, then
        // today. All of these meet the 10,000 goal.
        for (int back = days - 1; back >= 1; --back)
            records.append(test::day(at(2025, 6, 30, 9).addDays(-back), 11000 + back));
        // Today is added whatever `days` is, and its count is free, so a test can leave the goal
        // unmet today without breaking the run of days before it.
        records.append(test::day(at(2025, 6, 30, 9), todaySteps));
        return records;
    }

    void storeStreak(int days, qint64 todaySteps)
    {
        store_->setStepDailyRecords(streakRecords(days, todaySteps));
        settle();
    }

    void load()
    {
        // appeared() just starts the load; the answer comes back later, so without settle() the
        // checks would still see the old state.
        model().appeared();
        settle();
    }

    // Members are constructed in this order: the temporary settings and the pinned clock are in
    // place before the SettingsManager and, later, the store and model are made.
    test::TemporarySettings suite_;
    // Fixes today at 30 June 2025, 15:00. The dates, the heat map's row numbers and the month
    // names expected in the tests all depend on it.
    test::PinnedClock clock_{at(2025, 6, 30, 15)};
    test::FakeHealthStore health_;
    SettingsManager settings_;
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<StreakModel> model_;
};

} // namespace

TEST_F(StreakScreenModelTest, LoadsOnAppearanceAndShowsTheStreak)
{
    storeStreak(12, 4000);
    // The spy is attached before the load, and the model already reports loading, so the one
    // signal counted below is the change from true to false.
    QSignalSpy loading(&model(), &StreakModel::loadingChanged);
    EXPECT_TRUE(model().loading());
    EXPECT_EQ(model().heatmap()->rowCount(), 0) << "nothing is computed before the screen appears";

    load();
    EXPECT_FALSE(model().loading());
    EXPECT_EQ(loading.count(), 1);
    // Today (4,000 of 10,000) does not count yet: the streak is the 11 days before it.
    EXPECT_EQ(model().streakCount(), 11);
    EXPECT_EQ(model().subtitle(), QStringLiteral("days streak"));
    // 10,000 - 4,000 = 6,000 steps remain, and 4,000 / 10,000 gives the 0.4 of the progress.
    EXPECT_EQ(model().remainingText(), QStringLiteral("6,000 to go"));
    EXPECT_DOUBLE_EQ(model().progress(), 0.4);
    EXPECT_FALSE(model().showCompletedState());
    EXPECT_TRUE(model().hasNextMilestone());
    // The 11 day streak is 3 short of the 14 days for Silver. The same 11 days, 19 to 29 June, are
    // the personal best, which is why its range begins and ends in June.
    EXPECT_EQ(model().nextMilestoneTitle(), QStringLiteral("3 days to Silver"));
    EXPECT_TRUE(model().showsPersonalBest());
    EXPECT_EQ(model().personalBestDays(), QStringLiteral("11 days"));
    EXPECT_EQ(model().personalBestRange(), QStringLiteral(" (Jun - Jun 2025)"));
    EXPECT_EQ(model().laurelTier(), int(PremiumBadgeTier::bronze)) << "bronze reached: the laurels take its gradient";
    // 1 to 30 June: the first day is a Sunday and the default week starts on Sunday.
    EXPECT_EQ(model().heatmap()->leading(), 0);
    // No leading blanks and 30 days need five weeks, so the grid is filled up to 35 cells.
    EXPECT_EQ(model().heatmap()->rowCount(), 35);
}

TEST_F(StreakScreenModelTest, TheProgressBarGrowsOnlyAfterTheDelay)
{
    storeStreak(3, 4000);
    QSignalSpy grow(&model(), &StreakModel::animateProgressChanged);
    load();
    EXPECT_FALSE(model().animateProgress()) << "the first frame shows the bar empty";
    // 299 ms and then 1 ms pin the delay at exactly 300 ms from both sides. Each advance is
    // followed by settle() so that a timer now due can run.
    clock_.clock().advance(std::chrono::milliseconds(299));
    settle();
    EXPECT_FALSE(model().animateProgress());
    clock_.clock().advance(std::chrono::milliseconds(1));
    settle();
    EXPECT_TRUE(model().animateProgress());
    load();
    clock_.clock().advance(std::chrono::milliseconds(300));
    settle();
    EXPECT_EQ(grow.count(), 1) << "it grows once and stays grown";
}

TEST_F(StreakScreenModelTest, AnEarlierLoadAnsweringLateIsDropped)
{
    storeStreak(4, 12000);
    QSignalSpy loaded(&model(), &StreakModel::loaded);
    // Both loads are in flight before the GUI thread runs again: only the newer one's answer is applied.
    model().appeared();
    // The two loads must be told apart by their results: the first sees 4 days, the second 6. A
    // settle() between them would let the first answer arrive in time and the test would prove
    // nothing.
    store_->setStepDailyRecords(streakRecords(6, 12000));
    model().appeared();
    store_->setStepDailyRecords({}); // not seen: a load takes the records as it starts
    settle();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(model().streakCount(), 6);
}

TEST_F(StreakScreenModelTest, AnAnswerForAScreenThatIsGoneIsDropped)
{
    storeStreak(5, 12000);
    // This second model is owned by the test, not the fixture, so that it can be destroyed while
    // its load is pending. The other model's load is pending at the same time and must still be
    // answered.
    auto leaving = std::make_unique<StreakModel>(*store_, settings_);
    StreakModel& staying = model();
    QSignalSpy stayingLoaded(&staying, &StreakModel::loaded);
    leaving->appeared();
    staying.appeared();
    leaving.reset(); // the sheet closed before the worker answered
    settle();
    EXPECT_EQ(stayingLoaded.count(), 1);
    EXPECT_EQ(staying.streakCount(), 5);
}

TEST_F(StreakScreenModelTest, TheCompletedFormStaysForTheLifeOfTheScreen)
{
    storeStreak(6, 10500);
    QSignalSpy completed(&model(), &StreakModel::showCompletedStateChanged);
    load();
    EXPECT_TRUE(model().showCompletedState());
    EXPECT_EQ(model().completedTitle(), QStringLiteral("Day 6 locked in"));
    EXPECT_EQ(model().completedSubtitle(), QStringLiteral("10,000 steps completed"));

    // Moves the goal above today's 10,500 steps. The reload does pick it up, as the 9,500 to go
    // shows, yet the completed form stays and its signal is not sent again.
    Settings::stepGoal().write(20000); // today is short of the new goal
    load();
    EXPECT_TRUE(model().showCompletedState());
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(model().remainingText(), QStringLiteral("9,500 to go"));
}

TEST_F(StreakScreenModelTest, NoRecordsShowNoStreak)
{
    load();
    EXPECT_EQ(model().streakCount(), 0);
    EXPECT_EQ(model().countText(), QStringLiteral("0"));
    EXPECT_EQ(model().subtitle(), QStringLiteral("days streak"));
    EXPECT_EQ(model().averageText(), QStringLiteral("0"));
    EXPECT_EQ(model().totalText(), QStringLiteral("0"));
    EXPECT_EQ(model().remainingText(), QStringLiteral("10,000 to go"));
    EXPECT_FALSE(model().showCompletedState());
    EXPECT_FALSE(model().showsPersonalBest());
    EXPECT_EQ(model().nextMilestoneTitle(), QStringLiteral("7 days to Bronze"));
    EXPECT_EQ(model().laurelTier(), -1) << "grey laurels";
    EXPECT_EQ(model().heatmap()->rowCount(), 35) << "30 empty days still make the grid";
    const QModelIndex first = model().heatmap()->index(0);
    // The alpha is compared with a tolerance because QColor stores its channels as integers, so
    // 0.1 may not come back exactly.
    EXPECT_NEAR(first.data(StreakHeatmapModel::ColorRole).value<QColor>().alphaF(), 0.1, 0.005);
}

TEST_F(StreakScreenModelTest, WeekStartRegridsTheHeatMapLive)
{
    storeStreak(3, 12000);
    load();
    QSignalSpy header(&model(), &StreakModel::weekdaySymbolsChanged);
    EXPECT_EQ(model().weekdaySymbols().join(u' '), QStringLiteral("S M T W T F S"));
    // Nothing is loaded or settled after this call: the header and the grid must have changed by
    // the time the setter returns.
    settings_.setWeekStartsOn(QStringLiteral("Monday"));
    EXPECT_EQ(header.count(), 1);
    EXPECT_EQ(model().weekdaySymbols().join(u' '), QStringLiteral("M T W T F S S"));
    // 1 June 2025 is a Sunday, the last column of a week that starts on Monday, hence 6 blanks
    // before it. 6 + 30 = 36 cells then fill up to six weeks, 42, so rows 6 to 35 are days and row
    // 36 is the first trailing blank.
    EXPECT_EQ(model().heatmap()->leading(), 6);
    EXPECT_EQ(model().heatmap()->rowCount(), 42);
    EXPECT_FALSE(model().heatmap()->index(5).data(StreakHeatmapModel::IsDayRole).toBool());
    EXPECT_TRUE(model().heatmap()->index(6).data(StreakHeatmapModel::IsDayRole).toBool());
    EXPECT_FALSE(model().heatmap()->index(36).data(StreakHeatmapModel::IsDayRole).toBool());
}

TEST_F(StreakScreenModelTest, TappingDaysSelectsAndClearsTheirRecordRow)
{
    storeStreak(3, 12000);
    load();
    // Attached before the taps and the reload, so that a model signal inconsistent with the rows
    // stops the test at once.
    QAbstractItemModelTester tester(model().heatmap(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy selection(&model(), &StreakModel::selectionChanged);
    // The grid covers 30 days ending today, so today lies 29 cells after the first day.
    const int today = model().heatmap()->leading() + 29;
    const int yesterday = today - 1;

    model().tapCell(yesterday);
    EXPECT_TRUE(model().hasSelectedRecord());
    EXPECT_EQ(model().selectedRecord().stepCount, 11001);
    EXPECT_EQ(DayCalendar::current().dayOf(model().selectedRecord().date), QDate(2025, 6, 29));
    EXPECT_TRUE(model().heatmap()->index(yesterday).data(StreakHeatmapModel::IsSelectedRole).toBool());

    model().tapCell(today); // another day moves the selection
    EXPECT_EQ(DayCalendar::current().dayOf(model().selectedRecord().date), QDate(2025, 6, 30));
    EXPECT_FALSE(model().heatmap()->index(yesterday).data(StreakHeatmapModel::IsSelectedRole).toBool());

    load(); // a reload keeps the selection by its date
    EXPECT_TRUE(model().heatmap()->index(today).data(StreakHeatmapModel::IsSelectedRole).toBool());
    EXPECT_TRUE(model().hasSelectedRecord());

    model().tapCell(today); // the selected day again clears it
    EXPECT_FALSE(model().hasSelectedRecord());
    EXPECT_FALSE(model().selectedDate().isValid());

    model().tapCell(0); // a day with no record: selected, but no row to show
    EXPECT_TRUE(model().selectedDate().isValid());
    EXPECT_FALSE(model().hasSelectedRecord());
    EXPECT_TRUE(model().heatmap()->index(0).data(StreakHeatmapModel::IsSelectedRole).toBool());

    const int taps = int(selection.count());
    // With 30 days in 35 cells the last row, 34, is a blank, and tapping it must leave the
    // selection alone.
    model().tapCell(model().heatmap()->rowCount() - 1); // a trailing blank
    EXPECT_EQ(selection.count(), taps);
    // One signal for each of the four taps on a day: yesterday, today, today again to clear, and 1
    // June. The reload in between adds none.
    EXPECT_EQ(selection.count(), 4);
}

TEST_F(StreakScreenModelTest, AThemeChangeRecoloursTheCells)
{
    storeStreak(3, 12000);
    load();
    const int today = model().heatmap()->leading() + 29;
    QSignalSpy palette(&model(), &StreakModel::paletteChanged);
    QSignalSpy cells(model().heatmap(), &QAbstractItemModel::dataChanged);
    settings_.setColorThemePreset(QStringLiteral("custom"));
    settings_.setCustomCompletedColorHex(QStringLiteral("112233"));
    // Two settings are written, so the number of signals is left open; what matters is that views
    // are told and the final colour is right.
    EXPECT_GE(palette.count(), 1);
    EXPECT_GE(cells.count(), 1);
    // Today has 12,000 steps, over the goal, so its cell takes the completed colour. rgb() ignores
    // alpha, so just the hue channels are compared.
    const QColor color = model().heatmap()->index(today).data(StreakHeatmapModel::ColorRole).value<QColor>();
    EXPECT_EQ(color.rgb(), QColor(0x11, 0x22, 0x33).rgb());
    EXPECT_EQ(model().legendColors().last().rgb(), QColor(0x11, 0x22, 0x33).rgb());
}

TEST_F(StreakScreenModelTest, MilestonesEarnedByTheCurrentStreak)
{
    storeStreak(15, 12000);
    load();
    StreakMilestoneModel* milestones = model().milestones();
    QAbstractItemModelTester tester(milestones, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(milestones->rowCount(), 7);
    QStringList earned;
    for (int row = 0; row < 7; ++row) {
        const QModelIndex index = milestones->index(row);
        EXPECT_EQ(index.data(StreakMilestoneModel::TierRole).toInt(), row);
        if (index.data(StreakMilestoneModel::EarnedRole).toBool())
            earned.append(index.data(StreakMilestoneModel::NameRole).toString());
    }
    EXPECT_EQ(earned, (QStringList{QStringLiteral("Bronze"), QStringLiteral("Silver")}));
    // Tiers are numbered from 0 like the rows: a 15 day streak has passed Bronze (0) and Silver
    // (1), leaving 2 as the next.
    EXPECT_EQ(model().nextTier(), 2);
}

TEST_F(StreakScreenModelTest, ASeventhDayAsksTheReviewManager)
{
    storeStreak(7, 12000);
    QSignalSpy review(&model(), &StreakModel::reviewRequested);
    load();
    // The request comes 2 seconds after the load: nothing at 1,999 ms, one signal at 2,000 ms.
    clock_.clock().advance(std::chrono::milliseconds(1999));
    settle();
    EXPECT_EQ(review.count(), 0);
    clock_.clock().advance(std::chrono::milliseconds(1));
    settle();
    EXPECT_EQ(review.count(), 1);
    load(); // the same milestone is not asked about twice
    // Three seconds is longer than the delay, so a second request, had the reload started one,
    // would show up here.
    clock_.clock().advance(std::chrono::seconds(3));
    settle();
    EXPECT_EQ(review.count(), 1);
}

TEST_F(StreakScreenModelTest, TheRulesSheetFlag)
{
    QSignalSpy shown(&model(), &StreakModel::showsRulesChanged);
    model().setShowsRules(true);
    model().setShowsRules(true);
    model().setShowsRules(false);
    model().setShowsRules(true);
    // Four calls but three changes: the repeated true sends no signal.
    EXPECT_EQ(shown.count(), 3);
    EXPECT_TRUE(model().showsRules());
}

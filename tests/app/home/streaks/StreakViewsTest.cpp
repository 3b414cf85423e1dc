// The streak screen as a person sees it: a long streak with badges earned, no streak at all, a rest day, the heat
// map's taps and week starts, the rules sheet and closing; grabbed light and dark, in both layouts and two sizes.
#include "app/home/streaks/StreakModel.h"
#include "app/presentation/controls/BadgeTierStyle.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Typography.h"

#include "platform/ui/ViewServices.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// A statically linked QML plugin has to be imported by name; otherwise the linker may drop it and
// the Vexlo.Home module could not be found when the view loads.
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)

using namespace vexlo;
using test::at;
using test::QmlHarness;
using test::Scheme;

namespace {

const QUrl viewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StreakView.qml"));

// Tests fill the store first, then call open(), which builds the model on that store and loads the
// view with it. The harness is a local of the test body and so is gone before TearDown() destroys
// the model, which the view holds by plain pointer.
class StreakViewTest : public ::testing::Test
{
protected:
    // The settings are reset before the store is created, so a value left behind by an earlier
    // test cannot influence its start. The final settle() finishes the work the store begins with.
    void SetUp() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        settle();
    }

    // The model refers to the store and the store to the health store, so they are taken down in
    // that order. System version and settings outlive the fixture; without restoring them here, a
    // test that switches to version 18 would change the layout for the tests after it.
    void TearDown() override
    {
        model_.reset();
        store_.reset();
        health_.release();
        settle();
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    // A failed ASSERT leaves just this helper: the failure is recorded, but the calling test runs
    // on.
    void settle() { ASSERT_TRUE(test::drainStoreWork(health_)); }

    /// `days` goal days up to yesterday with varied steps, and today's steps; days before them stay empty.
    void storeStreak(int days, qint64 todaySteps)
    {
        // Today is added on top of `days`: storeStreak(44, 12400) makes a streak of 45 because
        // 12,400 meets the default goal of 10,000, whereas storeStreak(1, 4000) leaves it at 1.
        QList<StepDailyRecord> records;
        for (int back = days; back >= 1; --back) {
            // The remainder keeps the steps between 10,200 and 19,199, so each past day beats the
            // default goal while the shades in the heat map differ. Yesterday, with back = 1, gets
            // 10,200 + 1,733 = 11,933, a figure the tap test expects; changing the formula changes
            // that test.
            StepDailyRecord record = test::day(at(2025, 6, 30, 9).addDays(-back), 10200 + (back * 1733) % 9000);
            record.distance = record.stepCount * 0.00075;
            record.calories = record.stepCount * 0.04;
            records.append(record);
        }
        StepDailyRecord today = test::day(at(2025, 6, 30, 9), todaySteps);
        today.distance = todaySteps * 0.00075;
        today.calories = todaySteps * 0.04;
        records.append(today);
        store_->setStepDailyRecords(records);
        settle();
    }

    /// Loads the screen, lets its load answer and its bar grow.
    bool open(QmlHarness& harness)
    {
        // The model is created after the records are stored and is kept in the fixture, because
        // the view gets a bare pointer and the tests go on to query it.
        model_ = std::make_unique<StreakModel>(*store_, settings_);
        if (!harness.load(viewUrl, {{QStringLiteral("model"), QVariant::fromValue(model_.get())}}))
            return false;
        settle();
        // The pinned clock does not run by itself, so time is moved on by hand. The second drain
        // finishes store work that falls due through it, and the longer harness settle gives the
        // animations real time.
        clock_.clock().advance(std::chrono::milliseconds(300));
        settle();
        harness.settle(900);
        return !model_->loading();
    }

    /// Scrolls the screen's column to its end, where the milestones and the rules link are.
    static void scrollToEnd(QmlHarness& harness)
    {
        QQuickItem* scroller = harness.item(QStringLiteral("streakScroller"));
        ASSERT_NE(scroller, nullptr);
        // The last scroll position is the content's height less the visible height. If the content
        // fits, that difference is negative and is held at 0, so the column is not pushed down.
        scroller->setProperty("contentY",
                              std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
        harness.settle(100);
    }

    /// Both schemes at the window's current size and layout.
    void grabBoth(QmlHarness& harness, const QString& name)
    {
        harness.setScheme(Scheme::Light);
        harness.settle(100);
        harness.grabPng(name);
        harness.setScheme(Scheme::Dark);
        harness.settle(100);
        harness.grabPng(name);
        // The grabs end in the light scheme whatever came before. There is no settle after this
        // switch, so a test that looks at colours next has to wait first.
        harness.setScheme(Scheme::Light);
    }

    // Today is 30 June 2025, which makes the 30 cells of the heat map run from 1 to 30 June with
    // today last. The clock is declared first so that it is pinned before the other members are
    // built and released after they are gone.
    test::PinnedClock clock_{at(2025, 6, 30, 15)};
    test::FakeHealthStore health_;
    SettingsManager settings_;
    // Held by pointer so that SetUp() can create the store after the settings are reset and
    // TearDown() can choose the order of destruction.
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<StreakModel> model_;
};

} // namespace

TEST_F(StreakViewTest, ALongStreakWithBadgesEarned)
{
    storeStreak(44, 12400); // today reached: 45 days
    QmlHarness harness;
    ASSERT_TRUE(open(harness));

    EXPECT_EQ(harness.text(QStringLiteral("streakCount")), QStringLiteral("45"));
    EXPECT_EQ(harness.text(QStringLiteral("streakSubtitle")), QStringLiteral("days streak"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("todayCompleted")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("todayProgress")));
    EXPECT_EQ(harness.text(QStringLiteral("todayLockedIn")), QStringLiteral("Day 45 locked in"));
    EXPECT_EQ(harness.text(QStringLiteral("todayCompletedSteps")), QStringLiteral("10,000 steps completed"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("nextMilestoneCard")));
    // The Platinum badge stands at 60 days, so 60 − 45 leaves 15.
    EXPECT_EQ(harness.text(QStringLiteral("nextMilestoneTitle")), QStringLiteral("15 days to Platinum"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("personalBest")));
    EXPECT_EQ(harness.text(QStringLiteral("personalBestDays")), QStringLiteral("45 days"));
    // The oldest record lies 44 days before 30 June, on 17 May, hence the two months.
    EXPECT_EQ(harness.text(QStringLiteral("personalBestRange")), QStringLiteral(" (May - Jun 2025)"));
    // The map stays at 30 days although 45 are stored.
    EXPECT_EQ(harness.findAll(QStringLiteral("heatmapDay")).size(), 30);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("milestone_Gold")), QStringLiteral("Gold 30"));
    const auto gold = presentation::tierColors(PremiumBadgeTier::gold);
    // Ending on Light returns the view to the scheme that the later steps use.
    for (const Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        harness.setScheme(scheme);
        harness.settle(50);
        EXPECT_EQ(
            harness.find(QStringLiteral("heroLaurelLeading"))->property("colors").toList(),
            (QVariantList{QVariant::fromValue(gold[0]), QVariant::fromValue(gold[1]), QVariant::fromValue(gold[2])}))
            << "an earned tier keeps its gradient in both appearances";
    }

    // From version 26: the navigation bar with its title, no drawn header; the column starts 24 points under it.
    EXPECT_TRUE(harness.isShown(QStringLiteral("streakNavigationBar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("streakCustomHeader")));
    EXPECT_EQ(harness.text(QStringLiteral("streakTitle")), QStringLiteral("Streaks"));
    EXPECT_DOUBLE_EQ(harness.sceneRect(QStringLiteral("streakColumn")).top(), 84);
    grabBoth(harness, QStringLiteral("StreakView_longStreak_26"));
    scrollToEnd(harness);
    grabBoth(harness, QStringLiteral("StreakView_longStreak_26_end"));
    // The scroll position would carry over into the next grab, so it is put back to the top before
    // the window changes size.
    harness.item(QStringLiteral("streakScroller"))->setProperty("contentY", 0);
    harness.resize({430, 932});
    harness.settle(100);
    grabBoth(harness, QStringLiteral("StreakView_longStreak_26_430"));

    // The version changes while the view is loaded, so this also checks that the layout switches
    // live, without loading the screen again.
    vexlo::SystemVersion::setMajorVersion(18);
    harness.resize({393, 852});
    harness.settle(200);
    EXPECT_FALSE(harness.isShown(QStringLiteral("streakNavigationBar")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("streakCustomHeader")));
    EXPECT_EQ(harness.text(QStringLiteral("streakDrawnTitle")), QStringLiteral("Streaks"));
    EXPECT_DOUBLE_EQ(harness.sceneRect(QStringLiteral("streakColumn")).top(), 80);
    grabBoth(harness, QStringLiteral("StreakView_longStreak_18"));
    scrollToEnd(harness);
    grabBoth(harness, QStringLiteral("StreakView_longStreak_18_end"));
    harness.item(QStringLiteral("streakScroller"))->setProperty("contentY", 0);
    harness.resize({430, 932});
    harness.settle(100);
    grabBoth(harness, QStringLiteral("StreakView_longStreak_18_430"));
}

// open() cannot be used here, since it waits for the load to finish. The test instead gives the
// model a pool with one thread and occupies that thread with a task waiting on a semaphore, so the
// load stays queued behind it for as long as the test wants.
TEST_F(StreakViewTest, ASlowLoadShowsTheSpinnerUntilItAnswers)
{
    storeStreak(9, 12400);
    // The screen's only worker is busy: its load waits until the worker is released.
    QSemaphore release;
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.start([&release] { release.acquire(); });
    // The guard is declared after the pool and therefore runs before the pool's destructor, which
    // waits for running tasks. In the other order an early return would hang on the blocked task.
    // On the normal path it releases a second time, which does no harm.
    const auto unblock = qScopeGuard([&release] { release.release(); }); // also when an assertion returns early
    model_ = std::make_unique<StreakModel>(*store_, settings_);
    // Set before the view is loaded, so that the load goes to the blocked pool and not to another
    // thread.
    model_->setThreadPool(&pool);
    QmlHarness harness;
    ASSERT_TRUE(harness.load(viewUrl, {{QStringLiteral("model"), QVariant::fromValue(model_.get())}}));
    harness.settle(200);
    EXPECT_TRUE(harness.isShown(QStringLiteral("streakLoading")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("streakColumn")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("streakNavigationBar"))) << "the screen can be closed meanwhile";
    grabBoth(harness, QStringLiteral("StreakView_loading_26"));

    release.release();
    // This covers the worker's part. The two settles after it let the answer reach the model and
    // then the view.
    ASSERT_TRUE(pool.waitForDone(5000));
    settle();
    harness.settle(300);
    EXPECT_FALSE(harness.isShown(QStringLiteral("streakLoading")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("streakColumn")));
    // Nine past days and today, whose 12,400 steps meet the goal.
    EXPECT_EQ(harness.text(QStringLiteral("streakCount")), QStringLiteral("10"));
}

// Nothing is stored, so the screen opens on an empty store. That must still end the loading state
// and show figures of 0, with the first milestone the full 7 days away.
TEST_F(StreakViewTest, NoStreakShowsZeroInGreyLaurels)
{
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    EXPECT_EQ(harness.text(QStringLiteral("streakCount")), QStringLiteral("0"));
    EXPECT_EQ(harness.text(QStringLiteral("streakSubtitle")), QStringLiteral("days streak"));
    EXPECT_EQ(harness.text(QStringLiteral("streakAverage")), QStringLiteral("0"));
    EXPECT_EQ(harness.text(QStringLiteral("streakTotal")), QStringLiteral("0"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("todayProgress")));
    EXPECT_EQ(harness.text(QStringLiteral("todayRemaining")), QStringLiteral("10,000 to go"));
    EXPECT_EQ(harness.text(QStringLiteral("todayRatio")), QStringLiteral("0 / 10,000"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("todayBarFill"))) << "no steps: an empty bar";
    EXPECT_EQ(harness.text(QStringLiteral("nextMilestoneTitle")), QStringLiteral("7 days to Bronze"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("personalBest")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("streakLoading")));
    // Grey laurels in the grey of the appearance, which follows a live switch.
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark, Scheme::Light}) {
        harness.setScheme(scheme);
        harness.settle(50);
        // Unearned laurels carry a list with one colour, unlike the three gradient colours of an
        // earned tier, so comparing whole lists also catches leftover gradient stops.
        const QVariantList expected{QVariant::fromValue(presentation::unearnedBadgeColor(scheme == Scheme::Dark))};
        for (const char* laurel : {"heroLaurelLeading", "heroLaurelTrailing"})
            EXPECT_EQ(harness.find(QString::fromLatin1(laurel))->property("colors").toList(), expected) << laurel;
    }
    grabBoth(harness, QStringLiteral("StreakView_noStreak_26"));
    scrollToEnd(harness);
    grabBoth(harness, QStringLiteral("StreakView_noStreak_26_end"));
    harness.item(QStringLiteral("streakScroller"))->setProperty("contentY", 0);
    vexlo::SystemVersion::setMajorVersion(18);
    harness.resize({430, 932});
    harness.settle(200);
    grabBoth(harness, QStringLiteral("StreakView_noStreak_18_430"));
}

// Yesterday reached the goal and today has 4,000 steps so far. A day still short of its goal adds
// nothing but does not end the streak, so the count stays at 1.
TEST_F(StreakViewTest, TheBarGrowsToTodaysShareOfTheGoal)
{
    storeStreak(1, 4000);
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    EXPECT_EQ(harness.text(QStringLiteral("streakCount")), QStringLiteral("1"));
    EXPECT_EQ(harness.text(QStringLiteral("streakSubtitle")), QStringLiteral("day streak"));
    EXPECT_EQ(harness.text(QStringLiteral("todayRemaining")), QStringLiteral("6,000 to go"));
    const QRectF card = harness.sceneRect(QStringLiteral("todayCard"));
    // The full bar is the card less 36 points of horizontal space, and the fill is today's share
    // of it. A card 336 wide would have a bar of 300 and a fill of 120.
    const double expected = (card.width() - 36) * 0.4;
    // The bar grows into place with an animation.
    (void)harness.settleUntil(
        [&] { return std::abs(harness.sceneRect(QStringLiteral("todayBarFill")).width() - expected) <= 0.5; }, 3000);
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("todayBarFill")).width(), expected, 0.5);
    grabBoth(harness, QStringLiteral("StreakView_inProgress_26"));
}

TEST_F(StreakViewTest, ARestDayTodayKeepsTheStreakAndShowsFaint)
{
    storeStreak(8, 2000);
    // Written before open(), so the first load already treats today as a rest day.
    Settings::restDays().write({dayKey(QDate(2025, 6, 30))});
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    // Today is a rest day short of the goal: the streak runs on from yesterday, unbroken.
    EXPECT_EQ(harness.text(QStringLiteral("streakCount")), QStringLiteral("8"));
    EXPECT_EQ(harness.text(QStringLiteral("todayRemaining")), QStringLiteral("8,000 to go"));
    // The model's rows include the blank cells before the first day, so those are skipped to reach
    // a day. Row leading() + 29 is the thirtieth day, today.
    const QModelIndex today = model_->heatmap()->index(model_->heatmap()->leading() + 29);
    const QColor cell = today.data(StreakHeatmapModel::ColorRole).value<QColor>();
    EXPECT_EQ(cell.rgb(), model_->restDayColor().rgb());
    // A rest day has this fixed opacity whatever its steps; an ordinary day with 2,000 steps would
    // be shaded by its share of the busiest day.
    EXPECT_NEAR(cell.alphaF(), 0.15, 0.005);
    vexlo::SystemVersion::setMajorVersion(18);
    harness.settle(200);
    grabBoth(harness, QStringLiteral("StreakView_restDay_18"));
}

// The cells come oldest first, so index 28 is 29 June and index 0 is 1 June. The list is taken
// once, before cells are renamed below, as a new search for "heatmapDay" would no longer find
// those.
TEST_F(StreakViewTest, TappingADayShowsItsRecordAndTappingAgainHidesIt)
{
    storeStreak(20, 12400);
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    const QList<QObject*> days = harness.findAll(QStringLiteral("heatmapDay"));
    ASSERT_EQ(days.size(), 30);
    EXPECT_FALSE(harness.isShown(QStringLiteral("selectedDayRow")));

    auto* yesterday = qobject_cast<QQuickItem*>(days.at(28));
    ASSERT_NE(yesterday, nullptr);
    // The cells share one object name while the harness taps by name, so the chosen cell gets a
    // name of its own.
    yesterday->setObjectName(QStringLiteral("tappedDay"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tappedDay")),
              QStringLiteral("June 29, 11,933 steps, goal reached"));
    ASSERT_TRUE(harness.tap(QStringLiteral("tappedDay")));
    harness.settle(400);
    EXPECT_TRUE(harness.isShown(QStringLiteral("selectedDayRow")));
    // The history's day row, with the month's name.
    QQuickItem* row = harness.item(QStringLiteral("selectedDayRow"));
    ASSERT_NE(row, nullptr);
    const auto rowText = [row](const char* name) {
        QObject* text = row->findChild<QObject*>(QString::fromLatin1(name));
        return text ? text->property("text").toString() : QStringLiteral("<none>");
    };
    const auto rowShows = [row](const char* name) {
        auto* item = row->findChild<QQuickItem*>(QString::fromLatin1(name));
        return item && item->isVisible();
    };
    EXPECT_EQ(rowText("dayNumber"), QStringLiteral("29"));
    EXPECT_EQ(rowText("dayLabel"), QStringLiteral("June"));
    EXPECT_EQ(rowText("stepCountText"), QStringLiteral("11,933"));
    // 11,933 steps at 0.00075 km each are 8.94975 km, shown as 8.95. The imperial check further
    // down turns the same distance into 5.56 miles by dividing by 1.609344.
    EXPECT_EQ(rowText("distanceText"), QStringLiteral("8.95"));
    EXPECT_FALSE(rowShows("todayBadge"));
    grabBoth(harness, QStringLiteral("StreakView_dayTapped_26"));
    settings_.setUnitSystem(QStringLiteral("imperial"));
    harness.settle();
    EXPECT_EQ(rowText("distanceText"), QStringLiteral("5.56")) << "the row follows the unit system";
    settings_.setUnitSystem(QStringLiteral("metric"));

    ASSERT_TRUE(harness.tap(QStringLiteral("tappedDay")));
    harness.settle(400);
    EXPECT_FALSE(harness.isShown(QStringLiteral("selectedDayRow")));

    // A day before the records has no row to show.
    auto* empty = qobject_cast<QQuickItem*>(days.at(0));
    // The records reach back 20 days, to 10 June, so 1 June has none. The tap still selects the
    // day, as the valid selected date at the end shows; it is the missing record that keeps the
    // row hidden.
    empty->setObjectName(QStringLiteral("emptyDay"));
    ASSERT_TRUE(harness.tap(QStringLiteral("emptyDay")));
    harness.settle(400);
    EXPECT_FALSE(harness.isShown(QStringLiteral("selectedDayRow")));
    EXPECT_TRUE(model_->selectedDate().isValid());
}

TEST_F(StreakViewTest, TheGridFollowsTheWeekStart)
{
    storeStreak(5, 12400);
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    // 1 June 2025 is a Sunday.
    EXPECT_EQ(harness.findAll(QStringLiteral("heatmapBlank")).size(), 5);
    const QRectF firstDay =
        harness.sceneRect(qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("heatmapDay")).first()));
    const QRectF grid = harness.sceneRect(QStringLiteral("heatmapGrid"));
    EXPECT_LT(firstDay.left() - grid.left(), firstDay.width()) << "first column";

    settings_.setWeekStartsOn(QStringLiteral("Monday"));
    harness.settle(100);
    // From Monday the Sunday has 6 blanks before it, the grid grows to 42 cells, and 6 more follow
    // the last day: 12 together.
    EXPECT_EQ(harness.findAll(QStringLiteral("heatmapBlank")).size(), 12);
    // The first day is looked up again because its item may have been replaced when the grid was
    // rebuilt.
    const QRectF moved =
        harness.sceneRect(qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("heatmapDay")).first()));
    // Six cells lie to the left of the seventh column, so its offset exceeds five cell widths even
    // if rounding takes a little away.
    EXPECT_GT(moved.left() - grid.left(), 5 * moved.width()) << "the Sunday moves to the last column";
    grabBoth(harness, QStringLiteral("StreakView_weekFromMonday_26"));
}

// The second round shows that closing resets the state well enough for the link to open the sheet
// again. The link sits at the end of the column, so the test has to scroll before it can tap it.
TEST_F(StreakViewTest, TheRulesSheetOpensAndClosesAnyNumberOfTimes)
{
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    scrollToEnd(harness);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(harness.tap(QStringLiteral("rulesLink")));
        harness.settle(500);
        EXPECT_TRUE(model_->showsRules());
        EXPECT_EQ(harness.text(QStringLiteral("rulesTitle")), QStringLiteral("How Streaks Work"));
        const QList<QObject*> questions = harness.findAll(QStringLiteral("rulesQuestion"));
        ASSERT_EQ(questions.size(), 5);
        EXPECT_EQ(questions.first()->property("text").toString(), QStringLiteral("What counts as a streak day?"));
        EXPECT_EQ(questions.last()->property("text").toString(), QStringLiteral("Milestones"));
        // This text repeats the milestone thresholds in prose, so a change to the tiers has to be
        // made here too.
        EXPECT_EQ(harness.findAll(QStringLiteral("rulesAnswer")).last()->property("text").toString(),
                  QStringLiteral("Earn trophy badges at 7, 14, 30, 60, 100, 200, and 365 days. Each tier represents "
                                 "a new level of consistency."));
        if (round == 0)
            grabBoth(harness, QStringLiteral("StreakView_rules_26"));
        ASSERT_TRUE(harness.tap(QStringLiteral("rulesDone")));
        harness.settle(500);
        // Model and view are both checked, since a sheet could disappear from the screen while the
        // model still counts it as open.
        EXPECT_FALSE(model_->showsRules());
        EXPECT_FALSE(harness.isShown(QStringLiteral("rulesTitle")));
    }
}

TEST_F(StreakViewTest, TheRulesSheetScrollsAtALargeTextSizeAndClosesWhenPulledDown)
{
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    // Opened through the model, which spares the scroll to the link; tapping the link has its own
    // test.
    model_->setShowsRules(true);
    harness.settle(500);
    QQuickItem* scroller = harness.item(QStringLiteral("rulesScroller"));
    ASSERT_NE(scroller, nullptr);
    EXPECT_LE(scroller->property("contentHeight").toDouble(), scroller->height()) << "fits at the default size";

    harness.viewServices().typography.setScale(2.2);
    harness.settle(100);
    EXPECT_GT(scroller->property("contentHeight").toDouble(), scroller->height()) << "the answers wrap and scroll";
    QQuickItem* answer = qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("rulesAnswer")).first());
    // The text has to stay inside the scroller's width less 40 points. Larger type may then add
    // lines, but must not widen the answer past the edge.
    EXPECT_LE(answer->width(), scroller->width() - 40);
    grabBoth(harness, QStringLiteral("StreakView_rulesLargeText_26"));
    // The scale goes back to 1 before the drag, so the bar is measured and pulled at its default
    // size.
    harness.viewServices().typography.setScale(1);
    harness.settle(100);

    const QPoint start = harness.sceneRect(QStringLiteral("rulesBar")).center().toPoint() - QPoint(100, 0);
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
    // Ten moves of 15 points with a short delay make a gradual pull of 150 points, and the release
    // happens where the last move ended. A single jump would not resemble a finger's drag.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(harness.window(), start + QPoint(0, 15 * step), 10);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start + QPoint(0, 150));
    harness.settle(500);
    EXPECT_FALSE(model_->showsRules());
}

TEST_F(StreakViewTest, TheCloseButtonDismissesInBothLayouts)
{
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    // The signal is declared in QML and has no C++ member to point to, so the spy is connected by
    // the signal's text. The count goes on from 1 to 2 because the view just announces the wish to
    // close and stays loaded for the second layout.
    QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
    ASSERT_TRUE(harness.tap(QStringLiteral("streakCloseButton")));
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("streakCloseButton")), QStringLiteral("Close"));
    vexlo::SystemVersion::setMajorVersion(18);
    harness.settle(100);
    ASSERT_TRUE(harness.tap(QStringLiteral("streakDrawnCloseButton")));
    EXPECT_EQ(dismissed.count(), 2);
}

TEST_F(StreakViewTest, TheMilestonesStripNeverCutsABadgeOrItsNameAtRest)
{
    storeStreak(64, 12400); // 65 days: platinum earned, the name that used to be cut at the card's edge
    QmlHarness harness;
    ASSERT_TRUE(open(harness));
    struct Case
    {
        QSize window;
        int version;
        bool allShown;
    };
    // At 1024 points the seven badges fit side by side; the two narrower windows have to scroll.
    for (const Case c : {Case{{393, 852}, 26, false}, Case{{393, 852}, 18, false}, Case{{430, 932}, 26, false},
                         Case{{1024, 768}, 26, true}, Case{{1024, 768}, 18, true}}) {
        SCOPED_TRACE(::testing::Message() << c.window.width() << " wide, version " << c.version);
        vexlo::SystemVersion::setMajorVersion(c.version);
        harness.resize(c.window);
        harness.settle(200);
        // The strip is near the end of the column, and resizing changes where that end is, so the
        // column is scrolled again for each case before the strip is measured.
        scrollToEnd(harness);
        QQuickItem* strip = harness.item(QStringLiteral("milestonesStrip"));
        ASSERT_NE(strip, nullptr);
        const QRectF visible = QmlHarness::sceneRect(strip);

        // Every badge and name is wholly shown or wholly out of sight, at the start and after flicks to the
        // middle and to the end, which come to rest on a cell.
        for (const double pull : {0.0, 170.0, 2000.0}) {
            SCOPED_TRACE(pull);
            if (pull > 0) {
                // The press starts a third of the strip's width right of its centre, which is
                // still inside the strip and leaves room to pull left.
                const QPoint start = visible.center().toPoint() + QPoint(int(visible.width() / 3), 0);
                QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
                for (int step = 1; step <= 10; ++step)
                    QTest::mouseMove(harness.window(), start - QPoint(int(pull / 10 * step), 0), 10);
                QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start - QPoint(int(pull), 0), 10);
                // The strip may glide on after the release, and measuring it in motion would find
                // badges cut at the edges.
                ASSERT_TRUE(harness.settleUntil([strip] { return !strip->property("moving").toBool(); }, 5000));
                harness.settle(400);
            }
            int shown = 0;
            for (QObject* name : harness.findAll(QStringLiteral("milestoneName"))) {
                auto* text = qobject_cast<QQuickItem*>(name);
                // Cell and name are measured separately because a name can be wider than the cell
                // that holds it.
                const QRectF cell = QmlHarness::sceneRect(text->parentItem());
                const QRectF label = QmlHarness::sceneRect(text);
                const QString tier = text->property("text").toString();
                // A text narrower than its implicit width would be shortened or wrapped. The half
                // point here and below absorbs fractional layout positions.
                EXPECT_GE(text->width() + 0.5, text->property("implicitWidth").toDouble()) << tier.toStdString();
                const bool whole = cell.left() >= visible.left() - 0.5 && label.left() >= visible.left() - 0.5 &&
                                   cell.right() <= visible.right() + 0.5 && label.right() <= visible.right() + 0.5;
                const bool hidden = cell.right() <= visible.left() + 0.5 || cell.left() >= visible.right() - 0.5;
                EXPECT_TRUE(whole || hidden) << tier.toStdString() << " cut: " << cell.left() << ".." << cell.right()
                                             << " in " << visible.left() << ".." << visible.right();
                if (whole)
                    ++shown;
            }
            // Without this check a strip that hid its badges altogether would pass, since hidden
            // cells are accepted above.
            EXPECT_GE(shown, 3);
            if (c.allShown) {
                EXPECT_EQ(shown, 7);
            }
        }
        // The grab's name carries the width but not the version, so it is limited to version 26 to
        // keep one layout from being saved under the other's name.
        if (c.version == 26 && (c.window.width() == 393 || c.window.width() == 1024)) {
            strip->setProperty("contentX", 0);
            harness.settle(100);
            grabBoth(harness, QStringLiteral("StreakView_milestones_%1").arg(c.window.width()));
        }
    }
}

// The history screen's state on a store, settings and workout database of the test's own.
#include "app/history/HistoryModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/SerialQueue.h"
#include "platform/ui/Platform.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace vexlo::history {
namespace {

using presentation::MenuEntry;
using presentation::MenuSection;
using test::at;
using test::day;

// Tests write settings, records or workouts first and then call open(), so the first build already
// holds them. Later changes go through store_, settings_ or Settings and are mostly followed by
// waitReady(), because the month tables are built on a queue of their own.
class HistoryScreenModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlive a test, so each key goes back to its default here; a rest day or view
        // mode written by an earlier test would otherwise change the results of this one.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        ASSERT_TRUE(dir_.isValid());
        repository_ = std::make_unique<WorkoutRepository>(dir_.filePath(QStringLiteral("group")));
        workouts_ = std::make_unique<history::RepositoryHistoryWorkouts>(*repository_);
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        Settings::stepGoal().write(8000);
        Settings::goalChangeLog().write({});
        // Two years: a few days in 2024 and most of June 2025.
        QList<StepDailyRecord> records{day(at(2024, 11, 3), 9000), day(at(2024, 12, 24), 3000)};
        // June d holds 1000 * d steps, so a count tells its day. The two days of 2024 come first
        // in the list, which puts June d at index d + 1: 18 June sits at 19. The records carry
        // 21:00, later than the pinned 15:00, and 18 June still counts as today.
        for (int d = 1; d <= 18; ++d)
            records.append(day(at(2025, 6, d, 21), 1000 * d));
        records.append(day(at(2025, 6, 25), 5000)); // after today
        store_->setStepDailyRecords(records);
    }

    // The order matters: the model goes first, since it was built on the store, the workouts and
    // the platform. Its queue and the main thread are emptied before the store goes. The system
    // version is shared by the process, so it is put back for the next test.
    void TearDown() override
    {
        model_.reset();
        // An empty job run with sync on the serial queue returns once the table builds queued
        // before it have finished; the drain after it then handles what they posted to the main
        // thread.
        SerialQueue::named(HistoryCalendarCache::queueName()).sync([] {});
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        store_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }

    // Builds the model, tells it that the screen appeared and waits for the first tables. A second
    // call replaces the model, so a reference returned earlier would dangle. A timeout is recorded
    // as a failure, but the test goes on.
    HistoryModel& open()
    {
        model_ = std::make_unique<HistoryModel>(*store_, settings_, *workouts_, platform_);
        model_->appeared();
        EXPECT_TRUE(waitReady());
        return *model_;
    }

    // Runs the event loop while it waits, so that finished tables can be delivered. This relies on
    // tablesReady() turning false before the changing call returns, as a later test checks for a
    // change of year; otherwise the wait would end with the old tables.
    bool waitReady()
    {
        return test::processEventsUntil([&] { return model_->tablesReady(); }, 10000);
    }

    // A half-hour workout with a fresh id, so two of them stay distinct. One begun at 23:30 ends
    // exactly at midnight, which the month boundary test uses.
    WorkoutData workout(const QString& type, const QDateTime& start)
    {
        WorkoutData data;
        data.id = QUuid::createUuid();
        data.workoutType = type;
        data.startDate = start;
        data.endDate = start.addSecs(1800);
        data.duration = 1800;
        return data;
    }

    // Today is 18 June 2025, 15:00. Declared first, the clock is pinned before the other members
    // are built and released after them.
    test::PinnedClock clock_{at(2025, 6, 18, 15)};
    QTemporaryDir dir_;
    // Members are destroyed in reverse order of declaration, so the store and the model, declared
    // below, go before the health store, settings and platform they were built with.
    test::FakeHealthStore health_;
    SettingsManager settings_;
    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    std::unique_ptr<WorkoutRepository> repository_;
    std::unique_ptr<history::RepositoryHistoryWorkouts> workouts_;
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<HistoryModel> model_;
};

TEST_F(HistoryScreenModelTest, OpeningListsTheMonthsAndMovesToTheCurrentMonthAndYear)
{
    HistoryModel& model = open();
    EXPECT_EQ(model.availableMonths(), (QList<QDate>{QDate(2024, 11, 1), QDate(2024, 12, 1), QDate(2025, 6, 1)}));
    EXPECT_EQ(model.selectedMonth(), at(2025, 6, 1, 0, 0));
    EXPECT_EQ(model.selectedYear(), 2025);
    EXPECT_EQ(model.monthsInSelectedYear(), (QList<QDate>{QDate(2025, 6, 1)}));
    EXPECT_EQ(model.latestMonthScrollId(), "6/2025");
    QAbstractItemModelTester cardsTester(model.monthCards());
    QAbstractItemModelTester rowsTester(model.dayRows());
    ASSERT_EQ(model.monthCards()->rowCount(), 1);
    const QModelIndex june = model.monthCards()->index(0);
    EXPECT_EQ(june.data(HistoryMonthCardModel::ScrollIdRole).toString(), "6/2025");
    // The maps given to the view are keyed by the day number as text: day "18" holds 18 * 1000
    // steps.
    EXPECT_EQ(june.data(HistoryMonthCardModel::StepCountsRole).toMap().value("18").toLongLong(), 18000);
    EXPECT_EQ(june.data(HistoryMonthCardModel::StepCountsRole).toMap().value("25").toLongLong(), 5000)
        << "a future day of an available month still enters its tables";
    EXPECT_DOUBLE_EQ(june.data(HistoryMonthCardModel::DayProgressesRole).toMap().value("4").toDouble(), 0.5);

    model.setSelectedYear(2024);
    // No wait before this check: the cards come from the month list at once, while their tables
    // may still be under way.
    ASSERT_EQ(model.monthCards()->rowCount(), 2);
    EXPECT_EQ(model.monthCards()->index(1).data(HistoryMonthCardModel::MonthRole).toDate(), QDate(2024, 12, 1));
    EXPECT_EQ(model.latestMonthScrollId(), "12/2024");
}

TEST_F(HistoryScreenModelTest, ListRowsAreTheSelectedMonthsDaysNewestFirstWithTheirGoalsAndMarks)
{
    Settings::restDays().write({QStringLiteral("2025-06-17")});
    ASSERT_TRUE(repository_->upsert(workout(QStringLiteral("Walking"), at(2025, 6, 16, 7))));
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    records[19].distance = 13.5; // 18 June
    records[19].calories = 640;
    store_->setStepDailyRecords(records);
    HistoryModel& model = open();
    const auto& rows = model.dayRowModel().rows();
    ASSERT_EQ(rows.size(), 18) << "the day after today is left out";
    // Row i is day 18 - i: row 0 is 18 June, row 1 the rest day of the 17th, row 2 the 16th with
    // its walk.
    EXPECT_EQ(rows.first().stepCount, 18000);
    EXPECT_EQ(rows.last().stepCount, 1000);
    EXPECT_EQ(rows.at(1).goal, 8000);
    EXPECT_TRUE(rows.at(1).isRestDay);
    EXPECT_FALSE(rows.at(0).isRestDay);
    EXPECT_TRUE(rows.at(2).hasWorkout);
    EXPECT_FALSE(rows.at(3).hasWorkout);
    // A row's progress is not capped: 18000 / 8000 gives 2.25, while the tables stop at 1.0.
    EXPECT_DOUBLE_EQ(rows.first().progress, 18000.0 / 8000.0);
    EXPECT_DOUBLE_EQ(rows.first().distance, 13.5);
    EXPECT_DOUBLE_EQ(rows.first().calories, 640);

    // The rows of another month come from the days in the store, so they can be read without
    // waiting for that month's tables. February 2025 has no day and gives an empty list.
    model.chooseMonth(QDate(2024, 12, 1));
    ASSERT_EQ(model.dayRowModel().rows().size(), 1);
    EXPECT_EQ(model.dayRowModel().rows().first().stepCount, 3000);
    model.chooseMonth(QDate(2025, 2, 1));
    EXPECT_TRUE(model.dayRowModel().rows().isEmpty());
}

TEST_F(HistoryScreenModelTest, ALiveChangeOfTodaysStepsRebuildsOnlyTodaysMonth)
{
    HistoryModel& model = open();
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    for (StepDailyRecord& record : records)
        if (record.date.date() == QDate(2025, 6, 18))
            record.stepCount += 420;
    // The whole list is handed over again though one day differs; the months that changed have to
    // be found from the records themselves.
    store_->setStepDailyRecords(records);
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(model.cache().lastRebuiltMonths(), (QList<QDate>{QDate(2025, 6, 1)}));
    EXPECT_EQ(model.cache().tables(QDate(2025, 6, 1)).dayStepCounts.value(18), 18420);
    EXPECT_EQ(model.dayRowModel().rows().first().stepCount, 18420);
    // The month list waits for the next appearance.
    records.append(day(at(2025, 1, 9), 100));
    store_->setStepDailyRecords(records);
    ASSERT_TRUE(waitReady());
    EXPECT_FALSE(model.availableMonths().contains(QDate(2025, 1, 1)));
    model.appeared();
    EXPECT_TRUE(model.availableMonths().contains(QDate(2025, 1, 1)));
}

TEST_F(HistoryScreenModelTest, OnlyTheCardsOfChangedMonthsReportAChange)
{
    HistoryModel& model = open();
    model.setSelectedYear(2024);
    ASSERT_TRUE(waitReady()); // the year's tables, built once it is shown
    // Attached after the tables of 2024 are ready, or the signals of that first build could be
    // counted too.
    QSignalSpy changed(model.monthCards(), &QAbstractItemModel::dataChanged);
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    records.first().stepCount = 1; // 3 November 2024
    records.last().stepCount = 2;  // June 2025, not shown
    store_->setStepDailyRecords(records);
    ASSERT_TRUE(waitReady());
    // One signal, for row 0: November changed, December at row 1 did not, and June has no card
    // while 2024 is shown.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(model.monthCards()->index(0).data(HistoryMonthCardModel::StepCountsRole).toMap().value("3").toInt(), 1);
}

// A month runs from its first midnight up to but not including the next one, and a workout is
// placed by its start. The run at 00:00 on 1 December goes to December alone; the yoga at 23:30 on
// 30 November stays in November although it ends at midnight.
TEST_F(HistoryScreenModelTest, AWorkoutStartingAtMidnightOnTheFirstCountsInOneMonth)
{
    ASSERT_TRUE(repository_->upsert(workout(QStringLiteral("Running"), at(2024, 12, 1, 0, 0))));
    ASSERT_TRUE(repository_->upsert(workout(QStringLiteral("Yoga"), at(2024, 11, 30, 23, 30))));
    HistoryModel& model = open();
    model.setSelectedYear(2024);
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(model.cache().tables(QDate(2024, 11, 1)).dayWorkoutTypes, (QMap<int, QStringList>{{30, {"Yoga"}}}));
    EXPECT_EQ(model.cache().tables(QDate(2024, 12, 1)).dayWorkoutTypes, (QMap<int, QStringList>{{1, {"Running"}}}));

    // New workouts reach the tables through the store's workout version.
    ASSERT_TRUE(repository_->upsert(workout(QStringLiteral("Cycling"), at(2025, 6, 2, 8))));
    store_->setWorkoutDataVersion(store_->workoutDataVersion() + 1);
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(model.cache().tables(QDate(2025, 6, 1)).workoutDays(), (QList<int>{2}));
}

// Version 27 shows the calendar whatever is stored, 26 follows the stored mode under the
// navigation toolbar, and 25 follows it without that toolbar.
TEST_F(HistoryScreenModelTest, TheModeShownFollowsTheSystemVersionAndTheStoredChoice)
{
    vexlo::SystemVersion::setMajorVersion(27);
    settings_.setHistoryViewMode(QStringLiteral("list"));
    HistoryModel& model = open();
    EXPECT_EQ(model.effectiveViewModeText(), "calendar");
    EXPECT_EQ(model.title(), "2025");
    EXPECT_FALSE(model.showsViewModeMenu());
    EXPECT_TRUE(model.usesNavigationToolbar());

    // Attached before the year, day and version changes, so the single request counted at the end
    // also shows that none of those scrolled.
    QSignalSpy scroll(&model, &HistoryModel::scrollToMonthRequested);
    model.setSelectedYear(2024);
    model.setSelectedDate(at(2024, 12, 24));
    vexlo::SystemVersion::setMajorVersion(26);
    EXPECT_EQ(model.effectiveViewModeText(), "list");
    // The list is titled by its selected month, still June 2025, and not by the year 2024 chosen
    // for the calendar.
    EXPECT_EQ(model.title(), "June 2025");
    EXPECT_FALSE(model.selectedDate().isValid()) << "a change of mode clears the picked day";
    EXPECT_EQ(model.viewModeMenuSymbol(), "list.bullet");

    vexlo::SystemVersion::setMajorVersion(25);
    EXPECT_FALSE(model.usesNavigationToolbar());
    // The toggle shows the mode it leads to, calendar while the list is on; the menu's symbol
    // above shows the mode in use.
    EXPECT_EQ(model.modeToggleSymbol(), "calendar");
    model.toggleViewMode();
    EXPECT_EQ(settings_.historyViewMode(), "calendar");
    EXPECT_EQ(model.selectedYear(), 2025) << "switching to the calendar shows the current year";
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_EQ(scroll.at(0).at(0).toString(), "6/2025");
    EXPECT_EQ(model.modeToggleSymbol(), "list.bullet");
}

TEST_F(HistoryScreenModelTest, ControlsFollowTheWidthAndTheNumberOfYears)
{
    vexlo::SystemVersion::setMajorVersion(26);
    HistoryModel& model = open();
    // Both menus stay hidden until a width is set. Then 393 brings the months menu and 1024 the
    // years menu, one in place of the other.
    EXPECT_FALSE(model.showsMonthsMenu()) << "no width known yet";
    EXPECT_FALSE(model.showsYearsMenu());
    model.setWindowWidth(393);
    EXPECT_TRUE(model.showsMonthsMenu());
    EXPECT_FALSE(model.showsYearsMenu());
    model.setWindowWidth(1024);
    EXPECT_FALSE(model.showsMonthsMenu());
    EXPECT_TRUE(model.showsYearsMenu());
    EXPECT_TRUE(model.showsYearChips());
    EXPECT_TRUE(model.showsCloseButton());
    model.setDismissible(false); // a tab
    EXPECT_FALSE(model.showsCloseButton());
    model.setDismissible(true);
    model.setHasColumnSelection(true);
    EXPECT_FALSE(model.showsCloseButton());

    // Years come newest first, and so do the months within one: 2024 gives December, then
    // November. The selected month, June 2025, marks its own chip.
    const QList<YearChipGroup> groups = model.yearGroups();
    ASSERT_EQ(groups.size(), 2);
    const YearChipGroup& first = groups.first();
    EXPECT_EQ(first.text, "2025");
    const QList<MonthChip> months2024 = groups.at(1).months;
    ASSERT_EQ(months2024.size(), 2);
    EXPECT_EQ(months2024.first().menuText, "December");
    EXPECT_EQ(months2024.first().chipText, "Dec");
    EXPECT_TRUE(first.months.first().selected);
    EXPECT_FALSE(months2024.first().selected);
    const QList<YearChip> years = model.years();
    ASSERT_EQ(years.size(), 2);
    EXPECT_TRUE(years.at(0).selected);
    EXPECT_EQ(years.at(1).year, 2024);
}

// Month entries carry a key of year and month, year entries a number. The month key goes back
// through chooseMonthKey(), which turns 2024-11 into the first midnight of November.
TEST_F(HistoryScreenModelTest, MenusHoldTheMonthsYearsAndModesAndHandBackWhatWasChosen)
{
    vexlo::SystemVersion::setMajorVersion(26);
    HistoryModel& model = open();
    const QList<MenuSection> months = model.monthsMenu();
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months.at(0).title, "2025");
    const QList<MenuEntry> items2024 = months.at(1).items;
    ASSERT_EQ(items2024.size(), 2);
    EXPECT_EQ(items2024.at(1).text, "November");
    EXPECT_EQ(items2024.at(1).value.toString(), "2024-11");

    const QList<MenuSection> modes = model.viewModeMenu();
    ASSERT_EQ(modes.size(), 1);
    EXPECT_EQ(modes.at(0).title, "View mode");
    const QList<MenuEntry> modeItems = modes.at(0).items;
    ASSERT_EQ(modeItems.size(), 2);
    EXPECT_EQ(modeItems.at(0).text, "List");
    EXPECT_EQ(modeItems.at(0).symbol, "list.bullet");
    EXPECT_FALSE(modeItems.at(0).selected);
    EXPECT_TRUE(modeItems.at(1).selected);

    const QList<MenuEntry> years = model.yearsMenu().at(0).items;
    ASSERT_EQ(years.size(), 2);
    EXPECT_EQ(years.at(1).value.toInt(), 2024);

    model.chooseMonthKey(QStringLiteral("2024-11"));
    EXPECT_EQ(model.selectedMonth(), at(2024, 11, 1, 0, 0));
    // A key has to be exactly a year and a month: month 13, a plain word and a full date with a
    // day are each ignored, and November stays selected.
    for (const char* bad : {"2024-13", "junk", "2024-11-05", ""}) {
        model.chooseMonthKey(QString::fromLatin1(bad));
        EXPECT_EQ(model.selectedMonth(), at(2024, 11, 1, 0, 0)) << bad;
    }
}

TEST_F(HistoryScreenModelTest, TheSelectedDayCardNeedsARecordAndNoColumn)
{
    HistoryModel& model = open();
    EXPECT_FALSE(model.showsSelectedDayCard());
    // Picked at 9:00 while the record says 21:00: the two are matched by calendar day, and 12 June
    // gives 12 * 1000 steps.
    model.pickCalendarDay(at(2025, 6, 12, 9));
    EXPECT_TRUE(model.showsSelectedDayCard());
    EXPECT_EQ(model.selectedDay().stepCount, 12000);
    EXPECT_EQ(model.selectedDay().goal, 8000);
    model.pickCalendarDay(at(2025, 5, 30));
    EXPECT_TRUE(model.selectedDate().isValid()) << "the day stays picked";
    EXPECT_FALSE(model.showsSelectedDayCard()) << "but it has no record";
    model.pickCalendarDay(at(2025, 6, 2));
    model.clearSelectedDate();
    EXPECT_FALSE(model.showsSelectedDayCard());
    EXPECT_FALSE(model.selectedDate().isValid());

    model.pickCalendarDay(at(2025, 6, 2));
    model.setHasColumnSelection(true);
    EXPECT_FALSE(model.showsSelectedDayCard()) << "the column's owner shows the day";
}

TEST_F(HistoryScreenModelTest, InAColumnPicksGoToTheOwnerAndAClearedPickChangesNothing)
{
    HistoryModel& model = open();
    model.setHasColumnSelection(true);
    // The owner's day and the model's own pick are kept apart: in a column a pick is sent out
    // through columnSelectionEdited, and calendarSelection() keeps 3 June until the owner sets
    // another.
    model.setColumnSelection(at(2025, 6, 3));
    // The stored granularity counts in a column; outside it the calendar goes by days, as the last
    // check shows with the same setting in place.
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    EXPECT_EQ(model.calendarViewMode(), "weekly");
    QSignalSpy edited(&model, &HistoryModel::columnSelectionEdited);
    model.pickCalendarDay(at(2025, 6, 9));
    model.pickCalendarDay(QDateTime());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toDateTime(), at(2025, 6, 9));
    EXPECT_EQ(model.calendarSelection(), at(2025, 6, 3)) << "the owner writes the column's date back";
    EXPECT_FALSE(model.selectedDate().isValid());
    model.setHasColumnSelection(false);
    EXPECT_EQ(model.calendarViewMode(), "daily");
}

TEST_F(HistoryScreenModelTest, ChoosingAMonthScrollsToItsCardOnlyWhenTheYearShownHasIt)
{
    HistoryModel& model = open();
    model.setSelectedYear(2024);
    QSignalSpy scroll(&model, &HistoryModel::scrollToMonthRequested);
    model.chooseMonth(QDate(2024, 11, 1));
    model.chooseMonth(QDate(2025, 6, 1));
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_EQ(scroll.at(0).at(0).toString(), "11/2024");
    EXPECT_EQ(model.selectedYear(), 2024) << "a month of another year leaves the year shown";

    model.jumpToLatest();
    ASSERT_EQ(scroll.count(), 2);
    EXPECT_EQ(scroll.at(1).at(0).toString(), "12/2024") << "the latest month of the year shown";
    model.setSelectedYear(2023);
    model.jumpToLatest();
    EXPECT_EQ(scroll.count(), 2) << "a year without months has nothing to jump to";
}

TEST_F(HistoryScreenModelTest, TheJumpButtonShowsOnlyInCalendarModeWhileTheLatestMonthIsOffScreen)
{
    vexlo::SystemVersion::setMajorVersion(26);
    HistoryModel& model = open();
    EXPECT_FALSE(model.showsJumpButton());
    model.setCurrentMonthOffScreen(true);
    EXPECT_TRUE(model.showsJumpButton());
    settings_.setHistoryViewMode(QStringLiteral("list"));
    EXPECT_TRUE(model.currentMonthOffScreen());
    EXPECT_FALSE(model.showsJumpButton());
}

TEST_F(HistoryScreenModelTest, RestDayAndGoalChangesReachTheTablesAndRows)
{
    HistoryModel& model = open();
    model.setSelectedYear(2024);
    ASSERT_TRUE(waitReady());
    Settings::restDays().write({QStringLiteral("2024-11-03")});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(model.cache().lastRebuiltMonths(), (QList<QDate>{QDate(2024, 11, 1)}));
    EXPECT_EQ(model.cache().tables(QDate(2024, 11, 1)).restDays, (QList<int>{3}));

    // The entry dated 10 June brings the goal to 4000 for the days after it. Earlier days keep
    // 8000: 2 June has 2000 / 8000 = 0.25 and 3 June 0.375. 11 June with 11000 steps is over
    // either goal and shows the cap at 1.0; the newest row, 18 June, shows the 4000 itself.
    Settings::goalChangeLog().write({{QStringLiteral("2025-06-10"), 4000}});
    ASSERT_TRUE(waitReady());
    EXPECT_DOUBLE_EQ(model.cache().tables(QDate(2025, 6, 1)).dayProgresses.value(2), 2000.0 / 8000.0);
    EXPECT_DOUBLE_EQ(model.cache().tables(QDate(2025, 6, 1)).dayProgresses.value(3), 3000.0 / 8000.0);
    EXPECT_DOUBLE_EQ(model.cache().tables(QDate(2025, 6, 1)).dayProgresses.value(11), 1.0);
    EXPECT_EQ(model.dayRowModel().rows().first().goal, 4000);
}

TEST_F(HistoryScreenModelTest, TablesAreBuiltForTheMonthsShownAndKeptUpToDateOnceShown)
{
    // A workout on the year's first instant belongs to January, which has no step day: not a month of the screen.
    ASSERT_TRUE(repository_->upsert(workout(QStringLiteral("Running"), at(2025, 1, 1, 0, 0))));
    ASSERT_TRUE(repository_->upsert(workout(QStringLiteral("Yoga"), at(2024, 12, 31, 23, 59))));
    HistoryModel& model = open();
    EXPECT_EQ(model.cache().allTables().keys(), (QList<QDate>{QDate(2025, 6, 1)})) << "only the year opened on";

    // Another year: its months are built when it is shown, and the months shown before stay.
    model.setSelectedYear(2024);
    // Read straight after the change, with no events run: the flag has to drop at once, which
    // waitReady() depends on.
    EXPECT_FALSE(model.tablesReady());
    ASSERT_TRUE(waitReady());
    QList<QDate> built = model.cache().allTables().keys();
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (QList<QDate>{QDate(2024, 11, 1), QDate(2024, 12, 1), QDate(2025, 6, 1)}));
    EXPECT_EQ(model.cache().lastRebuiltMonths(), (QList<QDate>{QDate(2024, 11, 1), QDate(2024, 12, 1)}));
    EXPECT_EQ(model.cache().tables(QDate(2024, 12, 1)).dayWorkoutTypes, (QMap<int, QStringList>{{31, {"Yoga"}}}));
    ASSERT_EQ(model.monthCards()->rowCount(), 2);
    EXPECT_EQ(model.monthCards()->index(0).data(HistoryMonthCardModel::StepCountsRole).toMap().value("3").toInt(),
              9000);

    // A year without months asks for nothing; the year shown again builds nothing again.
    model.setSelectedYear(2023);
    // Checked without a wait, as is the return to 2025: neither needs a build, one having no
    // months and the other its tables already.
    EXPECT_TRUE(model.tablesReady());
    EXPECT_EQ(model.monthCards()->rowCount(), 0);
    model.setSelectedYear(2025);
    EXPECT_TRUE(model.tablesReady());

    // A change arriving while another year is on show still reaches a month shown before.
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    records.first().stepCount = 4321; // 3 November 2024
    store_->setStepDailyRecords(records);
    ASSERT_TRUE(waitReady());
    // 2025 is on show, yet November 2024 is rebuilt, since its tables exist from the earlier visit
    // and would otherwise go stale.
    EXPECT_EQ(model.cache().lastRebuiltMonths(), (QList<QDate>{QDate(2024, 11, 1)}));
    EXPECT_EQ(model.cache().tables(QDate(2024, 11, 1)).dayStepCounts.value(3), 4321);
}

TEST_F(HistoryScreenModelTest, AMonthChosenInTheListOrAColumnsDayGetsItsTables)
{
    ASSERT_TRUE(repository_->upsert(workout(QStringLiteral("Hiking"), at(2024, 12, 24, 9))));
    HistoryModel& model = open();
    // The year shown remains 2025, so the list's month has to bring in its own tables; without
    // them the day would appear but its hike would not.
    model.chooseMonth(QDate(2024, 12, 1));
    ASSERT_TRUE(waitReady());
    ASSERT_EQ(model.dayRowModel().rows().size(), 1);
    EXPECT_TRUE(model.dayRowModel().rows().first().hasWorkout) << "the rows read the month's tables once built";

    model.setHasColumnSelection(true);
    model.setColumnSelection(at(2024, 11, 3, 12));
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(model.cache().allTables().contains(QDate(2024, 11, 1)));
}

TEST_F(HistoryScreenModelTest, TheRowsFollowANewListOfDaysFromTheStore)
{
    HistoryModel& model = open();
    ASSERT_EQ(model.dayRowModel().rows().size(), 18);
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    records.removeIf([](const StepDailyRecord& record) { return record.date.date() == QDate(2025, 6, 10); });
    store_->setStepDailyRecords(records);
    EXPECT_EQ(model.dayRowModel().rows().size(), 17);
    // Put at the front, out of date order, the day still lands in its place: row 8 is day 18 - 8 =
    // 10.
    records.prepend(day(at(2025, 6, 10, 21), 777));
    store_->setStepDailyRecords(records);
    ASSERT_EQ(model.dayRowModel().rows().size(), 18);
    EXPECT_EQ(model.dayRowModel().rows().at(8).stepCount, 777);
}

TEST_F(HistoryScreenModelTest, ADayAddedWhileShownJoinsItsMonthAndEveryScreenReadsTheStoresOneIndex)
{
    HistoryModel& first = open();
    const QTimeZone zone = Calendar::current().timeZone;
    const auto index = store_->stepMonthIndex(zone);
    EXPECT_EQ(store_->stepMonthIndex(zone), index) << "asked again over the same days: the same index";

    QList<StepDailyRecord> records = store_->stepDailyRecords();
    records.append(day(at(2025, 3, 5, 9), 4321));
    store_->setStepDailyRecords(records);
    ASSERT_TRUE(waitReady());
    EXPECT_NE(store_->stepMonthIndex(zone), index) << "new days, a new index";
    first.appeared();
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(first.availableMonths().contains(QDate(2025, 3, 1)));
    first.setSelectedMonth(at(2025, 3, 1, 0, 0));
    ASSERT_TRUE(waitReady());
    ASSERT_EQ(first.dayRowModel().rows().size(), 1);
    EXPECT_EQ(first.dayRowModel().rows().first().stepCount, 4321);

    // Another screen over the same days finds the month at once, through the same index.
    HistoryModel second(*store_, settings_, *workouts_, platform_);
    // A second model with a cache of its own. It needs its own wait, because waitReady() looks at
    // model_; as a local it is gone before TearDown takes down the store.
    second.appeared();
    ASSERT_TRUE(test::processEventsUntil([&] { return second.tablesReady(); }, 10000));
    EXPECT_EQ(second.availableMonths(), first.availableMonths());
    EXPECT_EQ(second.cache().tables(QDate(2025, 6, 1)).dayStepCounts.value(18), 18000);
}

TEST_F(HistoryScreenModelTest, ATimeZoneChangeSortsTheDaysIntoTheNewZonesMonths)
{
    // 23:30 UTC on the last of April is the first of May in Berlin.
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    records.append(day(QDateTime(QDate(2025, 4, 30), QTime(23, 30), QTimeZone::utc()), 6543));
    store_->setStepDailyRecords(records);
    // The pinned calendar outlives the model, so the settings found here are kept and pinned again
    // at the end.
    const CalendarSettings before = Calendar::current();
    CalendarSettings utc = before;
    utc.timeZone = QTimeZone::utc();
    Calendar::pinForTesting(utc);
    HistoryModel& model = open();
    EXPECT_TRUE(model.availableMonths().contains(QDate(2025, 4, 1)));
    EXPECT_FALSE(model.availableMonths().contains(QDate(2025, 5, 1)));

    CalendarSettings berlin = utc;
    berlin.timeZone = QTimeZone("Europe/Berlin");
    Calendar::pinForTesting(berlin);
    // 23:30 UTC is 01:30 in Berlin's summer time, two hours ahead. The record moves from April to
    // May with the days in the store untouched, so the new zone alone must renew the month list.
    model.appeared();
    ASSERT_TRUE(waitReady());
    EXPECT_FALSE(model.availableMonths().contains(QDate(2025, 4, 1)));
    EXPECT_TRUE(model.availableMonths().contains(QDate(2025, 5, 1)));
    model.setSelectedMonth(QDateTime(QDate(2025, 5, 1), QTime(0, 0), berlin.timeZone));
    ASSERT_TRUE(waitReady());
    ASSERT_EQ(model.dayRowModel().rows().size(), 1);
    EXPECT_EQ(model.dayRowModel().rows().first().stepCount, 6543);
    EXPECT_EQ(model.cache().tables(QDate(2025, 5, 1)).dayStepCounts.value(1), 6543);
    Calendar::pinForTesting(before);
}

} // namespace
} // namespace vexlo::history

/*
 * Pins down the date strip at two levels: the free functions that turn a view mode, the current
 * time, the earliest record and the week start into unit dates, and the item model that shows
 * those units. The model tests join a store over a fake health store, the settings and a tab
 * model, with the clock pinned to 2 January 2026 so that row numbers can be worked out by hand.
 * Changes go in through the settings, the tab model or the strip itself, and come back out as
 * roles, rebuild signals and the selected dates of tab and store.
 */
#include "app/home/dashboard/HorizontalCalendarModel.h"

#include "app/home/HomeModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::HorizontalCalendar;
using test::at;

namespace {

// Reads the day through the same calendar that the units are built with, so a comparison drops the
// time of day without bringing in another time zone.
QDate dayOf(const QDateTime& date)
{
    return DayCalendar::current().dayOf(date);
}

// Asks the calendar where the day starts instead of assuming 00:00, so the expected moments follow
// the rules of the calendar handed to the functions under test.
QDateTime midnight(int year, int month, int day)
{
    return DayCalendar::current().startOfDay(QDate(year, month, day));
}

TEST(HorizontalCalendarUnits, DailyHoldsTheLast120DaysEndingToday)
{
    // Today counts as one of the 120, so the first unit lies 119 days back: from 10 March 2025
    // that is 11 November 2024. The 15:00 in the current time must not show up in the units.
    const QList<QDateTime> units =
        timeUnits(CalendarViewMode::daily, at(2025, 3, 10, 15), std::nullopt, u"Sunday", DayCalendar::current());
    ASSERT_EQ(units.size(), 120);
    EXPECT_EQ(units.first(), midnight(2024, 11, 11));
    EXPECT_EQ(units.last(), midnight(2025, 3, 10));
}

TEST(HorizontalCalendarUnits, WeeklyHolds52WeekStartsByTheOneWeekStartRule)
{
    // 2025-03-12 is a Wednesday.
    const std::pair<const char*, int> cases[] = {{"Sunday", 7}, {"Monday", 1}, {"Saturday", 1}, {"sunday", 1}};
    // The weekday numbers are Qt's, 1 for Monday and 7 for Sunday. Only the exact text "Sunday"
    // gives a Sunday week in these cases; "Saturday" and the lower-case "sunday" both fall back to
    // Monday.
    for (const auto& [weekStart, weekday] : cases) {
        const QList<QDateTime> units = timeUnits(CalendarViewMode::weekly, at(2025, 3, 12, 9), std::nullopt,
                                                 QString::fromLatin1(weekStart), DayCalendar::current());
        ASSERT_EQ(units.size(), 52) << weekStart;
        for (const QDateTime& unit : units) {
            EXPECT_EQ(dayOf(unit).dayOfWeek(), weekday) << weekStart;
            EXPECT_EQ(unit.time(), QTime(0, 0)) << weekStart;
        }
        // The last unit is the start of the week that holds Wednesday 12 March: Sunday the 9th or
        // Monday the 10th, never a day after today.
        EXPECT_EQ(dayOf(units.last()), weekday == 7 ? QDate(2025, 3, 9) : QDate(2025, 3, 10)) << weekStart;
        // Both ends belong to the 52 weeks, so the first lies 51 weeks before the last.
        EXPECT_EQ(dayOf(units.first()), dayOf(units.last()).addDays(-7 * 51)) << weekStart;
    }
}

TEST(HorizontalCalendarUnits, MonthlyReachesBackToTheEarliestRecord)
{
    // A past month is expected as its last day and the current month as today, so the last entry
    // of days equals the day of now.
    struct Case
    {
        const char* name;
        QDateTime now;
        std::optional<QDateTime> earliest;
        QList<QDate> days;
    };
    // The first row keeps two cells although its record lies in the current month: the previous
    // month is there even without data. The rows with days such as the 20th, the 30th and the 31st
    // catch a count made from whole months between two dates, or a step by month from a day that
    // shorter months lack. From 31 January to 30 April the cells must still end on 31, 28, 31 and
    // 30.
    const Case cases[] = {
        {"earliest in the current month", at(2025, 3, 10), at(2025, 3, 2), {QDate(2025, 2, 28), QDate(2025, 3, 10)}},
        {"earliest in the previous month", at(2025, 3, 31), at(2025, 2, 1), {QDate(2025, 2, 28), QDate(2025, 3, 31)}},
        {"earliest later in its month than today",
         at(2025, 3, 10),
         at(2025, 1, 20),
         {QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 10)}},
        {"earliest earlier in its month",
         at(2025, 3, 25),
         at(2025, 1, 20),
         {QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 25)}},
        {"31 January seen on 30 April",
         at(2025, 4, 30),
         at(2025, 1, 31, 18),
         {QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30)}},
        {"across the turn of the year",
         at(2025, 1, 2),
         at(2024, 11, 30),
         {QDate(2024, 11, 30), QDate(2024, 12, 31), QDate(2025, 1, 2)}},
        {"leap February", at(2024, 3, 1), at(2024, 1, 15), {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 1)}},
    };
    for (const Case& c : cases) {
        const QList<QDateTime> units =
            timeUnits(CalendarViewMode::monthly, c.now, c.earliest, u"Sunday", DayCalendar::current());
        QList<QDate> days;
        for (const QDateTime& unit : units)
            days.append(dayOf(unit));
        EXPECT_EQ(days, c.days) << c.name;
    }

    // Without records: the same month a year back to today, 13 cells.
    const QList<QDateTime> units =
        timeUnits(CalendarViewMode::monthly, at(2025, 3, 10, 15), std::nullopt, u"Sunday", DayCalendar::current());
    // March 2024 to March 2025 with both ends counted. The first cell is 31 March 2024 and not the
    // 10th, because a past month is shown by its last day.
    ASSERT_EQ(units.size(), 13);
    EXPECT_EQ(dayOf(units.first()), QDate(2024, 3, 31));
    EXPECT_EQ(units.last(), midnight(2025, 3, 10)) << "the current month carries today";
}

TEST(HorizontalCalendarUnits, UnitDateAndSelection)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = at(2025, 3, 10, 15);
    // A day is its own unit and comes back unchanged, with its time.
    EXPECT_EQ(unitDate(CalendarViewMode::daily, at(2025, 2, 3, 8), now, u"Sunday", calendar), at(2025, 2, 3, 8));
    // 5 February 2025 is a Wednesday, so the week's unit is Sunday the 2nd or Monday the 3rd. The
    // time of day, 8:00, is carried over, unlike in the list of units, which holds starts of days.
    EXPECT_EQ(unitDate(CalendarViewMode::weekly, at(2025, 2, 5, 8), now, u"Sunday", calendar), at(2025, 2, 2, 8));
    EXPECT_EQ(unitDate(CalendarViewMode::weekly, at(2025, 2, 5, 8), now, u"Monday", calendar), at(2025, 2, 3, 8));
    // A past month gives the start of its last day and drops the time, while the current month
    // gives the passed time itself, 15:00 included.
    EXPECT_EQ(unitDate(CalendarViewMode::monthly, at(2025, 2, 5, 8), now, u"Sunday", calendar), midnight(2025, 2, 28));
    EXPECT_EQ(unitDate(CalendarViewMode::monthly, at(2025, 3, 2, 8), now, u"Sunday", calendar), now);

    struct Case
    {
        CalendarViewMode mode;
        QDateTime unit;
        QDateTime selected;
        bool expected;
    };
    // The pairs sit on the edges of each unit. The Sunday week of 9 March takes in the 15th at
    // 22:00 but not the 16th at midnight, and February 2024 is not selected by a date in February
    // 2025, so a month is compared together with its year.
    const Case cases[] = {
        {CalendarViewMode::daily, midnight(2025, 3, 9), at(2025, 3, 9, 23, 59), true},
        {CalendarViewMode::daily, midnight(2025, 3, 9), midnight(2025, 3, 10), false},
        {CalendarViewMode::weekly, midnight(2025, 3, 9), at(2025, 3, 15, 22), true},
        {CalendarViewMode::weekly, midnight(2025, 3, 9), midnight(2025, 3, 16), false},
        {CalendarViewMode::monthly, midnight(2025, 2, 28), midnight(2025, 2, 1), true},
        {CalendarViewMode::monthly, midnight(2024, 2, 29), midnight(2025, 2, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSelected(c.mode, c.unit, c.selected, u"Sunday", calendar), c.expected)
            << c.unit.toString().toStdString() << " " << c.selected.toString().toStdString();
}

TEST(HorizontalCalendarUnits, WeekDayNumbersRunOverTheMonthEnd)
{
    const DayCalendar calendar = DayCalendar::current();
    // 29 June 2025 is a Sunday, so its week ends on 5 July and the text shows bare day numbers
    // without a month.
    EXPECT_EQ(weekDayNumbersText(midnight(2025, 6, 29), u"Sunday", calendar), QStringLiteral("29-5"));
    // The date given need not be the first day of its week: Wednesday the 12th is first taken back
    // to Monday the 10th.
    EXPECT_EQ(weekDayNumbersText(midnight(2025, 3, 12), u"Monday", calendar), QStringLiteral("10-16"));
}

TEST(HorizontalCalendarUnits, CellIdentitiesUseTheCalendarYearAcrossTheYearEnd)
{
    const DayCalendar calendar = DayCalendar::current();
    // 29 December 2025 lies in the first week of 2026 by week numbering; its cell is still 2025's.
    EXPECT_EQ(cellIdentity(midnight(2025, 12, 29), calendar), QStringLiteral("2025-12-29"));
    // 30 December 2024 belongs to week 1 of 2025 by ISO numbering, and 1 January 2027 to week 53
    // of 2026, so a week-based year would be wrong in both directions.
    EXPECT_EQ(cellIdentity(midnight(2024, 12, 30), calendar), QStringLiteral("2024-12-30"));
    EXPECT_EQ(cellIdentity(midnight(2027, 1, 1), calendar), QStringLiteral("2027-01-01"));

    // Two year ends in one strip: every cell's identity is its own.
    const QList<QDateTime> units =
        timeUnits(CalendarViewMode::monthly, at(2027, 1, 5), at(2025, 1, 10), u"Sunday", calendar);
    // A set drops repeats, so equal sizes prove that no two cells share an identity.
    QSet<QString> identities;
    for (const QDateTime& unit : units)
        identities.insert(cellIdentity(unit, calendar));
    EXPECT_EQ(identities.size(), units.size());
    const QList<QDateTime> days = timeUnits(CalendarViewMode::daily, at(2026, 1, 3), std::nullopt, u"Sunday", calendar);
    identities.clear();
    for (const QDateTime& unit : days)
        identities.insert(cellIdentity(unit, calendar));
    EXPECT_EQ(identities.size(), days.size());
    EXPECT_TRUE(identities.contains(QStringLiteral("2025-12-31")));
    EXPECT_TRUE(identities.contains(QStringLiteral("2026-01-01")));
}

// Gives the model tests a store with three recorded days around the goal of 8000 and a tab model
// over it. The store is built in SetUp and not as a plain member, because the records must be
// written first.
class HorizontalCalendarModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings outlast a single test, so a goal, week start or view mode left by an
        // earlier one would otherwise change the units here.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        settings_.setStepGoal(8000);
        QList<StepDailyRecord> records;
        records.append(test::day(at(2025, 12, 28), 8000));  // at the goal
        records.append(test::day(at(2025, 12, 29), 7999));  // one short
        records.append(test::day(at(2025, 12, 31), 12000)); // over
        // The records go in encoded, under the key the store loads from, before the store is
        // constructed and begins the rebuild awaited below.
        settingsSuite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(records));
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        QSignalSpy rebuilt(store_.get(), &DataStore::cachesRebuilt);
        // The rebuild ends through the event loop, so events are run until its signal comes, for
        // at most five seconds. If it does not come, SetUp stops here, GoogleTest skips the test
        // body and TearDown still runs with an empty screen_.
        ASSERT_TRUE(test::processEventsUntil([&] { return rebuilt.count() >= 1; }, 5000));
        screen_ = std::make_unique<HomeModel>(*store_, settings_, platform_, appearance_);
    }

    void TearDown() override
    {
        // The order counts. The tab model was given the store by reference and goes before it, and
        // the thread pool is waited for before the main thread is drained, because a worker still
        // running could post more work to it.
        screen_.reset();
        store_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
    }

    // An invalid QVariant also turns into an empty string, so an empty result means that the role
    // has no text to show, not that it is set.
    QString text(const HorizontalCalendarModel& model, int row, int role)
    {
        return model.data(model.index(row), role).toString();
    }

    // First among the members, so the time is pinned before the others are constructed and stays
    // pinned until they are destroyed.
    test::PinnedClock clock_{at(2026, 1, 2, 10)};
    test::FakeHealthStore health_;
    SettingsManager settings_;
    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    ui::Appearance appearance_{nullptr};
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<HomeModel> screen_;
};

TEST_F(HorizontalCalendarModelTest, BuildsTheCellsAndCentresTheSelectedDate)
{
    HorizontalCalendarModel model;
    // Follows the model's signals and aborts on the first breach of the item model rules, for
    // example a reset that is begun and not ended.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setScreen(screen_.get());
    screen_->setSelectedDate(at(2025, 12, 29, 16));
    // Attached after the screen and the date are set, so the count covers just the explicit
    // rebuild.
    QSignalSpy rebuilt(&model, &HorizontalCalendarModel::rebuilt);
    model.rebuild();
    ASSERT_EQ(model.count(), 120);
    ASSERT_EQ(rebuilt.count(), 1);
    const int row = rebuilt.at(0).at(0).toInt();
    // Today, 2 January 2026, is row 119, and 29 December lies four days before it.
    EXPECT_EQ(row, 115);
    EXPECT_EQ(model.selectedIndex(), row);
    EXPECT_EQ(text(model, row, HorizontalCalendarModel::IdentityRole), QStringLiteral("2025-12-29"));
    EXPECT_EQ(store_->selectedDate(), at(2025, 12, 29, 16)) << "the strip hands the store its unit date";

    EXPECT_EQ(text(model, row, HorizontalCalendarModel::UpperTextRole), QStringLiteral("Mon"));
    EXPECT_EQ(text(model, row, HorizontalCalendarModel::LowerTextRole), QStringLiteral("29"));
    EXPECT_EQ(text(model, row, HorizontalCalendarModel::LowerSuffixRole), QString());
    // Row 118 is 1 January: the first day of a month carries a suffix, where the 29th above has
    // none.
    EXPECT_EQ(text(model, row + 3, HorizontalCalendarModel::LowerTextRole), QStringLiteral("1"));
    EXPECT_EQ(text(model, row + 3, HorizontalCalendarModel::LowerSuffixRole), QStringLiteral("/1"));
    EXPECT_TRUE(model.data(model.index(row), HorizontalCalendarModel::SelectedRole).toBool());
    EXPECT_FALSE(model.data(model.index(row - 1), HorizontalCalendarModel::SelectedRole).toBool());

    // The goal dots: at the goal counts, one step short does not.
    EXPECT_TRUE(model.data(model.index(row - 1), HorizontalCalendarModel::GoalReachedRole).toBool());
    EXPECT_FALSE(model.data(model.index(row), HorizontalCalendarModel::GoalReachedRole).toBool());
    EXPECT_TRUE(model.data(model.index(row + 2), HorizontalCalendarModel::GoalReachedRole).toBool());
    EXPECT_EQ(text(model, row - 1, HorizontalCalendarModel::AccessibleNameRole),
              QStringLiteral("Sunday, December 28, goal reached"));
}

TEST_F(HorizontalCalendarModelTest, AGoalLoggedAfterADayLeavesItsDotAlone)
{
    HorizontalCalendarModel model;
    model.setScreen(screen_.get());
    model.rebuild();
    const int row = model.rowOf(at(2025, 12, 28));
    ASSERT_GE(row, 0);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // The only entry starts on 30 December, so 28 December has no logged goal and is measured
    // against the current one: 8000 steps miss 20000 and the dot goes out.
    Settings::goalChangeLog().write({GoalChangeEntry{QStringLiteral("2025-12-30"), 20000}});
    settings_.setStepGoal(20000);
    EXPECT_GE(changes.count(), 1);
    EXPECT_FALSE(model.data(model.index(row), HorizontalCalendarModel::GoalReachedRole).toBool())
        << "before the log, a day counts against the current goal";
    // With an entry from 1 January 2025 the latest goal not after 28 December is 8000, which the
    // day's 8000 steps meet, although the current goal is still 20000.
    Settings::goalChangeLog().write(
        {GoalChangeEntry{QStringLiteral("2025-01-01"), 8000}, GoalChangeEntry{QStringLiteral("2025-12-30"), 20000}});
    EXPECT_TRUE(model.data(model.index(row), HorizontalCalendarModel::GoalReachedRole).toBool())
        << "the goal in force on the day decides";
}

TEST_F(HorizontalCalendarModelTest, TappingAUnitWritesItsDateAndAModeChangeRebuildsAroundTheSelection)
{
    HorizontalCalendarModel model;
    model.setScreen(screen_.get());
    model.rebuild();
    QSignalSpy rebuilt(&model, &HorizontalCalendarModel::rebuilt);

    settings_.setWeekStartsOn(QStringLiteral("Monday"));
    ASSERT_EQ(rebuilt.count(), 1) << "the week start changes which days are units";
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    ASSERT_EQ(rebuilt.count(), 2);
    ASSERT_EQ(model.count(), 52);
    // Row 51 is the current Monday week, 29 December to 4 January, so row 50 starts on the 22nd.
    model.choose(50);
    EXPECT_EQ(screen_->selectedDate(), midnight(2025, 12, 22)) << "a week's unit is the start of its first day";
    EXPECT_EQ(text(model, 50, HorizontalCalendarModel::UpperTextRole), QStringLiteral("Dec"));
    EXPECT_EQ(text(model, 51, HorizontalCalendarModel::LowerTextRole), QStringLiteral("29-4"));

    settings_.setCalendarViewMode(QStringLiteral("monthly"));
    ASSERT_EQ(rebuilt.count(), 3);
    // The earliest record is in December 2025: November and the months since.
    ASSERT_EQ(model.count(), 2);
    // Row 0 is December 2025 and row 1 January 2026. The selection still comes from the week
    // chosen above, 22 December, and so falls in row 0.
    EXPECT_EQ(rebuilt.last().at(0).toInt(), 0) << "centred on the selected date's month";
    EXPECT_EQ(store_->selectedDate(), midnight(2025, 12, 31)) << "the store loads the month's unit date";
    EXPECT_EQ(text(model, 0, HorizontalCalendarModel::UpperTextRole), QStringLiteral("2025"));
    EXPECT_EQ(text(model, 0, HorizontalCalendarModel::LowerTextRole), QStringLiteral("Dec"));
    model.choose(1);
    EXPECT_EQ(screen_->selectedDate(), midnight(2026, 1, 2)) << "the current month's unit is today";
    model.choose(7); // out of range: nothing
    EXPECT_EQ(screen_->selectedDate(), midnight(2026, 1, 2));
}

TEST_F(HorizontalCalendarModelTest, FollowsTheModesOfATabWhoseStoreAndSettingsCameAfterTheStrip)
{
    // As the tab makes them in QML: the strip gets the tab's model before the model gets its store and settings.
    HomeModel screen(nullptr);
    screen.setPlatform(&platform_);
    screen.setAppearance(&appearance_);
    HorizontalCalendarModel model;
    model.setScreen(&screen);
    // Works without a store or settings: the strip falls back to days.
    model.rebuild();
    ASSERT_EQ(model.count(), 120);
    screen.setDataStoreObject(store_.get());
    screen.setSettingsObject(&settings_);
    QSignalSpy rebuilt(&model, &HorizontalCalendarModel::rebuilt);

    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    // Exactly one: a settings signal connected twice, once with the strip and again when the
    // settings arrive, would rebuild twice.
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(model.count(), 52) << "the strip shows weeks without a restart";
    settings_.setCalendarViewMode(QStringLiteral("monthly"));
    EXPECT_EQ(model.count(), 2);
    settings_.setCalendarViewMode(QStringLiteral("daily"));
    EXPECT_EQ(model.count(), 120);
    const int row = model.rowOf(at(2025, 12, 28));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(model.data(model.index(row), HorizontalCalendarModel::GoalReachedRole).toBool())
        << "the dots read the store the tab was handed";
}

TEST_F(HorizontalCalendarModelTest, LeavingAMonthForADayOrAWeekGoesToTheDayPickedInItsChart)
{
    HorizontalCalendarModel model;
    model.setScreen(screen_.get());
    settings_.setCalendarViewMode(QStringLiteral("monthly"));
    model.rebuild();
    model.choose(model.rowOf(at(2025, 12, 31)));
    ASSERT_EQ(screen_->selectedDate(), midnight(2025, 12, 31)) << "a month's unit is its last day";
    QSignalSpy rebuilt(&model, &HorizontalCalendarModel::rebuilt);

    // A bar of the month's chart picked, then Day: the picked day, not the month's unit.
    screen_->setChartDateSelection(midnight(2025, 12, 14));
    settings_.setCalendarViewMode(QStringLiteral("daily"));
    EXPECT_EQ(screen_->selectedDate(), midnight(2025, 12, 14));
    EXPECT_FALSE(screen_->chartDateSelection()) << "the pick was the old period's";
    // The mode change and the date change it brings must end in a single rebuild; one for each
    // would give two and could centre the strip on the old date first.
    ASSERT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(rebuilt.last().at(0).toInt(), model.rowOf(midnight(2025, 12, 14))) << "centred on the picked day";
    EXPECT_EQ(model.selectedIndex(), model.rowOf(midnight(2025, 12, 14)));
    EXPECT_EQ(store_->selectedDate(), midnight(2025, 12, 14)) << "the store loads the picked day";

    // Without a pick the date stays: Month, back to Day, shows the month's unit's day again.
    settings_.setCalendarViewMode(QStringLiteral("monthly"));
    settings_.setCalendarViewMode(QStringLiteral("daily"));
    EXPECT_EQ(screen_->selectedDate(), midnight(2025, 12, 14));

    // Month to Week: the picked day's week.
    settings_.setCalendarViewMode(QStringLiteral("monthly"));
    // The pick has to be made while the month is still shown, since leaving the month is what uses
    // it up.
    screen_->setChartDateSelection(midnight(2025, 12, 3));
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    // The tab keeps the picked Wednesday itself; just the strip marks the week's first day.
    EXPECT_EQ(screen_->selectedDate(), midnight(2025, 12, 3));
    EXPECT_EQ(model.selectedIndex(), model.rowOf(midnight(2025, 11, 30))) << "the Sunday week of 3 December";
}

TEST_F(HorizontalCalendarModelTest, MidnightAddsTheNewDayAndDropsTheOldest)
{
    HorizontalCalendarModel model;
    model.setScreen(screen_.get());
    model.rebuild();
    ASSERT_EQ(dayOf(model.units().last()), QDate(2026, 1, 2));
    // The clock moves before the tab is told, so that the new day is there to be read when the
    // notice arrives.
    clock_.clock().set(at(2026, 1, 3, 0, 0));
    screen_->significantTimeChange();
    ASSERT_EQ(model.count(), 120);
    EXPECT_EQ(dayOf(model.units().last()), QDate(2026, 1, 3));
    // The window keeps its length of 120: from 3 January 2026, 119 days back is 6 September 2025.
    EXPECT_EQ(dayOf(model.units().first()), QDate(2025, 9, 6));
    EXPECT_EQ(model.selectedIndex(), 119) << "the tab moved to the new day";
}

} // namespace

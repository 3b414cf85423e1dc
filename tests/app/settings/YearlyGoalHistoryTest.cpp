// The goal of each year: this year's is the setting; a finished year keeps the goal it had once a later change would
// stand for it, so changing one year's goal leaves every other year's.
#include "app/settings/YearlyGoalHistory.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "tests/app/settings/SettingsTestSupport.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using YearlyGoalHistory::Goals;

namespace {

/// The goals of 2022 to 2027 in 2027.
QList<qint64> goalsOfTheYears(const Goals& goals)
{
    QList<qint64> result;
    // The current year is fixed at 2027, so the last element is the setting itself and the five
    // before it are finished years.
    for (int year = 2022; year <= 2027; ++year)
        result.append(YearlyGoalHistory::goalOf(goals, year, 2027));
    return result;
}

} // namespace

TEST(YearlyGoalHistory, ChangingOneYearsGoalLeavesEveryOtherYears)
{
    struct Change
    {
        int year;
        qint64 goal;
    };
    struct Case
    {
        const char* name;
        Goals before;
        Change change;
        QList<qint64> goals; // 2022 to 2027
    };
    // The first member is the goal of the current year, the second the kept entries. An entry
    // stands for its own year and for earlier ones back to the previous entry: with 2024 kept at
    // 3000000, the years 2022 to 2024 read 3000000, while 2025 to 2027 fall through to 4000000.
    const Goals untouched{3650000, {}};
    const Goals keptUpTo2024{4000000, {{2024, 3000000}}};
    // Each row differs from its starting goals in the changed year only. Setting 2025 to 2500000
    // on keptUpTo2024, for example, must leave 2024 at 3000000 and 2026 at 4000000, so the new
    // goal may not spread to either neighbour.
    const Case cases[] = {
        {"this year's, the first change",
         untouched,
         {2027, 5000000},
         {3650000, 3650000, 3650000, 3650000, 3650000, 5000000}},
        {"this year's, after a finished year was kept",
         keptUpTo2024,
         {2027, 5000000},
         {3000000, 3000000, 3000000, 4000000, 4000000, 5000000}},
        {"last year's, nothing kept yet",
         untouched,
         {2026, 2000000},
         {3650000, 3650000, 3650000, 3650000, 2000000, 3650000}},
        {"a year between kept ones",
         keptUpTo2024,
         {2025, 2500000},
         {3000000, 3000000, 3000000, 2500000, 4000000, 4000000}},
        {"a kept year's own", keptUpTo2024, {2024, 3500000}, {3000000, 3000000, 3500000, 4000000, 4000000, 4000000}},
        {"a year after this one is this year's",
         untouched,
         {2028, 5000000},
         {3650000, 3650000, 3650000, 3650000, 3650000, 5000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Goals after = YearlyGoalHistory::withGoal(c.before, c.change.year, c.change.goal, 2027);
        EXPECT_EQ(goalsOfTheYears(after), c.goals);
        // The kept entries must stay in ascending order of year wherever the changed year falls,
        // as when 2025 joins an existing 2024.
        EXPECT_TRUE(std::is_sorted(after.kept.cbegin(), after.kept.cend(),
                                   [](const YearlyGoalEntry& a, const YearlyGoalEntry& b) { return a.year < b.year; }));
    }
}

TEST(YearlyGoalHistory, AnEntryReadsBackAndAnIncompleteOneDoesNot)
{
    const YearlyGoalEntry entry{2026, 4000000};
    EXPECT_EQ(YearlyGoalEntry::fromJson(entry.toJson()), entry);
    // A missing goal, a year given as text and a year of 0 each make the entry unreadable. No
    // default is filled in for them.
    EXPECT_EQ(YearlyGoalEntry::fromJson(QJsonObject{{"year", 2026}}), std::nullopt);
    EXPECT_EQ(YearlyGoalEntry::fromJson(QJsonObject{{"year", "2026"}, {"goal", 1}}), std::nullopt);
    EXPECT_EQ(YearlyGoalEntry::fromJson(QJsonObject{{"year", 0}, {"goal", 1}}), std::nullopt);
}

TEST_F(SettingsFixture, AYearsGoalIsStoredAndTheManagerTellsOfEveryYearsChange)
{
    // The manager is never handed a clock; it works from the installed one, so this fixes 2027 as
    // the current year whatever the real date is.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 2), QTime(15, 0), QTimeZone::utc()));
    Clock::install(clock);
    SettingsManager manager;
    QSignalSpy changed(&manager, &SettingsManager::yearlyStepGoalChanged);
    QSignalSpy kept(&manager, &SettingsManager::yearlyStepGoalHistoryChanged);

    // Last year's goal, set from its card: this year's stays.
    manager.setYearlyStepGoalOf(2026, 2000000);
    // Only the history signal may fire here, because the setting for 2027 has not moved.
    EXPECT_EQ(manager.yearlyStepGoalOf(2026), 2000000);
    EXPECT_EQ(manager.yearlyStepGoal(), 3650000);
    EXPECT_EQ(Settings::yearlyStepGoal().read(), 3650000);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(kept.count(), 1);

    // This year's: last year's stays.
    kept.clear();
    manager.setYearlyStepGoal(5000000);
    EXPECT_EQ(manager.yearlyStepGoal(), 5000000);
    EXPECT_EQ(manager.yearlyStepGoalOf(2027), 5000000);
    EXPECT_EQ(manager.yearlyStepGoalOf(2026), 2000000);
    // 2025 was never set directly. It has to hold 3650000 through both the change to 2026 and the
    // change of the current goal.
    EXPECT_EQ(manager.yearlyStepGoalOf(2025), 3650000) << "earlier years kept the goal they had";
    EXPECT_EQ(changed.count(), 1);

    // A goal the ruler does not offer changes nothing.
    changed.clear();
    kept.clear();
    manager.setYearlyStepGoalOf(2026, 12);
    EXPECT_EQ(manager.yearlyStepGoalOf(2026), 2000000);
    // Adding the two counts checks in one step that neither signal fired for the refused value.
    EXPECT_EQ(changed.count() + kept.count(), 0);

    // A year later the goal of 2027 is what it was.
    Clock::install(std::make_shared<FixedClock>(QDateTime(QDate(2028, 1, 3), QTime(9, 0), QTimeZone::utc())));
    EXPECT_EQ(YearlyGoalHistory::currentYear(), 2028);
    // Read before any change in 2028, the goal of 2027 is still 5000000. The next call then
    // replaces the current goal, and 2027 must not follow it to 6000000.
    EXPECT_EQ(manager.yearlyStepGoalOf(2027), 5000000);
    manager.setYearlyStepGoal(6000000);
    EXPECT_EQ(manager.yearlyStepGoalOf(2027), 5000000);
    EXPECT_EQ(manager.yearlyStepGoalOf(2028), 6000000);
    Clock::install(nullptr);
}

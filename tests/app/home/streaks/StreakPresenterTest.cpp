// The streak screen's texts and rules of layout: the hero and today card, the heat map's grid, weekday header and
// colours, the milestones, the personal best and the record row of a tapped day.
#include "app/home/streaks/StreakPresenter.h"
#include "app/settings/Settings.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/TemporarySettings.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::streak;
using test::at;

namespace {

// The streak's length and today's steps are set independently of each other, so a case can combine
// a met goal with a streak of 0, as the rest day check below does. Fields not set here keep the
// defaults of StreakSummary.
StreakSummary summaryOf(int length, double average, qint64 todaySteps, qint64 goal)
{
    StreakSummary summary;
    summary.current.length = length;
    summary.current.averageSteps = average;
    summary.todaySteps = todaySteps;
    summary.dailyGoal = goal;
    // Reaching the goal exactly counts as meeting it, so 9,000 of 9,000 completes the day. By the
    // same comparison a goal of 0 is met with 0 steps.
    summary.goalCompleted = todaySteps >= goal;
    return summary;
}

// The flags are taken as given and not worked out from the steps, so a case can pair 0 steps with
// a reached goal. The date is fixed because the colour cases differ in steps and flags, not in the
// day.
HeatmapDayRecord dayOf(qint64 steps, bool reached, bool rest = false)
{
    HeatmapDayRecord day;
    day.date = at(2025, 6, 10, 0);
    day.steps = steps;
    day.goalReached = reached;
    day.isRestDay = rest;
    return day;
}

} // namespace

// The total is built from the average as shown, so the two texts agree when multiplied by hand:
// 10,432.9 is cut to 10,432, and two days give 20,864, where the uncut average would give 20,865.
// What remains stops at 0 and progress stops at 1 once today passes the goal.
TEST(StreakFiguresTest, HeadlineTexts)
{
    struct Case
    {
        const char* name;
        StreakSummary summary;
        const char* subtitle;
        const char* average;
        const char* total;
        const char* remaining;
        const char* progressText;
        double progress;
    };
    const Case cases[] = {
        {"no streak", summaryOf(0, 0, 0, 10000), "days streak", "0", "0", "10,000 to go", "0 / 10,000", 0},
        {"one day", summaryOf(1, 12000, 4000, 10000), "day streak", "12,000", "12,000", "6,000 to go", "4,000 / 10,000",
         0.4},
        {"two days, the average truncated before the total", summaryOf(2, 10432.9, 2500, 10000), "days streak",
         "10,432", "20,864", "7,500 to go", "2,500 / 10,000", 0.25},
        {"above the goal: nothing to go, a full bar", summaryOf(3, 11000, 12500, 10000), "days streak", "11,000",
         "33,000", "0 to go", "12,500 / 10,000", 1},
        {"a goal of 0 leaves the bar empty", summaryOf(0, 0, 0, 0), "days streak", "0", "0", "0 to go", "0 / 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale is passed in so that the comma as thousands separator does not depend on the
        // machine's own locale.
        const StreakHeadline h = headline(c.summary, QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(h.countText, QString::number(c.summary.current.length));
        EXPECT_EQ(h.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(h.averageText, QString::fromUtf8(c.average));
        EXPECT_EQ(h.totalText, QString::fromUtf8(c.total));
        EXPECT_EQ(h.remainingText, QString::fromUtf8(c.remaining));
        EXPECT_EQ(h.progressText, QString::fromUtf8(c.progressText));
        // Progress is today's steps over the goal: 4,000 of 10,000 gives 0.4. A goal of 0 has to
        // yield 0 and not the result of a division by zero.
        EXPECT_DOUBLE_EQ(h.progress, c.progress);
    }
    // The subtitle names the goal and not the steps walked: 10,200 steps against a goal of 10,000
    // read "10,000 steps completed".
    const StreakHeadline done = headline(summaryOf(12, 10500, 10200, 10000));
    EXPECT_EQ(done.completedTitle, QStringLiteral("Day 12 locked in"));
    EXPECT_EQ(done.completedSubtitle, QStringLiteral("10,000 steps completed"));
    // A rest day's steps meet the goal but add no day: no streak to lock in.
    const StreakHeadline rest = headline(summaryOf(0, 0, 9000, 9000));
    EXPECT_EQ(rest.completedTitle, QStringLiteral("Goal met today"));
    EXPECT_EQ(rest.completedSubtitle, QStringLiteral("9,000 steps completed"));
    // The day number in the title is grouped like the step figures, which shows from a streak of
    // 1,000 days on.
    EXPECT_EQ(headline(summaryOf(1200, 10500, 10200, 10000)).completedTitle, QStringLiteral("Day 1,200 locked in"));
}

// The blanks are the days between the start of the week and the first day shown: Wednesday 4 June
// has three before it from Sunday and two from Monday. Blanks plus days are then rounded up to
// whole weeks of seven, so 3 + 30 = 33 becomes 35 and 6 + 30 = 36 becomes 42.
TEST(StreakFiguresTest, GridFollowsTheOneWeekStartRule)
{
    struct Case
    {
        const char* name;
        QDate firstDay;
        const char* weekStartsOn;
        int blanks;
        int cells;
    };
    // The setting is compared exactly, including its case. "monday" gives a Monday week because it
    // is not "Sunday", the same way an empty text does.
    const Case cases[] = {
        {"Sunday, week from Sunday", QDate(2025, 6, 1), "Sunday", 0, 35},
        {"Sunday, week from Monday", QDate(2025, 6, 1), "Monday", 6, 42},
        {"Sunday, any other text means Monday", QDate(2025, 6, 1), "monday", 6, 42},
        {"Sunday, an empty setting means Monday", QDate(2025, 6, 1), "", 6, 42},
        {"Wednesday, week from Sunday", QDate(2025, 6, 4), "Sunday", 3, 35},
        {"Wednesday, week from Monday", QDate(2025, 6, 4), "Monday", 2, 35},
        {"Saturday, week from Sunday", QDate(2025, 6, 7), "Sunday", 6, 42},
        {"Monday, week from Monday", QDate(2025, 6, 2), "Monday", 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int blanks = leadingBlanks(c.firstDay, QString::fromUtf8(c.weekStartsOn));
        EXPECT_EQ(blanks, c.blanks);
        EXPECT_EQ(gridCellCount(blanks, 30), c.cells);
    }
    EXPECT_EQ(gridCellCount(0, 0), 0) << "no days, no grid";
}

// The header has to turn on the same rule as leadingBlanks; if the two disagreed, the letters
// would stand above the wrong columns. The letters themselves come from the locale, while the
// first column comes from the setting, as the German case shows.
TEST(StreakFiguresTest, WeekdayHeaderStartsOnTheWeeksFirstDay)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(weekdaySymbols(english, u"Sunday").join(u' '), QStringLiteral("S M T W T F S"));
    EXPECT_EQ(weekdaySymbols(english, u"Monday").join(u' '), QStringLiteral("M T W T F S S"));
    EXPECT_EQ(weekdaySymbols(english, u"Saturday").join(u' '), QStringLiteral("M T W T F S S"))
        << "only \"Sunday\" starts the week on Sunday";
    EXPECT_EQ(weekdaySymbols(QLocale(QLocale::German, QLocale::Germany), u"Monday").join(u' '),
              QStringLiteral("M D M D F S S"));
}

// The state picks the hue and the share of the busiest day picks the opacity, 0.15 + 0.85 × share:
// 10,000 of 20,000 gives 0.15 + 0.425 = 0.575. Being a rest day outranks a reached goal and fixes
// the opacity at 0.15. Grey at 0.1 is left for days without steps that are neither reached nor
// rest days.
TEST(StreakFiguresTest, CellColours)
{
    // Three different colours, so a case that picks the wrong state fails on its rgb value.
    const StreakPalette palette{QColor(0xED, 0x77, 0x2F), QColor(0x34, 0xC7, 0x59), QColor(0x5A, 0xC8, 0xFA)};
    const QColor grey(0x8E, 0x8E, 0x93);
    struct Case
    {
        const char* name;
        HeatmapDayRecord day;
        qint64 maxSteps;
        QColor rgb;
        double alpha;
    };
    const Case cases[] = {
        {"the busiest day, reached", dayOf(20000, true), 20000, palette.completed, 1.0},
        {"half the busiest, reached", dayOf(10000, true), 20000, palette.completed, 0.575},
        {"half the busiest, not reached", dayOf(10000, false), 20000, palette.inProgress, 0.575},
        {"a rest day, also when reached", dayOf(20000, true, true), 20000, palette.restDay, 0.15},
        {"a rest day without steps", dayOf(0, false, true), 20000, palette.restDay, 0.15},
        {"no steps", dayOf(0, false), 20000, grey, 0.1},
        {"every day 0: grey", dayOf(0, false), 0, grey, 0.1},
        {"reached under a goal of 0 with no busiest day", dayOf(0, true), 0, palette.completed, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor color = heatCellColor(c.day, c.maxSteps, palette, grey);
        // rgb() leaves the opacity out, so hue and alpha are checked apart. The alpha gets a
        // tolerance because QColor stores it as an integer and 0.575 does not come back exactly.
        EXPECT_EQ(color.rgb(), c.rgb.rgb());
        EXPECT_NEAR(color.alphaF(), c.alpha, 0.005);
    }
}

// The swatches follow the opacity rule of the cells, 0.15 + 0.85 × share, for shares of 0.05,
// 0.25, 0.5, 0.75 and 1; the first is 0.15 + 0.0425 = 0.1925. A change to the cell formula has to
// reach the legend too, or the legend no longer explains the map.
TEST(StreakFiguresTest, LegendRunsFromFaintToFullCompleted)
{
    const QColor completed(0x34, 0xC7, 0x59);
    const QList<QColor> legend = legendColors(completed);
    ASSERT_EQ(legend.size(), 5);
    const double alphas[] = {0.1925, 0.3625, 0.575, 0.7875, 1.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(legend[i].rgb(), completed.rgb());
        EXPECT_NEAR(legend[i].alphaF(), alphas[i], 0.005) << "swatch " << i;
    }
}

// A milestone reached on the day itself is already behind: 7 days point to Silver at 14, with 7 to
// go, and not to Bronze with 0. From 365 days on there is no next tier and the result is empty.
TEST(StreakFiguresTest, NextMilestone)
{
    struct Case
    {
        qint64 days;
        std::optional<PremiumBadgeTier> tier;
        qint64 remaining;
        const char* title;
    };
    const Case cases[] = {
        {0, PremiumBadgeTier::bronze, 7, "7 days to Bronze"},
        {6, PremiumBadgeTier::bronze, 1, "1 day to Bronze"},
        {7, PremiumBadgeTier::silver, 7, "7 days to Silver"},
        {29, PremiumBadgeTier::gold, 1, "1 day to Gold"},
        {364, PremiumBadgeTier::diamond, 1, "1 day to Diamond"},
        {365, std::nullopt, 0, ""},
        {1000, std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const std::optional<NextMilestone> next = nextMilestone(c.days);
        // This has to stop the test on a mismatch, since the lines below dereference both
        // optionals.
        ASSERT_EQ(next.has_value(), c.tier.has_value());
        if (!next)
            continue;
        EXPECT_EQ(next->tier, *c.tier);
        EXPECT_EQ(next->remaining, c.remaining);
        EXPECT_EQ(next->title, QString::fromUtf8(c.title));
        EXPECT_EQ(next->subtitle, QStringLiteral("Keep going to unlock"));
    }
}

// The range gives the months of both ends but the year of the end alone, so 28 December 2024 to 5
// January 2025 reads "Dec - Jan 2025". Its leading space is part of the text, which lets prefix,
// days and range be set side by side. Without an end date the range is empty and the line still
// appears.
TEST(StreakFiguresTest, PersonalBest)
{
    EXPECT_FALSE(personalBest({}).has_value()) << "a best streak of 0 hides the line";

    struct Case
    {
        const char* name;
        StepStreak::Longest best;
        const char* days;
        const char* range;
    };
    const Case cases[] = {
        {"January to March", {40, 11000, at(2025, 1, 20, 0), at(2025, 3, 1, 0)}, "40 days", " (Jan - Mar 2025)"},
        {"within one month", {3, 11000, at(2025, 6, 2, 0), at(2025, 6, 4, 0)}, "3 days", " (Jun - Jun 2025)"},
        {"across a new year", {9, 11000, at(2024, 12, 28, 0), at(2025, 1, 5, 0)}, "9 days", " (Dec - Jan 2025)"},
        {"no end date", {1, 11000, at(2025, 6, 2, 0), std::nullopt}, "1 day", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PersonalBest> line = personalBest(c.best);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->prefix, QStringLiteral("Personal best: "));
        EXPECT_EQ(line->days, QString::fromUtf8(c.days));
        EXPECT_EQ(line->range, QString::fromUtf8(c.range));
    }
}

// The goal comes from the latest log entry on or before the record's day: 10 June falls under the
// entry of 1 June and gets 10,000, while 17 June already gets the 15,000 entered that day.
TEST(StreakFiguresTest, DayRecordRowCarriesTheDaysFiguresAndTheGoalOfItsDay)
{
    StepStreak::Rules rules;
    rules.currentGoal = 15000;
    rules.goalChangeLog = {{QStringLiteral("2025-06-01"), 10000}, {QStringLiteral("2025-06-17"), 15000}};

    StepDailyRecord record = test::day(at(2025, 6, 10, 9), 12000);
    record.distance = 5;
    record.calories = 243.6;

    struct Case
    {
        const char* name;
        QDateTime date;
        double goal;
    };
    const Case cases[] = {
        {"the goal in force that day", at(2025, 6, 10, 9), 10000},
        {"on the day of a change: the new goal", at(2025, 6, 17, 9), 15000},
        {"before the log's first entry: the current goal", at(2025, 5, 20, 9), 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the date changes between cases, so steps, distance and calories must come through
        // unchanged whichever goal applies.
        record.date = c.date;
        const DayRecordRow row = dayRecordRow(record, rules);
        EXPECT_EQ(row.date, c.date);
        EXPECT_EQ(row.stepCount, 12000);
        EXPECT_EQ(row.goal, c.goal);
        EXPECT_EQ(row.distance, 5);
        EXPECT_EQ(row.calories, 243.6);
    }
}

// The custom colours are stored as six hex digits without a leading "#". Each of the nine channel
// values is different, so swapped channels or swapped roles would show.
TEST(StreakFiguresTest, PaletteFollowsTheColourTheme)
{
    test::TemporarySettings suite;
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    Settings::customInProgressColorHex().write(QStringLiteral("112233"));
    Settings::customCompletedColorHex().write(QStringLiteral("445566"));
    Settings::customRestDayColorHex().write(QStringLiteral("778899"));
    const StreakPalette palette = StreakPalette::fromSettings();
    EXPECT_EQ(palette.inProgress, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(palette.completed, QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(palette.restDay, QColor(0x77, 0x88, 0x99));
}

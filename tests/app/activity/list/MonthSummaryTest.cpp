// What a month section says of its workouts: the kinds with their counts (the strength trainings merged), the
// totals with their number formats, the one- or two-line layout of the totals, and the pinned header offset.
#include "app/activity/list/MonthSummary.h"
#include "app/activity/list/MonthSectionPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

// Serves both as the zone of the fixture dates and as the zone handed to the functions that count
// days; the tests with other zones pass their own.
const QTimeZone utc = QTimeZone::utc();

// All dates lie in March 2025, so only the day and time are given.
QDateTime utcAt(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), utc);
}

// Takes seconds, and leaves the end date and the indoor flag unset. The default start puts
// workouts on one day, March 3, so a test that counts days must pass its own starts.
WorkoutData workout(const char* type, QDateTime start = utcAt(3, 7), double seconds = 1800, double meters = 0,
                    double kcal = 0)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.startDate = std::move(start);
    w.duration = seconds;
    w.distance = meters;
    w.activeEngery = kcal;
    return w;
}

// Merging loses the difference between the two trainings in the name and count, so the icon and
// colour have to come from one of them: the first in the list. Reversing the order in the second
// half reverses the look while the name stays the same.
TEST(MonthKinds, TheStrengthTrainingsCountAsOneKindDrawnLikeTheFirstMet)
{
    const auto summaries =
        kindSummaries({workout("Functional Strength Training"), workout("Running"),
                       workout("Traditional Strength Training"), workout("Functional Strength Training")});
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries[0], (KindSummary{"Strength", "figure.strengthtraining.functional",
                                         WorkoutType::functionalStrengthTraining, 3}));
    EXPECT_EQ(summaries[1], (KindSummary{"Run", "figure.run", WorkoutType::running, 1}));

    const auto traditionalFirst =
        kindSummaries({workout("Traditional Strength Training"), workout("Functional Strength Training")});
    ASSERT_EQ(traditionalFirst.size(), 1);
    EXPECT_EQ(traditionalFirst[0].icon, "figure.strengthtraining.traditional");
    EXPECT_EQ(traditionalFirst[0].colorKind, WorkoutType::traditionalStrengthTraining);
}

TEST(MonthKinds, MostWorkoutsFirstThenByNameInCodePointOrder)
{
    // "HIIT" sorts before "Hiking" by code points ('I' < 'i'), though not by locale collation.
    const auto summaries = kindSummaries({workout("Yoga"), workout("Hiking"), workout("HIIT"), workout("Walking"),
                                          workout("Walking"), workout("Cycling")});
    // The names are the short display names, so Walking is listed as Walk. It leads with a count
    // of 2; the four others have 1 each and are ordered by name.
    QStringList names;
    for (const auto& summary : summaries)
        names.append(summary.name);
    EXPECT_EQ(names, (QStringList{"Walk", "Cycle", "HIIT", "Hiking", "Yoga"}));
    EXPECT_EQ(accessibilitySummary(summaries),
              "Walk \u00d7 2, Cycle \u00d7 1, HIIT \u00d7 1, Hiking \u00d7 1, Yoga \u00d7 1");
}

// Grouping goes by the workout's type and not by the displayed name: Parkour and Other both read
// "Other" yet stay two entries, with 2 and 1 workouts. Merging by display name would give a single
// entry of 3.
TEST(MonthKinds, AnUnknownTypeCountsUnderItsOwnNameButLooksLikeOther)
{
    const auto summaries = kindSummaries({workout("Parkour"), workout("Other"), workout("Parkour")});
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries[0], (KindSummary{"Other", "figure.mixed.cardio", WorkoutType::other, 2}));
    EXPECT_EQ(summaries[1], (KindSummary{"Other", "figure.mixed.cardio", WorkoutType::other, 1}));
    EXPECT_TRUE(kindSummaries({}).isEmpty());
    // The text begins with a space, so it can be placed directly after a name or an icon.
    EXPECT_EQ(kindCountText(12), " \u00d7 12");
}

TEST(MonthKinds, IndoorWorkoutsShowTheOutdoorSymbol)
{
    WorkoutData treadmill = workout("Running");
    treadmill.isIndoor = true;
    // The same symbol as for a run with no indoor flag, so one entry can stand for indoor and
    // outdoor runs together.
    EXPECT_EQ(kindSummaries({treadmill}).first().icon, "figure.run");
}

TEST(MonthTotals, DurationsShowWholeMinutesAndHours)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Seconds are cut off, never rounded up: 3599 s stays 59m, and 45 * 60.9 = 2740.5 s is 45m
    // although 40 seconds are left over. Hours do not roll over into days, minutes stay visible
    // after a full hour, and a value that is not a number reads as zero.
    const Case cases[] = {
        {0, "0m"},       {59, "0m"},         {59 * 60 + 59, "59m"},   {3600, "1h 0m"},
        {7505, "2h 5m"}, {45 * 60.9, "45m"}, {100 * 3600, "100h 0m"}, {std::nan(""), "0m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDuration(c.seconds), c.text) << c.seconds;
}

TEST(MonthTotals, DecimalsHaveAtMostTheirFractionDigitsInTheLocalesFormat)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case
    {
        double value;
        int digits;
        QLocale locale;
        const char* text;
    };
    // Exact halves go to the even digit: 244.5 gives 244, 245.5 gives 246, and 2.25 gives 2.2. The
    // double nearest to 2.35 lies slightly above it, so it is no tie and gives 2.4. Trailing zeros
    // are dropped, and a small negative value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {6.21371, 1, us, "6.2"},       {10.0, 1, us, "10"},  {12345.67, 0, us, "12,346"},
        {12345.67, 1, de, "12.345,7"}, {0.04, 1, us, "0"},   {-0.04, 1, us, "0"},
        {2.25, 1, us, "2.2"},          {2.35, 1, us, "2.4"}, {244.5, 0, us, "244"},
        {245.5, 0, us, "246"},         {0, 0, us, "0"},      {1000, 0, de, "1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatDecimal(c.value, c.digits, c.locale), c.text);
    }
}

// The parts come in a fixed order: counts, time, energy, distance. Time is 1800 + 2400 + 3600 =
// 7800 s, or 2h 10m. Energy is summed before it is rounded: 300.4 + 150.3 + 1600.2 = 2050.9 gives
// 2,051, where rounding each workout first would give 2,050.
TEST(MonthTotals, PartsCountWorkoutsAndDaysTimeEnergyAndDistance)
{
    const QList<WorkoutData> month{
        workout("Running", utcAt(3, 7), 1800, 5000, 300.4),
        workout("Walking", utcAt(3, 19), 2400, 3000, 150.3), // the same day
        workout("Yoga", utcAt(4, 0, 30), 3600, 0, 1600.2),
    };
    EXPECT_EQ(distinctDays(month, utc), 2);
    EXPECT_EQ(summaryParts(month, UnitSystem::metric, utc),
              (QStringList{"3 workouts over 2 days", "2h 10m", "2,051 kcal", "8 km"}));
    // 8000 m is 4.97 miles, which rounds to 5.0 and is shown without the zero.
    EXPECT_EQ(summaryParts(month, UnitSystem::imperial, utc)[3], "5 mi");

    // In New York the yoga at 00:30 UTC on March 4 is the evening of March 3, the day of the other two.
    EXPECT_EQ(distinctDays(month, QTimeZone("America/New_York")), 1);
    // Tokyo is nine hours ahead, so the run falls at 16:00 on March 3 and the yoga at 09:30 on
    // March 4: still two days.
    EXPECT_EQ(distinctDays({month[0], month[2]}, QTimeZone("Asia/Tokyo")), 2);
}

// A total distance of zero drops the fourth part instead of showing "0 km", so index 3 may be read
// only when some workout has a distance. Time and energy stay even at zero, and an empty list also
// yields three parts.
TEST(MonthTotals, WithoutDistanceThereAreThreeParts)
{
    EXPECT_EQ(summaryParts({workout("Yoga", utcAt(3, 7), 0, 0, 0)}, UnitSystem::metric, utc),
              (QStringList{"1 workout over 1 day", "0m", "0 kcal"}));
    EXPECT_EQ(summaryParts({workout("Running", utcAt(3, 7), 600, 10000, 0)}, UnitSystem::imperial, utc)[3], "6.2 mi");
    EXPECT_EQ(summaryParts({}, UnitSystem::metric, utc), (QStringList{"0 workouts over 0 days", "0m", "0 kcal"}));
}

// Each of the two counts picks its own form, and zero takes the plural. Calling the function
// directly allows pairs such as one workout over no days. Counts from a thousand on are grouped,
// as in 1,234.
TEST(MonthTotals, CountsTakeTheSingularForExactlyOne)
{
    const struct
    {
        int workouts;
        int days;
        const char* text;
    } cases[] = {
        {1, 1, "1 workout over 1 day"},       {2, 1, "2 workouts over 1 day"},
        {1, 0, "1 workout over 0 days"},      {0, 0, "0 workouts over 0 days"},
        {21, 11, "21 workouts over 11 days"}, {1234, 31, "1,234 workouts over 31 days"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workoutCountText(c.workouts, c.days), c.text) << c.workouts << " " << c.days;
    // Two workouts on one day: the days' count is singular while the workouts' is not.
    EXPECT_EQ(summaryParts({workout("Yoga", utcAt(3, 7), 0, 0, 0), workout("Yoga", utcAt(3, 9), 0, 0, 0)},
                           UnitSystem::metric, utc)
                  .first(),
              "2 workouts over 1 day");
}

// Stacked refers to the lines here, not to the section's layout: true gives the two lines that the
// split section shows beside its cards, false the single line of the stacked section. A single
// part makes one line either way, with no empty second one.
TEST(MonthTotals, StackedLinesPutTheCountsAboveTheRest)
{
    const QStringList parts{"2 workouts over 2 days", "1h 0m", "300 kcal", "6.2 mi"};
    EXPECT_EQ(summaryLines(parts, true),
              (QStringList{"2 workouts over 2 days", "1h 0m \u00b7 300 kcal \u00b7 6.2 mi"}));
    EXPECT_EQ(summaryLines(parts, false),
              QStringList{"2 workouts over 2 days \u00b7 1h 0m \u00b7 300 kcal \u00b7 6.2 mi"});
    EXPECT_EQ(summaryLines({"only"}, true), QStringList{"only"});
}

// The offset is how far the column moves down from its own place, whose top relative to the
// visible top is columnTop. It equals -columnTop, held between 0 and the room left in the section.
// With 1000 - 400 = 600 of room, a top at -900 gives 600, so the column ends up at -300. Where the
// section is shorter than the column the room is negative and the offset must be 0, or the column
// would move upwards.
TEST(MonthHeader, TheSplitColumnFollowsTheTopUntilTheSectionEnds)
{
    struct Case
    {
        bool isSplit;
        double sectionHeight;
        double columnHeight;
        double columnTop;
        double offset;
    };
    const Case cases[] = {
        {true, 1000, 400, 120, 0},    // below the visible top
        {true, 1000, 400, 0, 0},      // at it
        {true, 1000, 400, -250, 250}, // pinned
        {true, 1000, 400, -600, 600}, // its bottom meets the section's
        {true, 1000, 400, -900, 600}, // scrolls away with the section
        {true, 300, 400, -100, 0},    // taller than its section: no room
        {true, 0, 400, -100, 0},      // not measured yet
        {false, 1000, 400, -250, 0},  // stacked: never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columnTop);
        EXPECT_DOUBLE_EQ(stickyHeaderOffset(c.isSplit, c.sectionHeight, c.columnHeight, c.columnTop), c.offset);
    }
}

// The presenters follow the stored settings, so these are cleared on both sides of a test;
// otherwise imperial units written in one test would change the texts expected in another. The
// presenters are locals of the tests and are gone before the settings manager they were given.
class MonthSummaryPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    SettingsManager settings;
};

TEST_F(MonthSummaryPresenterTest, FollowsTheListTheLayoutAndTheUnits)
{
    WorkoutListModel model;
    // The second run has no distance or energy, so the totals of 400 kcal and 10 km come from the
    // first alone, while count, days and time include both.
    model.setWorkouts({workout("Running", utcAt(3, 7), 1800, 10000, 400), workout("Running", utcAt(5, 7), 1800)});
    MonthSummaryPresenter presenter;
    presenter.setSettings(&settings);
    // The spies are attached before the list is set, so they also record the signals of the first
    // fill. The checks below therefore compare with a count taken just before the step in
    // question.
    QSignalSpy lines(&presenter, &MonthSummaryPresenter::linesChanged);
    QSignalSpy kinds(&presenter, &MonthSummaryPresenter::kindsChanged);
    presenter.setWorkouts(&model);
    EXPECT_EQ(presenter.lines(), QStringList{"2 workouts over 2 days \u00b7 1h 0m \u00b7 400 kcal \u00b7 10 km"});
    ASSERT_EQ(presenter.kinds().size(), 1);
    const MonthKindEntry run = presenter.kinds().first();
    EXPECT_EQ(run.icon, "figure.run");
    EXPECT_EQ(run.countText, " \u00d7 2");
    EXPECT_EQ(run.color, QColor(0xAF, 0x52, 0xDE));
    EXPECT_EQ(presenter.accessibilitySummary(), "Run \u00d7 2");

    presenter.setIsStacked(true);
    EXPECT_EQ(presenter.lines(), (QStringList{"2 workouts over 2 days", "1h 0m \u00b7 400 kcal \u00b7 10 km"}));
    // Written to the stored setting directly, not through the presenter, which has to notice it.
    // The next line reads the result without running an event loop, so the update must be
    // immediate.
    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_EQ(presenter.lines().last(), "1h 0m \u00b7 400 kcal \u00b7 6.2 mi");

    const auto kindChanges = kinds.size();
    model.setWorkouts({workout("Yoga")});
    EXPECT_EQ(presenter.accessibilitySummary(), "Yoga \u00d7 1");
    // One change of the list gives exactly one signal for the kinds, though both their number and
    // their names may differ.
    EXPECT_EQ(kinds.size(), kindChanges + 1);
    EXPECT_EQ(presenter.lines().first(), "1 workout over 1 day");

    const auto lineChanges = lines.size();
    // Setting the value it already has must not emit, so nothing bound to the lines is evaluated
    // again without need.
    presenter.setIsStacked(true); // no change
    EXPECT_EQ(lines.size(), lineChanges);
}

TEST_F(MonthSummaryPresenterTest, TheKindsRowAndTheTotalsOfOneListFollowItsEveryChange)
{
    // A section's two presenters read one list's figures: each change of the list reaches both.
    WorkoutListModel model;
    model.setWorkouts({workout("Running", utcAt(3, 7), 1800, 10000, 400)});
    // One presenter is read for its kinds and the other for its totals. Both are attached to the
    // list before it changes, so neither may use up a change that the other still has to see.
    MonthSummaryPresenter kindsRow;
    kindsRow.setSettings(&settings);
    MonthSummaryPresenter totals;
    totals.setSettings(&settings);
    kindsRow.setWorkouts(&model);
    totals.setWorkouts(&model);
    EXPECT_EQ(kindsRow.accessibilitySummary(), "Run \u00d7 1");
    EXPECT_EQ(totals.lines().first(), "1 workout over 1 day \u00b7 30m \u00b7 400 kcal \u00b7 10 km");

    // The yoga is first in the list, but Run comes first by name at equal counts. The totals
    // become 600 + 1800 = 2400 s, or 40m, and 50 + 400 = 450 kcal.
    model.setWorkouts({workout("Yoga", utcAt(4, 7), 600, 0, 50), workout("Running", utcAt(3, 7), 1800, 10000, 400)});
    EXPECT_EQ(kindsRow.accessibilitySummary(), "Run \u00d7 1, Yoga \u00d7 1");
    EXPECT_EQ(totals.lines().first(), "2 workouts over 2 days \u00b7 40m \u00b7 450 kcal \u00b7 10 km");

    // A presenter made later over the unchanged list reads the same figures.
    MonthSummaryPresenter later;
    later.setSettings(&settings);
    later.setWorkouts(&model);
    EXPECT_EQ(later.lines(), totals.lines());
    // Emptying the list must reach both presenters too: the totals fall to zeros with the distance
    // left out, and the kinds become an empty list.
    model.setWorkouts({});
    EXPECT_EQ(totals.lines().first(), "0 workouts over 0 days \u00b7 0m \u00b7 0 kcal");
    EXPECT_TRUE(kindsRow.kinds().isEmpty());
}

TEST_F(MonthSummaryPresenterTest, AListThatGoesLeavesAnEmptyMonth)
{
    // Held by a pointer so that the list can be destroyed while the presenter is still alive.
    auto model = std::make_unique<WorkoutListModel>();
    model->setWorkouts({workout("Yoga")});
    MonthSummaryPresenter presenter;
    presenter.setSettings(&settings);
    presenter.setWorkouts(model.get());
    EXPECT_EQ(presenter.kinds().size(), 1);
    model.reset();
    // The presenter does not own the list and has to forget it when it is destroyed; a pointer
    // kept here would dangle on the next read. The texts are then the same as for an empty list.
    EXPECT_EQ(presenter.workouts(), nullptr);
    EXPECT_TRUE(presenter.kinds().isEmpty());
    EXPECT_EQ(presenter.lines().first(), "0 workouts over 0 days \u00b7 0m \u00b7 0 kcal");
}

TEST(MonthSectionPresenter, TitleNamesTheMonth)
{
    MonthSectionPresenter presenter;
    QSignalSpy spy(&presenter, &MonthSectionPresenter::monthDateChanged);
    // Noon on the 15th lies in March in any time zone, so the title does not depend on the
    // machine's zone. The second call passes an equal date and must not signal again.
    presenter.setMonthDate(utcAt(15, 12));
    presenter.setMonthDate(utcAt(15, 12));
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(presenter.title(), "March 2025");
}

} // namespace
} // namespace vexlo::activity

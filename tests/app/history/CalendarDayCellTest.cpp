// A calendar day's content: the step count colour by goal progress and rest day, the compact count, the workout
// symbols and their plus-count, future and blank days, the theme's colours and the spoken label.
#include "app/foundation/HexColor.h"
#include "app/history/CalendarDayCellPresenter.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vexlo::history {
namespace {

// Equal to the classic theme, which ThemeColoursComeFromTheChosenPreset confirms by comparing
// against this constant.
const GoalColors colors{QColor(0x5A, 0xC8, 0xFA), QColor(0x34, 0xC7, 0x59), QColor(0xED, 0x77, 0x2F)};

// The keys are reached through static functions, not through a SettingsManager, so a value written
// by one test could carry over into the next. Tests that write settings call this both first and
// last.
void resetSettings()
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
}

// Progress is passed in and not derived from the steps, so a test can combine the two freely. The
// goal, the flags and the workouts keep their defaults.
CalendarDayInput pastDay(qint64 steps, double progress)
{
    CalendarDayInput input;
    input.date = QDate(2025, 3, 7);
    input.stepCount = steps;
    input.progress = progress;
    return input;
}

TEST(CalendarDayCell, StepCountColourFollowsRestDayThenGoalThenProgress)
{
    struct Case
    {
        bool restDay;
        double progress;
        // Empty means the day has no goal colour and is drawn in the secondary one.
        std::optional<QColor> expected;
        float alpha;
    };
    // The rest day is decided first, then a reached goal, then any progress above zero. Below the
    // goal, progress itself becomes the opacity, with a floor: 0.75 gives 0.75, but 0.2 is raised
    // to 0.4.
    const Case cases[] = {
        {true, 1.5, colors.restDay, 1.0F},    // a rest day that reached its goal stays rest-coloured
        {true, 0.0, colors.restDay, 1.0F},    // ... and so does one without steps
        {false, 1.0, colors.completed, 1.0F}, // exactly the goal
        {false, 2.5, colors.completed, 1.0F}, //
        {false, 0.75, colors.inProgress, 0.75F}, {false, 0.41, colors.inProgress, 0.41F},
        {false, 0.4, colors.inProgress, 0.4F},                                     // never fainter than 0.4
        {false, 0.2, colors.inProgress, 0.4F},   {false, 0.0, std::nullopt, 0.0F}, // no progress: the secondary colour
        {false, -0.3, std::nullopt, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rest " << c.restDay << " progress " << c.progress);
        const std::optional<QColor> color = stepCountColor(c.restDay, c.progress, colors);
        // Must stop on a mismatch, as the lines below dereference the expected colour.
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (!color)
            continue;
        EXPECT_EQ(color->rgb(), c.expected->rgb());
        // rgb() leaves alpha out, so it is checked separately. The tolerance is just wide enough
        // for rounding to 8 bits, half of 1/255 being about 0.00196.
        EXPECT_NEAR(color->alphaF(), c.alpha, 0.002);
    }
}

TEST(CalendarDayCell, CompactStepCountText)
{
    // Thousands are rounded to the nearest when no goal is set: 1499 gives 1K and 1500 gives 2K.
    // Zero and negative counts give no text at all.
    const std::pair<qint64, QString> cases[] = {{0, ""},      {1, "1"},     {999, "999"},   {1000, "1K"},
                                                {1499, "1K"}, {1500, "2K"}, {12345, "12K"}, {-5, ""}};
    for (const auto& [steps, expected] : cases)
        EXPECT_EQ(calendarDayCellValues(pastDay(steps, 0.5), colors).stepCountText, expected) << steps;
}

TEST(CalendarDayCell, TheFigureKeepsToItsSideOfTheDaysGoal)
{
    // Rounded to whole thousands, 8569 would read 9K and look like a reached goal of 9000. It gets
    // one decimal instead, and that is cut, not rounded, since 8.569 shows as 8.5K. 9341 can stay
    // at 9K because that does not fall below the goal.
    CalendarDayInput missed = pastDay(8569, 8569.0 / 9000.0);
    missed.goal = 9000;
    CalendarDayInput met = pastDay(9341, 1);
    met.goal = 9000;
    const CalendarDayCellValues missedValues = calendarDayCellValues(missed, colors);
    const CalendarDayCellValues metValues = calendarDayCellValues(met, colors);
    EXPECT_EQ(missedValues.stepCountText, "8.5K");
    EXPECT_EQ(metValues.stepCountText, "9K");
    EXPECT_NE(missedValues.stepCountColor, metValues.stepCountColor);
}

TEST(CalendarDayCell, WorkoutSymbolsShowTheFirstKindsAndCountTheRest)
{
    // The limit is an argument: five kinds with room for three leave "+2". When all of them fit,
    // the text is empty instead of "+0".
    const QStringList five{"Walking", "Running", "Cycling", "Yoga", "HIIT"};
    EXPECT_EQ(workoutSymbols(five, 3), (QStringList{"figure.walk", "figure.run", "figure.outdoor.cycle"}));
    EXPECT_EQ(extraWorkoutText(five, 3), "+2");
    const QStringList three{"Walking", "Running", "Cycling"};
    EXPECT_EQ(workoutSymbols(three, 3).size(), 3);
    EXPECT_EQ(extraWorkoutText(three, 3), "");
    // Indoor variants are never asked for, and a text that names no kind draws as `other`.
    EXPECT_EQ(workoutSymbols({"Swimming", "Underwater Basket Weaving"}, 3),
              (QStringList{"figure.open.water.swim", "figure.mixed.cardio"}));
    // No workouts give no symbols; the fallback symbol is only for a name that is not recognised.
    EXPECT_EQ(workoutSymbols({}, 3), QStringList());
}

TEST(CalendarDayCell, BlankFutureAndPastCells)
{
    // A default input has no date, and that alone makes the cell blank.
    const CalendarDayCellValues blank = calendarDayCellValues(CalendarDayInput{}, colors);
    EXPECT_TRUE(blank.isBlank);
    EXPECT_EQ(blank.dayNumberText, "");
    EXPECT_FALSE(blank.isSelected);
    EXPECT_FALSE(blank.isFuture);
    EXPECT_FALSE(blank.showsFigures);
    EXPECT_EQ(blank.accessibilityLabel, "");

    // Steps, progress and a workout are filled in on purpose, to show that the future flag
    // suppresses them while the day number and the selection remain.
    CalendarDayInput future = pastDay(8000, 0.8);
    future.date = QDate(2025, 3, 8);
    future.isFuture = true;
    future.isSelected = true; // a week or month selection reaches future days
    future.workoutTypes = {"Walking"};
    const CalendarDayCellValues later = calendarDayCellValues(future, colors);
    EXPECT_FALSE(later.isBlank);
    EXPECT_EQ(later.dayNumberText, "8");
    EXPECT_TRUE(later.isFuture);
    EXPECT_TRUE(later.isSelected);
    EXPECT_FALSE(later.showsFigures);
    EXPECT_EQ(later.stepCountText, "") << "a future day shows its number only";
    EXPECT_TRUE(later.workoutSymbols.isEmpty());

    CalendarDayInput none = pastDay(0, 0);
    none.workoutTypes = {"Yoga"};
    const CalendarDayCellValues empty = calendarDayCellValues(none, colors);
    // This flag stays true on a past day without steps, so it does not tell whether there is a
    // count to draw.
    EXPECT_TRUE(empty.showsFigures);
    EXPECT_EQ(empty.stepCountText, "");
    EXPECT_TRUE(empty.usesSecondaryColor);
    EXPECT_EQ(empty.workoutSymbols, QStringList{"figure.yoga"}) << "the workout row stays without steps";

    CalendarDayInput rest = pastDay(12000, 1.0);
    rest.isRestDay = true;
    const CalendarDayCellValues restDay = calendarDayCellValues(rest, colors);
    EXPECT_FALSE(restDay.usesSecondaryColor);
    EXPECT_EQ(restDay.stepCountColor, colors.restDay);
}

TEST(CalendarDayCell, AccessibilityLabels)
{
    struct Case
    {
        CalendarDayInput input;
        QString expected;
    };
    // Walking is listed twice but spoken once, and by its display name "Walk".
    CalendarDayInput full = pastDay(12345, 1.0);
    full.workoutTypes = {"Walking", "Running", "Walking"};
    full.isSelected = true;
    // Progress is above the goal, yet the label says "Rest day" and not "Goal reached", the same
    // precedence as for the colour.
    CalendarDayInput rest = pastDay(2000, 1.2);
    rest.isRestDay = true;
    CalendarDayInput future = pastDay(0, 0);
    future.date = QDate(2025, 3, 8);
    future.isFuture = true;
    // The parts come in a fixed order: date, steps, rest day or goal, workouts, selection. A day
    // short of its goal gets no remark on it, and a future day is read as its date alone.
    const Case cases[] = {
        {full, "Friday, March 7, 12,345 steps, Goal reached, Workouts: Walk, Run, Selected"},
        {rest, "Friday, March 7, 2,000 steps, Rest day"},
        {pastDay(0, 0), "Friday, March 7, No steps"},
        {pastDay(4200, 0.42), "Friday, March 7, 4,200 steps"},
        {future, "Saturday, March 8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendarDayCellValues(c.input, colors).accessibilityLabel, c.expected);
}

TEST(CalendarDayCell, ThemeColoursComeFromTheChosenPreset)
{
    resetSettings();
    SettingsManager settings;
    EXPECT_EQ(GoalColors::of(&settings), colors) << "classic";
    EXPECT_EQ(GoalColors::of(nullptr), colors) << "no settings: the default theme";
    // Written after the manager was built, so the next call has to see the current values. The
    // three hex texts differ, so mixed-up roles would be noticed.
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    Settings::customRestDayColorHex().write("112233");
    Settings::customCompletedColorHex().write("445566");
    Settings::customInProgressColorHex().write("778899");
    const GoalColors custom = GoalColors::of(&settings);
    EXPECT_EQ(toHex(custom.restDay), "112233");
    EXPECT_EQ(toHex(custom.completed), "445566");
    EXPECT_EQ(toHex(custom.inProgress), "778899");
    resetSettings();
}

TEST(CalendarDayCell, PresenterRedrawsOnNewInputsAndThemeChanges)
{
    resetSettings();
    SettingsManager settings;
    CalendarDayCellPresenter presenter;
    presenter.setSettings(&settings);
    // Created after setSettings, so the count below covers only the three input setters, one
    // signal for each.
    QSignalSpy changed(&presenter, &CalendarDayCellPresenter::valuesChanged);
    EXPECT_TRUE(presenter.values().isBlank);

    presenter.setDate(Calendar::startOfDay(QDate(2025, 3, 7)));
    presenter.setStepCount(6400);
    presenter.setProgress(0.64);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(presenter.values().stepCountText, "6K");
    EXPECT_EQ(presenter.values().stepCountColor.rgb(), colors.inProgress.rgb());

    presenter.setProgress(0.64);
    EXPECT_EQ(changed.count(), 3) << "the same input redraws nothing";

    // No setter is called here: the presenter has to pick up the theme change by itself. The new
    // colour keeps the opacity that comes from the progress of 0.64.
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    Settings::customInProgressColorHex().write("0000FF");
    EXPECT_EQ(toHex(presenter.values().stepCountColor), "0000FF");
    EXPECT_NEAR(presenter.values().stepCountColor.alphaF(), 0.64, 0.002);

    presenter.setDate(QDateTime(QDate(2025, 3, 9), QTime(23, 30), QTimeZone::utc()));
    EXPECT_EQ(presenter.values().dayNumberText, "9") << "a moment reads as its day";
    // An invalid moment clears the day, and the cell turns blank even though steps and progress
    // are still set.
    presenter.setDate(QDateTime());
    EXPECT_TRUE(presenter.values().isBlank);
    resetSettings();
}

} // namespace
} // namespace vexlo::history

/*
 * Builds daily step and streak values by hand, passes them to the two presenter functions and
 * checks the QVariantMap each returns, key by key. The daily tests share one small builder and
 * then change single fields, such as the unit system or the insight mode, before presenting. The
 * streak tests fill their data directly, with progress and day statuses given rather than worked
 * out from steps. Expected colours are looked up from the same classic preset that is passed in,
 * so a change of palette leaves these tests valid, while texts, sizes and fractions are fixed
 * literals.
 */
#include "app/widgets/StepWidgetPresenters.h"

#include "app/foundation/HexColor.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::widgets;

namespace {

// Fields not set here keep their defaults, and the expectations below rely on a default goal of
// 10000: 2500 steps must give a gauge of 0.25. An empty optional means no reading, which is
// distinct from zero steps.
TodayStepCount today(std::optional<qint64> steps, double distance = 0, double calories = 0)
{
    TodayStepCount value;
    value.stepCount = steps;
    value.distance = distance;
    value.calories = calories;
    return value;
}

} // namespace

TEST(TodayStepCountEntry, StepsProgressAndOutline)
{
    // The outline is drawn in two pieces because it starts at 0.75 of the path and wraps past its
    // end. Piece one covers the first quarter of progress, from 0.75 up to 1, and piece two
    // carries the rest from 0 up to 0.75.
    struct Case
    {
        const char* name;
        TodayStepCount today;
        QString steps;
        double gauge;
        double piece1End;
        double piece2End;
        double piece2Opacity;
        double clearStop;
    };
    // With progress p capped at 1, the rows follow piece1End = min(0.75 + p, 1), piece2End = max(p
    // - 0.25, 0) and clearStop = 0.3 + 0.7p. For 2600 steps p is 0.26, so piece one is full, piece
    // two ends at 0.01 and clearStop is 0.3 + 0.182 = 0.482. Piece two turns opaque only when p is
    // strictly above 0.25.
    const Case cases[] = {
        {"no reading", today(std::nullopt), QStringLiteral("\u2014"), 0, 0.75, 0, 0, 0.3},
        {"above the goal fills everything", today(15000), QStringLiteral("15000"), 1, 1, 0.75, 1, 1},
        {"exactly a quarter keeps piece two hidden", today(2500), QStringLiteral("2500"), 0.25, 1, 0, 0, 0.475},
        {"just above a quarter shows it", today(2600), QStringLiteral("2600"), 0.26, 1, 0.01, 1, 0.482},
        {"no grouping separators", today(12345), QStringLiteral("12345"), 1, 1, 0.75, 1, 1},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure message, since every row runs through the same
        // expectations.
        SCOPED_TRACE(c.name);
        const QVariantMap entry = todayStepCountEntry(c.today, ColorThemePreset::classic);
        EXPECT_EQ(entry.value("stepsText").toString(), c.steps);
        EXPECT_NEAR(entry.value("gaugeValue").toDouble(), c.gauge, 1e-9);
        EXPECT_NEAR(entry.value("piece1End").toDouble(), c.piece1End, 1e-9);
        EXPECT_NEAR(entry.value("piece2End").toDouble(), c.piece2End, 1e-9);
        EXPECT_DOUBLE_EQ(entry.value("piece2Opacity").toDouble(), c.piece2Opacity);
        EXPECT_NEAR(entry.value("clearStop").toDouble(), c.clearStop, 1e-9);
    }
}

// The goal itself counts as reached: 9999 and 10000 sit on either side of the switch, and the
// theme and outline colours must change together.
TEST(TodayStepCountEntry, ColoursSwitchAtTheGoal)
{
    const QColor inProgress = colorFromHex(inProgressColorHex(ColorThemePreset::classic));
    const QColor completed = colorFromHex(completedColorHex(ColorThemePreset::classic));
    const QVariantMap under = todayStepCountEntry(today(9999), ColorThemePreset::classic);
    const QVariantMap reached = todayStepCountEntry(today(10000), ColorThemePreset::classic);
    EXPECT_EQ(under.value("themeColor").value<QColor>(), inProgress);
    EXPECT_EQ(under.value("outlineColor").value<QColor>(), inProgress);
    EXPECT_EQ(reached.value("themeColor").value<QColor>(), completed);
    EXPECT_EQ(reached.value("outlineColor").value<QColor>(), completed);
}

TEST(TodayStepCountEntry, DistanceAndCaloriesLines)
{
    // The distance goes in as kilometres: 5 km is about 3.107 miles, shown with two decimals in
    // the long text and one in the inline text. Calories are rounded to a whole number, 320.4 to
    // 320.
    TodayStepCount imperial = today(8000, 5, 320.4);
    imperial.unitSystem = UnitSystem::imperial;
    const QVariantMap miles = todayStepCountEntry(imperial, ColorThemePreset::classic);
    EXPECT_EQ(miles.value("distanceText").toString(), QStringLiteral("3.11 miles"));
    EXPECT_EQ(miles.value("inlineDistanceText").toString(), QStringLiteral("3.1mi"));
    EXPECT_EQ(miles.value("caloriesText").toString(), QStringLiteral("320 cal"));
    EXPECT_EQ(miles.value("inlineCaloriesText").toString(), QStringLiteral("320cal"));
    EXPECT_TRUE(miles.value("bottomCalories").toBool());

    // A zero distance and a negative calorie value both count as nothing to show, and without
    // calories the bottom line goes too.
    const QVariantMap nothing = todayStepCountEntry(today(8000, 0, -1), ColorThemePreset::classic);
    EXPECT_FALSE(nothing.value("hasDistance").toBool());
    EXPECT_FALSE(nothing.value("hasCalories").toBool());
    EXPECT_FALSE(nothing.value("bottomCalories").toBool());
}

// The smaller step size, 48 instead of 60, follows the mode and not the presence of a message, so
// the number doesn't change size when a message arrives. Calories take the bottom line only while
// there is no message to show.
TEST(TodayStepCountEntry, MessageModeDecidesTheStepSize)
{
    TodayStepCount empty = today(8000, 4, 200);
    empty.homeInsightMode = HomeInsightMode::motivationalMessage;
    const QVariantMap noMessage = todayStepCountEntry(empty, ColorThemePreset::classic);
    EXPECT_EQ(noMessage.value("stepsSize").toInt(), 48);
    EXPECT_FALSE(noMessage.value("showsMessage").toBool());
    EXPECT_TRUE(noMessage.value("bottomCalories").toBool());

    TodayStepCount withMessage = empty;
    withMessage.message = QStringLiteral("Keep going!");
    const QVariantMap message = todayStepCountEntry(withMessage, ColorThemePreset::classic);
    EXPECT_TRUE(message.value("showsMessage").toBool());
    EXPECT_EQ(message.value("message").toString(), QStringLiteral("Keep going!"));
    EXPECT_FALSE(message.value("bottomCalories").toBool());

    // The text is still set here, so this proves that the mode alone can suppress it.
    withMessage.homeInsightMode = HomeInsightMode::off;
    const QVariantMap off = todayStepCountEntry(withMessage, ColorThemePreset::classic);
    EXPECT_EQ(off.value("stepsSize").toInt(), 60);
    EXPECT_FALSE(off.value("showsMessage").toBool());
}

TEST(StreakWidgetEntry, DaysCarryTheirIconsAndRings)
{
    StreakWidgetData data;
    data.streakCount = 1234;
    data.stepCount = 5000;
    data.stepGoal = 10000;
    data.progress = 0.5;
    data.todayStatus = DayStatus::incomplete(0.5);
    // 3 January 2027 is a Sunday, which the weekday labels below depend on.
    const QDateTime sunday(QDate(2027, 1, 3), QTime(9, 0), QTimeZone::utc());
    // The middle day has progress 1.7, beyond a full ring, to check that ringProgress is capped at
    // 1.0 while the day still shows as incomplete.
    data.weekDays = {{0, sunday, DayStatus::of(DayStatus::achieved), false},
                     {1, sunday.addDays(1), DayStatus::incomplete(1.7), true},
                     {2, sunday.addDays(2), DayStatus::of(DayStatus::restDay), false}};
    // The locale is fixed because the grouping separators and weekday names expected below would
    // otherwise vary with it.
    const QVariantMap entry = streakWidgetEntry(data, ColorThemePreset::classic, QLocale(QLocale::English));
    EXPECT_EQ(entry.value("streakText").toString(), QStringLiteral("1,234"));
    EXPECT_EQ(entry.value("goalWithUnitText").toString(), QStringLiteral("/ 10,000 steps"));
    EXPECT_DOUBLE_EQ(entry.value("gaugeValue").toDouble(), 0.5);
    const QVariantList days = entry.value("days").toList();
    // Stops the test here on a wrong size, since the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(days.size(), 3);
    const QVariantMap achieved = days[0].toMap();
    EXPECT_EQ(achieved.value("symbol").toString(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_FALSE(achieved.value("hasRing").toBool());
    EXPECT_DOUBLE_EQ(achieved.value("iconOpacity").toDouble(), 1.0);
    EXPECT_EQ(achieved.value("narrowWeekday").toString(), QStringLiteral("S"));
    EXPECT_EQ(achieved.value("shortWeekday").toString(), QStringLiteral("Sun"));
    const QVariantMap underWay = days[1].toMap();
    EXPECT_EQ(underWay.value("symbol").toString(), QStringLiteral("circle.fill"));
    EXPECT_TRUE(underWay.value("hasRing").toBool());
    EXPECT_DOUBLE_EQ(underWay.value("ringProgress").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(underWay.value("iconOpacity").toDouble(), 0.3);
    EXPECT_TRUE(underWay.value("isToday").toBool());
    EXPECT_EQ(days[2].toMap().value("symbol").toString(), QStringLiteral("moon.zzz.fill"));
    EXPECT_DOUBLE_EQ(days[2].toMap().value("iconOpacity").toDouble(), 0.6);
}

// stepCount is left unset, so the full gauge has to come from the given progress, 1.4 capped at
// 1.0. No text is checked, so no locale is passed.
TEST(StreakWidgetEntry, ProgressAboveOneSwitchesToTheCompletedColour)
{
    StreakWidgetData data;
    data.stepGoal = 10000;
    data.progress = 1.4;
    data.todayStatus = DayStatus::of(DayStatus::achieved);
    const QVariantMap entry = streakWidgetEntry(data, ColorThemePreset::classic);
    EXPECT_EQ(entry.value("themeColor").value<QColor>(), colorFromHex(completedColorHex(ColorThemePreset::classic)));
    EXPECT_DOUBLE_EQ(entry.value("gaugeValue").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(entry.value("clearStop").toDouble(), 1.0);
}

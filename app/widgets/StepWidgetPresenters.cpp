/*
 * Converts the streak and today's-steps values into flat maps of finished texts, colours,
 * opacities and gauge lengths. Settings and theme colours are resolved here, and ratios that may
 * be above 1 or not finite are brought into a drawable range before they reach a gauge. The streak
 * entry also carries a nested list with one map per day of the week. The functions keep no state;
 * the entry depends on the arguments, the theme colours, and the translation and locale in force.
 */
#include "app/widgets/StepWidgetPresenters.h"

#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo::widgets {

namespace {

// A neutral fill carries an invalid colour, so transparent takes its place and the view gets a
// usable value. The `neutral` flag tells it to paint its own style instead.
QVariantMap fillMap(const FillStyle& fill)
{
    return {{QStringLiteral("color"), fill.neutral ? QColor(Qt::transparent) : fill.color},
            {QStringLiteral("opacity"), fill.opacity},
            {QStringLiteral("neutral"), fill.neutral}};
}

// Unfinished and future days share the plain circle; the ring, the fill and the icon opacity tell
// them apart.
QString symbolOf(DayStatus::Kind kind)
{
    switch (kind) {
    case DayStatus::achieved:
        return QStringLiteral("checkmark.circle.fill");
    case DayStatus::restDay:
        return QStringLiteral("moon.zzz.fill");
    case DayStatus::currentIncomplete:
    case DayStatus::future:
        break;
    }
    return QStringLiteral("circle.fill");
}

// Separate from the fill's opacity: a rest day has 0.6 here and 0.4 in its fill. A future day
// stays at 1.0 because its faintness comes from the neutral fill.
double iconOpacity(DayStatus::Kind kind)
{
    switch (kind) {
    case DayStatus::currentIncomplete:
        return 0.3;
    case DayStatus::restDay:
        return 0.6;
    case DayStatus::achieved:
    case DayStatus::future:
        break;
    }
    return 1.0;
}

/// min(x, 1) that also takes a non-finite ratio (a goal of 0) to a drawable value.
double clampedToOne(double value)
{
    // NaN has to be caught first, since it fails both comparisons in `std::clamp` and would come
    // out unchanged. With a goal of 0, no steps (0/0) give 0, while 5 steps give infinity and
    // clamp to 1.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

QVariantMap streakWidgetEntry(const StreakWidgetData& data, ColorThemePreset preset, const QLocale& locale)
{
    // Uses the unclamped progress, which is 0 on a rest day. 12000 steps on a rest day thus keep
    // the in-progress colour here, while `gaugeFill` follows the day's status and takes the
    // rest-day colour.
    const QColor theme = colorFromHex(data.progress < 1 ? inProgressColorHex(preset) : completedColorHex(preset));
    const QColor inProgress = colorFromHex(inProgressColorHex(preset));
    QVariantList days;
    for (const StreakWeekDayData& day : data.weekDays) {
        // Past days below their goal have this kind too, not just today. The other kinds carry no
        // progress, so their ring value is 0.
        const bool ring = day.status.kind == DayStatus::currentIncomplete;
        days.append(QVariantMap{
            {QStringLiteral("symbol"), symbolOf(day.status.kind)},
            {QStringLiteral("fill"), fillMap(fillStyle(day.status, preset))},
            {QStringLiteral("iconOpacity"), iconOpacity(day.status.kind)},
            {QStringLiteral("hasRing"), ring},
            {QStringLiteral("ringProgress"), ring ? clampedToOne(day.status.progress) : 0.0},
            {QStringLiteral("ringColor"), inProgress},
            {QStringLiteral("narrowWeekday"), LocaleFormat::datePattern(day.date, u"EEEEE")},
            {QStringLiteral("shortWeekday"), LocaleFormat::datePattern(day.date, u"EEE")},
            {QStringLiteral("isToday"), day.isToday},
        });
    }
    const QString goal = LocaleFormat::integer(data.stepGoal, locale);
    //: Steps unit
    const QString steps = QCoreApplication::translate("StreakWidget", "steps");
    // `clearStop` maps the clamped progress onto 0.3 to 1: nothing walked gives 0.3, 0.64 gives
    // 0.748 and a reached goal 1. The summary fills its three places in a single `arg` call, so an
    // inserted number is never itself searched for place markers.
    return {
        {QStringLiteral("streakText"), LocaleFormat::integer(data.streakCount, locale)},
        {QStringLiteral("stepsText"), LocaleFormat::integer(data.stepCount, locale)},
        {QStringLiteral("goalText"), QStringLiteral("/ %1").arg(goal)},
        {QStringLiteral("goalWithUnitText"), QStringLiteral("/ %1 %2").arg(goal, steps)},
        {QStringLiteral("gaugeValue"), clampedToOne(data.progress)},
        {QStringLiteral("gaugeFill"), fillMap(fillStyle(data.todayStatus, preset))},
        {QStringLiteral("themeColor"), theme},
        {QStringLiteral("clearStop"), std::min(clampedToOne(data.progress) * 0.7 + 0.3, 1.0)},
        {QStringLiteral("days"), days},
        {QStringLiteral("accessibleSummary"),
         //: Streak widget: what a screen reader says of it
         QCoreApplication::translate("StreakWidget", "%1-day streak, %2 of %3 steps today")
             .arg(LocaleFormat::integer(data.streakCount, locale), LocaleFormat::integer(data.stepCount, locale),
                  goal)},
    };
}

// Fills in just the settings. The caller adds count, distance, calories and message from a day's
// record, if there is one.
TodayStepCount TodayStepCount::fromSettings()
{
    TodayStepCount today;
    today.unitSystem = Settings::unitSystem().read();
    today.stepGoal = Settings::stepGoal().read();
    today.homeInsightMode = Settings::homeInsightMode().read();
    return today;
}

QVariantMap todayStepCountEntry(const TodayStepCount& today, ColorThemePreset preset)
{
    // The 0 serves the calculations only; `stepsText` still looks at the optional and shows a dash
    // when there is no reading.
    const qint64 steps = today.stepCount.value_or(0);
    // Both sides become double, as an integer division would turn 6400 of 10000 into 0 and a goal
    // of 0 would be undefined.
    const double progress = static_cast<double>(steps) / static_cast<double>(today.stepGoal);
    const bool showsMessage = today.homeInsightMode == HomeInsightMode::motivationalMessage;
    // The line needs both the mode and a text. The size of the number follows the mode alone, so
    // it stays at 48 even when the message is empty, whereas the bottom calories give way only to
    // a message that is really shown.
    const bool messageLine = showsMessage && !today.message.isEmpty();
    const QColor inProgress = colorFromHex(inProgressColorHex(preset));
    const QColor completed = colorFromHex(completedColorHex(preset));
    const QColor theme = steps < today.stepGoal ? inProgress : completed;
    // Distances are held in kilometres and converted only for display; the check for having one
    // uses the unconverted value.
    const double distance = distanceFromKilometers(today.unitSystem, today.distance);
    const bool imperial = today.unitSystem == UnitSystem::imperial;
    const QString longUnit = imperial ? QStringLiteral("miles") : QStringLiteral("km");
    const QString shortUnit = imperial ? QStringLiteral("mi") : QStringLiteral("km");
    //: Calories unit abbreviation
    const QString cal = QCoreApplication::translate("TodayStepCountWidget", "cal");
    const bool hasDistance = today.distance > 0;
    const bool hasCalories = today.calories > 0;
    // The outline starts at the path's three-quarter point and runs on past its end.
    const double piece1End = std::isnan(progress) ? 0.75 : std::min(progress + 0.75, 1.0);
    // The second piece takes over what runs past the path's end. Progress 0.1 ends the first piece
    // at 0.85 and leaves the second empty; 0.5 fills the first to 1 and the second to 0.25,
    // together half the outline. From 1 on, the second stops at 0.75, where the first began, so
    // the loop closes without overlapping. For NaN both pieces have no length.
    const double piece2End = std::isnan(progress) ? 0 : std::min(std::max(progress - 0.25, 0.0), 0.75);
    // The inline texts are the short forms for narrow families: 9.17 in kilometres reads "9.17 km"
    // in full and "9.2km" inline. The step count is written without group separators.
    return {
        {QStringLiteral("stepsText"), today.stepCount ? QString::number(*today.stepCount) : QStringLiteral("\u2014")},
        {QStringLiteral("hasDistance"), hasDistance},
        {QStringLiteral("hasCalories"), hasCalories},
        {QStringLiteral("distanceText"), QString::asprintf("%.2f %s", distance, qPrintable(longUnit))},
        {QStringLiteral("caloriesText"), QString::asprintf("%.0f %s", today.calories, qPrintable(cal))},
        {QStringLiteral("inlineDistanceText"), QString::asprintf("%.1f%s", distance, qPrintable(shortUnit))},
        {QStringLiteral("inlineCaloriesText"), QString::asprintf("%.0f%s", today.calories, qPrintable(cal))},
        //: Widget header
        {QStringLiteral("headerText"), QCoreApplication::translate("TodayStepCountWidget", "Today steps")},
        //: The lock-screen gauge's label
        {QStringLiteral("shoeText"), QCoreApplication::translate("TodayStepCountWidget", "👟")},
        {QStringLiteral("showsMessage"), messageLine},
        {QStringLiteral("message"), messageLine ? today.message : QString()},
        {QStringLiteral("stepsSize"), showsMessage ? 48 : 60},
        {QStringLiteral("bottomCalories"), !messageLine && hasCalories},
        {QStringLiteral("gaugeValue"), clampedToOne(progress)},
        {QStringLiteral("themeColor"), theme},
        {QStringLiteral("outlineColor"), progress >= 1 ? completed : inProgress},
        {QStringLiteral("piece1End"), piece1End},
        {QStringLiteral("piece2End"), piece2End},
        {QStringLiteral("piece2Opacity"), progress > 0.25 ? 1.0 : 0.0},
        {QStringLiteral("clearStop"), std::min(clampedToOne(progress) * 0.7 + 0.3, 1.0)},
        {QStringLiteral("isWidget"), today.isWidget},
    };
}

} // namespace vexlo::widgets

/*
 * Turns a StreakSummary and the stored day records into what the streak screen shows: texts,
 * progress, colours and the grid's arithmetic. The functions keep no state between calls, but some
 * read the current settings, translations or calendar. leadingBlanks and weekdaySymbols both ask
 * DayCalendar::weekStartDay, so the column headings and the cells below them agree on the first
 * day of the week. Cells and legend share one opacity scale, and optional results tell the model
 * to leave a section out.
 */
#include "app/home/streaks/StreakPresenter.h"
#include "app/foundation/CountText.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/HexColor.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace vexlo::streak {

namespace {

QString integerText(qint64 value, const QLocale& locale)
{
    return LocaleFormat::integer(value, locale);
}

} // namespace

StreakHeadline headline(const StreakSummary& summary, const QLocale& locale)
{
    StreakHeadline h;
    h.count = summary.current.length;
    h.countText = QString::number(h.count);
    h.subtitle = h.count == 1
                     //: Streak subtitle singular
                     ? QCoreApplication::translate("StreakView", "day streak")
                     //: Streak subtitle plural
                     : QCoreApplication::translate("StreakView", "days streak");
    // The cast drops any fraction instead of rounding it.
    h.averageText = integerText(qint64(summary.current.averageSteps), locale);
    h.totalText = integerText(summary.totalSteps(), locale);

    // Steps beyond the goal count as nothing left: 12,000 steps against a goal of 10,000 give 0,
    // not -2,000.
    const qint64 remaining = std::max<qint64>(summary.dailyGoal - summary.todaySteps, 0);
    //: Steps remaining today
    h.remainingText = QCoreApplication::translate("StreakView", "%1 to go").arg(integerText(remaining, locale));
    h.progressText =
        QStringLiteral("%1 / %2").arg(integerText(summary.todaySteps, locale), integerText(summary.dailyGoal, locale));
    // A goal below 1 gives 0, which avoids a division by zero. 7,500 of 10,000 gives 0.75; past
    // the goal the bar stops at 1.0, while progressText still shows the real count.
    h.progress = summary.dailyGoal >= 1 ? std::min(double(summary.todaySteps) / double(summary.dailyGoal), 1.0) : 0;

    // Today's goal can be met with no streak to count it in (a rest day adds no day): "Day 0" would be nonsense.
    h.completedTitle =
        h.count >= 1
            //: Goal completed today message
            ? QCoreApplication::translate("StreakView", "Day %1 locked in").arg(integerText(h.count, locale))
            //: Goal completed today message when today adds no day to the streak, as on a rest day
            : QCoreApplication::translate("StreakView", "Goal met today");
    //: Steps completed subtitle
    h.completedSubtitle =
        QCoreApplication::translate("StreakView", "%1 steps completed").arg(integerText(summary.dailyGoal, locale));
    return h;
}

int leadingBlanks(QDate firstDay, QStringView weekStartsOn)
{
    if (!firstDay.isValid())
        return 0;
    // Counts the days from the start of the week to the first day: with weeks starting on Monday,
    // a Thursday gives 3, so rows 0 to 2 stay blank.
    return int(DayCalendar::weekStartDay(firstDay, weekStartsOn).daysTo(firstDay));
}

int gridCellCount(int leading, int days)
{
    if (days <= 0)
        return 0;
    const int filled = leading + days;
    // Integer division rounds up to whole weeks: 3 blanks and 30 days fill 33 cells, and 39 / 7 *
    // 7 gives 35, so 2 blanks follow. A grid of exactly 35 stays at 35.
    return (filled + 6) / 7 * 7;
}

QStringList weekdaySymbols(const QLocale& locale, QStringView weekStartsOn)
{
    QStringList symbols;
    // Qt numbers Monday 1 ... Sunday 7; the list starts on Sunday.
    for (int day : {7, 1, 2, 3, 4, 5, 6}) {
        QString symbol = locale.standaloneDayName(day, QLocale::NarrowFormat);
        // The fallback letters start on Sunday: day % 7 turns Qt's 7 into index 0 and leaves
        // Monday to Saturday at 1 to 6.
        if (symbol.isEmpty())
            symbol = QStringList{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                                 QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S")}
                         .at(day % 7);
        symbols.append(symbol);
    }
    // The one week-start rule, asked of a known Sunday.
    const QDate sunday(2024, 1, 7);
    // If this Sunday does not begin its own week, Sunday's symbol moves to the end and the list
    // starts on Monday. These are the only two orders the function can return.
    if (DayCalendar::weekStartDay(sunday, weekStartsOn) != sunday)
        symbols.append(symbols.takeFirst());
    return symbols;
}

StreakPalette StreakPalette::fromSettings()
{
    // The colours below fill the struct by position (in progress, completed, rest day), so their
    // order must match its fields.
    const ColorThemePreset preset = Settings::colorThemePreset().read();
    return {colorFromHex(inProgressColorHex(preset)), colorFromHex(completedColorHex(preset)),
            colorFromHex(restDayColorHex(preset))};
}

double heatIntensity(qint64 steps, qint64 maxSteps)
{
    // Without a usable maximum the cell takes the faintest level of the scale.
    if (maxSteps < 1)
        return 0.15;
    // Maps the share of the maximum onto 0.15 to 1.0, so that even a low day stays visible: 5,000
    // of 10,000 gives 0.5 * 0.85 + 0.15 = 0.575. The clamp keeps counts outside 0 to maxSteps
    // within that range.
    return std::clamp(double(steps) / double(maxSteps), 0.0, 1.0) * 0.85 + 0.15;
}

namespace {

QColor withAlpha(QColor color, double opacity)
{
    // Scales the alpha the colour already has instead of replacing it. The colour is taken by
    // value, so the caller's palette is unchanged.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

QColor heatCellColor(const HeatmapDayRecord& day, qint64 maxSteps, const StreakPalette& palette, const QColor& grey)
{
    // The order of the checks settles overlaps: a rest day stays faint even when its goal was
    // reached, and a reached goal comes before the check for no steps. Grey is thus left to
    // ordinary days without steps.
    if (day.isRestDay)
        return withAlpha(palette.restDay, 0.15);
    if (day.goalReached)
        return withAlpha(palette.completed, heatIntensity(day.steps, maxSteps));
    if (day.steps < 1)
        return withAlpha(grey, 0.1);
    return withAlpha(palette.inProgress, heatIntensity(day.steps, maxSteps));
}

QList<QColor> legendColors(const QColor& completed)
{
    QList<QColor> colors;
    // Repeats the formula of heatIntensity, so the two must change together. The lowest level
    // gives 0.05 * 0.85 + 0.15 = 0.1925, the highest 1.0.
    for (double level : {0.05, 0.25, 0.5, 0.75, 1.0})
        colors.append(withAlpha(completed, level * 0.85 + 0.15));
    return colors;
}

QString heatCellDescription(const HeatmapDayRecord& day, const QLocale& locale)
{
    QString text = LocaleFormat::dateSkeleton(day.date, u"MMMMd") + QStringLiteral(", ");
    text += countText("StreakView", "%1 step(s)", "Accessibility text of a heat-map day: its step count", day.steps,
                      LocaleFormat::integer(day.steps, locale));
    // Same precedence as heatCellColor, so the spoken text and the colour name the same state.
    if (day.isRestDay)
        //: Accessibility text of a heat-map day that was a rest day
        text += QStringLiteral(", ") + QCoreApplication::translate("StreakView", "rest day");
    else if (day.goalReached)
        //: Accessibility text of a heat-map day whose step goal was reached
        text += QStringLiteral(", ") + QCoreApplication::translate("StreakView", "goal reached");
    return text;
}

std::optional<NextMilestone> nextMilestone(qint64 streakDays)
{
    // With no further tier the result is empty, which StreakModel reports as hasNextMilestone
    // false and nextTier -1.
    const std::optional<PremiumBadgeTier> tier = BadgeTiers::nextTier(streakDays);
    if (!tier)
        return std::nullopt;
    NextMilestone next;
    next.tier = *tier;
    next.remaining = BadgeTiers::minimumDays(*tier) - streakDays;
    // arg() replaces the lowest-numbered marker left, so the tier's name lands in %2 only because
    // countText has already filled in %1.
    next.title = countText("StreakView", "%1 day(s) to %2", "Next milestone countdown", next.remaining)
                     .arg(BadgeTiers::displayName(*tier));
    //: Next milestone encouragement
    next.subtitle = QCoreApplication::translate("StreakView", "Keep going to unlock");
    return next;
}

QString bestRangeText(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    // A range needs both ends; the empty text makes personalBest leave out the bracketed part.
    if (!start || !end)
        return {};
    return LocaleFormat::dateSkeleton(*start, u"MMM") + QStringLiteral(" - ") +
           LocaleFormat::dateSkeleton(*end, u"yMMM");
}

std::optional<PersonalBest> personalBest(const StepStreak::Longest& best)
{
    if (best.length < 1)
        return std::nullopt;
    PersonalBest line;
    //: Personal best streak prefix
    line.prefix = QCoreApplication::translate("StreakView", "Personal best: ");
    line.days = countText("StreakView", "%1 day(s)", "Personal best streak days", best.length);
    const QString range = bestRangeText(best.start, best.end);
    if (!range.isEmpty())
        line.range = QStringLiteral(" (%1)").arg(range);
    return line;
}

DayRecordRow dayRecordRow(const StepDailyRecord& record, const StepStreak::Rules& rules)
{
    const QDate day = DayCalendar::current().dayOf(record.date);
    DayRecordRow row;
    row.date = record.date;
    row.stepCount = double(record.stepCount);
    // The goal is looked up for the record's own day through the change log, not simply taken from
    // the current goal, so an old day can show a different goal from today's.
    row.goal = double(StepSettings::goalInForce(dayKey(day), rules.goalChangeLog, rules.currentGoal));
    row.distance = record.distance;
    row.calories = record.calories;
    return row;
}

} // namespace vexlo::streak

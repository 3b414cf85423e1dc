#pragma once
// What the streak screen shows, worked out from one load of the stored days: the hero, the today card, the heat
// map's grid and cells, the milestones and the personal best. The rules of which days count are StepStreak's;
// these functions only lay out and word what it computed.
#include "app/foundation/Units.h"
#include "app/steps/PremiumBadgeTier.h"
#include "app/steps/StreakSummary.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::streak {

/// The texts and progress of the hero and the today card.
struct StreakHeadline
{
    qint64 count = 0;
    QString countText;
    QString subtitle; // "day streak" or "days streak"
    QString averageText;
    QString totalText;
    // Today card, progress form.
    QString remainingText; // "%@ to go"
    QString progressText;  // "%@ / %@"
    double progress = 0;   // 0...1; 0 under a goal of 0
    // Today card, completed form.
    QString completedTitle;    // "Day %lld locked in"
    QString completedSubtitle; // "%@ steps completed"

    bool operator==(const StreakHeadline&) const = default;
};

StreakHeadline headline(const StreakSummary& summary, const QLocale& locale = QLocale());

/// How many empty cells come before the first day so that it falls in its weekday's column: the days from the
/// first day of its week (DayCalendar's one rule for "weekStartsOn") to the day itself.
int leadingBlanks(QDate firstDay, QStringView weekStartsOn);
/// The grid's length: the blanks, `days` days and blanks up to a whole number of weeks; 0 without days.
int gridCellCount(int leading, int days);
/// The seven very short weekday names of the locale, from the week's first day on.
QStringList weekdaySymbols(const QLocale& locale, QStringView weekStartsOn);

/// The theme colours a cell is drawn in.
struct StreakPalette
{
    QColor inProgress;
    QColor completed;
    QColor restDay;

    /// The colours of the stored "colorThemePreset".
    static StreakPalette fromSettings();
    bool operator==(const StreakPalette&) const = default;
};

/// 0.15 to 1: the day's share of the busiest day, lifted so that a small day still shows.
double heatIntensity(qint64 steps, qint64 maxSteps);
/// A heat-map cell's fill: the rest-day colour, the completed or in-progress colour at the day's intensity, or the
/// faint grey of a day without steps.
QColor heatCellColor(const HeatmapDayRecord& day, qint64 maxSteps, const StreakPalette& palette, const QColor& grey);
/// The legend's five swatches, low to high: the completed colour at the five levels' opacities.
QList<QColor> legendColors(const QColor& completed);
/// The cell's accessible text: its date and steps, and whether the goal was met or it was a rest day.
QString heatCellDescription(const HeatmapDayRecord& day, const QLocale& locale = QLocale());

/// The next-milestone card, present while a tier lies ahead of the streak.
struct NextMilestone
{
    PremiumBadgeTier tier = PremiumBadgeTier::bronze;
    qint64 remaining = 0;
    QString title;    // "%lld days to %@"
    QString subtitle; // "Keep going to unlock"

    bool operator==(const NextMilestone&) const = default;
};

std::optional<NextMilestone> nextMilestone(qint64 streakDays);

/// The personal best line, present from a best streak of one day.
struct PersonalBest
{
    QString prefix; // "Personal best: "
    QString days;   // "%lld days"
    QString range;  // " (%@)" of the date range, empty without both ends

    bool operator==(const PersonalBest&) const = default;
};

std::optional<PersonalBest> personalBest(const StepStreak::Longest& best);
/// "Jan - Mar 2025": the start's abbreviated month, then the end's with its year; empty without both dates.
QString bestRangeText(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

/// The stored record of a tapped heat-map day, for the history's day row: its figures and the goal of its day.
struct DayRecordRow
{
    Q_GADGET
    QML_VALUE_TYPE(streakDayRow)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(double stepCount MEMBER stepCount)
    Q_PROPERTY(double goal MEMBER goal)
    Q_PROPERTY(double distance MEMBER distance)
    Q_PROPERTY(double calories MEMBER calories)

public:
    QDateTime date;
    double stepCount = 0;
    double goal = 0;     // the goal in force that day, never below 1
    double distance = 0; // kilometres
    double calories = 0;

    bool operator==(const DayRecordRow&) const = default;
};

DayRecordRow dayRecordRow(const StepDailyRecord& record, const StepStreak::Rules& rules);

} // namespace vexlo::streak

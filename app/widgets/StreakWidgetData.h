#pragma once
// The value the streak widgets draw: the streak, today's steps against the goal and the week's day statuses.
#include "app/settings/ColorThemePreset.h"
#include "app/settings/GoalChangeEntry.h"
#include "app/steps/StepDailyRecord.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace vexlo::widgets {

/// The state of one day in the week row.
struct DayStatus
{
    enum Kind { currentIncomplete, achieved, future, restDay };
    Kind kind = future;
    double progress = 0; ///< steps ÷ goal, for `currentIncomplete` only

    static DayStatus incomplete(double progress) { return {currentIncomplete, progress}; }
    static DayStatus of(Kind kind) { return {kind, 0}; }
    bool operator==(const DayStatus&) const = default;
};

/// How a status is painted: a theme colour's gradient at an opacity, or the platform's faint neutral style.
struct FillStyle
{
    QColor color; ///< the gradient's colour; invalid for the neutral style
    double opacity = 1;
    bool neutral = false; ///< the quaternary label style, which follows the appearance

    bool operator==(const FillStyle&) const = default;
};

/// The fill of a status under `preset`.
FillStyle fillStyle(const DayStatus& status, ColorThemePreset preset);

struct StreakDayRecord
{
    QDateTime date;
    qint64 stepCount = 0;
};

struct StreakWeekDayData
{
    int id = 0;     ///< 0 to 6 within the week
    QDateTime date; ///< the week start plus `id` days, not moved to midnight
    DayStatus status;
    bool isToday = false;

    bool operator==(const StreakWeekDayData&) const = default;
};

struct StreakWidgetData
{
    int streakCount = 0;
    qint64 stepCount = 0;
    qint64 stepGoal = 0; ///< the current goal setting
    QList<StreakWeekDayData> weekDays;
    DayStatus todayStatus;
    double progress = 0; ///< today's steps ÷ today's goal, not clamped

    bool operator==(const StreakWidgetData&) const = default;
};

/// The builder's input of the stored days, in their order.
QList<StreakDayRecord> streakDayRecords(const QList<StepDailyRecord>& records);

/// The settings the builder reads.
struct StreakSettings
{
    qint64 stepGoal = 10000;
    QList<GoalChangeEntry> goalChangeLog;
    QSet<QString> restDays;
    QString weekStartsOn = QStringLiteral("Sunday");

    /// From the shared suite.
    static StreakSettings stored();
};

/// The widget value at `now` in the calendar in force.
StreakWidgetData buildStreakWidgetData(int streakCount, qint64 stepCount, const QList<StreakDayRecord>& records,
                                       const StreakSettings& settings, const QDateTime& now);
/// The same, from the stored settings and the current time.
StreakWidgetData buildStreakWidgetData(int streakCount, qint64 stepCount, const QList<StreakDayRecord>& records);

} // namespace vexlo::widgets

/*
 * Works out the streak widget's value: today's status and progress, and a status for each valid
 * day of the current week. Days are compared as calendar dates, and each is measured against the
 * goal in force on it. A rest day outranks any step count, and a day without a record stays
 * neutral. The result holds no texts; colours are looked up separately by status.
 */
#include "app/widgets/StreakWidgetData.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "app/steps/StepSettings.h"
#include "platform/core/Clock.h"

namespace vexlo::widgets {

// Only the kind matters; the progress inside the status doesn't affect the fill.
FillStyle fillStyle(const DayStatus& status, ColorThemePreset preset)
{
    switch (status.kind) {
    case DayStatus::currentIncomplete:
        return {colorFromHex(inProgressColorHex(preset)), 1, false};
    case DayStatus::achieved:
        return {colorFromHex(completedColorHex(preset)), 1, false};
    case DayStatus::future:
        return {QColor(), 1, true};
    case DayStatus::restDay:
        return {colorFromHex(restDayColorHex(preset)), 0.4, false};
    }
    return {QColor(), 1, true};
}

// Keeps order and duplicates, which matters because the builder takes the first record of a day.
QList<StreakDayRecord> streakDayRecords(const QList<StepDailyRecord>& records)
{
    QList<StreakDayRecord> days;
    days.reserve(records.size());
    for (const StepDailyRecord& record : records)
        days.append({record.date, record.stepCount});
    return days;
}

StreakSettings StreakSettings::stored()
{
    // The values are matched to the struct's fields by position, so both orders must change
    // together.
    return {StepSettings::stepGoal(), StepSettings::goalChangeLog(), StepSettings::restDays(),
            StepSettings::weekStartsOn()};
}

StreakWidgetData buildStreakWidgetData(int streakCount, qint64 stepCount, const QList<StreakDayRecord>& records,
                                       const StreakSettings& settings, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(now);
    // Looks the goal up per day, so a changed setting need not alter how earlier days are judged.
    const auto goalOn = [&](QDate day) {
        return StepSettings::goalInForce(dayKey(day), settings.goalChangeLog, settings.stepGoal);
    };

    const bool isRest = settings.restDays.contains(dayKey(today));
    const qint64 goal = goalOn(today);
    const double ratio = static_cast<double>(stepCount) / static_cast<double>(goal);
    StreakWidgetData data;
    data.streakCount = streakCount;
    data.stepCount = stepCount;
    // This is the plain setting shown as text, while the ratio uses the goal in force today.
    data.stepGoal = settings.stepGoal;
    data.todayStatus = isRest              ? DayStatus::of(DayStatus::restDay)
                       : stepCount >= goal ? DayStatus::of(DayStatus::achieved)
                                           : DayStatus::incomplete(ratio);
    // Not clamped: 15000 steps for a goal of 10000 give 1.5. Rest days report 0 whatever was
    // walked.
    data.progress = isRest ? 0 : ratio;

    const QDateTime weekStart = calendar.startOfWeek(now, settings.weekStartsOn);
    for (int i = 0; i < 7; ++i) {
        const QDateTime date = calendar.addDays(weekStart, i);
        // A skipped date leaves the list shorter than seven, but `id` still gives the place in the
        // week.
        if (!date.isValid())
            continue;
        const QDate day = calendar.dayOf(date);
        // Also the final status of a past day, or of today, that has no record.
        DayStatus status = DayStatus::of(DayStatus::future);
        if (day > today) {
            status = DayStatus::of(DayStatus::future);
        } else if (settings.restDays.contains(dayKey(day))) {
            status = DayStatus::of(DayStatus::restDay);
        } else {
            // Today's cell is judged by its record, not by the `stepCount` argument, so callers
            // should take both from the same data.
            const auto record = std::find_if(records.begin(), records.end(),
                                             [&](const StreakDayRecord& r) { return calendar.dayOf(r.date) == day; });
            if (record != records.end()) {
                const qint64 dayGoal = goalOn(day);
                status =
                    record->stepCount >= dayGoal
                        ? DayStatus::of(DayStatus::achieved)
                        : DayStatus::incomplete(static_cast<double>(record->stepCount) / static_cast<double>(dayGoal));
            }
        }
        data.weekDays.append({i, date, status, day == today});
    }
    return data;
}

StreakWidgetData buildStreakWidgetData(int streakCount, qint64 stepCount, const QList<StreakDayRecord>& records)
{
    return buildStreakWidgetData(streakCount, stepCount, records, StreakSettings::stored(), Clock::now());
}

} // namespace vexlo::widgets

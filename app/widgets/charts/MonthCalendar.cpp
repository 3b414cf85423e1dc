/*
 * Lays out one month in rows of seven cells and works out how to colour them. make() fixes the
 * leading blanks and the cell count, dateAt() maps a cell index to its day, and
 * monthCalendarCells() joins that grid with progresses and rest days such as monthProgress()
 * derives. Those are keyed by day of the month alone, so they must belong to the same month as the
 * grid.
 */
#include "app/widgets/charts/MonthCalendar.h"

#include "app/foundation/DayCalendar.h"
#include "platform/core/LocaleFormat.h"

#include <algorithm>

namespace vexlo::widgets::charts {

MonthCalendarGrid MonthCalendarGrid::make(const QDateTime& date, QStringView weekStartsOn)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    MonthCalendarGrid grid;
    grid.allDates = calendar.daysInMonth(day.month(), day.year());
    grid.offset = weekStartsOn == u"Sunday" ? 0 : 1;
    if (!grid.allDates.isEmpty()) {
        // Weekdays count from 1 for Sunday. A month that begins on a Friday (6) gets 6 - 1 - 0 = 5
        // blanks in a Sunday week and 4 in a Monday week; one that begins on a Sunday gives -1 in
        // a Monday week, which wraps to 6.
        int leading = DayCalendar::weekday(calendar.dayOf(grid.allDates.first())) - 1 - grid.offset;
        if (leading < 0)
            leading += 7;
        grid.leadingBlanks = leading;
    }
    const auto total = grid.leadingBlanks + grid.allDates.size();
    // Rounds up to whole weeks: 31 days after 4 blanks fill 35 cells exactly, after 5 blanks they
    // need 42. A month without dates still yields 28 blank cells.
    grid.cellCount = total <= 28 ? 28 : total <= 35 ? 35 : 42;
    return grid;
}

std::optional<QDateTime> MonthCalendarGrid::dateAt(int index) const
{
    const int position = index - leadingBlanks;
    if (position < 0 || position >= allDates.size())
        return std::nullopt;
    return allDates.at(position);
}

Fill monthDayFill(int day, const QMap<int, double>& dayProgresses, const QSet<int>& restDays, const ThemeColors& theme)
{
    // Tested first, so a rest day keeps its colour even when the goal was reached that day.
    if (restDays.contains(day))
        return theme.restDayFill(0.4);
    const double progress = dayProgresses.value(day, 0);
    if (progress >= 1.0)
        return theme.completedFill();
    if (progress > 0)
        return theme.inProgressFill(progress);
    return Fill::system("systemGray", 0.1);
}

QList<MonthCalendarCell> monthCalendarCells(const MonthCalendarGrid& grid, const QMap<int, double>& dayProgresses,
                                            const QSet<int>& restDays, const ThemeColors& theme, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    QList<MonthCalendarCell> cells;
    cells.reserve(grid.cellCount);
    for (int i = 0; i < grid.cellCount; ++i) {
        MonthCalendarCell cell;
        if (const std::optional<QDateTime> date = grid.dateAt(i)) {
            cell.day = calendar.dayOf(*date).day();
            cell.fill = monthDayFill(cell.day, dayProgresses, restDays, theme);
            cell.isToday = calendar.isSameDay(*date, now);
        }
        cells.append(cell);
    }
    return cells;
}

QString monthCalendarMonthText(const QDateTime& date)
{
    return LocaleFormat::datePattern(date, u"MMM");
}

QString monthCalendarYearText(const QDateTime& date)
{
    return QString::number(DayCalendar::current().dayOf(date).year());
}

MonthProgress monthProgress(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                            const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(now);
    MonthProgress progress;
    for (const StepDailyRecord& record : records) {
        const QDate day = calendar.dayOf(record.date);
        if (day.year() != today.year() || day.month() != today.month())
            continue;
        // The goal is looked up for the record's own day, so a later goal change does not recolour
        // earlier days. With a goal of 10000, 5000 steps give 0.5 and 12000 are capped at 1.
        const double goal = static_cast<double>(settings.goalOn(record.date));
        progress.dayProgresses.insert(day.day(), std::min(1.0, static_cast<double>(record.stepCount) / goal));
    }
    // Walks the calendar rather than the records, so rest days without a step record are included.
    for (const QDateTime& date : calendar.daysInMonth(today.month(), today.year())) {
        if (settings.isRestDay(date))
            progress.restDays.insert(calendar.dayOf(date).day());
    }
    return progress;
}

} // namespace vexlo::widgets::charts

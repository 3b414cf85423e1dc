/*
 * Prepares a year of step records for two calendar grids and their captions.
 * yearlyStepCalendarEntry condenses records and settings into one entry holding a ratio per day,
 * the rest days and the year's figures. Both grid builders look days up in that entry through
 * yearDayFill, so a day gets the same colour in either. The large grid runs through the calendar
 * year in reading order, while the medium one counts weeks back from today and can reach into last
 * year.
 */
#include "app/widgets/charts/YearlyStepCalendar.h"

#include "app/foundation/CountText.h"
#include "app/foundation/DayCalendar.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexlo::widgets::charts {

// The earlier of two dates wins, so the window covers the whole year and at least 120 days. On 1
// March 2026 it starts on 1 November 2025; in July it starts on 1 January. An invalid date falls
// back to the other candidate or to today.
QDateTime calendarWindowStart(int year, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime todayStart = calendar.startOfDay(now);
    const QDate january(year, 1, 1);
    const QDateTime firstOfYear = january.isValid() ? calendar.startOfDay(january) : todayStart;
    const QDate back = calendar.dayOf(now).addDays(-120);
    const QDateTime windowBack = back.isValid() ? calendar.startOfDay(back) : firstOfYear;
    return std::min(firstOfYear, windowBack);
}

YearlyStepCalendarWidgetEntry yearlyStepCalendarEntry(const QList<StepDailyRecord>& records,
                                                      const ChartWidgetSettings& settings, int streakCount,
                                                      const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const int year = calendar.dayOf(now).year();
    const QDateTime start = calendarWindowStart(year, now);
    YearlyStepCalendarWidgetEntry entry;
    entry.date = now;
    entry.streakCount = streakCount;
    qint64 total = 0;
    qint64 counted = 0;
    for (const StepDailyRecord& record : records) {
        if (record.date < start)
            continue;
        // Each record is measured against the goal of its own day, so a later change of goal need
        // not recolour earlier days. The cast keeps the fraction that integer division would drop.
        const double ratio = static_cast<double>(record.stepCount) / static_cast<double>(settings.goalOn(record.date));
        const QDate day = calendar.dayOf(record.date);
        entry.dayProgresses.insert(day, ratio);
        // Days of last year inside the window feed the grid but stay out of the average and the
        // reached count.
        if (day.year() == year) {
            ++counted;
            total += record.stepCount;
            if (ratio >= 1)
                ++entry.daysReached;
        }
    }
    // Divides by the records counted, not by the days elapsed, so days without a record do not
    // lower the average. The division truncates: 20000 steps over 3 records give 6666.
    entry.averageSteps = counted > 0 ? total / counted : 0;
    for (const QString& key : settings.restDays) {
        // Keys that do not parse as a day are skipped, as are rest days before the window.
        const std::optional<QDate> day = dayFromDayKey(key);
        if (day && calendar.startOfDay(*day) >= start)
            entry.restDays.insert(*day);
    }
    return entry;
}

Fill cellColor(double progress, const ThemeColors& theme)
{
    if (progress >= 1.0)
        return theme.completedFill();
    // The floor of 0.2 keeps a barely started day distinct: 0.05 is drawn at 0.2, while 0.6 stays
    // 0.6.
    if (progress > 0)
        return theme.inProgressFill(std::max(progress, 0.2));
    return Fill::system("systemGray", 0.1);
}

Fill yearDayFill(const YearlyStepCalendarWidgetEntry& entry, QDate day, const ThemeColors& theme)
{
    // Rest days are tested first, so one keeps its colour even when its goal was reached. A day
    // without a record counts as progress 0 and turns grey.
    if (entry.restDays.contains(day))
        return theme.restDayFill(0.4);
    return cellColor(entry.dayProgresses.value(day, 0), theme);
}

QList<QDate> yearDays(const QDateTime& now)
{
    const int year = DayCalendar::current().dayOf(now).year();
    QList<QDate> days;
    // Stepping until the year changes gives 365 or 366 days without a leap-year test.
    for (QDate day(year, 1, 1); day.isValid() && day.year() == year; day = day.addDays(1))
        days.append(day);
    return days;
}

QList<Fill> yearGridLargeCells(const YearlyStepCalendarWidgetEntry& entry, int rows, int columns,
                               const ThemeColors& theme, const QDateTime& now)
{
    const QList<QDate> days = yearDays(now);
    QList<Fill> cells;
    cells.reserve(rows * columns);
    // Cells past the last day are clear; days that do not fit the grid are left out. With 380
    // cells and 365 days, the last 15 are clear.
    for (int index = 0; index < rows * columns; ++index)
        cells.append(index < days.size() ? yearDayFill(entry, days.at(index), theme) : Fill::clear());
    return cells;
}

QList<QDate> activityGridDays(int rows, int columns, const QDateTime& now, QStringView weekStartsOn)
{
    const QDate weekStart = DayCalendar::weekStartDay(DayCalendar::current().dayOf(now), weekStartsOn);
    // Goes back whole weeks, so with 7 rows each column is one week and the last column is the
    // current week.
    const QDate start = weekStart.addDays(-7 * (columns - 1));
    QList<QDate> days;
    for (int i = 0; start.isValid() && i < rows * columns; ++i)
        days.append(start.addDays(i));
    return days;
}

QList<ActivityGridCell> activityGridMediumCells(const YearlyStepCalendarWidgetEntry& entry, int rows, int columns,
                                                const ThemeColors& theme, const QDateTime& now,
                                                QStringView weekStartsOn)
{
    const QDate today = DayCalendar::current().dayOf(now);
    const QList<QDate> days = activityGridDays(rows, columns, now, weekStartsOn);
    QList<ActivityGridCell> cells;
    cells.reserve(rows * columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            ActivityGridCell cell;
            // Days run down the columns while cells are appended row by row. With 7 rows, column 2
            // and row 3 show day 17.
            const int index = column * rows + row;
            // Days after today keep the cell's default fill, but the cell is still appended so
            // that positions hold.
            if (index < days.size() && days.at(index) <= today)
                cell.fill = yearDayFill(entry, days.at(index), theme);
            const bool top = row == 0;
            const bool bottom = row == rows - 1;
            const bool left = column == 0;
            const bool right = column == columns - 1;
            // The four tests are independent because one cell can own several corners: in a
            // single-row grid the first cell has both left ones.
            if (top && left)
                cell.corners.append(GridCorner::topLeft);
            if (top && right)
                cell.corners.append(GridCorner::topRight);
            if (bottom && left)
                cell.corners.append(GridCorner::bottomLeft);
            if (bottom && right)
                cell.corners.append(GridCorner::bottomRight);
            cells.append(cell);
        }
    }
    return cells;
}

// Plain number formatting keeps the year free of a grouping separator.
QString yearText(const QDateTime& now)
{
    return QString::number(DayCalendar::current().dayOf(now).year());
}

QString streakText(int streakCount)
{
    // Without a running streak the text is empty instead of showing a count of 0.
    if (streakCount < 1)
        return {};
    //: Streak count in yearly calendar widget
    return QCoreApplication::translate("YearlyStepCalendar", "%1 day streak", "Streak count in yearly calendar widget")
        .arg(streakCount);
}

// Passes the count as a number and also as text in the locale's format.
QString daysReachedText(int daysReached)
{
    //: Days goal reached count in yearly calendar widget
    return countText("YearlyStepCalendar", "%1 day(s) goal reached",
                     "Days goal reached count in yearly calendar widget", daysReached,
                     LocaleFormat::integer(daysReached));
}

// Uses the locale's digit grouping, unlike the year, since this is a quantity.
QString averageStepsText(qint64 averageSteps)
{
    //: Average daily steps in yearly calendar widget
    return QCoreApplication::translate("YearlyStepCalendar", "Avg: %1", "Average daily steps in yearly calendar widget")
        .arg(LocaleFormat::integer(averageSteps));
}

} // namespace vexlo::widgets::charts

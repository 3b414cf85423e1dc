/*
 * Finds where an averaging window begins by moving the calendar day back in the given time zone,
 * then putting it into the original date.
 */
#include "app/settings/SettingsEnums.h"

#include "app/foundation/DayCalendar.h"

namespace vexlo {

std::optional<QDateTime> startDate(AverageBaselineWindow window, const QDateTime& date,
                                   const CalendarSettings& calendar)
{
    if (!date.isValid())
        return std::nullopt;
    const DayCalendar days(calendar.timeZone);
    const QDate day = days.dayOf(date);
    switch (window) {
    case AverageBaselineWindow::thirtyDays:
        return days.withDay(date, day.addDays(-30));
    case AverageBaselineWindow::threeMonths:
        // QDate clamps a missing day: 31 May less three months gives 28 February, or 29 in a leap
        // year.
        return days.withDay(date, day.addMonths(-3));
    case AverageBaselineWindow::oneYear:
        return days.withDay(date, day.addYears(-1));
    case AverageBaselineWindow::allTime:
        break;
    }
    return std::nullopt;
}

} // namespace vexlo

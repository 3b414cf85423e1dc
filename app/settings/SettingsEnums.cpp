#include "app/settings/SettingsEnums.h"

#include "app/foundation/CalendarMath.h"

namespace vexlo {

std::optional<QDateTime> startDate(AverageBaselineWindow window, const QDateTime& date,
                                   const CalendarSettings& calendar)
{
    if (!date.isValid())
        return std::nullopt;
    const QDate day = date.toTimeZone(calendar.timeZone).date();
    switch (window) {
    case AverageBaselineWindow::thirtyDays:
        return CalendarMath::withDay(date, day.addDays(-30), calendar.timeZone);
    case AverageBaselineWindow::threeMonths:
        return CalendarMath::withDay(date, day.addMonths(-3), calendar.timeZone);
    case AverageBaselineWindow::oneYear:
        return CalendarMath::withDay(date, day.addYears(-1), calendar.timeZone);
    case AverageBaselineWindow::allTime:
        break;
    }
    return std::nullopt;
}

} // namespace vexlo

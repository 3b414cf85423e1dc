/*
 * Both functions read the stored week start on each call and pass it on, so a changed setting
 * applies next time.
 */
#include "app/settings/SettingsCalendar.h"

#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"

namespace vexlo {

QDateTime startOfWeek(const QDateTime& date)
{
    return DayCalendar::current().startOfWeek(date, Settings::weekStartsOn().read());
}

QString weekRangeLabel(const QDateTime& date)
{
    return weekRangeLabel(date, Settings::weekStartsOn().read());
}

} // namespace vexlo

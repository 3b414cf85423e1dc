#include "app/settings/SettingsCalendar.h"

#include "app/foundation/CalendarUtilities.h"
#include "app/settings/Settings.h"

namespace vexlo {

QDateTime startOfWeek(const QDateTime& date)
{
    return startOfWeek(date, Settings::weekStartsOn().read());
}

QString weekRangeLabel(const QDateTime& date)
{
    return weekRangeLabel(date, Settings::weekStartsOn().read());
}

} // namespace vexlo

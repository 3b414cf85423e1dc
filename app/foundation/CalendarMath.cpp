#include "app/foundation/CalendarMath.h"

namespace vexlo::CalendarMath {

std::optional<QDateTime> wallClock(QDate date, QTime time, const QTimeZone& zone)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime result(date, time, zone);
    if (result.isValid())
        return result;
    // In a gap: take the clock reading as if the earlier offset still held. A day before is always
    // on the far side of the one transition a day can hold.
    const QDateTime asUtc(date, time, QTimeZone::utc());
    const int offsetBefore = zone.offsetFromUtc(asUtc.addSecs(-24 * 3600));
    result = asUtc.addSecs(-offsetBefore).toTimeZone(zone);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> withDay(const QDateTime& moment, QDate day, const QTimeZone& zone)
{
    if (!moment.isValid())
        return std::nullopt;
    return wallClock(day, moment.toTimeZone(zone).time(), zone);
}

} // namespace vexlo::CalendarMath

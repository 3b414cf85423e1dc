/*
 * Formats seconds as minutes and seconds; the QVariant overload admits only numeric types and
 * passes them on to the double one.
 */
#include "app/live-workout/metrics/ElapsedTimeFormatter.h"

#include <algorithm>
#include <cmath>

namespace vexlo {

std::optional<QString> ElapsedTimeFormatter::string(double seconds)
{
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Beyond this the minutes no longer fit the integer; no workout lasts that long.
    const double whole = std::floor(std::clamp(seconds, 0.0, 1e15));
    const auto total = static_cast<qint64>(whole);
    // Minutes never roll over into hours: 3725.9 becomes 3725 and gives "62:05"; negative input
    // gives "00:00".
    return QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> ElapsedTimeFormatter::string(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return string(value.toDouble());
    default:
        return std::nullopt;
    }
}

} // namespace vexlo

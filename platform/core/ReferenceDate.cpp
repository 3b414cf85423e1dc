#include "platform/core/ReferenceDate.h"

#include <QTimeZone>

#include <cmath>

namespace vexlo::ReferenceDate {
namespace {

constexpr qint64 referenceDateMsecsSinceEpoch = 978307200000LL; // 2001-01-01T00:00:00Z
// Far beyond any real date, and well inside what QDateTime and qint64 milliseconds can hold.
constexpr double maxAbsSeconds = 1.0e14;

} // namespace

double secondsSince(const QDateTime& date)
{
    return static_cast<double>(date.toMSecsSinceEpoch() - referenceDateMsecsSinceEpoch) / 1000.0;
}

std::optional<QDateTime> dateAt(double seconds)
{
    if (!std::isfinite(seconds) || std::abs(seconds) > maxAbsSeconds)
        return std::nullopt;
    const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0)) + referenceDateMsecsSinceEpoch;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace vexlo::ReferenceDate

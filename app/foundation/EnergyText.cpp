#include "app/foundation/EnergyText.h"

#include "platform/core/LocaleFormat.h"

#include <cmath>

namespace vexlo {

QString kilocaloriesText(double kilocalories, const QLocale& locale, const QString& notFinite)
{
    // Beyond any body's burn a figure is a broken record: it would only stretch the row it stands in.
    constexpr double beyondAnyWorkout = 1e12;
    if (!std::isfinite(kilocalories) || std::abs(kilocalories) >= beyondAnyWorkout)
        return notFinite;
    return LocaleFormat::decimal(kilocalories, 0, locale);
}

} // namespace vexlo

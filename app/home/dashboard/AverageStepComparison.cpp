/*
 * Compares a step count with an average as a number of filled bars, a sentence, a colour and an
 * arrow. The free functions do the arithmetic and keep no state; the class holds the four inputs
 * and calls them on each read, so no result is cached that could go stale. Every setter reports
 * through the one inputsChanged signal, which makes QML read all derived properties again.
 */
#include "app/home/dashboard/AverageStepComparison.h"

#include "app/foundation/HexColor.h"
#include "app/foundation/SaturatingMath.h"
#include "app/settings/ColorThemePreset.h"
#include "platform/core/Assign.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace vexlo::home {
qint64 filledBarCount(qint64 currentSteps, qint64 averageSteps, qint64 totalBars)
{
    // Keeps the division below away from a zero average, and a negative one from turning the
    // ratio's sign.
    if (averageSteps <= 0 || totalBars <= 0)
        return 0;
    const double ratio = static_cast<double>(currentSteps) / static_cast<double>(averageSteps);
    // Cutting rather than rounding means a bar fills only once it is fully earned: 5,000 of 8,000
    // with 20 bars is 12.5, so 12 fill.
    const double filled = std::trunc(ratio * static_cast<double>(totalBars));
    if (!(filled > 0))
        return 0;
    // The limit is checked while the value is still a double, because converting one beyond the
    // range of qint64 is undefined. 12,000 of 8,000 gives 30 of 20 bars and returns 20.
    return filled >= static_cast<double>(totalBars) ? totalBars : static_cast<qint64>(filled);
}

bool isAheadOfAverage(qint64 currentSteps, qint64 averageSteps)
{
    return currentSteps >= averageSteps;
}

QString comparisonSummary(qint64 currentSteps, qint64 averageSteps, const QLocale& locale)
{
    const qint64 difference = saturatingSubtract(currentSteps, averageSteps);
    // The smallest qint64 has no positive counterpart, so std::abs on it would overflow; the
    // largest value stands in. In the usual case 6,000 against 8,000 gives -2,000 and a magnitude
    // of 2,000, and the word chosen next carries the direction.
    const qint64 magnitude =
        difference == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : std::abs(difference);
    const QString word = isAheadOfAverage(currentSteps, averageSteps)
                             //: Step comparison: ahead of average
                             ? QCoreApplication::translate("AverageStepComparison", "ahead of")
                             //: Step comparison: behind average
                             : QCoreApplication::translate("AverageStepComparison", "behind");
    //: Step comparison summary
    return QCoreApplication::translate("AverageStepComparison", "%1 %2 %3 %4")
        .arg(LocaleFormat::integer(magnitude, locale), word, LocaleFormat::integer(averageSteps, locale),
             //: Step comparison: average label
             QCoreApplication::translate("AverageStepComparison", "average"));
}

QColor comparisonColor(bool ahead, const QString& preset)
{
    const ColorThemePreset theme = fromRawValue<ColorThemePreset>(preset).value_or(ColorThemePreset::classic);
    return colorFromHex(ahead ? completedColorHex(theme) : inProgressColorHex(theme));
}

void AverageStepComparison::setCurrentSteps(qint64 value)
{
    if (assign(currentSteps_, value))
        Q_EMIT inputsChanged();
}

void AverageStepComparison::setAverageSteps(qint64 value)
{
    if (assign(averageSteps_, value))
        Q_EMIT inputsChanged();
}

void AverageStepComparison::setTotalBars(qint64 value)
{
    // Clamped before it is stored, so the field never holds a negative count; -5 is kept as 0 and
    // fills no bars.
    if (assign(totalBars_, std::max<qint64>(0, value)))
        Q_EMIT inputsChanged();
}

void AverageStepComparison::setColorThemePreset(const QString& value)
{
    if (assign(colorThemePreset_, value))
        Q_EMIT inputsChanged();
}

QString AverageStepComparison::symbolName() const
{
    return ahead() ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right");
}

} // namespace vexlo::home

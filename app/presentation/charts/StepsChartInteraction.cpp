/*
 * Converts optional dates to and from QML values and announces changes of mode and picked date,
 * staying silent when a setter changes nothing.
 */
#include "app/presentation/charts/StepsChartInteraction.h"

namespace vexlo::presentation {

std::optional<QDateTime> optionalDate(const QVariant& value)
{
    if (!value.isValid() || value.isNull() || !value.canConvert<QDateTime>())
        return std::nullopt;
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QVariant dateVariant(const std::optional<QDateTime>& date)
{
    return date ? QVariant(*date) : QVariant();
}

void StepsChartInteraction::setMode(Mode mode)
{
    if (mode_ == mode)
        return;
    // The stored date survives a mode switch, but pickedDate() hides it outside PickDay, so the
    // values before and after are compared to decide on the second signal.
    const std::optional<QDateTime> before = pickedDate();
    mode_ = mode;
    Q_EMIT modeChanged();
    if (pickedDate() != before)
        Q_EMIT pickedDateChanged();
}

void StepsChartInteraction::setPickedDate(const std::optional<QDateTime>& date)
{
    if (pickedDate_ == date)
        return;
    pickedDate_ = date;
    Q_EMIT pickedDateChanged();
}

} // namespace vexlo::presentation

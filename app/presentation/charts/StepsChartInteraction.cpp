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
    if (m_mode == mode)
        return;
    const std::optional<QDateTime> before = pickedDate();
    m_mode = mode;
    Q_EMIT modeChanged();
    if (pickedDate() != before)
        Q_EMIT pickedDateChanged();
}

void StepsChartInteraction::setPickedDate(const std::optional<QDateTime>& date)
{
    if (m_pickedDate == date)
        return;
    m_pickedDate = date;
    Q_EMIT pickedDateChanged();
}

} // namespace vexlo::presentation

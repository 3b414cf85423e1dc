#include "app/presentation/controls/RulerPicker.h"

#include "platform/ui/Services.h"

#include <cstdio>

namespace vexlo::presentation {

QList<qint64> rulerTicks(qint64 lower, qint64 upper, qint64 step)
{
    QList<qint64> ticks;
    if (step < 1 || upper < lower)
        return ticks;
    for (qint64 v = lower; v <= upper && ticks.size() < maxRulerTicks; v += step) {
        ticks.append(v);
        if (v > upper - step) // the next one would pass the bound (or overflow)
            break;
    }
    return ticks;
}

bool isMajorTick(qint64 value, qint64 majorEvery)
{
    return majorEvery >= 1 && value % majorEvery == 0;
}

QString rulerTickLabel(qint64 value)
{
    // A fixed format, not a locale's: a point as separator, no grouping.
    char text[64];
    std::snprintf(text, sizeof text, "%.1fM", static_cast<double>(value) / 1000000.0);
    return QString::fromLatin1(text);
}

std::optional<qsizetype> rulerTickIndex(qint64 value, qint64 lower, qint64 upper, qint64 step)
{
    if (step < 1 || value < lower || value > upper || (value - lower) % step != 0)
        return std::nullopt;
    const qint64 index = (value - lower) / step;
    if (index >= maxRulerTicks)
        return std::nullopt;
    return static_cast<qsizetype>(index);
}

RulerPickerController::RulerPickerController(QObject* parent) : QObject(parent)
{
    m_tickModel.setScale(rulerTicks(m_lower, m_upper, m_step), m_majorEvery);
}

void RulerPickerController::setLower(qint64 lower)
{
    if (lower == m_lower)
        return;
    m_lower = lower;
    rebuild();
}

void RulerPickerController::setUpper(qint64 upper)
{
    if (upper == m_upper)
        return;
    m_upper = upper;
    rebuild();
}

void RulerPickerController::setStep(qint64 step)
{
    if (step == m_step)
        return;
    m_step = step;
    rebuild();
}

void RulerPickerController::setMajorEvery(qint64 majorEvery)
{
    if (majorEvery == m_majorEvery)
        return;
    m_majorEvery = majorEvery;
    m_tickModel.setScale(m_tickModel.ticks(), m_majorEvery);
    Q_EMIT scaleChanged();
}

void RulerPickerController::rebuild()
{
    m_tickModel.setScale(rulerTicks(m_lower, m_upper, m_step), m_majorEvery);
    Q_EMIT scaleChanged();
    Q_EMIT centeredTickChanged(); // the slot of the centred value may have moved
}

QVariant RulerPickerController::centeredTickVariant() const
{
    return m_centered ? QVariant(double(*m_centered)) : QVariant();
}

int RulerPickerController::centeredIndex() const
{
    if (!m_centered)
        return -1;
    const auto index = rulerTickIndex(*m_centered, m_lower, m_upper, m_step);
    return index && *index < ticks().size() ? static_cast<int>(*index) : -1;
}

void RulerPickerController::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
    // Before the ruler first appears there is nothing to move; `appear` seeds from the value then.
    if (m_appeared && (!m_centered || *m_centered != value))
        setCenteredTick(value);
}

void RulerPickerController::appear()
{
    m_appeared = true;
    if (!m_centered)
        setCenteredTick(m_value);
}

void RulerPickerController::scrolledTo(int index)
{
    if (index < 0 || index >= ticks().size())
        return;
    setCenteredTick(ticks().at(index));
}

void RulerPickerController::setCenteredTick(std::optional<qint64> tick)
{
    if (tick == m_centered)
        return;
    const bool fromEmpty = !m_centered;
    m_centered = tick;
    Q_EMIT centeredTickChanged();
    if (!fromEmpty) {
        if (m_haptics)
            m_haptics->selection();
        Q_EMIT selectionFeedback();
    }
    if (tick && *tick != m_value) {
        m_value = *tick;
        Q_EMIT valueChanged();
        Q_EMIT valueWritten(double(m_value));
    }
}

} // namespace vexlo::presentation

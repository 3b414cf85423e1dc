/*
 * Lays out a ruler's tick values and keeps the centred tick and the caller's value in step.
 * Changes come from two sides: `setValue` stores an outside value and then centres it, while
 * `scrolledTo` centres a slot and lets `setCenteredTick` write the value back. Until `appear` is
 * called, an outside value is only stored. Scale changes rebuild the ticks but leave the centred
 * value as it is.
 */
#include "app/presentation/controls/RulerPicker.h"

#include "platform/ui/Services.h"

#include <cstdio>

namespace vexlo::presentation {

QList<qint64> rulerTicks(qint64 lower, qint64 upper, qint64 step)
{
    QList<qint64> ticks;
    if (step < 1 || upper < lower)
        return ticks;
    // From 0 to 10 by 4 this gives 0, 4 and 8; 10 is off the grid and gets no tick.
    for (qint64 v = lower; v <= upper && ticks.size() < maxRulerTicks; v += step) {
        ticks.append(v);
        if (v > upper - step) // the next one would pass the bound (or overflow)
            break;
    }
    return ticks;
}

bool isMajorTick(qint64 value, qint64 majorEvery)
{
    // The first test also keeps the remainder from dividing by zero. 0 is major for any valid
    // spacing.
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
    // Computes the slot without building the list: from 0 by 4, the value 8 is in slot 2 and 6 has
    // none.
    if (step < 1 || value < lower || value > upper || (value - lower) % step != 0)
        return std::nullopt;
    const qint64 index = (value - lower) / step;
    // `rulerTicks` stops at the same limit, so a value beyond it has no slot even when it is on
    // the grid.
    if (index >= maxRulerTicks)
        return std::nullopt;
    return static_cast<qsizetype>(index);
}

RulerPickerController::RulerPickerController(QObject* parent) : QObject(parent)
{
    tickModel_.setScale(rulerTicks(lower_, upper_, step_), majorEvery_);
}

void RulerPickerController::setLower(qint64 lower)
{
    if (lower == lower_)
        return;
    lower_ = lower;
    rebuild();
}

void RulerPickerController::setUpper(qint64 upper)
{
    if (upper == upper_)
        return;
    upper_ = upper;
    rebuild();
}

void RulerPickerController::setStep(qint64 step)
{
    if (step == step_)
        return;
    step_ = step;
    rebuild();
}

void RulerPickerController::setMajorEvery(qint64 majorEvery)
{
    if (majorEvery == majorEvery_)
        return;
    majorEvery_ = majorEvery;
    // Only the marking changes; the tick values and the centred slot stay, so
    // `centeredTickChanged` isn't needed.
    tickModel_.setScale(tickModel_.ticks(), majorEvery_);
    Q_EMIT scaleChanged();
}

void RulerPickerController::rebuild()
{
    // The model is updated before the signals, so handlers that read the ticks or `centeredIndex`
    // find the new scale.
    tickModel_.setScale(rulerTicks(lower_, upper_, step_), majorEvery_);
    Q_EMIT scaleChanged();
    Q_EMIT centeredTickChanged(); // the slot of the centred value may have moved
}

QVariant RulerPickerController::centeredTickVariant() const
{
    return centered_ ? QVariant(double(*centered_)) : QVariant();
}

int RulerPickerController::centeredIndex() const
{
    if (!centered_)
        return -1;
    const auto index = rulerTickIndex(*centered_, lower_, upper_, step_);
    // A centred value that is off the grid or outside the range is kept and yields -1 here.
    return index && *index < ticks().size() ? static_cast<int>(*index) : -1;
}

void RulerPickerController::setValue(qint64 value)
{
    if (value == value_)
        return;
    // Stored before centring, so `setCenteredTick` finds the two equal and doesn't send
    // `valueWritten` back to the caller.
    value_ = value;
    Q_EMIT valueChanged();
    // Before the ruler first appears there is nothing to move; `appear` seeds from the value then.
    if (appeared_ && (!centered_ || *centered_ != value))
        setCenteredTick(value);
}

void RulerPickerController::appear()
{
    appeared_ = true;
    // A ruler that appears again keeps its centred tick, so only the first appearance seeds it.
    if (!centered_)
        setCenteredTick(value_);
}

void RulerPickerController::scrolledTo(int index)
{
    if (index < 0 || index >= ticks().size())
        return;
    setCenteredTick(ticks().at(index));
}

void RulerPickerController::setCenteredTick(std::optional<qint64> tick)
{
    // Ends the round trip when the view scrolls to a new `centeredIndex` and reports that same
    // slot back.
    if (tick == centered_)
        return;
    // Seeding from empty is no selection and gives no feedback; later moves do, including those
    // caused by `setValue`.
    const bool fromEmpty = !centered_;
    centered_ = tick;
    Q_EMIT centeredTickChanged();
    if (!fromEmpty) {
        if (haptics_)
            haptics_->selection();
        Q_EMIT selectionFeedback();
    }
    // True for a user's scroll to another value; after `setValue` or `appear` the two already
    // match.
    if (tick && *tick != value_) {
        value_ = *tick;
        Q_EMIT valueChanged();
        Q_EMIT valueWritten(double(value_));
    }
}

} // namespace vexlo::presentation

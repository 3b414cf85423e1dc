#pragma once
// What the front step count card shows: its figures and their labels, the heading and subtitle, the progress
// against the goal, the message, the rest-day state, the insight line and the values for the share sheet.

#include "app/home/cards/StepCardPresenter.h"

namespace vexlo {

/// The front card's values, worked out from one set of inputs.
struct StepCountDisplay : StepCardTexts
{
    qint64 stepCount = 0;
    double distance = 0; // kilometres
    double calories = 0;
    qint64 flightsClimbed = 0;

    bool operator==(const StepCountDisplay&) const = default;

    static StepCountDisplay compute(const HomeInputs& in);
};

/// The front card's presenter.
class StepCountDisplayPresenter : public vexlo::StepCardPresenter
{
    Q_OBJECT
    QML_ELEMENT

public:
    using StepCardPresenter::StepCardPresenter;

    const StepCountDisplay& values() const { return values_; }
    qint64 stepCount() const override { return values_.stepCount; }
    const StepCardTexts& card() const override { return values_; }

protected:
    void recompute(const HomeInputs& inputs) override;

private:
    StepCountDisplay values_;
};

} // namespace vexlo

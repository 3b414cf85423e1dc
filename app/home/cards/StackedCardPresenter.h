#pragma once
// What the stacked step count card shows for its own period, the neighbour of the home screen's: it works from
// the store's day records for its `selectedDate`, not from the store's loaded figures. The figures and the
// message are worked out when the selected date changes and then kept; the texts, the progress, the comparison,
// the rest-day test and the share values follow the settings and the store at each change.

#include "app/home/cards/StepCardPresenter.h"

#include <functional>

namespace vexlo {

/// The figures of a refresh, kept until the selected date changes.
struct StackedFigures
{
    /// The period's records up to today.
    QList<StepDailyRecord> stepRecords;
    qint64 stepCount = 0;
    double distance = 0; // kilometres
    double calories = 0;
    double flightsClimbed = 0;
    QString message;

    /// The message of a week or a month (`date`, shown steps): the store's kept one, else a new kept one.
    using PeriodMessage = std::function<QString(CalendarViewMode mode, const QDateTime& date, qint64 steps)>;
    static StackedFigures refresh(const HomeInputs& in, const PeriodMessage& periodMessage);
};

/// The stacked card's values drawn from the kept figures and the current inputs.
struct StackedCard : StepCardTexts
{
    bool operator==(const StackedCard&) const = default;

    static StackedCard compute(const HomeInputs& in, const StackedFigures& figures);
};

/// The stacked card's presenter: its own period's figures, refreshed when its date changes.
class StackedCardPresenter : public vexlo::StepCardPresenter
{
    Q_OBJECT
    QML_ELEMENT

public:
    using StepCardPresenter::StepCardPresenter;

    const StackedFigures& figures() const { return figures_; }
    const StackedCard& values() const { return values_; }
    qint64 stepCount() const override { return figures_.stepCount; }
    const StepCardTexts& card() const override { return values_; }

protected:
    void selectionChanged(const HomeInputs& inputs) override;
    void recompute(const HomeInputs& inputs) override;

private:
    StackedFigures figures_;
    StackedCard values_;
};

} // namespace vexlo

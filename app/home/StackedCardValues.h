#pragma once
// What the stacked step count card shows for its own period, the neighbour of the home screen's: it works from
// the store's day records for its `selectedDate`, not from the store's loaded figures. The figures and the
// message are worked out when the selected date changes and then kept; the texts, the progress, the comparison,
// the rest-day test and the share values follow the settings and the store at each change.

#include "app/home/HomeInsightRules.h"
#include "app/home/HomePresenter.h"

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
struct StackedCard
{
    bool showsAverage = false;
    QString stepsText;
    QString stepsLabel;
    QString distanceText;
    QString distanceUnit;
    QString caloriesText;
    QString caloriesLabel;
    QString flightsText;
    QString flightsLabel;
    QString heading;
    QString subtitle;
    QString message;
    QString streakText;
    qint64 goal = 0;
    double progress = 0;
    bool isRestDay = false;
    home::HomeShareFigures share;
    std::optional<StepComparison> comparison;
    HomeInsightRules::Content insightContent = HomeInsightRules::Content::none;

    bool operator==(const StackedCard&) const = default;

    static StackedCard compute(const HomeInputs& in, const StackedFigures& figures);
};

/// The stacked card's presenter; every value notifies through `valuesChanged`, which fires only when one of them
/// changed.
class StackedCardValues : public vexlo::HomePresenter
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 stepCount READ stepCount NOTIFY valuesChanged)
    Q_PROPERTY(bool showsAverage READ showsAverage NOTIFY valuesChanged)
    Q_PROPERTY(QString stepsText READ stepsText NOTIFY valuesChanged)
    Q_PROPERTY(QString stepsLabel READ stepsLabel NOTIFY valuesChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY valuesChanged)
    Q_PROPERTY(QString distanceUnit READ distanceUnit NOTIFY valuesChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY valuesChanged)
    Q_PROPERTY(QString caloriesLabel READ caloriesLabel NOTIFY valuesChanged)
    Q_PROPERTY(QString flightsText READ flightsText NOTIFY valuesChanged)
    Q_PROPERTY(QString flightsLabel READ flightsLabel NOTIFY valuesChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY valuesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY valuesChanged)
    Q_PROPERTY(QString message READ message NOTIFY valuesChanged)
    Q_PROPERTY(QString streakText READ streakText NOTIFY valuesChanged)
    Q_PROPERTY(qint64 goal READ goal NOTIFY valuesChanged)
    Q_PROPERTY(double progress READ progress NOTIFY valuesChanged)
    Q_PROPERTY(bool isRestDay READ isRestDay NOTIFY valuesChanged)
    Q_PROPERTY(vexlo::HomeInsightRules::Content insightContent READ insightContent NOTIFY valuesChanged)
    Q_PROPERTY(bool hasComparison READ hasComparison NOTIFY valuesChanged)
    Q_PROPERTY(qint64 comparisonCurrentSteps READ comparisonCurrentSteps NOTIFY valuesChanged)
    Q_PROPERTY(qint64 comparisonAverageSteps READ comparisonAverageSteps NOTIFY valuesChanged)
    Q_PROPERTY(vexlo::home::HomeShareFigures share READ share NOTIFY valuesChanged)

public:
    explicit StackedCardValues(QObject* parent = nullptr) : HomePresenter(parent) {}

    const StackedFigures& figures() const { return figures_; }
    const StackedCard& values() const { return values_; }

    qint64 stepCount() const { return figures_.stepCount; }
    bool showsAverage() const { return values_.showsAverage; }
    QString stepsText() const { return values_.stepsText; }
    QString stepsLabel() const { return values_.stepsLabel; }
    QString distanceText() const { return values_.distanceText; }
    QString distanceUnit() const { return values_.distanceUnit; }
    QString caloriesText() const { return values_.caloriesText; }
    QString caloriesLabel() const { return values_.caloriesLabel; }
    QString flightsText() const { return values_.flightsText; }
    QString flightsLabel() const { return values_.flightsLabel; }
    QString heading() const { return values_.heading; }
    QString subtitle() const { return values_.subtitle; }
    QString message() const { return values_.message; }
    QString streakText() const { return values_.streakText; }
    qint64 goal() const { return values_.goal; }
    double progress() const { return values_.progress; }
    bool isRestDay() const { return values_.isRestDay; }
    HomeInsightRules::Content insightContent() const { return values_.insightContent; }
    bool hasComparison() const { return values_.comparison.has_value(); }
    qint64 comparisonCurrentSteps() const { return values_.comparison ? values_.comparison->currentSteps : 0; }
    qint64 comparisonAverageSteps() const { return values_.comparison ? values_.comparison->averageSteps : 0; }
    home::HomeShareFigures share() const { return values_.share; }

Q_SIGNALS:
    void valuesChanged();

protected:
    void selectionChanged(const HomeInputs& inputs) override;
    void recompute(const HomeInputs& inputs) override;

private:
    StackedFigures figures_;
    StackedCard values_;
};

} // namespace vexlo

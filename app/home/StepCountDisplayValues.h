#pragma once
// What the front step count card shows: its figures and their labels, the heading and subtitle, the progress
// against the goal, the message, the rest-day state, the insight line and the values for the share sheet.

#include "app/home/HomeInsightRules.h"
#include "app/home/HomePresenter.h"

namespace vexlo {

/// The front card's values, worked out from one set of inputs.
struct StepCountDisplay
{
    qint64 stepCount = 0;
    double distance = 0; // kilometres
    double calories = 0;
    qint64 flightsClimbed = 0;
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
    double progress = 0; // may pass 1
    bool isRestDay = false;

    home::HomeShareFigures share;
    std::optional<StepComparison> comparison;
    HomeInsightRules::Content insightContent = HomeInsightRules::Content::none;

    bool operator==(const StepCountDisplay&) const = default;

    static StepCountDisplay compute(const HomeInputs& in);
};

/// The front card's presenter; every value notifies through `valuesChanged`, which fires only when one of them
/// changed.
class StepCountDisplayValues : public vexlo::HomePresenter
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
    /// The comparison as the insight line takes it ({currentSteps, averageSteps}), or null without an average.
    Q_PROPERTY(QVariant comparison READ comparisonValue NOTIFY valuesChanged)
    Q_PROPERTY(vexlo::home::HomeShareFigures share READ share NOTIFY valuesChanged)

public:
    explicit StepCountDisplayValues(QObject* parent = nullptr) : HomePresenter(parent) {}

    const StepCountDisplay& values() const { return values_; }

    qint64 stepCount() const { return values_.stepCount; }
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
    QVariant comparisonValue() const;
    home::HomeShareFigures share() const { return values_.share; }

Q_SIGNALS:
    void valuesChanged();

protected:
    void recompute(const HomeInputs& inputs) override;

private:
    StepCountDisplay values_;
};

} // namespace vexlo

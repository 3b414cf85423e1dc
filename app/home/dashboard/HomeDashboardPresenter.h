#pragma once
// What the home dashboard column shows: the figures of the selected day, of the day picked in the chart, or of
// the selected week or month as totals or per-day averages; their units; the message line; the title of the
// calendar-mode button; the insight section's content; and the values for the share button.

#include "app/home/HomePresenter.h"
#include "app/home/dashboard/HomeInsightPresenter.h"

#include <QVariant>

namespace vexlo {

/// The dashboard's values, worked out from one set of inputs.
struct HomeDashboard
{
    qint64 stepCount = 0;
    double distance = 0; // kilometres
    double calories = 0;
    qint64 flightsClimbed = 0;
    bool flightsAvailable = true;

    QString stepsText;
    QString stepsUnit; // "/day" or empty
    QString distanceText;
    QString distanceUnit;
    QString caloriesText;
    QString caloriesUnit;
    QString flightsText;
    QString message;
    QString periodTitle;

    home::HomeShareFigures share;
    std::optional<StepComparison> comparison;
    HomeInsightPresenter::Content insightContent = HomeInsightPresenter::Content::none;

    bool operator==(const HomeDashboard&) const = default;

    static HomeDashboard compute(const HomeInputs& in);
};

/// The dashboard column's presenter; every value notifies through `valuesChanged`, which fires only when one of
/// them changed.
class HomeDashboardPresenter : public vexlo::HomePresenter
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stepsText READ stepsText NOTIFY valuesChanged)
    Q_PROPERTY(QString stepsUnit READ stepsUnit NOTIFY valuesChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY valuesChanged)
    Q_PROPERTY(QString distanceUnit READ distanceUnit NOTIFY valuesChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY valuesChanged)
    Q_PROPERTY(QString caloriesUnit READ caloriesUnit NOTIFY valuesChanged)
    Q_PROPERTY(QString flightsText READ flightsText NOTIFY valuesChanged)
    Q_PROPERTY(bool flightsAvailable READ flightsAvailable NOTIFY valuesChanged)
    Q_PROPERTY(QString message READ message NOTIFY valuesChanged)
    Q_PROPERTY(QString periodTitle READ periodTitle NOTIFY valuesChanged)
    /// The calendar-mode button's accessibility label: the period and what the button does.
    Q_PROPERTY(QString periodAccessibleName READ periodAccessibleName NOTIFY valuesChanged)
    Q_PROPERTY(vexlo::HomeInsightPresenter::Content insightContent READ insightContent NOTIFY valuesChanged)
    Q_PROPERTY(bool hasComparison READ hasComparison NOTIFY valuesChanged)
    Q_PROPERTY(qint64 comparisonCurrentSteps READ comparisonCurrentSteps NOTIFY valuesChanged)
    Q_PROPERTY(qint64 comparisonAverageSteps READ comparisonAverageSteps NOTIFY valuesChanged)
    /// The comparison as the insight section takes it ({currentSteps, averageSteps}), or null without an average
    /// (a QVariant for the null).
    Q_PROPERTY(QVariant comparison READ comparisonValue NOTIFY valuesChanged)
    /// The values for the share button: the period, the count mode, the figures and the unit system.
    Q_PROPERTY(vexlo::home::HomeShareFigures share READ share NOTIFY valuesChanged)

public:
    explicit HomeDashboardPresenter(QObject* parent = nullptr) : HomePresenter(parent) {}

    const HomeDashboard& values() const { return values_; }

    QString stepsText() const { return values_.stepsText; }
    QString stepsUnit() const { return values_.stepsUnit; }
    QString distanceText() const { return values_.distanceText; }
    QString distanceUnit() const { return values_.distanceUnit; }
    QString caloriesText() const { return values_.caloriesText; }
    QString caloriesUnit() const { return values_.caloriesUnit; }
    QString flightsText() const { return values_.flightsText; }
    bool flightsAvailable() const { return values_.flightsAvailable; }
    QString message() const { return values_.message; }
    QString periodTitle() const { return values_.periodTitle; }
    QString periodAccessibleName() const { return periodPickerAccessibleName(values_.periodTitle); }
    HomeInsightPresenter::Content insightContent() const { return values_.insightContent; }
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
    HomeDashboard values_;
};

} // namespace vexlo

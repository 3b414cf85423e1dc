#pragma once
// What both step cards (the front card and the stacked one) show beside their step count, and the presenter
// base that hands it to QML.
#include "app/home/HomePresenter.h"
#include "app/home/dashboard/HomeFigurePresenter.h"
#include "app/home/dashboard/HomeInsightPresenter.h"
#include "app/home/share/HomeSharePresenter.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace vexlo {

/// The texts, progress, rest-day state, insight and share values of a step card.
struct StepCardTexts
{
    bool showsAverage = false;
    /// Only a day shows its flights climbed (and has no count-mode switch).
    bool showsFlights = false;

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

    qint64 goal = 0;
    double progress = 0; // may pass 1
    bool isRestDay = false;

    home::HomeShareFigures share;
    std::optional<StepComparison> comparison;
    HomeInsightPresenter::Content insightContent = HomeInsightPresenter::Content::none;

    bool operator==(const StepCardTexts&) const = default;
};

/// What a screen reader says for the card's face: "Wednesday, June 18: 8,532 steps, 6.40 km, 341 calories,
/// 3 flights climbed" (the flights only for a day).
QString cardSummary(const StepCardTexts& card);
/// What a screen reader says for the front card's heading, which opens the calendar mode picker: "Wednesday,
/// June 18. Choose Day, Week or Month".
QString cardHeaderAccessibleName(const StepCardTexts& card);

/// A step card's presenter; every value notifies through `valuesChanged`, which fires only when one of them
/// changed.
class StepCardPresenter : public vexlo::HomePresenter
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A step card's presenter is one of its two kinds.")
    Q_PROPERTY(qint64 stepCount READ stepCount NOTIFY valuesChanged)
    /// The step count as a number QML can animate.
    Q_PROPERTY(double stepCountValue READ stepCountValue NOTIFY valuesChanged)
    Q_PROPERTY(bool showsAverage READ showsAverage NOTIFY valuesChanged)
    Q_PROPERTY(bool showsFlights READ showsFlights NOTIFY valuesChanged)
    Q_PROPERTY(QString accessibleSummary READ accessibleSummary NOTIFY valuesChanged)
    Q_PROPERTY(QString headerAccessibleName READ headerAccessibleName NOTIFY valuesChanged)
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
    Q_PROPERTY(qint64 goal READ goal NOTIFY valuesChanged)
    Q_PROPERTY(double progress READ progress NOTIFY valuesChanged)
    Q_PROPERTY(bool isRestDay READ isRestDay NOTIFY valuesChanged)
    Q_PROPERTY(vexlo::HomeInsightPresenter::Content insightContent READ insightContent NOTIFY valuesChanged)
    Q_PROPERTY(bool hasComparison READ hasComparison NOTIFY valuesChanged)
    Q_PROPERTY(qint64 comparisonCurrentSteps READ comparisonCurrentSteps NOTIFY valuesChanged)
    Q_PROPERTY(qint64 comparisonAverageSteps READ comparisonAverageSteps NOTIFY valuesChanged)
    /// The comparison as the insight line takes it ({currentSteps, averageSteps}), or null without an average
    /// (a QVariant for the null).
    Q_PROPERTY(QVariant comparison READ comparisonValue NOTIFY valuesChanged)
    Q_PROPERTY(vexlo::home::HomeShareFigures share READ share NOTIFY valuesChanged)

public:
    using HomePresenter::HomePresenter;

    virtual qint64 stepCount() const = 0;
    virtual const StepCardTexts& card() const = 0;
    double stepCountValue() const { return double(stepCount()); }

    bool showsAverage() const { return card().showsAverage; }
    bool showsFlights() const { return card().showsFlights; }
    QString accessibleSummary() const { return cardSummary(card()); }
    QString headerAccessibleName() const { return cardHeaderAccessibleName(card()); }
    QString stepsText() const { return card().stepsText; }
    QString stepsLabel() const { return card().stepsLabel; }
    QString distanceText() const { return card().distanceText; }
    QString distanceUnit() const { return card().distanceUnit; }
    QString caloriesText() const { return card().caloriesText; }
    QString caloriesLabel() const { return card().caloriesLabel; }
    QString flightsText() const { return card().flightsText; }
    QString flightsLabel() const { return card().flightsLabel; }
    QString heading() const { return card().heading; }
    QString subtitle() const { return card().subtitle; }
    QString message() const { return card().message; }
    qint64 goal() const { return card().goal; }
    double progress() const { return card().progress; }
    bool isRestDay() const { return card().isRestDay; }
    HomeInsightPresenter::Content insightContent() const { return card().insightContent; }
    bool hasComparison() const { return card().comparison.has_value(); }
    qint64 comparisonCurrentSteps() const { return card().comparison ? card().comparison->currentSteps : 0; }
    qint64 comparisonAverageSteps() const { return card().comparison ? card().comparison->averageSteps : 0; }
    QVariant comparisonValue() const;
    home::HomeShareFigures share() const { return card().share; }

Q_SIGNALS:
    void valuesChanged();
};

} // namespace vexlo

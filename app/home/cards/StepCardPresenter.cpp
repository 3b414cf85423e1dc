/*
 * Builds the spoken texts of a step card and packs its step comparison into a value QML can read.
 */
#include "app/home/cards/StepCardPresenter.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace vexlo {

// All eight texts go into one arg call, so a percent sign followed by a digit inside a text is not
// taken for a placeholder.
QString cardSummary(const StepCardTexts& card)
{
    //: Spoken summary of a step card: the period, then its figures
    QString text = QCoreApplication::translate("StepCard", "%1, %2: %3 %4, %5 %6, %7 %8")
                       .arg(card.heading, card.subtitle, card.stepsText, card.stepsLabel, card.distanceText,
                            card.distanceUnit, card.caloriesText, card.caloriesLabel);
    if (card.showsFlights)
        text += QStringLiteral(", ") + card.flightsText + QLatin1Char(' ') + card.flightsLabel;
    return text;
}

QString cardHeaderAccessibleName(const StepCardTexts& card)
{
    return periodPickerAccessibleName(card.heading + QStringLiteral(", ") + card.subtitle);
}

QVariant StepCardPresenter::comparisonValue() const
{
    // A QVariant holding nullptr reaches QML as null, where an empty one would be undefined.
    if (!card().comparison)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("currentSteps"), double(card().comparison->currentSteps)},
                       {QStringLiteral("averageSteps"), double(card().comparison->averageSteps)}};
}

} // namespace vexlo

#include "app/home/StepCardPresenter.h"

#include <QVariantMap>

namespace vexlo {

QVariant StepCardPresenter::comparisonValue() const
{
    if (!card().comparison)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("currentSteps"), double(card().comparison->currentSteps)},
                       {QStringLiteral("averageSteps"), double(card().comparison->averageSteps)}};
}

} // namespace vexlo

#pragma once
// The fixed English notification texts that stand in whenever no generated text is used.

#include "app/foundation/Units.h"
#include "app/notifications/NotificationContext.h"

#include <QRandomGenerator>

namespace vexlo {

/// A title and a body for `context`, each picked at random from its case's list, independently.
GeneratedNotification defaultContent(const NotificationContext& context,
                                     QRandomGenerator& random = *QRandomGenerator::global());

namespace NotificationTexts {

/// "12m 5s" from one minute on, else "45s"; seconds are truncated.
QString durationText(double seconds);
/// "5.23 km" or "3.25 mi" from metres.
QString distanceText(double metres, UnitSystem unitSystem);
/// "250 kcal".
QString caloriesText(double kilocalories);
/// An integer with the current locale's grouping ("10,000").
QString groupedInteger(qint64 value);

} // namespace NotificationTexts
} // namespace vexlo

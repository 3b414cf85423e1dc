#pragma once

// The tone of generated walking reminders, stored as the JSON text of its integer raw value.

#include <QList>
#include <QString>

#include <optional>

namespace vexlo {

enum class NotificationHumorLevel { kind = 0, gentle = 1, witty = 2, snarky = 3, extra = 4 };

/// Every level in raw-value order.
QList<NotificationHumorLevel> allHumorLevels();
int rawValue(NotificationHumorLevel level);
/// The level of raw value 0 to 4; none for any other value.
std::optional<NotificationHumorLevel> humorLevelFromRawValue(qint64 raw);

/// Localised display name ("Kind", "Gentle", ...).
QString displayName(NotificationHumorLevel level);
/// The level's sentence for the language model followed directly by `sharedNotificationRules`;
/// plain English, never translated.
QString promptInstructions(NotificationHumorLevel level);
/// The rules every level shares; begins with a space.
QString sharedNotificationRules();
/// Localised sample notification that the settings preview shows.
QString sampleTitle(NotificationHumorLevel level);
QString sampleBody(NotificationHumorLevel level);

} // namespace vexlo

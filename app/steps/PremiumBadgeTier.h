#pragma once

// The badge tiers a streak of goal days earns, bronze at 7 days to diamond at 365. Plain values: no state, no
// storage; the streak screens, tiles, cards and widgets take their badge names and colours from here.

#include <QList>
#include <QString>

#include <optional>

namespace vexlo {

/// Raw values 0 to 6, in the order of their rising day thresholds.
enum class PremiumBadgeTier { bronze, silver, gold, platinum, emerald, ruby, diamond };

namespace BadgeTiers {

/// Every tier, bronze first.
QList<PremiumBadgeTier> allTiers();
/// The tier of a raw value 0 to 6; none for any other value.
std::optional<PremiumBadgeTier> fromRaw(qint64 raw);
int rawValue(PremiumBadgeTier tier);

/// The streak length, in days, that earns the tier.
qint64 minimumDays(PremiumBadgeTier tier);
/// The tier's name; fixed English words, not translated.
QString displayName(PremiumBadgeTier tier);
/// The tier's gradient colours as six-digit hex texts, top to bottom.
QString lightHex(PremiumBadgeTier tier);
QString midHex(PremiumBadgeTier tier);
QString darkHex(PremiumBadgeTier tier);

/// The highest tier a streak of `days` has reached; none below the first threshold (and for negative counts).
std::optional<PremiumBadgeTier> tier(qint64 streakDays);
/// The lowest tier still above `days`: a threshold already reached is never next. None from the top threshold on.
std::optional<PremiumBadgeTier> nextTier(qint64 streakDays);

} // namespace BadgeTiers
} // namespace vexlo

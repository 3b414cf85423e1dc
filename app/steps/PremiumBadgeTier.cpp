#include "app/steps/PremiumBadgeTier.h"

#include <array>

namespace vexlo::BadgeTiers {
namespace {

struct TierInfo
{
    PremiumBadgeTier tier;
    qint64 minimumDays;
    const char* name;
    const char* light;
    const char* mid;
    const char* dark;
};

// In raw-value order; the thresholds rise strictly, which the lookups below rely on.
constexpr std::array<TierInfo, 7> tiers{{
    {PremiumBadgeTier::bronze, 7, "Bronze", "E4B48C", "C07848", "7C4028"},
    {PremiumBadgeTier::silver, 14, "Silver", "D4D8E0", "98A0AC", "5C6470"},
    {PremiumBadgeTier::gold, 30, "Gold", "F0D070", "D4A030", "9C7418"},
    {PremiumBadgeTier::platinum, 60, "Platinum", "D4CCE4", "A498BC", "685478"},
    {PremiumBadgeTier::emerald, 100, "Emerald", "68C898", "2C8C5C", "1C5438"},
    {PremiumBadgeTier::ruby, 200, "Ruby", "EC7888", "C03048", "7C2030"},
    {PremiumBadgeTier::diamond, 365, "Diamond", "8CB0E8", "4870B0", "1C3060"},
}};

const TierInfo& info(PremiumBadgeTier tier)
{
    return tiers[static_cast<std::size_t>(tier)];
}

} // namespace

QList<PremiumBadgeTier> allTiers()
{
    QList<PremiumBadgeTier> result;
    for (const auto& entry : tiers)
        result.append(entry.tier);
    return result;
}

std::optional<PremiumBadgeTier> fromRaw(qint64 raw)
{
    if (raw < 0 || raw >= static_cast<qint64>(tiers.size()))
        return std::nullopt;
    return tiers[static_cast<std::size_t>(raw)].tier;
}

int rawValue(PremiumBadgeTier tier)
{
    return static_cast<int>(tier);
}

qint64 minimumDays(PremiumBadgeTier tier)
{
    return info(tier).minimumDays;
}

QString displayName(PremiumBadgeTier tier)
{
    return QString::fromLatin1(info(tier).name);
}

QString lightHex(PremiumBadgeTier tier)
{
    return QString::fromLatin1(info(tier).light);
}

QString midHex(PremiumBadgeTier tier)
{
    return QString::fromLatin1(info(tier).mid);
}

QString darkHex(PremiumBadgeTier tier)
{
    return QString::fromLatin1(info(tier).dark);
}

std::optional<PremiumBadgeTier> tier(qint64 streakDays)
{
    for (auto it = tiers.rbegin(); it != tiers.rend(); ++it) {
        if (streakDays >= it->minimumDays)
            return it->tier;
    }
    return std::nullopt;
}

std::optional<PremiumBadgeTier> nextTier(qint64 streakDays)
{
    for (const auto& entry : tiers) {
        if (streakDays < entry.minimumDays)
            return entry.tier;
    }
    return std::nullopt;
}

} // namespace vexlo::BadgeTiers
